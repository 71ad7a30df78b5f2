#include "frame/ScrollPane.h"

#include <QBoxLayout>
#include <QResizeEvent>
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

void ScrollPane::stackWhenNarrow(QBoxLayout *sideBySide)
{
    m_sideBySide = sideBySide;
    arrange();
}

void ScrollPane::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    arrange();
}

// Side by side the parts need at least the sum of their minimum widths.
void ScrollPane::arrange()
{
    // Before it is shown the pane has no width of its own yet; the window takes its
    // size from the parts side by side.
    if (!m_sideBySide || !isVisible())
        return;
    int needed = m_sideBySide->contentsMargins().left() + m_sideBySide->contentsMargins().right();
    for (int i = 0; i < m_sideBySide->count(); ++i)
        needed += m_sideBySide->itemAt(i)->minimumSize().width() + (i > 0 ? m_sideBySide->spacing() : 0);
    // The pane's own width, not its viewport's: a vertical scroll bar that the stacked
    // parts bring must not keep them stacked.
    const QBoxLayout::Direction direction =
        width() - 2 * frameWidth() < needed ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_sideBySide->direction() != direction)
        m_sideBySide->setDirection(direction);
}

QSize ScrollPane::minimumSizeHint() const
{
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int lines = fontMetrics().lineSpacing() * 3;
    return QSize(bar + lines * 2, bar + lines);
}

} // namespace lexmint
