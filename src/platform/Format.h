#pragma once
// Filling message patterns written with printf-style placeholders.
//
// Message patterns are English texts that a translator may change, and the values put
// into them are often paths or msgids that contain "%" themselves. The formatter takes
// values only from its argument list and never reads past it: a placeholder without a
// value, or one it does not know, stays in the text as written.

#include <QString>
#include <QStringView>
#include <concepts>
#include <initializer_list>
#include <variant>

namespace lexmint {

class FormatArg {
public:
    FormatArg(const QString &s) : m_value(s) {}
    FormatArg(QStringView s) : m_value(s.toString()) {}
    FormatArg(const char *s) : m_value(QString::fromUtf8(s)) {}
    FormatArg(QChar c) : m_value(QString(c)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) : m_value(static_cast<qint64>(v)) {}
    FormatArg(double v) : m_value(v) {}

    bool isText() const { return std::holds_alternative<QString>(m_value); }
    bool isInteger() const { return std::holds_alternative<qint64>(m_value); }
    bool isReal() const { return std::holds_alternative<double>(m_value); }
    QString text() const;
    qint64 integer() const;
    double real() const;

private:
    std::variant<QString, qint64, double> m_value;
};

// Supported placeholders: "%%", and "%" [-] [width] [.precision] followed by
// s (text; a precision cuts it), d or i (signed decimal; a precision gives the least
// number of digits, so "%.4d" of -530 is "-0530"), u (unsigned 32-bit decimal),
// x or X (hexadecimal, upper case digits; "%.8x" of 2 is "00000002"), f (fixed-point).
QString formatMessage(QStringView pattern, std::initializer_list<FormatArg> args);

inline QString fmt(QStringView pattern, std::initializer_list<FormatArg> args)
{
    return formatMessage(pattern, args);
}

} // namespace lexmint
