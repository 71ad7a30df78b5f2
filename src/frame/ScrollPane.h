#pragma once
// A pane whose contents scroll when the window is made smaller than they are, so that a
// window fits a small screen and every control stays reachable. It asks for the room its
// contents need; its minimum is only a few lines, with scroll bars.

#include <QPointer>
#include <QScrollArea>

class QBoxLayout;

namespace lexmint {

class ScrollPane : public QScrollArea {
public:
    explicit ScrollPane(QWidget *contents, QWidget *parent = nullptr);

    // Parts of the contents that stand side by side (a layout from left to right) go one
    // below the other while the pane is too narrow to show them side by side, so that
    // they scroll up and down instead of being cut at the side.
    void stackWhenNarrow(QBoxLayout *sideBySide);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    QPointer<QBoxLayout> m_sideBySide;
};

} // namespace lexmint
