// libFuzzer target: the MO catalogue reader must refuse any bytes that are not a
// well-formed catalogue with EMoFormatError, never read outside them or crash.

#include "uitranslate/MoCatalog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const auto catalog = lexmint::MoCatalog::fromData(
            QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
        (void)catalog.translate(QStringLiteral("File"));
    } catch (const lexmint::EMoFormatError &) {
    }
    return 0;
}
