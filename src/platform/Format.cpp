/*
 * Fills printf-style patterns from a fixed list of FormatArg values, each holding text, a 64-bit
 * integer or a double. formatMessage walks the pattern once, copying plain text and turning "%%"
 * into "%". For each recognised placeholder it takes the next value in list order, converts it
 * through text(), integer() or real(), and pads the result to the requested width. A placeholder
 * that is unknown, unfinished, or has no value left is copied exactly as written.
 */
#include "platform/Format.h"

#include "platform/Text.h"

#include <algorithm>

#include <vector>

namespace lexmint {

// A double becomes fixed-point text with two decimals, so 2.5 gives "2.50".
QString FormatArg::text() const
{
    if (const auto *s = std::get_if<QString>(&m_value))
        return *s;
    if (const auto *i = std::get_if<qint64>(&m_value))
        return QString::number(*i);
    return QString::number(std::get<double>(m_value), 'f', 2);
}

// A double is truncated toward zero (3.9 gives 3), and text gives 0.
qint64 FormatArg::integer() const
{
    if (const auto *i = std::get_if<qint64>(&m_value))
        return *i;
    if (const auto *d = std::get_if<double>(&m_value))
        return static_cast<qint64>(*d);
    return 0;
}

double FormatArg::real() const
{
    if (const auto *d = std::get_if<double>(&m_value))
        return *d;
    if (const auto *i = std::get_if<qint64>(&m_value))
        return static_cast<double>(*i);
    return 0.0;
}

namespace {

// Pads with spaces only when width exceeds the body; "ab" at width 4 gives "  ab", or "ab  " when
// left-aligned, and a longer body is never cut.
QString padded(QString body, int width, bool leftAlign)
{
    if (width > body.size()) {
        const QString fill(width - body.size(), QLatin1Char(' '));
        body = leftAlign ? body + fill : fill + body;
    }
    return body;
}

// A precision of -1, or one no larger than the digit count, leaves the digits unchanged; "530"
// with precision 4 gives "0530".
QString withMinDigits(QString digits, int precision)
{
    if (precision > digits.size())
        digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
    return digits;
}

} // namespace

QString formatMessage(QStringView pattern, std::initializer_list<FormatArg> args)
{
    // Pointers into the list let placeholders take the values by index, in order, while next
    // counts how many are used.
    const std::vector<const FormatArg *> values = [&] {
        std::vector<const FormatArg *> v;
        for (const FormatArg &a : args)
            v.push_back(&a);
        return v;
    }();
    std::size_t next = 0;

    QString out;
    out.reserve(pattern.size() + 32);
    const qsizetype n = pattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = pattern[i];
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        // "%%" uses no value.
        if (i + 1 < n && pattern[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        // Parse one placeholder; on anything unexpected the text stays as written.
        qsizetype p = i + 1;
        bool leftAlign = false;
        if (p < n && pattern[p] == QLatin1Char('-')) {
            leftAlign = true;
            ++p;
        }
        int width = 0;
        // Widths and precisions are capped so that a faulty pattern cannot ask for gigabytes.
        while (p < n && isAsciiDigit(pattern[p]))
            width = std::min(width * 10 + (pattern[p++].unicode() - '0'), 4096);
        int precision = -1;
        if (p < n && pattern[p] == QLatin1Char('.')) {
            ++p;
            precision = 0;
            while (p < n && isAsciiDigit(pattern[p]))
                precision = std::min(precision * 10 + (pattern[p++].unicode() - '0'), 4096);
        }
        // When the pattern ends inside a placeholder, the rest is copied as written; "50%-3" stays
        // "50%-3".
        if (p >= n) {
            out += pattern.mid(i);
            break;
        }
        const char16_t conv = pattern[p].unicode();
        const bool known = conv == 's' || conv == 'd' || conv == 'i' || conv == 'u' || conv == 'x'
                           || conv == 'X' || conv == 'f' || conv == 'S' || conv == 'D' || conv == 'U';
        // An unknown conversion, or a placeholder with no value left, is copied with its flags and
        // uses no value, so the next placeholder still gets this value.
        if (!known || next >= values.size()) {
            out += pattern.mid(i, p + 1 - i);
            i = p + 1;
            continue;
        }
        const FormatArg &arg = *values[next++];
        QString body;
        switch (conv) {
        case 's':
        case 'S':
            body = arg.text();
            if (precision >= 0 && precision < body.size())
                body.truncate(precision);
            break;
        case 'd':
        case 'D':
        case 'i':
            // A value that is not an integer is printed as its text, and precision does not apply.
            if (!arg.isInteger()) {
                body = arg.text();
                break;
            } else {
                const qint64 v = arg.integer();
                // The magnitude comes from unsigned negation, so the most negative qint64 does not
                // overflow. With precision 4, -530 gives "530", then "0530", then "-0530".
                const QString digits = QString::number(v < 0 ? -static_cast<quint64>(v) : static_cast<quint64>(v));
                body = (v < 0 ? QStringLiteral("-") : QString()) + withMinDigits(digits, precision);
            }
            break;
        case 'u':
        case 'U':
            if (!arg.isInteger()) {
                body = arg.text();
                break;
            } else {
                const qint64 v = arg.integer();
                // Negative values wrap to 32 bits, so -1 gives 4294967295.
                const quint64 u = v < 0 ? static_cast<quint64>(static_cast<quint32>(v)) : static_cast<quint64>(v);
                body = withMinDigits(QString::number(u), precision);
            }
            break;
        case 'x':
        case 'X':
            if (!arg.isInteger()) {
                body = arg.text();
                break;
            } else {
                const qint64 v = arg.integer();
                // Negatives within the 32-bit range print as their 32-bit pattern (-1 gives
                // "FFFFFFFF"). Smaller values print as their 64-bit pattern.
                const quint64 u = (v < 0 && v >= INT32_MIN) ? static_cast<quint64>(static_cast<quint32>(v))
                                                            : static_cast<quint64>(v);
                body = withMinDigits(QString::number(u, 16).toUpper(), precision);
            }
            break;
        case 'f':
            // Without a precision, two decimals are used. An integer value is converted through
            // real().
            body = QString::number(arg.real(), 'f', precision < 0 ? 2 : precision);
            break;
        }
        // Width counts the sign too, so "%5d" of -3 gives "   -3".
        out += padded(body, width, leftAlign);
        i = p + 1;
    }
    return out;
}

} // namespace lexmint
