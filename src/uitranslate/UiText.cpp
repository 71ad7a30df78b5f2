/*
 * Wraps the process translator's lookups so that a text without a translation comes back
 * unchanged. A null result from translateProcessText means no translation.
 */
#include "uitranslate/UiText.h"

#include "uitranslate/UiTranslator.h"

namespace lexmint {

QString _(const char *english)
{
    return _(QString::fromUtf8(english));
}

QString _(const QString &english)
{
    const QString t = translateProcessText(english);
    return t.isNull() ? english : t;
}

QString dgettext(const char *domain, const char *english)
{
    const QString text = QString::fromUtf8(english);
    const QString t = translateProcessText(QString::fromUtf8(domain), text);
    return t.isNull() ? text : t;
}

QString withCrLf(const QString &text)
{
    QString result = text;
    // Turning existing CRLF pairs into LF first keeps them from becoming CR CR LF in the next
    // step; "a\r\nb\nc" becomes "a\r\nb\r\nc".
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return result;
}

} // namespace lexmint
