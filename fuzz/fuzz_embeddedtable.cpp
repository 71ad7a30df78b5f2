// libFuzzer target: the reader of the file table appended to executables. The first 8
// bytes of the input are the offset found after the patch code (little-endian), the
// rest is the executable.

#include "uitranslate/EmbeddedFiles.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8)
        return 0;
    quint64 offset = 0;
    for (int i = 7; i >= 0; --i)
        offset = (offset << 8) | data[i];
    QByteArray exe(reinterpret_cast<const char *>(data) + 8, static_cast<qsizetype>(size - 8));
    QBuffer buffer(&exe);
    buffer.open(QIODevice::ReadOnly);
    try {
        const auto table = lexmint::EmbeddedFileTable::read(buffer, offset);
        for (const auto &file : table.files())
            (void)lexmint::EmbeddedFileTable::contents(buffer, file);
    } catch (const lexmint::EEmbeddedTableError &) {
    }
    return 0;
}
