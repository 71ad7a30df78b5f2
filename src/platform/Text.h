#pragma once
// Small text helpers shared by every subsystem. Text is UTF-16 (QString); "trimming"
// removes the code units 0..32 at both ends, and case changes touch ASCII letters only,
// so results never depend on the user's locale.

#include <QString>
#include <QStringList>
#include <QStringView>

#if defined(__SSE2__)
#include <bit>
#include <emmintrin.h>
#endif

namespace lexmint {

// The position of the first c in s from `from` on, or -1. The same as
// QStringView::indexOf for one character, made for the short strings of catalogues
// (a line, a msgid), where the library call's set-up costs more than the search.
inline qsizetype indexOfChar(QStringView s, char16_t c, qsizetype from = 0)
{
    const char16_t *p = s.utf16();
    const qsizetype n = s.size();
    qsizetype i = from < 0 ? 0 : from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, wanted))))
            return i + std::countr_zero(mask) / 2;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == c)
            return i;
    return -1;
}

inline bool isTrimmable(QChar c) { return c.unicode() <= 32; }

QString trimmed(QStringView s);       // codes 0..32 removed at both ends
// The same, without a copy.
inline QStringView trimmedView(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isTrimmable(s[b]))
        ++b;
    while (e > b && isTrimmable(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// The lines of a text ended by LF or CR LF, without their line ends; a final line end
// makes no empty last line.
QStringList splitLines(const QString &text);
QString trimmedLeft(QStringView s);
QString trimmedRight(QStringView s);

inline bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}
inline bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
// The value of an ASCII hexadecimal digit, or -1.
int asciiHexValue(QChar c);
inline QChar asciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') ? QChar(char16_t(u - 32)) : c;
}
inline QChar asciiLower(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') ? QChar(char16_t(u + 32)) : c;
}

QString asciiUpper(QStringView s);
QString asciiLower(QStringView s);

// Comparison with ASCII letters folded to one case; other characters compare by code unit.
int compareAsciiCI(QStringView a, QStringView b);
inline bool sameTextAscii(QStringView a, QStringView b)
{
    return a.size() == b.size() && compareAsciiCI(a, b) == 0;
}
inline bool startsWithAsciiCI(QStringView s, QStringView prefix)
{
    if (s.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (asciiLower(s[i]) != asciiLower(prefix[i]))
            return false;
    return true;
}
bool endsWithAsciiCI(QStringView s, QStringView suffix);
// Position of needle in haystack ignoring ASCII case, or -1.
qsizetype indexOfAsciiCI(QStringView haystack, QStringView needle, qsizetype from = 0);

} // namespace lexmint
