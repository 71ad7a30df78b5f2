#include "dialogs/SizeText.h"

#include "uitranslate/UiText.h"

namespace lexmint {

QString FormatFileSize(qint64 bytes, SizeUnits units, const QLocale &locale)
{
    const bool binary = units == SizeUnits::Binary;
    const double step = binary ? 1024.0 : 1000.0;
    // Unit symbols pass through the lookup as well: some languages write them differently.
    const QString unitNames[] = {
        dgettext(DialogsDomain, "B"),
        binary ? dgettext(DialogsDomain, "KiB") : dgettext(DialogsDomain, "kB"),
        binary ? dgettext(DialogsDomain, "MiB") : dgettext(DialogsDomain, "MB"),
        binary ? dgettext(DialogsDomain, "GiB") : dgettext(DialogsDomain, "GB"),
    };

    if (bytes < qint64(step))
        return QString::number(bytes) + QLatin1Char(' ') + unitNames[0];

    double value = double(bytes) / step;
    int unit = 1;
    while (unit < 3 && value >= step) {
        value /= step;
        ++unit;
    }
    const int decimals = unit == 3 ? 2 : value < 10 ? 2 : value < 100 ? 1 : 0;
    // Digit grouping would make "1023 KiB" read like a number above a thousand elsewhere.
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals) + QLatin1Char(' ') + unitNames[unit];
}

} // namespace lexmint
