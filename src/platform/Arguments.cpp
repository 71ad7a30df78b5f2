/*
 * Finds and displays command-line arguments that are not valid UTF-8. firstArgumentNotUtf8 decodes
 * each argument and returns the first failing one as rendered by shownBytes. shownBytes keeps
 * valid UTF-8 sequences as text and writes every other byte as \xHH.
 */
#include "platform/Arguments.h"

#include <QStringDecoder>

namespace lexmint {

namespace {

// The length of the valid UTF-8 sequence at the start of bytes, or 0.
qsizetype validSequenceLength(QByteArrayView bytes)
{
    const auto lead = static_cast<unsigned char>(bytes.front());
    // The lead byte decides the length: below 0x80 one byte, 0xC2 to 0xDF two, 0xE0 to 0xEF three,
    // 0xF0 to 0xF4 four. Continuation bytes, 0xC0, 0xC1 and 0xF5 and above give 0.
    const qsizetype length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || length > bytes.size())
        return 0;
    // The decoder knows the rest: continuation bytes, overlong forms, surrogates.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes.first(length));
    // An empty decode also counts as invalid.
    return decoder.hasError() || decoded.isEmpty() ? 0 : length;
}

} // namespace

QString shownBytes(QByteArrayView bytes)
{
    QString shown;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype n = validSequenceLength(bytes.sliced(i));
        if (n > 0) {
            shown += QString::fromUtf8(bytes.sliced(i, n));
            i += n;
        } else {
            // A byte that starts no valid sequence is written as two uppercase hex digits; a lone
            // 0xE9 gives \xE9, and the scan resumes at the next byte.
            shown += QStringLiteral("\\x")
                     + QString::number(static_cast<unsigned char>(bytes[i]), 16).rightJustified(2, QLatin1Char('0')).toUpper();
            ++i;
        }
    }
    return shown;
}

std::optional<QString> firstArgumentNotUtf8(int argc, const char *const *argv)
{
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView arg(argv[i]);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        [[maybe_unused]] const QString decoded = decoder.decode(arg);
        if (decoder.hasError())
            return shownBytes(arg);
    }
    return std::nullopt;
}

} // namespace lexmint
