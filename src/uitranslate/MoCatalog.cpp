#include "uitranslate/MoCatalog.h"

#include "platform/Format.h"
#include "uitranslate/UiText.h"

#include <memory>
#include <unicode/ucnv.h>

namespace lexmint {

namespace {

constexpr quint32 MoMagic = 0x950412de;
constexpr qsizetype MoHeaderSize = 28;   // magic, revision, count, two table offsets, hash size and offset

[[noreturn]] void corrupt(const QString &what)
{
    throw EMoFormatError(fmt(_("Not a valid MO file: %s"), {what}));
}

class Reader {
public:
    explicit Reader(QByteArrayView data) : m_data(data)
    {
        if (data.size() < MoHeaderSize)
            corrupt(_("the file is shorter than its header"));
        const quint32 le = read32(0, false);
        if (le == MoMagic)
            m_bigEndian = false;
        else if (read32(0, true) == MoMagic)
            m_bigEndian = true;
        else
            corrupt(_("the magic number is missing"));
    }

    quint32 word(qsizetype pos) const { return read32(pos, m_bigEndian); }

    // The string the table entry at pos describes: length and offset, followed in the
    // file by a terminating zero byte (as GNU gettext requires).
    QByteArrayView string(qint64 pos) const
    {
        const qint64 length = word(pos);
        const qint64 offset = word(pos + 4);
        if (offset + length >= m_data.size() || m_data[offset + length] != '\0')
            corrupt(fmt(_("a string at offset %d lies outside the file"), {offset}));
        return m_data.sliced(offset, length);
    }

    qsizetype size() const { return m_data.size(); }

private:
    quint32 read32(qsizetype pos, bool bigEndian) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(m_data.data()) + pos;
        if (bigEndian)
            return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
        return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | quint32(p[0]);
    }

    QByteArrayView m_data;
    bool m_bigEndian = false;
};

// The charset named in the header's Content-Type field, or empty.
QByteArray headerCharset(QByteArrayView header)
{
    const QByteArray text = header.toByteArray();
    const qsizetype at = text.indexOf("charset=");
    if (at < 0)
        return {};
    qsizetype end = at + 8;
    while (end < text.size() && text[end] != '\n' && text[end] != ';' && text[end] != ' ' && text[end] != '\r')
        ++end;
    return text.mid(at + 8, end - at - 8);
}

// Decodes the catalogue's strings: UTF-8 unless the header names another charset that
// the converter library knows. Unknown names fall back to UTF-8.
class Decoder {
public:
    explicit Decoder(const QByteArray &charset)
    {
        if (charset.isEmpty() || charset.compare("UTF-8", Qt::CaseInsensitive) == 0
            || charset.compare("CHARSET", Qt::CaseInsensitive) == 0)
            return;
        UErrorCode status = U_ZERO_ERROR;
        UConverter *c = ucnv_open(charset.constData(), &status);
        if (U_SUCCESS(status))
            m_converter.reset(c);
        else if (c)
            ucnv_close(c);
    }

    QString decode(QByteArrayView bytes) const
    {
        if (!m_converter)
            return QString::fromUtf8(bytes);
        QString out(bytes.size() * 2 + 2, Qt::Uninitialized);
        int32_t n = convert(bytes, out);
        if (n > out.size()) {   // a converter that makes a sequence of one byte
            out.resize(n);
            n = convert(bytes, out);
        }
        if (n < 0 || n > out.size())
            return QString::fromUtf8(bytes);
        out.truncate(n);
        return out;
    }

private:
    // The length of the result, or -1 when the bytes could not be converted.
    int32_t convert(QByteArrayView bytes, QString &out) const
    {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(m_converter.get());
        const int32_t n = ucnv_toUChars(m_converter.get(), reinterpret_cast<UChar *>(out.data()),
                                        static_cast<int32_t>(out.size()), bytes.data(),
                                        static_cast<int32_t>(bytes.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR)
            return n;
        return U_FAILURE(status) ? -1 : n;
    }

    struct Close {
        void operator()(UConverter *c) const { ucnv_close(c); }
    };
    std::unique_ptr<UConverter, Close> m_converter;
};

QByteArrayView firstForm(QByteArrayView s)
{
    const qsizetype nul = s.indexOf('\0');
    return nul < 0 ? s : s.first(nul);
}

} // namespace

MoCatalog MoCatalog::fromData(QByteArrayView data)
{
    const Reader r(data);
    const quint32 revision = r.word(4);
    if ((revision >> 16) > 1)
        corrupt(fmt(_("unknown revision %u"), {revision >> 16}));
    const qint64 count = r.word(8);
    const qint64 originals = r.word(12);
    const qint64 translations = r.word(16);
    if (originals + count * 8 > r.size() || translations + count * 8 > r.size())
        corrupt(_("its string tables lie outside the file"));

    // Every string is checked before anything is decoded, so a bad file is refused
    // whole, not half read.
    QByteArrayView header;
    for (qint64 i = 0; i < count; ++i) {
        const QByteArrayView id = r.string(originals + i * 8);
        const QByteArrayView str = r.string(translations + i * 8);
        if (id.isEmpty() && header.isEmpty())
            header = str;
    }

    const Decoder decoder(headerCharset(header));
    MoCatalog catalog;
    catalog.m_translations.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const QByteArrayView id = firstForm(r.string(originals + i * 8));
        const QByteArrayView str = firstForm(r.string(translations + i * 8));
        if (id.isEmpty() || str.isEmpty())
            continue;
        const QString key = decoder.decode(id);
        if (!catalog.m_translations.contains(key))
            catalog.m_translations.insert(key, decoder.decode(str));
    }
    return catalog;
}

QString MoCatalog::translate(const QString &msgid) const
{
    const auto it = m_translations.constFind(msgid);
    return it == m_translations.constEnd() ? QString() : it.value();
}

} // namespace lexmint
