/*
 * Converts a binary form, either a bare object stream or one wrapped in a 16-bit resource, into
 * the text form the designers write. BinaryFormToText builds a Converter whose run skips any
 * resource header, checks the signature and walks the root object recursively. convertObject
 * writes the header line, then the properties through convertProperty and convertValue, then the
 * children; each of these lists is closed by a zero byte. All reading goes through bytes, which
 * checks every length against the data and throws EReadError naming the offset. When UTF-8 is
 * tried first, the first 8-bit string that is not valid UTF-8 throws NotUtf8, and the whole
 * conversion restarts in the code page.
 */
#include "platform/BinaryForm.h"

#include "platform/Format.h"
#include "uitranslate/UiText.h"

#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace lexmint {

namespace {

// The value types of the object stream.
enum ValueType : quint8 {
    // These numbers are the bytes that tag each value in the stream. 21 carries two names because
    // Delphi and Lazarus streams give it different meanings, and convertValue picks one by the
    // style.
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
    vaDouble = 21,     // Delphi
    vaUString = 21,    // Lazarus
    vaQWord = 22,      // Lazarus
};

// Flags of an object's prefix byte (0xF0 | flags).
constexpr quint8 ffInherited = 1;
// When set, an integer (vaInt8, vaInt16 or vaInt32) follows the prefix byte and is written as the
// child position in brackets.
constexpr quint8 ffChildPos = 2;
constexpr quint8 ffInline = 4;

// The only resource type skipResourceHeader accepts; any other type fails with EReadError.
constexpr quint16 RT_RCDATA = 10;
// Limits the recursion through convertObject, lists and collections, so data nested deeper than
// this ends in EReadError rather than running the recursion without bound.
constexpr int MaxNesting = 256;          // objects, lists and collections inside each other
// In Delphi style, strings longer than this many UTF-16 units are split into quoted chunks of at
// most this size, joined with +.
constexpr qsizetype DelphiLineLength = 64;
// Bytes per line of a binary value, written as twice as many hex digits.
constexpr qsizetype BytesPerLine = 32;

// Compared byte for byte after any resource header; IsBinaryForm tests for it too.
const char Signature[] = {'T', 'P', 'F', '0'};

// Thrown inside the converter when a string value is not UTF-8, to start over in the
// ANSI code page.
struct NotUtf8 {};

// Shortest text that reads back as the same number, in the designers' spelling: "0.5",
// "1E308", "1E-5".
template <typename Float>
QString floatText(Float value)
{
    // NaN and the infinities are spelled as words here rather than by to_chars.
    if (std::isnan(value))
        return QStringLiteral("Nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("+Inf");
    char buf[64];
    // to_chars with no format gives the shortest text that reads back as the same value, in fixed
    // or exponent form, whichever is shorter.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    const qsizetype e = s.indexOf(u'e');
    // A fixed form such as 0.5 is returned unchanged.
    if (e < 0)
        return s;
    // Example: 1e-05 yields exponent text -05, marked negative, which loses its sign and its
    // leading zero and comes out as 1E-5; 1e+308 becomes 1E308.
    QString exponent = s.mid(e + 1);
    const bool negative = exponent.startsWith(u'-');
    if (negative || exponent.startsWith(u'+'))
        exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(u'0'))
        exponent.remove(0, 1);
    return s.left(e) + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
}

// An 80-bit extended float: sign, 15-bit exponent, 64-bit significand with its integer bit.
long double extendedValue(const uchar *p)
{
    // Bytes 0 to 7 hold the significand, little-endian, so the loop starts at byte 7 to shift the
    // most significant byte in first.
    quint64 mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | p[i];
    const int se = p[8] | (p[9] << 8);
    const bool negative = se & 0x8000;
    const int exponent = se & 0x7FFF;
    long double v;
    // An all-ones exponent is infinity when every bit below the integer bit is zero, otherwise
    // NaN.
    if (exponent == 0x7FFF)
        v = (mantissa << 1) == 0 ? HUGE_VALL : std::nanl("");
    else
        v = std::ldexp(static_cast<long double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
    return negative ? -v : v;
}

QString currencyText(qint64 value)
{
    // Four decimal places, trailing zeros dropped.
    const bool negative = value < 0;
    // The negation is done in unsigned arithmetic, so the smallest qint64 does not overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    // Example: -12345 gives magnitude 12345, integer part 1 and fraction 2345, so -1.2345. 15000
    // gives 1.5, and 20000 gives 2 with no point.
    QString s = QString::number(magnitude / 10000);
    if (const quint64 fraction = magnitude % 10000) {
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        s += u'.' + digits;
    }
    return negative ? u'-' + s : s;
}

class Converter {
public:
    // A codec is needed when 8-bit text falls back to the code page (utf8 false) or when
    // Delphi-style quoting asks which characters it can encode. Only a UTF-8 conversion in Lazarus
    // style goes without one.
    Converter(QByteArrayView data, const BinaryFormOptions &options, bool utf8)
        : m_data(data), m_utf8(utf8),
          m_lazarus(options.style == FormTextStyle::Lazarus)
    {
        if (!m_utf8 || !m_lazarus)
            m_codec = std::make_unique<CodePageCodec>(options.codePage);
    }

    QString run()
    {
        qsizetype start = 0;
        // A leading 0xFF marks the resource wrapper. skipResourceHeader also cuts m_data to the
        // resource's declared size, so bytes after the resource are never read.
        if (!m_data.isEmpty() && quint8(m_data[0]) == 0xFF)
            start = skipResourceHeader();
        m_pos = start;
        // bytes(4) throws the early-end error when fewer than four bytes remain, before memcmp
        // runs.
        const QByteArrayView signature = bytes(4);
        if (std::memcmp(signature.data(), Signature, 4) != 0)
            fail(start, _("the signature TPF0 is missing"));
        // The stream holds one root object at level 0; bytes after its final end are not examined.
        convertObject(0);
        return m_out;
    }

private:
    [[noreturn]] void fail(qsizetype at, const QString &what) const
    {
        throw EReadError(fmt(_("Invalid binary form at byte %d: %s"), {at, what}));
    }

    // Every read passes through here. n may come straight from a length field in the data, so a
    // negative count fails as well as one too large.
    void need(qint64 n) const
    {
        // Written as a subtraction so that a huge n cannot overflow the sum m_pos + n.
        if (n < 0 || n > m_data.size() - m_pos)
            fail(m_pos, _("the data ends too early"));
    }

    QByteArrayView bytes(qint64 n)
    {
        need(n);
        const QByteArrayView b = m_data.sliced(m_pos, n);
        m_pos += n;
        return b;
    }
    quint8 u8() { return quint8(bytes(1)[0]); }
    // Throws at the end of the data, so a loop that tests endOfList cannot run past a missing
    // terminator.
    quint8 peek() const
    {
        need(1);
        return quint8(m_data[m_pos]);
    }
    // Little-endian: the last byte is shifted in first and ends up most significant. For example,
    // the bytes 34 12 give 0x1234.
    quint64 unsignedLE(int n)
    {
        const QByteArrayView b = bytes(n);
        quint64 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | quint8(b[i]);
        return v;
    }
    quint16 u16() { return quint16(unsignedLE(2)); }
    quint32 u32() { return quint32(unsignedLE(4)); }
    // The eight bytes are reinterpreted as a two's-complement value.
    qint64 i64() { return qint64(unsignedLE(8)); }
    double f64()
    {
        // The bit pattern is copied into the double rather than converted as a number.
        const quint64 bits = unsignedLE(8);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    float f32()
    {
        const quint32 bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    // The 16-bit resource header: 0xFF and the type, the name (0xFF and a number, or a
    // zero-ended text), memory flags and the size of the data that follows.
    qsizetype skipResourceHeader()
    {
        // Position 1 skips the 0xFF in front of the type.
        m_pos = 1;
        const quint16 type = u16();
        if (type != RT_RCDATA)
            fail(1, fmt(_("a resource of type %d is no form"), {type}));
        // A 0xFF in front of the name means a numeric id: the 0xFF and a 16-bit number, three
        // bytes in all.
        if (peek() == 0xFF) {
            bytes(3);
        } else {
            // Otherwise the name runs up to the next zero byte, which is skipped along with it.
            const qsizetype end = m_data.indexOf('\0', m_pos);
            if (end < 0)
                fail(m_pos, _("the resource name has no end"));
            m_pos = end + 1;
        }
        u16();   // memory flags
        const qsizetype sizeAt = m_pos;
        const quint32 size = u32();
        // The size is checked against what remains, and the view is then cut to end exactly where
        // the resource data ends.
        if (qint64(size) > m_data.size() - m_pos)
            fail(sizeAt, fmt(_("the resource claims %u bytes, but %d follow"), {size, m_data.size() - m_pos}));
        m_data = m_data.first(m_pos + qsizetype(size));
        // The object stream, and so the signature check, starts right after the header.
        return m_pos;
    }

    // 8-bit text: UTF-8 while every one so far was, else the code page.
    QString text8(QByteArrayView b)
    {
        // All-ASCII bytes are decoded byte for byte with no choice between UTF-8 and the code
        // page, so they can never throw NotUtf8.
        bool ascii = true;
        for (const char c : b)
            if (quint8(c) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii)
            return QString::fromLatin1(b);
        // Decodes this one value statelessly. Any invalid sequence sets hasError and throws
        // NotUtf8, which BinaryFormToText catches to rerun the whole form in the code page.
        if (m_utf8) {
            QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            QString s = decoder.decode(b);
            if (decoder.hasError())
                throw NotUtf8{};
            return s;
        }
        return m_codec->decode(b);
    }

    // A length byte, so at most 255 bytes, then the bytes themselves.
    QString shortString() { return text8(bytes(u8())); }

    // A class, object, property or set element name: one line of text.
    QString name(bool allowEmpty = true)
    {
        // The start offset is kept for the error message, since reading moves m_pos.
        const qsizetype at = m_pos;
        const QString s = shortString();
        if (!allowEmpty && s.isEmpty())
            fail(at, _("an empty name"));
        // Any character below 32 fails, line feed included, which keeps each name on one line of
        // the output.
        for (const QChar c : s)
            if (c.unicode() < 32)
                fail(at, _("a name holds a control character"));
        return s;
    }

    // length counts UTF-16 units of two little-endian bytes each. The byte count is computed in 64
    // bits, so a large length cannot wrap before need checks it. Surrogates are taken unchecked,
    // and quote writes a lone one as a #code.
    QString utf16(quint32 length)
    {
        const QByteArrayView b = bytes(qint64(length) * 2);
        QString s(qsizetype(length), Qt::Uninitialized);
        for (quint32 i = 0; i < length; ++i)
            s[i] = QChar(char16_t(quint8(b[2 * i]) | (quint8(b[2 * i + 1]) << 8)));
        return s;
    }

    void enter()
    {
        // The count is raised before the check, so MaxNesting levels are allowed. leave is skipped
        // when a failure throws, which does not matter because the converter is then discarded.
        if (++m_depth > MaxNesting)
            fail(m_pos, _("objects and values are nested too deeply"));
    }
    void leave() { --m_depth; }

    void indent(int level) { m_out += QString(2 * level, u' '); }

    // A zero byte ends every property list, object list, value list and collection.
    bool endOfList() const { return peek() == vaNull; }
    void readListEnd()
    {
        if (u8() != vaNull)
            fail(m_pos - 1, _("a list end is missing"));
    }

    // Only the three sized integer types are accepted, each sign-extended through its signed cast.
    qint64 integer()
    {
        const qsizetype at = m_pos;
        switch (u8()) {
        case vaInt8: return qint8(u8());
        case vaInt16: return qint16(u16());
        case vaInt32: return qint32(u32());
        default: fail(at, _("an integer was expected"));
        }
    }

    // Writes the object's header line, then its properties one level deeper, then its child
    // objects, and finally end at the object's own indentation.
    void convertObject(int level)
    {
        enter();
        quint8 flags = 0;
        qint64 position = 0;
        // Example: prefix 0xF3 (inherited and child position) followed by position 2, class TPanel
        // and name Panel1 writes "inherited Panel1: TPanel [2]" in Delphi style; Lazarus style
        // attaches the [2] without a space.
        if ((peek() & 0xF0) == 0xF0) {
            flags = u8() & 0x0F;
            if (flags & ffChildPos)
                position = integer();
        }
        // The class name may not be empty. The object name may be empty, and is then left out of
        // the header line.
        const QString className = name(false);
        const QString objectName = name();
        indent(level);
        // inherited wins over inline when both flags are set.
        if (flags & ffInherited)
            m_out += u"inherited ";
        else if (flags & ffInline)
            m_out += u"inline ";
        else
            m_out += u"object ";
        if (!objectName.isEmpty())
            m_out += objectName + QLatin1String(": ");
        m_out += className;
        if (flags & ffChildPos)
            m_out += (m_lazarus ? QLatin1String("[") : QLatin1String(" [")) + QString::number(position) + u']';
        m_out += u'\n';

        // Properties come first and children after, each group ended by a zero byte, so these
        // loops must run in this order.
        while (!endOfList())
            convertProperty(level + 1);
        readListEnd();
        while (!endOfList())
            convertObject(level + 1);
        readListEnd();
        indent(level);
        m_out += u"end\n";
        leave();
    }

    void convertProperty(int level)
    {
        // Writes the name, " = ", the value and a line feed. Lists, collections, binary data and
        // split strings write their own further lines inside the value.
        const QString property = name(false);
        indent(level);
        m_out += property + QLatin1String(" = ");
        convertValue(level);
        m_out += u'\n';
    }

    void convertValue(int level)
    {
        // Offset of the type byte, used in errors about this value.
        const qsizetype at = m_pos;
        const quint8 type = u8();
        switch (type) {
        // Each element goes on its own line, one level deeper. Delphi style closes right after the
        // last element. Lazarus style closes on a new line at the property's level, unless the
        // list is empty and the last character is still the opening parenthesis.
        case vaList:
            enter();
            m_out += u'(';
            while (!endOfList()) {
                m_out += u'\n';
                indent(level + 1);
                convertValue(level + 1);
            }
            readListEnd();
            if (m_lazarus && m_out.back() != u'(') {
                m_out += u'\n';
                indent(level);
            }
            m_out += u')';
            leave();
            break;
        // The casts sign-extend, so byte 0xFF is written as -1.
        case vaInt8:
            m_out += QString::number(qint8(u8()));
            break;
        case vaInt16:
            m_out += QString::number(qint16(u16()));
            break;
        case vaInt32:
            m_out += QString::number(qint32(u32()));
            break;
        case vaInt64:
            m_out += QString::number(i64());
            break;
        case vaExtended: {
            const QByteArrayView b = bytes(10);
            m_out += floatText(extendedValue(reinterpret_cast<const uchar *>(b.data())));
            break;
        }
        // The suffixes s, c and d mark single, currency and date values in the text.
        case vaSingle:
            m_out += floatText(f32()) + u's';
            break;
        case vaCurrency:
            m_out += currencyText(i64()) + u'c';
            break;
        case vaDate:
            m_out += floatText(f64()) + u'd';
            break;
        case vaString:
            // A length byte, then 8-bit text. LString has a 32-bit length instead, and WString a
            // 32-bit count of UTF-16 units.
            writeString(text8(bytes(u8())), level);
            break;
        case vaLString:
            writeString(text8(bytes(u32())), level);
            break;
        case vaWString:
            writeString(utf16(u32()), level);
            break;
        // Always decoded as UTF-8 whatever the code page. Invalid bytes fail the conversion here
        // instead of starting the code-page retry.
        case vaUTF8String: {
            const QByteArrayView b = bytes(u32());
            QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            const QString s = decoder.decode(b);
            if (decoder.hasError())
                fail(at, _("a UTF-8 string value is not valid UTF-8"));
            writeString(s, level);
            break;
        }
        // Type 21 is read by style: in Lazarus a UTF-16 string with a 32-bit unit count, in Delphi
        // an 8-byte double.
        case vaDouble:   // also vaUString
            if (m_lazarus)
                writeString(utf16(u32()), level);
            else
                m_out += floatText(f64());
            break;
        // Type 22 is accepted only in Lazarus style; in Delphi style it is an unknown type.
        case vaQWord:
            if (!m_lazarus)
                fail(at, fmt(_("unknown value type %d"), {type}));
            m_out += QString::number(quint64(unsignedLE(8)));
            break;
        case vaIdent:
            m_out += name(false);
            break;
        case vaFalse:
            m_out += u"False";
            break;
        case vaTrue:
            m_out += u"True";
            break;
        case vaNil:
            m_out += u"nil";
            break;
        // A zero byte reaches this case only where a single value is read, such as a property
        // value, since every list loop tests endOfList before calling convertValue.
        case vaNull:
            m_out += u"Null";
            break;
        case vaBinary:
            writeBinary(level);
            break;
        // Set elements are names read until an empty one, written as [a, b]; an empty set gives
        // [].
        case vaSet: {
            m_out += u'[';
            bool first = true;
            for (;;) {
                const QString element = name();
                if (element.isEmpty())
                    break;
                if (!first)
                    m_out += u", ";
                m_out += element;
                first = false;
            }
            m_out += u']';
            break;
        }
        // Example output: "Items = <", then a line "item [3]" when an index precedes, then the
        // item's properties two levels deeper, then "end" one level deeper, with ">" right after
        // the last end. Each item must open with a list byte and ends with a zero byte; a zero
        // byte in place of the next item ends the collection.
        case vaCollection:
            enter();
            m_out += u'<';
            while (!endOfList()) {
                m_out += u'\n';
                indent(level + 1);
                m_out += u"item";
                if (const quint8 next = peek(); next == vaInt8 || next == vaInt16 || next == vaInt32)
                    m_out += QLatin1String(" [") + QString::number(integer()) + u']';
                m_out += u'\n';
                if (u8() != vaList)
                    fail(m_pos - 1, _("a collection item does not begin with a list"));
                while (!endOfList())
                    convertProperty(level + 2);
                readListEnd();
                indent(level + 1);
                m_out += u"end";
            }
            readListEnd();
            m_out += u'>';
            leave();
            break;
        default:
            fail(at, fmt(_("unknown value type %d"), {type}));
        }
    }

    void writeBinary(int level)
    {
        // A 32-bit byte count, checked by bytes before any hex is written.
        const qint64 count = u32();
        const QByteArrayView b = bytes(count);
        m_out += u'{';
        static const char hex[] = "0123456789ABCDEF";
        // Each line holds up to BytesPerLine bytes. For example, 70 bytes give lines of 64, 64 and
        // 12 hex digits.
        for (qsizetype i = 0; i < b.size(); i += BytesPerLine) {
            m_out += u'\n';
            indent(level + 1);
            for (qsizetype j = i; j < qMin(b.size(), i + BytesPerLine); ++j) {
                m_out += QLatin1Char(hex[quint8(b[j]) >> 4]);
                m_out += QLatin1Char(hex[quint8(b[j]) & 15]);
            }
        }
        // Lazarus style puts the closing brace on its own line. Delphi style, and any empty value,
        // close directly, so an empty value is written as {}.
        if (m_lazarus && !b.isEmpty()) {
            m_out += u'\n';
            indent(level);
        }
        m_out += u'}';
    }

    // Written as it stands inside quotes, or as a #code.
    bool literal(QStringView s, qsizetype i, qsizetype n) const
    {
        // Printable ASCII is always literal; control characters and DEL always become #codes.
        const char16_t c = s[i].unicode();
        if (c < 32 || c == 127)
            return false;
        if (c < 127)
            return true;
        // Beyond ASCII, Lazarus style takes every whole character literally. Delphi style takes a
        // character literally only if the codec can encode it.
        if (QChar::isSurrogate(c) && n != 2)
            return false;   // a lone half of a pair
        // Lazarus writes UTF-8, which holds every character.
        return m_lazarus || m_codec->canEncode(s.mid(i, n));
    }

    // Quoted runs and #codes, the quote doubled inside a run.
    void quote(QStringView s)
    {
        // An empty string is still written as a pair of quotes.
        if (s.isEmpty()) {
            m_out += u"''";
            return;
        }
        bool inside = false;
        for (qsizetype i = 0; i < s.size();) {
            // A valid surrogate pair is handled as one character of two units.
            const qsizetype n =
                (QChar::isHighSurrogate(s[i].unicode()) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
                    ? 2
                    : 1;
            // Example: "it's", a tab, then "x" becomes 'it''s'#9'x'. A literal run opens a quote,
            // a quote inside it is doubled, and a #code first closes any open run.
            if (literal(s, i, n)) {
                if (!inside)
                    m_out += u'\'';
                inside = true;
                m_out += s.mid(i, n);
                if (s[i] == u'\'')
                    m_out += u'\'';
                i += n;
            } else {
                if (inside)
                    m_out += u'\'';
                inside = false;
                // A pair that cannot be written literally becomes two #codes, one for each half.
                for (qsizetype k = i; k < i + n; ++k)
                    m_out += u'#' + QString::number(s[k].unicode());
                i += n;
            }
        }
        if (inside)
            m_out += u'\'';
    }

    void writeString(const QString &s, int level)
    {
        // Lazarus keeps a string on its line; Delphi puts a long one on lines of its
        // own below the property, joined with "+".
        if (m_lazarus || s.size() <= DelphiLineLength) {
            quote(s);
            return;
        }
        // Example: 150 units give chunks of 64, 64 and 22. The first goes on a new line after " =
        // " and the others after " +", each one level deeper than the property.
        for (qsizetype i = 0; i < s.size();) {
            qsizetype n = qMin(DelphiLineLength, s.size() - i);
            if (i + n < s.size() && QChar::isHighSurrogate(s[i + n - 1].unicode()))
                --n;   // keeps a pair together
            m_out += i == 0 ? QStringLiteral("\n") : QStringLiteral(" +\n");
            indent(level + 1);
            quote(QStringView(s).mid(i, n));
            i += n;
        }
    }

    // Narrowed by skipResourceHeader to end where the resource data ends; m_pos is the offset of
    // the next unread byte in it.
    QByteArrayView m_data;
    const bool m_utf8;
    const bool m_lazarus;
    // Null only for a UTF-8 conversion in Lazarus style, where text8 and literal never reach it.
    std::unique_ptr<CodePageCodec> m_codec;
    qsizetype m_pos = 0;
    // The current nesting, kept by enter and leave.
    int m_depth = 0;
    // The text built so far, returned by run.
    QString m_out;
};

} // namespace

// Only the first bytes are tested; a match does not mean the rest will convert.
bool IsBinaryForm(QByteArrayView data)
{
    return (!data.isEmpty() && quint8(data[0]) == 0xFF) || data.startsWith(QByteArrayView(Signature, 4));
}

QString BinaryFormToText(QByteArrayView data, const BinaryFormOptions &options)
{
    // UTF-8 is tried first. A NotUtf8 thrown partway discards that Converter's output, and a
    // second pass decodes every 8-bit string in the code page. EReadError is not caught here and
    // reaches the caller.
    if (options.utf8WhenValid) {
        try {
            return Converter(data, options, true).run();
        } catch (const NotUtf8 &) {
            // Some string is not UTF-8: all of them are in the code page.
        }
    }
    return Converter(data, options, false).run();
}

} // namespace lexmint
