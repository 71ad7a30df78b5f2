// libFuzzer target: the binary form converter must turn any bytes either into a text
// form or into EReadError, in both designers' layouts, never read outside the bytes,
// recurse without bound or crash.

#include "platform/BinaryForm.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    lexmint::BinaryFormOptions delphi;
    delphi.style = lexmint::FormTextStyle::Delphi;
    delphi.codePage = 1252;
    lexmint::BinaryFormOptions lazarus;
    lazarus.style = lexmint::FormTextStyle::Lazarus;
    lazarus.codePage = 1252;
    lazarus.utf8WhenValid = true;
    for (const auto &options : {delphi, lazarus}) {
        try {
            const QString text = lexmint::BinaryFormToText(bytes, options);
            // Every line is ended, so the text scanner reads the last one too.
            if (!text.endsWith(QLatin1Char('\n')))
                __builtin_trap();
        } catch (const lexmint::EReadError &) {
        }
    }
    return 0;
}
