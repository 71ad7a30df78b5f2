#include "frame/WorkArea.h"

namespace lexmint {

QPoint clampToWorkArea(QPoint pos, QSize size, const QRect &workArea, int dpi)
{
    // Edges as the window system counts them: right and bottom lie just outside the area.
    const int left = workArea.x();
    const int top = workArea.y();
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    int x = pos.x();
    int y = pos.y();
    if (x + size.width() > right)
        x = right - size.width() - scaleForDpi(20, dpi);
    if (x < left)
        x = left + scaleForDpi(20, dpi);
    if (y + size.height() > bottom)
        y = bottom - size.height() - scaleForDpi(30, dpi);
    if (y < top)
        y = top + scaleForDpi(20, dpi);
    return {x, y};
}

} // namespace lexmint
