/*
 * Maps Windows code page numbers to ICU converters through a fixed table and wraps one converter
 * in CodePageCodec for decoding and encoding. A number missing from the table is unsupported even
 * if ICU knows the encoding. Code page 65001 goes through Qt's UTF-8 functions without ICU, and 0
 * is first resolved to the ANSI code page. For a single-byte code page the codec builds a
 * 256-entry table once, so decoding needs no ICU call; every ICU conversion resets the converter
 * first.
 */
#include "platform/CodePage.h"

#include "platform/Errors.h"
#include "platform/SystemCodePage.h"

#include <QtGlobal>
#include <array>
#include <unicode/ucnv.h>

namespace lexmint {

namespace {

// One table row: the Windows number, the ICU converter name opened for it, and the name shown to
// users.
struct KnownCodePage {
    int number;
    const char *icuName;
    const char *name;
};

// Windows code page numbers and the ICU converter names that carry them.
constexpr KnownCodePage knownCodePages[] = {
    {437, "ibm-437", "OEM - United States"},
    {737, "ibm-737", "OEM - Greek"},
    {775, "ibm-775", "OEM - Baltic"},
    {850, "ibm-850", "OEM - Multilingual Latin I"},
    {852, "ibm-852", "OEM - Latin II"},
    {855, "ibm-855", "OEM - Cyrillic"},
    {857, "ibm-857", "OEM - Turkish"},
    {858, "ibm-858", "OEM - Multilingual Latin I + Euro"},
    {860, "ibm-860", "OEM - Portuguese"},
    {861, "ibm-861", "OEM - Icelandic"},
    {862, "ibm-862", "OEM - Hebrew"},
    {863, "ibm-863", "OEM - Canadian French"},
    {864, "ibm-864", "OEM - Arabic"},
    {865, "ibm-865", "OEM - Nordic"},
    {866, "ibm-866", "OEM - Russian"},
    {869, "ibm-869", "OEM - Modern Greek"},
    {874, "windows-874", "ANSI/OEM - Thai"},
    {932, "windows-31j", "ANSI/OEM - Japanese Shift-JIS"},
    {936, "windows-936", "ANSI/OEM - Simplified Chinese GBK"},
    {949, "windows-949", "ANSI/OEM - Korean"},
    {950, "windows-950", "ANSI/OEM - Traditional Chinese Big5"},
    {1200, "UTF-16LE", "Unicode UTF-16 little endian"},
    {1201, "UTF-16BE", "Unicode UTF-16 big endian"},
    {1250, "windows-1250", "ANSI - Central Europe"},
    {1251, "windows-1251", "ANSI - Cyrillic"},
    {1252, "windows-1252", "ANSI - Latin I"},
    {1253, "windows-1253", "ANSI - Greek"},
    {1254, "windows-1254", "ANSI - Turkish"},
    {1255, "windows-1255", "ANSI - Hebrew"},
    {1256, "windows-1256", "ANSI - Arabic"},
    {1257, "windows-1257", "ANSI - Baltic"},
    {1258, "windows-1258", "ANSI/OEM - Viet Nam"},
    {10000, "macintosh", "MAC - Roman"},
    {20127, "US-ASCII", "US-ASCII"},
    {20866, "KOI8-R", "Russian KOI8-R"},
    {21866, "KOI8-U", "Ukrainian KOI8-U"},
    {28591, "ISO-8859-1", "ISO 8859-1 Latin I"},
    {28592, "ISO-8859-2", "ISO 8859-2 Central Europe"},
    {28593, "ISO-8859-3", "ISO 8859-3 Latin 3"},
    {28594, "ISO-8859-4", "ISO 8859-4 Baltic"},
    {28595, "ISO-8859-5", "ISO 8859-5 Cyrillic"},
    {28596, "ISO-8859-6", "ISO 8859-6 Arabic"},
    {28597, "ISO-8859-7", "ISO 8859-7 Greek"},
    {28598, "ISO-8859-8", "ISO 8859-8 Hebrew"},
    {28599, "ISO-8859-9", "ISO 8859-9 Turkish"},
    {28603, "ISO-8859-13", "ISO 8859-13 Estonian"},
    {28605, "ISO-8859-15", "ISO 8859-15 Latin 9"},
    {51932, "EUC-JP", "EUC - Japanese"},
    {51949, "EUC-KR", "EUC - Korean"},
    {54936, "GB18030", "GB18030 Simplified Chinese"},
    {65001, "UTF-8", "Unicode UTF-8"},
};

// A linear search; returns nullptr for a number not in the table.
const KnownCodePage *findKnown(int number)
{
    for (const KnownCodePage &k : knownCodePages)
        if (k.number == number)
            return &k;
    return nullptr;
}

// A deleter, so that a ConverterPtr closes its converter when it goes out of scope.
struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Opens a new converter on each call. Returns nullptr when the number is not in the table or ICU
// cannot open the name; callers that only test support drop the converter at once.
ConverterPtr openConverter(int number)
{
    const KnownCodePage *k = findKnown(number);
    if (!k)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open(k->icuName, &status));
    if (U_FAILURE(status))
        return nullptr;
    return c;
}

} // namespace

int ansiCodePage()
{
    bool ok = false;
    // The environment variable is used only when it parses as a positive number, other than 65001,
    // that is supported. Anything else is ignored without an error.
    const int cp = qEnvironmentVariableIntValue("LEXMINT_ANSI_CODEPAGE", &ok);
    if (ok && cp > 0 && cp != CP_UTF8 && isCodePageSupported(cp))
        return cp;
    // Next comes the system's value, and 1252 as the last resort. For example, a system value of 0
    // or an unsupported number gives 1252.
    const int system = systemAnsiCodePage();
    return system > 0 && isCodePageSupported(system) ? system : 1252;
}

int resolveCodePage(int codePage)
{
    return codePage == CP_ANSI ? ansiCodePage() : codePage;
}

bool isCodePageSupported(int codePage)
{
    // Both are accepted without ICU: 65001 goes through Qt, and 0 is resolved later.
    if (codePage == CP_UTF8 || codePage == CP_ANSI)
        return true;
    return openConverter(codePage) != nullptr;
}

struct CodePageCodec::Impl {
    ConverterPtr converter;
    bool singleByte = false;
    // Filled only when singleByte is set; converter stays null for UTF-8.
    std::array<char16_t, 256> toUnicode{};   // single-byte code pages: a table, no ICU per call
};

// 0 is resolved first, so codePage() never reports 0.
CodePageCodec::CodePageCodec(int codePage)
    : m_codePage(resolveCodePage(codePage)), d(std::make_unique<Impl>())
{
    // UTF-8 needs no converter; decode and encode test m_codePage before touching d->converter.
    if (m_codePage == CP_UTF8)
        return;
    d->converter = openConverter(m_codePage);
    if (!d->converter)
        throw EConvertError(QStringLiteral("Code page %1 is not supported").arg(m_codePage));
    // A maximum of one byte per character marks a single-byte page. Each of the 256 bytes is
    // converted alone after a reset; a failure, or any result other than exactly one UTF-16 unit,
    // becomes U+FFFD.
    if (ucnv_getMaxCharSize(d->converter.get()) == 1) {
        d->singleByte = true;
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            UChar out[4];
            UErrorCode status = U_ZERO_ERROR;
            ucnv_reset(d->converter.get());
            const int32_t n = ucnv_toUChars(d->converter.get(), out, 4, &byte, 1, &status);
            d->toUnicode[b] = (U_SUCCESS(status) && n == 1) ? out[0] : char16_t(0xFFFD);
        }
    }
}

CodePageCodec::~CodePageCodec() = default;
CodePageCodec::CodePageCodec(CodePageCodec &&) noexcept = default;
CodePageCodec &CodePageCodec::operator=(CodePageCodec &&) noexcept = default;

bool CodePageCodec::isSingleByte() const
{
    return d->singleByte;
}

QString CodePageCodec::decode(QByteArrayView bytes) const
{
    if (m_codePage == CP_UTF8)
        return QString::fromUtf8(bytes);
    if (d->singleByte) {
        QString r(bytes.size(), Qt::Uninitialized);
        QChar *out = r.data();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            out[i] = QChar(d->toUnicode[static_cast<unsigned char>(bytes[i])]);
        return r;
    }
    UConverter *c = d->converter.get();
    ucnv_reset(c);
    // The first guess is two UTF-16 units per byte plus two. If ICU still reports overflow, n
    // holds the length it needs, and the conversion is rerun from a reset into a buffer of that
    // size plus one.
    QString r(bytes.size() * 2 + 2, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar *>(r.data()), static_cast<int32_t>(r.size()),
                              bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        r.resize(n + 1);
        status = U_ZERO_ERROR;
        ucnv_reset(c);
        n = ucnv_toUChars(c, reinterpret_cast<UChar *>(r.data()), static_cast<int32_t>(r.size()),
                          bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    }
    // A failing status throws EConvertError; otherwise the string is cut to the n units written.
    if (U_FAILURE(status))
        throw EConvertError(QStringLiteral("Cannot decode text from code page %1").arg(m_codePage));
    r.resize(n);
    return r;
}

QByteArray CodePageCodec::encode(QStringView text, bool *lossless) const
{
    if (m_codePage == CP_UTF8) {
        // A high surrogate followed by a low one is skipped as a pair. A surrogate anywhere else
        // sets lossless to false, and the bytes are still returned.
        if (lossless) {
            // Lone surrogates cannot be written as UTF-8.
            *lossless = true;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text[i];
                if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                    ++i;
                else if (c.isSurrogate())
                    *lossless = false;
            }
        }
        return text.toUtf8();
    }
    UConverter *c = d->converter.get();
    ucnv_reset(c);
    UErrorCode status = U_ZERO_ERROR;
    // Count substitutions through a callback that stops at the first unmappable character.
    if (lossless) {
        UConverterFromUCallback oldCb;
        const void *oldCtx;
        ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, &oldCb, &oldCtx, &status);
        const int32_t need = ucnv_fromUChars(c, nullptr, 0, reinterpret_cast<const UChar *>(text.data()),
                                             static_cast<int32_t>(text.size()), &status);
        Q_UNUSED(need);
        *lossless = (status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status));
        status = U_ZERO_ERROR;
        ucnv_setFromUCallBack(c, oldCb, oldCtx, nullptr, nullptr, &status);
        status = U_ZERO_ERROR;
        ucnv_reset(c);
    }
    // Room for the widest byte sequence per UTF-16 unit, plus eight.
    QByteArray out(text.size() * ucnv_getMaxCharSize(c) + 8, Qt::Uninitialized);
    const int32_t n = ucnv_fromUChars(c, out.data(), static_cast<int32_t>(out.size()),
                                      reinterpret_cast<const UChar *>(text.data()),
                                      static_cast<int32_t>(text.size()), &status);
    // A failing status throws EConvertError; otherwise the array is cut to the n bytes written.
    if (U_FAILURE(status))
        throw EConvertError(QStringLiteral("Cannot encode text in code page %1").arg(m_codePage));
    out.resize(n);
    return out;
}

// Runs a full encode and keeps only the lossless flag. Converter calls it once for each non-ASCII
// character it quotes in Delphi style.
bool CodePageCodec::canEncode(QStringView text) const
{
    bool lossless = false;
    encode(text, &lossless);
    return lossless;
}

// Builds a codec for this one call, including the 256-entry table of a single-byte page; for many
// calls, keeping one CodePageCodec saves that work.
QString decodeCodePage(QByteArrayView bytes, int codePage)
{
    return CodePageCodec(codePage).decode(bytes);
}

QByteArray encodeCodePage(QStringView text, int codePage, bool *lossless)
{
    return CodePageCodec(codePage).encode(text, lossless);
}

// Listed in table order, which is ascending by number. 65001 is always included; every other row
// only if ICU can open its converter.
QList<CodePageInfo> installedCodePages()
{
    QList<CodePageInfo> result;
    for (const KnownCodePage &k : knownCodePages)
        if (k.number == CP_UTF8 || openConverter(k.number))
            result.append({k.number, QString::fromLatin1(k.name)});
    return result;
}

} // namespace lexmint
