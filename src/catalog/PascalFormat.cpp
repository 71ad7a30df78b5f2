#include "catalog/PascalFormat.h"

#include "platform/Format.h"
#include "uitranslate/UiText.h"

#include <algorithm>
#include <limits>

namespace lexmint {

namespace {

std::optional<PascalArgKind> kindOfType(QChar type)
{
    switch (type.unicode()) {
    case 'd': case 'D': case 'u': case 'U': case 'x': case 'X':
        return PascalArgKind::Integer;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'n': case 'N': case 'm': case 'M':
        return PascalArgKind::Float;
    case 's': case 'S':
        return PascalArgKind::String;
    case 'p': case 'P':
        return PascalArgKind::Pointer;
    default:
        return std::nullopt;
    }
}

constexpr qint64 MaxIndex = 1 << 20;

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads one text the way SysUtils.Format walks it; the names follow its steps.
class Reader {
public:
    explicit Reader(QStringView text) : m_text(text) {}


private:
    struct Use {
        int argument;
        PascalArgKind kind;
        qsizetype directive;   // position of its "%"
    };

    QStringView m_text;
    qsizetype m_pos = 0;
    int m_counter = 0;          // the next argument a directive without index takes
    int m_index = -1;           // the current directive's index, -1 without one
    qint64 m_value = -1;        // digits or "*" read but not yet given to a field
    bool m_valueIsStar = false;
    int m_starArgument = -1;
    int m_directiveNumber = 0;
    qsizetype m_start = 0;
    QString m_error;
    QList<Use> m_uses;

    bool fail(const QString &reason)
    {
        m_error = fmt(_("directive %d (\"%s\"): %s"),
                      {m_directiveNumber, m_text.mid(m_start, std::min(m_pos + 1, m_text.size()) - m_start).toString(),
                       reason});
        return false;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    bool readInteger();
    bool readDirective(PascalDirective &d);
    void take(int argument, PascalArgKind kind) { m_uses.append({argument, kind, m_start}); }
    friend class lexmint::PascalFormat;
};

bool Reader::readInteger()
{
    if (m_value != -1)
        return true;   // read already (a "*" or digits where an index could have been)
    const qsizetype digitsFrom = m_pos;
    while (!atEnd() && isDigit(m_text[m_pos]))
        ++m_pos;
    if (atEnd())
        return fail(_("the text ends in the middle of the directive"));
    if (m_text[m_pos] == QLatin1Char('*')) {
        if (m_pos > digitsFrom)
            return fail(_("digits before \"*\" are not allowed"));
        int argument;
        if (m_index == -1) {
            argument = m_counter;
        } else {
            argument = m_index;
            ++m_index;
        }
        m_counter = argument + 1;
        take(argument, PascalArgKind::Integer);
        m_starArgument = argument;
        m_value = 0;
        m_valueIsStar = true;
        ++m_pos;
        return true;
    }
    if (m_pos > digitsFrom) {
        bool ok = false;
        m_value = m_text.mid(digitsFrom, m_pos - digitsFrom).toLongLong(&ok);
        if (!ok)
            m_value = std::numeric_limits<int>::max();
        m_valueIsStar = false;
    }
    return true;
}

bool Reader::readDirective(PascalDirective &d)
{
    m_index = -1;
    m_value = -1;
    m_valueIsStar = false;
    m_starArgument = -1;
    ++m_pos;                          // behind the "%"
    if (m_text[m_pos] == QLatin1Char('%')) {
        d.type = QLatin1Char('%');
        d.length = 2;
        ++m_pos;
        return true;
    }
    // The index.
    if (m_text[m_pos] != QLatin1Char(':')) {
        if (!readInteger())
            return false;
    } else {
        m_value = 0;                  // "%:s" reads argument 0
    }
    if (!atEnd() && m_text[m_pos] == QLatin1Char(':')) {
        if (m_valueIsStar)
            return fail(_("an index taken from an argument (\"*:\") cannot be checked"));
        if (m_value == -1)
            return fail(_("the index is missing"));
        // No call passes that many arguments, and counting on from it would overflow.
        if (m_value > MaxIndex)
            return fail(_("the index is too large"));
        m_index = int(m_value);
        d.explicitIndex = true;
        m_value = -1;
        ++m_pos;
    }
    // Left alignment.
    if (!atEnd() && m_text[m_pos] == QLatin1Char('-'))
        ++m_pos;
    // The width.
    if (!readInteger())
        return false;
    if (m_value != -1) {
        if (m_valueIsStar)
            d.widthArgument = m_starArgument;
        m_value = -1;
        m_valueIsStar = false;
    }
    // The precision.
    if (m_text[m_pos] == QLatin1Char('.')) {
        ++m_pos;
        if (!readInteger())
            return false;
        if (m_valueIsStar)
            d.precisionArgument = m_starArgument;
    }
    const QChar type = m_text[m_pos];
    d.type = type;
    if (type == QLatin1Char('%')) {
        d.length = m_pos + 1 - m_start;
        ++m_pos;
        return true;
    }
    const std::optional<PascalArgKind> kind = kindOfType(type);
    if (!kind)
        return fail(fmt(_("\"%s\" is no type of Format() (d, u, x, e, f, g, n, m, s, p)"), {QString(type)}));
    d.argument = m_index == -1 ? m_counter : m_index;
    m_counter = d.argument + 1;
    take(d.argument, *kind);
    d.length = m_pos + 1 - m_start;
    ++m_pos;
    return true;
}

} // namespace

QString PascalArgKindName(PascalArgKind kind)
{
    switch (kind) {
    case PascalArgKind::Integer:
        return _("an integer");
    case PascalArgKind::Float:
        return _("a floating-point number");
    case PascalArgKind::String:
        return _("a string");
    case PascalArgKind::Pointer:
        return _("a pointer");
    }
    return QString();
}

PascalFormat PascalFormat::parse(QStringView text)
{
    PascalFormat result;
    Reader r(text);
    while (r.m_pos < text.size()) {
        const qsizetype percent = text.indexOf(QLatin1Char('%'), r.m_pos);
        if (percent < 0)
            break;
        r.m_pos = percent;
        r.m_start = percent;
        ++r.m_directiveNumber;
        if (percent + 1 >= text.size()) {
            // Format() silently drops it.
            r.fail(_("a lone \"%\" ends the text"));
            break;
        }
        PascalDirective d;
        d.position = percent;
        if (!r.readDirective(d))
            break;
        result.m_directives.append(d);
    }
    result.m_error = r.m_error;

    // Each argument once, with its kind; an argument read as two kinds makes every call fail.
    std::stable_sort(r.m_uses.begin(), r.m_uses.end(),
                     [](const Reader::Use &a, const Reader::Use &b) { return a.argument < b.argument; });
    for (const Reader::Use &u : r.m_uses) {
        if (!result.m_arguments.isEmpty() && result.m_arguments.last().argument == u.argument) {
            if (result.m_arguments.last().kind != u.kind && result.m_error.isEmpty())
                result.m_error = fmt(_("argument %d is read as %s and as %s"),
                                     {u.argument, PascalArgKindName(result.m_arguments.last().kind),
                                      PascalArgKindName(u.kind)});
            continue;
        }
        result.m_arguments.append({u.argument, u.kind});
    }
    return result;
}

bool HasPascalFormatDirectives(const QString &text)
{
    if (!text.contains(QLatin1Char('%')))
        return false;
    const PascalFormat f = PascalFormat::parse(text);
    return f.isValid() && f.takesArguments();
}

std::optional<QString> CheckPascalFormat(QStringView msgid, QStringView translation, bool allowOmissions)
{
    const PascalFormat original = PascalFormat::parse(msgid);
    if (!original.isValid())
        return std::nullopt;
    const PascalFormat translated = PascalFormat::parse(translation);
    if (!translated.isValid())
        return fmt(_("the translation is no valid Format() text: %s"), {translated.error()});
    const QList<PascalArgumentUse> &a = original.arguments();
    const QList<PascalArgumentUse> &b = translated.arguments();
    qsizetype i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (j >= b.size() || (i < a.size() && a[i].argument < b[j].argument)) {
            if (!allowOmissions)
                return fmt(_("the translation does not use argument %d (%s), which the original uses"),
                           {a[i].argument, PascalArgKindName(a[i].kind)});
            ++i;
        } else if (i >= a.size() || b[j].argument < a[i].argument) {
            return fmt(_("the translation uses argument %d, which the original does not"), {b[j].argument});
        } else {
            if (a[i].kind != b[j].kind)
                return fmt(_("argument %d is %s in the original but %s in the translation"),
                           {a[i].argument, PascalArgKindName(a[i].kind), PascalArgKindName(b[j].kind)});
            ++i;
            ++j;
        }
    }
    return std::nullopt;
}

} // namespace lexmint
