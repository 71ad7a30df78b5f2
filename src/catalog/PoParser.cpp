#include "catalog/PoParser.h"

#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/TextFileReader.h"
#include "uitranslate/UiText.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <utility>

namespace lexmint {

namespace {

// Keyword texts as views whose lengths are known when compiling; a literal handed to a
// view parameter would be measured again on every line.
constexpr QStringView MsgIdPluralKeyword = u"msgid_plural";
constexpr QStringView MsgIdKeyword = u"msgid";
constexpr QStringView MsgStrKeyword = u"msgstr";
constexpr QStringView MsgCtxtKeyword = u"msgctxt";

bool isOctalDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'7'; }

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

// An octal escape at s[p] (the backslash): up to three octal digits after it. Returns
// the byte and moves p past the escape. Three digits can spell more than a byte holds;
// such an escape is refused rather than cut to a byte of another meaning (\400 would
// become a NUL, the plural separator).
char octalByte(QStringView s, qsizetype &p)
{
    int value = 0;
    qsizetype i = p + 1;
    for (const qsizetype end = qMin(p + 4, s.size()); i < end && isOctalDigit(s[i]); ++i)
        value = value * 8 + (s[i].unicode() - u'0');
    if (value > 0xFF)
        throw EConvertError(fmt(_("The octal escape \\%s is above \\377, the largest byte value"), {s.mid(p + 1, i - p - 1)}));
    p = i;
    return static_cast<char>(value);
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
        if (isOctalDigit(d)) {
            // GNU tools take an octal escape as a byte of the file's encoding, so a run
            // of them may spell one UTF-8 character.
            QByteArray bytes;
            while (p < n - 1 && s[p] == QLatin1Char('\\') && isOctalDigit(s[p + 1]))
                bytes += octalByte(s, p);
            if (std::all_of(bytes.cbegin(), bytes.cend(), [](char b) { return static_cast<uchar>(b) < 0x80; })) {
                out += QLatin1StringView(bytes);
            } else {
                // A U+FEFF the escapes spell is text like any other, not a mark to skip.
                QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
                const QString text = utf8.decode(bytes);
                if (utf8.hasError())
                    throw EConvertError(fmt(_("Octal escapes that are no UTF-8 byte sequence: %s"), {s}));
                out += text;
            }
            continue;
        }
        p += 2;
        switch (d.unicode()) {
        case u'n':
            out += QLatin1Char('\n');
            break;
        case u't':
            out += QLatin1Char('\t');
            break;
        case u'r':
            out += QLatin1Char('\r');
            break;
        case u'a':
            out += QChar(u'\a');
            break;
        case u'b':
            out += QChar(u'\b');
            break;
        case u'f':
            out += QChar(u'\f');
            break;
        case u'v':
            out += QChar(u'\v');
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
            out += d;   // \" \\ \q ...: only the backslash goes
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

TPoEntry *TPoParser::EndOfFile()
{
    ++m_lineNumber;
    if (!m_entryHasData)
        return nullptr;
    m_entryHasData = false;
    if (!m_entryHasBody) {
        ++m_histCount;
        m_entry.MsgId = QStringLiteral("#*") + QString::number(m_histCount);
    }
    return &m_entry;
}

// After a complete entry (one with its msgstr), a comment, a msgctxt or a msgid can only
// begin the next entry.
bool TPoParser::beginsEntry(QStringView line) const
{
    if (line.front() == QLatin1Char('#'))
        return true;
    if (startsWithAsciiCI(line, MsgIdKeyword))
        return !startsWithAsciiCI(line, MsgIdPluralKeyword);
    return startsWithAsciiCI(line, MsgCtxtKeyword);
}

TPoEntry *TPoParser::addLine(QStringView rawLine, bool mayHoldNul)
{
    ++m_lineNumber;
    const QStringView line = trimmedView(rawLine);
    if (line.isEmpty()) {
        // Comments alone are no entry yet: they go with the entry that follows.
        if (!m_entryHasData || !m_entryHasBody)
            return nullptr;
        m_entryHasData = false;
        return &m_entry;
    }
    TPoEntry *finished = nullptr;
    if (m_entryHasData && m_entryHasMsgStr && beginsEntry(line)) {
        std::swap(m_entry, m_finished);
        finished = &m_finished;
        m_entryHasData = false;
    }
    if (!m_entryHasData) {
        m_entry.Clear();
        m_entryHasBody = false;
        m_entryHasMsgStr = false;
    }
    try {
        parseLine(line, mayHoldNul);
    } catch (const Exception &e) {
        rejectLine(e);
    }
    m_entryHasData = true;
    return finished;
}

void TPoParser::rejectLine(const Exception &error)
{
    throw EPoParseError(fmt(withCrLf(_("Exception %s in line %d:\n%s")), {error.className(), m_lineNumber, error.message()}),
                        m_lineNumber, error.message(), error.className());
}

// A catalogue repeats a few "#," lines over and over; one met before gives its flags
// again, shared, without being read a second time.
void TPoParser::readFlags(QStringView line)
{
    // A "#," line that names no flag would be dropped on writing; it stays as the
    // comment line it is.
    if (std::all_of(line.begin() + 2, line.end(), [](QChar c) { return c == QLatin1Char(',') || isTrimmable(c); })) {
        appendComment(m_entry.AutoCommentList, line);
        return;
    }
    if (!m_entry.Flags.isEmpty() || m_entry.Fuzzy) {
        // A second "#," line of the entry adds to the first.
        if (m_entry.Flags.addFromLine(line.mid(2)))
            m_entry.Fuzzy = true;
        return;
    }
    // Entries of one kind tend to follow each other: the line met last is tried first.
    for (std::size_t i = 0; i < m_flagLines.size(); ++i) {
        const std::size_t at = (m_lastFlagLine + i) % m_flagLines.size();
        const FlagLine &known = m_flagLines[at];
        if (known.line.size() == line.size()
            && std::memcmp(known.line.utf16(), line.utf16(), size_t(line.size()) * sizeof(char16_t)) == 0) {
            m_entry.Flags = known.flags;
            m_entry.Fuzzy = known.fuzzy;
            m_lastFlagLine = at;
            return;
        }
    }
    m_lastFlagLine = m_nextFlagLine;
    FlagLine &slot = m_flagLines[m_nextFlagLine];
    m_nextFlagLine = (m_nextFlagLine + 1) % m_flagLines.size();
    slot.flags.clear();
    slot.fuzzy = slot.flags.addFromLine(line.mid(2));
    slot.line = line.toString();
    m_entry.Flags = slot.flags;
    m_entry.Fuzzy = slot.fuzzy;
}

void TPoParser::parseLine(QStringView line, bool mayHoldNul)
{
    // A raw NUL would read as the plural separator and change the entry's shape.
    if (const qsizetype nul = mayHoldNul ? indexOfChar(line, u'\0') : -1; nul >= 0)
        throw illegalLine(line.left(nul));

    if (line.front() == QLatin1Char('#')) {
        const char16_t second = line.size() > 1 ? line[1].unicode() : u'\0';
        if (second == u',') {
            readFlags(line);
        } else if (second == u' ') {
            appendComment(m_entry.UserCommentList, line);
        } else if (second == u'~') {
            if (m_entry.MsgId.isEmpty()) {
                ++m_histCount;
                m_entry.MsgId = QStringLiteral("#*") + QString::number(m_histCount);
            }
            appendComment(m_entry.HistCommentList, line);
            m_entryHasBody = true;
        } else {
            appendComment(m_entry.AutoCommentList, line);
        }
        return;
    }

    m_entryHasBody = true;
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
    // Of the keywords only msgctxt has a c as its fourth letter; most lines are spared
    // the comparison.
    if (rest.size() > 3 && asciiLower(rest[3]) == QLatin1Char('c') && startsWithAsciiCI(rest, MsgCtxtKeyword)) {
        m_field = Field::MsgCtxt;
        // Not null even when the context stays empty: msgctxt "" is a context.
        m_entry.MsgCtxt = QStringLiteral("");
        appendString(trimmedView(rest.mid(MsgCtxtKeyword.size())));
        return;
    }
    if (startsWithAsciiCI(rest, MsgIdPluralKeyword)) {
        // A second one would add a form the entry cannot be written back with.
        if (IsPluralMsgId(m_entry.MsgId))
            throw illegalLine(rest);
        m_field = Field::MsgId;
        rest = trimmedView(rest.mid(MsgIdPluralKeyword.size()));
        m_entry.MsgId += PluralSeparator;
    }
    if (startsWithAsciiCI(rest, MsgIdKeyword)) {
        m_field = Field::MsgId;
        m_entry.IdLine = m_lineNumber;
        rest = trimmedView(rest.mid(MsgIdKeyword.size()));
    }
    if (startsWithAsciiCI(rest, MsgStrKeyword)) {
        m_field = Field::MsgStr;
        m_entryHasMsgStr = true;
        rest = rest.mid(MsgStrKeyword.size());
        if (rest.startsWith(QLatin1Char('['))) {
            // The index: digits up to the closing bracket. Forms are kept by their order.
            qsizetype close = 1;
            while (close < rest.size() && isAsciiDigit(rest[close]))
                ++close;
            if (close > 1 && close < rest.size() && rest[close] == QLatin1Char(']')) {
                const QStringView index = rest.mid(1, close - 1);
                if (std::any_of(index.begin(), index.end(), [](QChar c) { return c != QLatin1Char('0'); }))
                    m_entry.MsgStr += PluralSeparator;
                rest = rest.mid(close + 1);
            } else {
                if (rest.size() < 2 || rest[1] != QLatin1Char('0'))
                    m_entry.MsgStr += PluralSeparator;
                rest = rest.mid(qMin<qsizetype>(3, rest.size()));
            }
        }
        rest = trimmedView(rest);
    }

    appendString(rest);
}

// A quoted string goes to the field that the last keyword chose.
void TPoParser::appendString(QStringView quoted)
{
    if (quoted.isEmpty() || quoted.front() != QLatin1Char('"') || quoted.back() != QLatin1Char('"'))
        throw illegalLine(quoted);
    const QStringView inner = quoted.size() >= 2 ? quoted.mid(1, quoted.size() - 2) : QStringView();
    QString &field = m_field == Field::MsgId ? m_entry.MsgId : m_field == Field::MsgStr ? m_entry.MsgStr : m_entry.MsgCtxt;
    if (indexOfChar(inner, u'\\') < 0) {
        if (field.isEmpty() && !inner.isEmpty())   // a first string gets an allocation of its own size
            field = inner.toString();
        else
            field += inner;
        return;
    }
    const QString text = UnescapePoString(inner);
    // The catalogue keeps the forms of a plural entry apart with U+0000, so an escaped
    // one would cut a string into forms it does not have (GNU tools end the string there).
    if (indexOfChar(text, u'\0') >= 0)
        throw EConvertError(_("A NUL character (\\0) cannot be part of a catalogue string"));
    field += text;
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
    return EndOfFile();
}

} // namespace lexmint
