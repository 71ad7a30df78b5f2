#include "frame/ScrollPane.h"

#include <QScrollBar>
#include <QStyle>

namespace lexmint {

ScrollPane::ScrollPane(QWidget *contents, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(contents);
}

// QScrollArea caps its hint at a few dozen lines; the pane wants all of its contents.
QSize ScrollPane::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const QSize contents = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize();
    return contents + QSize(frame, frame);
}

QSize ScrollPane::minimumSizeHint() const
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int lines = fontMetrics().lineSpacing() * 3;
    return QSize(bar + lines * 2, bar + lines);
}

} // namespace lexmint
