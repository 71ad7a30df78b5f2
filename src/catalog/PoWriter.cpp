#include "catalog/PoWriter.h"

#include "catalog/PoEntry.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QIODevice>
#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexmint {

namespace {

constexpr qsizetype FlushSize = 64 * 1024;

void writeBytes(QIODevice &str, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (str.write(bytes.data(), bytes.size()) != bytes.size())
        throw EInOutError(_("Error when writing to stream."));
}

bool isAsciiHexDigit(char16_t u)
{
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Walks s and hands the escaped form to sink: sink.text(run) for runs of characters
// written as they are, sink.ascii(text) for escapes.
//
// After a numeric escape, readers that take further hexadecimal (or octal) digits
// would swallow a following digit; such a digit is written as an escape of its own.
// Nothing else needs a separator, and a backslash before an ordinary character would
// make GNU tools reject the file.
//
// A carriage return is dropped unless keepCr is set: catalogues for programs that look
// their strings up byte for byte hold it in their msgids, and then in the translations.
template <typename Sink>
void escapeTo(QStringView s, Sink &sink, bool keepCr = false)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    bool afterNumeric = false;
    qsizetype runStart = 0;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i].unicode();
        const bool plain = u >= 0x20 && u != u'"' && u != u'\\' && !(afterNumeric && isAsciiHexDigit(u));
        if (plain) {
            afterNumeric = false;
            continue;
        }
        if (runStart < i)
            sink.text(s.mid(runStart, i - runStart));
        runStart = i + 1;
        switch (u) {
        case 0x00:
            sink.ascii("\\0");
            afterNumeric = true;
            break;
        case 0x0D:
            if (keepCr) {
                sink.ascii("\\r");
                afterNumeric = false;
            }
            break;   // otherwise dropped, flag unchanged
        case 0x09:
            sink.ascii("\\t");
            afterNumeric = false;
            break;
        case 0x0A:
            sink.ascii("\\n");
            afterNumeric = false;
            break;
        case u'"':
            sink.ascii("\\\"");
            afterNumeric = false;
            break;
        case u'\\':
            sink.ascii("\\\\");
            afterNumeric = false;
            break;
        default: {
            // Other control characters, and a hexadecimal digit right after a numeric escape.
            const char code[] = {'\\', 'x', hex[(u >> 4) & 0xF], hex[u & 0xF], '\0'};
            sink.ascii(code);
            afterNumeric = true;
            break;
        }
        }
    }
    if (runStart < n)
        sink.text(s.mid(runStart));
}

struct StringSink {
    QString &out;
    void text(QStringView run) { out += run; }
    void ascii(const char *text) { out += QLatin1String(text); }
};

} // namespace

void WriteText(QIODevice &str, QStringView s)
{
    writeBytes(str, s.toUtf8());
}

void WriteLine(QIODevice &str, QStringView s)
{
    QByteArray bytes = s.toUtf8();
    bytes.append("\r\n", 2);
    writeBytes(str, bytes);
}

QString EscapeString(QStringView s, bool quote, bool keepCr)
{
    QString out;
    out.reserve(s.size() + s.size() / 8 + 2);
    if (quote)
        out += QLatin1Char('"');
    StringSink sink{out};
    escapeTo(s, sink, keepCr);
    if (quote)
        out += QLatin1Char('"');
    return out;
}

namespace {

// Where the next piece ends, and whether it holds only characters that are written
// as they are in ASCII (no escape, nothing beyond ASCII): such a piece is copied byte
// for byte.
struct Piece {
    int take = 0;
    bool plainAscii = false;
};

// What scanPiece needs to know of the first n characters; positions are 1-based, 0 for
// none (firstSpecial: n + 1 for none).
struct HeadMarks {
    int firstLf = 0;
    int lastLf = 0;
    int lastBlank = 0;
    int firstSpecial = 0;
};

[[maybe_unused]] inline bool isSpecial(char16_t u)
{
    return u < 0x20 || u >= 0x80 || u == u'"' || u == u'\\';
}

HeadMarks scanHead(const char16_t *p, int n)
{
    HeadMarks m;
    m.firstSpecial = n + 1;
#if defined(__SSE2__)
    // Sixteen characters at a time, narrowed to bytes with unsigned saturation of the
    // characters read as signed numbers: characters from U+0100 on become 0xFF (or 0x00
    // from U+8000 on), which are special like the characters themselves and equal none
    // of line feed, blank, quote or backslash, so the byte tests give the answers for the
    // characters. One mask bit per character; the last block is copied into a padded
    // one, and the masks keep its real characters.
    const __m128i lfs = _mm_set1_epi8(0x0A);
    const __m128i blanks = _mm_set1_epi8(0x20);
    const __m128i quotes = _mm_set1_epi8(0x22);
    const __m128i backslashes = _mm_set1_epi8(0x5C);
    const __m128i aboveControls = _mm_set1_epi8(static_cast<char>(0xE0));
    const __m128i zero = _mm_setzero_si128();
    const auto last = [](unsigned mask) { return 31 - std::countl_zero(mask); };
    for (int i = 0; i < n; i += 16) {
        unsigned valid = 0xFFFF;
        __m128i low, high;
        if (i + 16 <= n) {
            low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i + 8));
        } else {
            char16_t tail[16] = {};
            std::memcpy(tail, p + i, size_t(n - i) * sizeof(char16_t));
            low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(tail));
            high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(tail + 8));
            valid = (1u << (n - i)) - 1;
        }
        const __m128i v = _mm_packus_epi16(low, high);
        const unsigned lf = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs))) & valid;
        const unsigned blank = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blanks))) & valid;
        const __m128i control = _mm_cmpeq_epi8(_mm_and_si128(v, aboveControls), zero);
        const __m128i quoting = _mm_or_si128(_mm_cmpeq_epi8(v, quotes), _mm_cmpeq_epi8(v, backslashes));
        // The top bit of a byte is set for every character from U+0080 on.
        const unsigned special = unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, quoting), v))) & valid;
        if (lf) {
            if (!m.firstLf)
                m.firstLf = i + std::countr_zero(lf) + 1;
            m.lastLf = i + last(lf) + 1;
        }
        if (blank)
            m.lastBlank = i + last(blank) + 1;
        if (special && m.firstSpecial > n)
            m.firstSpecial = i + std::countr_zero(special) + 1;
    }
#else
    for (int i = 0; i < n; ++i) {
        const char16_t u = p[i];
        if (u == u'\n') {
            if (!m.firstLf)
                m.firstLf = i + 1;
            m.lastLf = i + 1;
        } else if (u == u' ') {
            m.lastBlank = i + 1;
        }
        if (isSpecial(u) && m.firstSpecial > n)
            m.firstSpecial = i + 1;
    }
#endif
    return m;
}

Piece scanPiece(QStringView s, int limit)
{
    // Positions below are 1-based, as the rules are stated.
    if (s.isEmpty())
        return {};
    const int n = static_cast<int>(qMin<qsizetype>(s.size(), qMax(limit, 1)));
    const auto at = [&](int pos) { return s[pos - 1]; };

    // Pieces are short: one pass finds the line feeds, the last blank and the first
    // character that is not plain ASCII among the first n characters.
    const HeadMarks marks = scanHead(s.utf16(), n);
    const int firstLf = marks.firstLf;
    const int lastLf = marks.lastLf;
    const int blank = marks.lastBlank;
    const int firstSpecial = marks.firstSpecial;
    const auto piece = [&](int take) { return Piece{take, firstSpecial > take}; };

    // 1. A first line feed at 3 or later (and before n) ends the piece; 2. otherwise the
    // last line feed among the first n characters does.
    if (firstLf) {
        if (firstLf >= 3 && firstLf < n)
            return piece(firstLf);
        return piece(lastLf);
    }
    // 3. Without a line feed: break after the last blank when it stands in the second
    // half of the limit.
    const int r = (blank > 0 && blank > limit / 2) ? blank : n;
    int result = r;
    if (r >= 2 && at(r).unicode() < 32) {
        // 6. Do not end inside a run of control characters.
        for (int pos = r - 1; pos >= 1; --pos) {
            if (at(pos).unicode() >= 32 || at(pos) == QLatin1Char('\n')) {
                result = pos;
                break;
            }
        }
    }
    // A piece never ends between the halves of a surrogate pair.
    if (result < s.size() && at(result).isHighSurrogate() && s[result].isLowSurrogate())
        result = result > 1 ? result - 1 : 2;
    return piece(result);
}

} // namespace

int SplitPosition(QStringView s, int limit)
{
    return scanPiece(s, limit).take;
}

void WriteKeyword(QIODevice &str, QStringView keyword, QStringView s, bool headerStyle, bool keepCr)
{
    WriteText(str, keyword.toString() + QLatin1Char(' '));
    if (headerStyle)
        WriteLine(str, u"\"\"");
    QStringView rest = s;
    do {
        const int take = SplitPosition(rest, PoLineLimit);
        WriteLine(str, EscapeString(rest.left(take), true, keepCr));
        rest = rest.mid(take);
    } while (!rest.isEmpty());
}

// The entry writer keeps its bytes in one buffer and escapes straight into UTF-8; the
// layout is the one WriteKeyword and WriteLine give.
void PoEntryWriter::grow(qsizetype n)
{
    m_bytes.resize(qMax(m_used + n, 2 * m_bytes.size()));
    m_data = m_bytes.data();
    m_capacity = m_bytes.size();
}

void PoEntryWriter::appendUtf8(QStringView s)
{
    char *out = room(m_encoder.requiredSpace(s.size()));
    m_used = m_encoder.appendToBuffer(out, s) - m_data;
}

void PoEntryWriter::appendPlainAscii(QStringView s)
{
    const char16_t *in = s.utf16();
    const qsizetype n = s.size();
    char *out = room(n);
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(v, v));
    }
#endif
    for (; i < n; ++i)
        out[i] = static_cast<char>(in[i]);
    m_used += n;
}

void PoEntryWriter::line(QStringView s)
{
    appendUtf8(s);
    appendAscii("\r\n");
}

void PoEntryWriter::commentBlock(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    if (lines.size() == 1) {
        const QStringView only = QStringView(lines.front());
        if (!only.isEmpty() && !isTrimmable(only.front()) && !isTrimmable(only.back())) {
            line(only);
            return;
        }
    }
    const QString block = trimmed(lines.join(QStringView(u"\r\n")));
    if (!block.isEmpty())
        line(block);
}

// One "#," line: fuzzy first, then the other flags in their order.
void PoEntryWriter::flagLine(const TPoEntry &entry)
{
    const QByteArrayView head = entry.Fuzzy ? (entry.Flags.isEmpty() ? QByteArrayView("#, fuzzy") : QByteArrayView("#, fuzzy, "))
                                            : QByteArrayView("#, ");
    const QByteArrayView flags = entry.Flags.utf8();
    char *out = room(head.size() + flags.size() + 2);
    std::memcpy(out, head.data(), size_t(head.size()));
    if (!flags.isEmpty())
        std::memcpy(out + head.size(), flags.data(), size_t(flags.size()));
    std::memcpy(out + head.size() + flags.size(), "\r\n", 2);
    m_used += head.size() + flags.size() + 2;
}

void PoEntryWriter::keyword(QByteArrayView keyword, QStringView s, bool headerStyle, bool keepCr)
{
    struct Utf8Sink {
        PoEntryWriter &w;
        void text(QStringView run) { w.appendUtf8(run); }
        void ascii(const char *text) { w.appendAscii(QByteArrayView(text)); }
    } sink{*this};

    appendAscii(keyword);
    appendAscii(headerStyle ? QByteArrayView(" \"\"\r\n") : QByteArrayView(" "));
    QStringView rest = s;
    do {
        const Piece piece = scanPiece(rest, PoLineLimit);
        appendAscii("\"");
        if (piece.plainAscii)
            appendPlainAscii(rest.left(piece.take));
        else
            escapeTo(rest.left(piece.take), sink, keepCr);
        appendAscii("\"\r\n");
        rest = rest.mid(piece.take);
    } while (!rest.isEmpty());
}

void PoEntryWriter::write(const TPoEntry &entry, bool writeComments)
{
    // GNU tools read "#|" lines (the previous msgid) only right before the msgid, after
    // the flags; written among the other comments they make the file unreadable there.
    QStringList previousMsgId;
    if (writeComments) {
        commentBlock(entry.UserCommentList);
        const auto isPrevious = [](const QString &c) {
            return c.size() >= 2 && c[0] == QLatin1Char('#') && c[1] == QLatin1Char('|');
        };
        if (std::any_of(entry.AutoCommentList.begin(), entry.AutoCommentList.end(), isPrevious)) {
            QStringList others;
            for (const QString &c : entry.AutoCommentList)
                (isPrevious(c) ? previousMsgId : others).append(c);
            commentBlock(others);
        } else {
            commentBlock(entry.AutoCommentList);
        }
    }
    if (entry.Fuzzy || !entry.Flags.isEmpty())
        flagLine(entry);
    commentBlock(previousMsgId);
    const QString &msgid = entry.MsgId;
    if (IsObsoleteMsgId(msgid)) {
        commentBlock(entry.HistCommentList);
    } else {
        // An entry whose msgid holds a carriage return is looked up with it: it keeps
        // its carriage returns, and so does its translation.
        const bool keepCr = msgid.contains(QLatin1Char('\r'));
        if (entry.HasMsgCtxt())
            keyword("msgctxt", entry.MsgCtxt, false, false);
        const qsizetype sep = msgid.indexOf(PluralSeparator);
        const bool plural = sep >= 0;
        if (plural) {
            keyword("msgid", QStringView(msgid).left(sep), false, keepCr);
            keyword("msgid_plural", QStringView(msgid).mid(sep + 1), false, keepCr);
        } else {
            keyword("msgid", msgid, false, keepCr);
        }
        if (plural || entry.MsgStr.contains(PluralSeparator)) {
            int index = 0;
            for (const QStringView form : QStringView(entry.MsgStr).split(PluralSeparator))
                keyword(QByteArray("msgstr[") + QByteArray::number(index++) + ']', form, false, keepCr);
        } else {
            keyword("msgstr", entry.MsgStr, IsHeaderEntry(entry), keepCr);
        }
    }
    appendAscii("\r\n");
    if (m_used >= FlushSize)
        flush();
}

void PoEntryWriter::flush()
{
    const qsizetype pending = m_used;
    m_used = 0;   // after a failed write the writer holds nothing
    writeBytes(m_str, QByteArrayView(m_data, pending));
}

PoEntryWriter::~PoEntryWriter()
{
    Q_ASSERT_X(m_used == 0 || std::uncaught_exceptions() > 0, "PoEntryWriter", "entries written but not flushed");
}

void TPoEntry::WriteToStream(QIODevice &str, bool WriteComments) const
{
    PoEntryWriter writer(str);
    writer.write(*this, WriteComments);
    writer.flush();
}

void WriteNewPoHeader(QIODevice &str, const QString &generator, const QString &projectId)
{
    // Values are escaped so that a quote or backslash in a project name cannot end the
    // string early; ordinary values come out exactly as they are.
    const auto field = [&](TPoHeaderIds id, const QString &value) {
        WriteLine(str, QLatin1Char('"') + HeaderFieldName(id) + QLatin1Char(' ') + EscapeString(value, false)
                           + QStringLiteral("\\n\""));
    };
    const QString now = PoDateTime();
    WriteLine(str, u"# SOME DESCRIPTIVE TITLE.");
    WriteLine(str, u"# Copyright (C) YEAR THE PACKAGE'S COPYRIGHT HOLDER");
    WriteLine(str, u"# This file is distributed under the same license as the PACKAGE package.");
    WriteLine(str, u"# FIRST AUTHOR <EMAIL@ADDRESS>, YEAR.");
    WriteLine(str, u"# ");
    WriteLine(str, u"#, fuzzy");
    WriteLine(str, u"msgid \"\"");
    WriteLine(str, u"msgstr \"\"");
    field(hiProjectId, projectId.isEmpty() ? QStringLiteral("PACKAGE VERSION") : projectId);
    field(hiCreationDate, now);
    field(hiRevisionDate, now);
    field(hiLastTranslator, QStringLiteral("Somebody <translator@example.invalid>"));
    field(hiMIMEVersion, QStringLiteral("1.0"));
    field(hiContentType, QStringLiteral("text/plain; charset=UTF-8"));
    field(hiContentEncoding, QStringLiteral("8bit"));
    field(hiXGenerator, generator);
    WriteLine(str, QStringView());
}

} // namespace lexmint
