// libFuzzer target: a catalogue file is read whole (TPoEntryList::LoadFromFile). Any
// bytes must give entries or a refusal naming a line, never a crash; and what the
// catalogue writes of a file it took must read again, and be written the same way from
// the second save on (nothing changes shape between a load and a save).

#include "catalog/PoEntryList.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

std::unique_ptr<QTemporaryDir> g_folder;

bool writeFile(const QString &path, QByteArrayView bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes.data(), bytes.size()) == bytes.size();
}

QByteArray saved(lexmint::TPoEntryList &list)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    list.SaveToStream(out, true);
    return out.data();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_folder = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = g_folder->filePath(QStringLiteral("in.po"));
    if (!writeFile(path, QByteArrayView(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))))
        __builtin_trap();
    QByteArray written;
    {
        lexmint::TPoEntryList list(QStringLiteral("en"));
        try {
            if (list.LoadFromFile(path) != 0)
                return 0;
        } catch (const lexmint::Exception &) {
            return 0;   // a duplicate msgid, or a file that cannot be read
        }
        written = saved(list);
    }
    // What the catalogue wrote reads again; from the second save on, nothing changes
    // (the first may drop what the layout does not keep, such as a carriage return).
    QByteArray previous;
    for (int round = 0; round < 2; ++round) {
        if (!writeFile(path, written))
            __builtin_trap();
        lexmint::TPoEntryList again(QStringLiteral("en"));
        if (again.LoadFromFile(path) != 0)
            __builtin_trap();
        previous = std::exchange(written, saved(again));
    }
    if (written != previous)
        __builtin_trap();
    return 0;
}
