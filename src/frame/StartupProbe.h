#pragma once
// For the start-up benchmark (bench/startup-bench.sh): with the environment variable
// LEXMINT_STARTUP_PROBE set, a program writes the line "ready" to standard output once
// its main window is on the screen, painted and ready for work, and then ends. Without
// the variable nothing happens.

#include <functional>

class QWidget;

namespace lexmint {

// ready: whether the window has done its start-up work; empty: as soon as it is shown.
void ReportStartupWhenReady(QWidget *window, std::function<bool()> ready = {});

} // namespace lexmint
