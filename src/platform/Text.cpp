/*
 * Implements the out-of-line text helpers: splitting lines, trimming to copies, reading ASCII hex
 * digits, and ASCII case mapping, comparison and search. Every case-insensitive routine folds
 * through the one-character asciiLower, so only A–Z change and other code units compare by value.
 */
#include "platform/Text.h"

namespace lexmint {

QStringList splitLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Split leaves an empty string after a final LF: "a\nb\n" gives "a", "b", "" and this drops
    // the last. An empty text splits to one empty string, so the result is empty.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Only a CR right before the split point is cut; a CR inside a line stays.
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

QString trimmed(QStringView s)
{
    return trimmedView(s).toString();
}

int asciiHexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QString trimmedLeft(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && isTrimmable(s[b]))
        ++b;
    return s.mid(b).toString();
}

QString trimmedRight(QStringView s)
{
    qsizetype e = s.size();
    while (e > 0 && isTrimmable(s[e - 1]))
        --e;
    return s.left(e).toString();
}

QString asciiUpper(QStringView s)
{
    QString r(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        r[i] = asciiUpper(s[i]);
    return r;
}

QString asciiLower(QStringView s)
{
    QString r(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        r[i] = asciiLower(s[i]);
    return r;
}

int compareAsciiCI(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = asciiLower(a[i]).unicode();
        const char16_t y = asciiLower(b[i]).unicode();
        if (x != y)
            return x < y ? -1 : 1;
    }
    // All shared units are equal, so the shorter string sorts first: "ab" against "ABC" gives -1.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool endsWithAsciiCI(QStringView s, QStringView suffix)
{
    return s.size() >= suffix.size() && compareAsciiCI(s.right(suffix.size()), suffix) == 0;
}

qsizetype indexOfAsciiCI(QStringView haystack, QStringView needle, qsizetype from)
{
    if (from < 0)
        from = 0;
    // The loop stops once the needle no longer fits. An empty needle matches at `from` when `from`
    // is within the haystack.
    for (qsizetype i = from; i + needle.size() <= haystack.size(); ++i)
        if (compareAsciiCI(haystack.mid(i, needle.size()), needle) == 0)
            return i;
    return -1;
}

} // namespace lexmint
