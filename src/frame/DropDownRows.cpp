#include "frame/DropDownRows.h"

#include "frame/DesktopApp.h"

#include <QApplication>
#include <QComboBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace lexmint {

namespace {

class ListPopupStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void SetDropDownRows(QComboBox *box, int rows)
{
    if (!box)
        return;
    box->setMaxVisibleItems(rows);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    if (!box->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, box))
        return;
    // The proxy draws with a style of the application's kind of its own, so the box looks
    // like every other one; the box owns it.
    auto *style = new ListPopupStyle(QStyleFactory::create(applicationStyleName()));
    style->setParent(box);
    box->setStyle(style);
}

} // namespace lexmint
