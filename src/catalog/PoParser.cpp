#include "catalog/PoParser.h"

#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/TextFileReader.h"
#include "uitranslate/UiText.h"

namespace lexmint {

namespace {

// Keyword texts as views whose lengths are known when compiling; a literal handed to a
// view parameter would be measured again on every line.
constexpr QStringView FuzzyFlag = u"fuzzy";
constexpr QStringView MsgIdPluralKeyword = u"msgid_plural";
constexpr QStringView MsgIdKeyword = u"msgid";
constexpr QStringView MsgStrKeyword = u"msgstr";

// A "#," line carries comma-separated flags; only fuzzy is kept.
bool flagLineHasFuzzy(QStringView line)
{
    QStringView rest = line.mid(2);
    while (!rest.isEmpty()) {
        qsizetype comma = rest.indexOf(QLatin1Char(','));
        if (comma < 0)
            comma = rest.size();
        if (sameTextAscii(trimmedView(rest.left(comma)), FuzzyFlag))
            return true;
        rest = rest.mid(qMin(comma + 1, rest.size()));
    }
    return false;
}

// Most entries carry one comment line of a kind; the list is given room for exactly one
// rather than the growth reserve of a first append.
void appendComment(QStringList &list, QStringView line)
{
    if (list.isEmpty())
        list.reserve(1);
    list.append(line.toString());
}

Exception illegalLine(QStringView rest)
{
    return Exception(fmt(_("Illegal line: %s"), {rest}));
}

} // namespace

QString UnescapePoString(QStringView s)
{
    const qsizetype n = s.size();
    QString out;
    out.reserve(n);
    qsizetype p = 0;
    // The last character never starts an escape, so a final lone backslash stays.
    while (p < n - 1) {
        if (s[p] != QLatin1Char('\\')) {
            // Up to the next backslash in one piece; the last character never starts an escape.
            qsizetype next = indexOfChar(s, u'\\', p);
            if (next < 0 || next >= n - 1)
                next = n - 1;
            out += s.mid(p, next - p);
            p = next;
            continue;
        }
        const QChar d = s[p + 1];
        p += 2;
        switch (d.unicode()) {
        case u'0':
            out += QChar(u'\0');
            break;
        case u'n':
            out += QLatin1Char('\n');
            break;
        case u't':
            out += QLatin1Char('\t');
            break;
        case u'x': {
            const QStringView digits = s.mid(p, 2);
            int value = 0;
            bool ok = !digits.isEmpty();
            for (const QChar h : digits) {
                const int v = asciiHexValue(h);
                ok = ok && v >= 0;
                value = value * 16 + v;
            }
            if (!ok)
                throw EConvertError(fmt(_("\"%s\" is not a valid hexadecimal number"), {digits}));
            out += QChar(char16_t(value));
            p += digits.size();
            break;
        }
        default:
            out += d;   // \" \\ \r \q ...: only the backslash goes
            break;
        }
    }
    if (p < n)
        out += s.mid(p);
    return out;
}

TPoEntry *TPoParser::AddLine(QStringView rawLine)
{
    return addLine(rawLine, true);
}

TPoEntry *TPoParser::addLine(QStringView rawLine, bool mayHoldNul)
{
    ++m_lineNumber;
    const QStringView line = trimmedView(rawLine);
    if (line.isEmpty()) {
        TPoEntry *finished = m_entryHasData ? &m_entry : nullptr;
        m_entryHasData = false;
        return finished;
    }
    if (!m_entryHasData)
        m_entry.Clear();
    try {
        parseLine(line, mayHoldNul);
    } catch (const Exception &e) {
        rejectLine(e);
    }
    m_entryHasData = true;
    return nullptr;
}

void TPoParser::rejectLine(const Exception &error)
{
    throw EPoParseError(fmt(withCrLf(_("Exception %s in line %d:\n%s")), {error.className(), m_lineNumber, error.message()}),
                        m_lineNumber, error.message(), error.className());
}

void TPoParser::parseLine(QStringView line, bool mayHoldNul)
{
    // A raw NUL would read as the plural separator and change the entry's shape.
    if (const qsizetype nul = mayHoldNul ? indexOfChar(line, u'\0') : -1; nul >= 0)
        throw illegalLine(line.left(nul));

    if (line.front() == QLatin1Char('#')) {
        const char16_t second = line.size() > 1 ? line[1].unicode() : u'\0';
        if (second == u',') {
            if (flagLineHasFuzzy(line))
                m_entry.Fuzzy = true;
        } else if (second == u' ') {
            appendComment(m_entry.UserCommentList, line);
        } else if (second == u'~') {
            if (m_entry.MsgId.isEmpty()) {
                ++m_histCount;
                m_entry.MsgId = QStringLiteral("#*") + QString::number(m_histCount);
            }
            appendComment(m_entry.HistCommentList, line);
        } else {
            appendComment(m_entry.AutoCommentList, line);
        }
        return;
    }

    // Keywords by their letters, in any ASCII case; each test works on what the one
    // before left. A continuation line (a bare string) skips the tests.
    QStringView rest = line;
    if (rest.front() == QLatin1Char('"')) {
        appendString(rest);
        return;
    }
    // Every keyword begins with the letter m.
    if (rest.front() != QLatin1Char('m') && rest.front() != QLatin1Char('M'))
        throw illegalLine(rest);
    if (startsWithAsciiCI(rest, MsgIdPluralKeyword)) {
        m_isMsgId = true;
        rest = trimmedView(rest.mid(MsgIdPluralKeyword.size()));
        m_entry.MsgId += PluralSeparator;
    }
    if (startsWithAsciiCI(rest, MsgIdKeyword)) {
        m_isMsgId = true;
        m_entry.IdLine = m_lineNumber;
        rest = trimmedView(rest.mid(MsgIdKeyword.size()));
    }
    if (startsWithAsciiCI(rest, MsgStrKeyword)) {
        m_isMsgId = false;
        rest = rest.mid(MsgStrKeyword.size());
        if (rest.startsWith(QLatin1Char('['))) {
            if (rest.size() < 2 || rest[1] != QLatin1Char('0'))
                m_entry.MsgStr += PluralSeparator;
            rest = rest.mid(qMin<qsizetype>(3, rest.size()));
        }
        rest = trimmedView(rest);
    }

    appendString(rest);
}

// A quoted string goes to the msgid or the msgstr, whichever the last keyword chose.
void TPoParser::appendString(QStringView quoted)
{
    if (quoted.isEmpty() || quoted.front() != QLatin1Char('"') || quoted.back() != QLatin1Char('"'))
        throw illegalLine(quoted);
    const QStringView inner = quoted.size() >= 2 ? quoted.mid(1, quoted.size() - 2) : QStringView();
    QString &field = m_isMsgId ? m_entry.MsgId : m_entry.MsgStr;
    const bool plain = indexOfChar(inner, u'\\') < 0;
    if (field.isEmpty())   // a first string gets an allocation of its own size
        field = plain ? inner.toString() : UnescapePoString(inner);
    else if (plain)
        field += inner;
    else
        field += UnescapePoString(inner);
}

TPoEntry *TPoParser::ReadNextEntry(TextFileReader &tf)
{
    while (!tf.atEnd()) {
        const QStringView line = tf.readLineView();
        switch (tf.lineFault()) {
        case TextFileReader::LineFault::None:
            break;
        case TextFileReader::LineFault::StrayControlZ:
            ++m_lineNumber;
            rejectLine(illegalLine(QStringView(line).left(line.indexOf(QChar(26)))));
        case TextFileReader::LineFault::InvalidEncoding:
            ++m_lineNumber;
            rejectLine(EConvertError(fmt(_("Invalid UTF-8 byte sequence: %s"), {line})));
        }
        QStringView view = line;
        if (view.startsWith(QChar(0xFEFF)))
            view = view.mid(1);
        if (TPoEntry *entry = addLine(view, tf.lineMayHoldNul()))
            return entry;
    }
    return addLine(QStringView(), false);
}

} // namespace lexmint
