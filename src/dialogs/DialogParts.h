#pragma once
// Small pieces the shared dialogs are built from.

#include <QLatin1String>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

namespace lexmint {

// Every control carries its member's name, so that tests and style sheets find it.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The accepting and the cancelling button look like those of the message boxes: with the
// style's OK and Cancel icons where the style gives dialog buttons icons, else without.
inline void giveDialogButtonIcons(QPushButton *accept, QPushButton *cancel)
{
    const QStyle *style = accept->style();
    if (!style->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, accept))
        return;
    accept->setIcon(style->standardIcon(QStyle::SP_DialogOkButton, nullptr, accept));
    cancel->setIcon(style->standardIcon(QStyle::SP_DialogCancelButton, nullptr, cancel));
}

} // namespace lexmint
