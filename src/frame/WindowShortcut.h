#pragma once
// A key combination of a whole window (Ctrl+O, Ctrl+Q, F1 ...), as every desktop program
// has them: an action of the window, found by its name in tests.

class QAction;
class QKeySequence;
class QWidget;

namespace lexmint {

// The action belongs to window, which owns it; connect its triggered signal.
QAction *AddWindowShortcut(QWidget *window, const char *name, const QKeySequence &keys);

} // namespace lexmint
