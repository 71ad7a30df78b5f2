#pragma once
// A pane whose contents scroll when the window is made smaller than they are, so that a
// window fits a small screen and every control stays reachable. It asks for the room its
// contents need; its minimum is only a few lines, with scroll bars.

#include <QScrollArea>

namespace lexmint {

class ScrollPane : public QScrollArea {
public:
    explicit ScrollPane(QWidget *contents, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace lexmint
