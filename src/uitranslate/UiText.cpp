#include "uitranslate/UiText.h"

namespace lexmint {

QString _(const char *english)
{
    return QString::fromUtf8(english);
}

QString _(const QString &english)
{
    return english;
}

QString dgettext(const char * /*domain*/, const char *english)
{
    return QString::fromUtf8(english);
}

} // namespace lexmint
