#pragma once
// For the start-up benchmark (bench/startup-bench.sh): with the environment variable
// LEXMINT_STARTUP_PROBE set, a program writes the line "ready" to standard output once
// its main window is on the screen, painted and ready for work, and then ends. Without
// the variable nothing happens.
//
// With the value "files" it also tells, after "ready", where it found what it ships
// with, one "name: value" line each: "help" (the folder of the help pages in its
// language), "manual" (the manual's path), "language" (the language of the
// catalogues in use, empty for English) and "desktop entry" (the name of the desktop
// entry the window manager is told to group the windows with). The installation test
// starts the installed programs this way.

#include <functional>

class QWidget;

namespace lexmint {

// ready: whether the window has done its start-up work; empty: as soon as it is shown.
void ReportStartupWhenReady(QWidget *window, std::function<bool()> ready = {});

} // namespace lexmint
