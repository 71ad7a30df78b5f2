/*
 * Converts between a list of names and one line of text. splitCommaText walks the text once with a
 * single index, skipping separators, then reading an optional quoted part and the unquoted rest of
 * each name. joinCommaText writes each name back, quoting only the names that needsQuotes says
 * splitting would otherwise change.
 */
#include "dialogs/CommaText.h"

namespace lexmint {

namespace {

constexpr char16_t Quote = u'"';

bool isSeparator(QChar c)
{
    return c.unicode() <= 32 || c == u',';
}

bool needsQuotes(const QString &name)
{
    if (name.isEmpty())
        return true;
    for (QChar c : name)
        if (isSeparator(c) || c == Quote)
            return true;
    return false;
}

} // namespace

QStringList splitCommaText(QStringView text)
{
    QStringList names;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isSeparator(text[i]))
            ++i;
        if (i >= n)
            break;
        QString name;
        if (text[i] == Quote) {
            ++i;
            while (i < n) {
                if (text[i] == Quote) {
                    // A doubled quote inside the quoted part adds one quote and the scan goes on;
                    // a lone quote closes the part. Example: "say ""hi"".pas" gives say "hi".pas.
                    if (i + 1 < n && text[i + 1] == Quote) {
                        name += QChar(Quote);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += text[i++];
            }
        }
        while (i < n && !isSeparator(text[i]))
            name += text[i++];
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QString joinCommaText(const QStringList &names)
{
    QString text;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        if (i > 0)
            text += u',';
        if (needsQuotes(name)) {
            text += QChar(Quote);
            text += QString(name).replace(QChar(Quote), QStringLiteral("\"\""));
            text += QChar(Quote);
        } else {
            text += name;
        }
    }
    return text;
}

} // namespace lexmint
