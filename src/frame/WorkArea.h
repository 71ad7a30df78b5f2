#pragma once
// The arithmetic that keeps a window inside the work area of a monitor (the screen
// without task bars), free of any screen so that it can be checked on its own.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace lexmint {

// n design pixels (at 96 pixels per inch) on a monitor of dpi pixels per inch.
inline int scaleForDpi(int designPixels, int dpi)
{
    return static_cast<int>(static_cast<long long>(designPixels) * dpi / 96);
}

// The top-left corner of a window of the given size asked for at pos, moved inside
// workArea. The left and top edges win when the window is larger than the work area.
QPoint clampToWorkArea(QPoint pos, QSize size, const QRect &workArea, int dpi);

} // namespace lexmint
