#pragma once
// Small pieces the shared dialogs are built from.

#include <QLatin1String>
#include <QWidget>

namespace lexmint {

// Every control carries its member's name, so that tests and style sheets find it.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace lexmint
