#include "catalog/PascalFormat.h"

namespace lexmint {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digits or one "*" at i; returns the position after them (i when there are none).
qsizetype skipNumber(const QString &s, qsizetype i)
{
    if (i < s.size() && s[i] == u'*')
        return i + 1;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    return i;
}

bool isDirectiveType(QChar c)
{
    switch (c.toLatin1() | 0x20) {
    case 'd': case 'u': case 'e': case 'f': case 'g': case 'n': case 'm': case 'p': case 's': case 'x':
        return c.unicode() < 128;
    default:
        return false;
    }
}

} // namespace

bool HasPascalFormatDirectives(const QString &text)
{
    const qsizetype n = text.size();
    bool found = false;
    for (qsizetype i = text.indexOf(u'%'); i >= 0 && i < n; i = text.indexOf(u'%', i)) {
        qsizetype p = i + 1;
        if (p < n && text[p] == u'%') {
            i = p + 1;
            continue;
        }
        // An index is a number followed by a colon; without the colon the number is the width.
        qsizetype q = skipNumber(text, p);
        if (q > p && q < n && text[q] == u':')
            p = q + 1;
        if (p < n && text[p] == u'-')
            ++p;
        p = skipNumber(text, p);
        if (p < n && text[p] == u'.')
            p = skipNumber(text, p + 1);
        // A percent sign that begins no directive makes Format() raise EConvertError:
        // such a text is no format string at all, whatever else it holds.
        if (p >= n || !isDirectiveType(text[p]))
            return false;
        found = true;
        i = p + 1;
    }
    return found;
}

} // namespace lexmint
