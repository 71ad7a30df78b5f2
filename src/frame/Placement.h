#pragma once
// Where dialogs and message boxes appear: next to the control the user just worked with,
// and always inside the visible work area of a monitor.

#include <QPoint>

class QWidget;

namespace lexmint {

// Two positions that stand for placements instead of points.
inline constexpr QPoint ScreenCenterPos{-1, 0};    // centre on the screen
inline constexpr QPoint MainFormCenterPos{-1, -1}; // centre on the program's main window

// A main window marks itself when it is created, so that boxes can be centred on it.
void markAsMainWindow(QWidget *window);
QWidget *mainWindow();   // the marked main window, or nullptr

// Corners of a control in screen coordinates, each moved by (dx, dy).
QPoint TopLeftPos(const QWidget *control, int dx = 0, int dy = 0);
QPoint BottomLeftPos(const QWidget *control, int dx = 0, int dy = 0);
QPoint TopRightPos(const QWidget *control, int dx = 0, int dy = 0);
QPoint BottomRightPos(const QWidget *control, int dx = 0, int dy = 0);
QPoint MousePos(int dx = 0, int dy = 0);

// Moves pos so that a window of that size lies inside the work area of the monitor
// nearest to pos.
void ClampToWorkArea(QPoint &pos, int height, int width);
// Moves a window into the work area of its monitor, first making it smaller (not below
// its minimum size) when it is larger than the work area.
void FitToWorkArea(QWidget *form);
// Puts a dialog at pos (ScreenCenterPos, MainFormCenterPos or a point; a negative
// coordinate keeps the current one). With above set, the dialog's bottom edge is at pos.
void PlaceDialog(QWidget *form, QPoint pos, bool above = false);

// Top-left corner pos moved into the work area, or one of the two centrings; no
// coordinate is kept. Used for message boxes.
void PlaceWindowAt(QWidget *form, QPoint pos);

} // namespace lexmint
