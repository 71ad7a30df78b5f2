/*
 * Walks the chain of embedded-file entries from the offset stored in an executable. Every value is
 * checked against the file's size before it is used, and the first inconsistency throws
 * EEmbeddedTableError through one helper. Reading is strictly positional: readAt seeks and demands
 * the full length, and littleEndian64 decodes the header fields. The resulting table is searched
 * by normalised name and fetches contents from the same device.
 */
#include "uitranslate/EmbeddedFiles.h"

#include "platform/CodePage.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QIODevice>
#include <limits>

namespace lexmint {

namespace {

constexpr qint64 EntryHeaderSize = 24;   // next, offset, size
// Far beyond any relative path; a larger name means the chain is damaged.
constexpr qint64 MaxNameLength = 32768;

[[noreturn]] void damaged(const QString &what)
{
    throw EEmbeddedTableError(fmt(_("The embedded file table is damaged: %s"), {what}));
}

qint64 littleEndian64(const QByteArray &bytes, qsizetype pos)
{
    quint64 v = 0;
    // The byte at pos is the lowest, so bytes 00 01 followed by six zeros give 256.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[pos + i]);
    // Values beyond the signed range are no offsets in any file; they fail the checks.
    return v > quint64(std::numeric_limits<qint64>::max()) ? -1 : qint64(v);
}

QByteArray readAt(QIODevice &dev, qint64 pos, qint64 length)
{
    if (!dev.seek(pos))
        damaged(fmt(_("cannot seek to offset %d"), {pos}));
    QByteArray bytes = dev.read(length);
    if (bytes.size() != length)
        damaged(fmt(_("cannot read %d bytes at offset %d"), {length, pos}));
    return bytes;
}

} // namespace

EmbeddedFileTable EmbeddedFileTable::read(QIODevice &exe, quint64 tableOffset)
{
    EmbeddedFileTable table;
    const qint64 fileSize = exe.size();
    // Zero is what the marker holds when nothing was embedded, so it gives an empty table rather
    // than an error.
    if (tableOffset == 0)
        return table;
    if (tableOffset > quint64(fileSize))
        damaged(fmt(_("the table offset %d lies beyond the end of the file"), {qint64(tableOffset)}));

    qint64 entry = qint64(tableOffset);
    while (true) {
        if (entry + 8 > fileSize)
            damaged(fmt(_("the entry at offset %d lies beyond the end of the file"), {entry}));
        const qint64 next = littleEndian64(readAt(exe, entry, 8), 0);
        if (next == 0)
            break;
        // Each entry lies after the one before it, so the chain always ends.
        if (next <= entry + EntryHeaderSize || next + 8 > fileSize || next - entry - EntryHeaderSize > MaxNameLength)
            damaged(fmt(_("the entry at offset %d points to %d"), {entry, next}));
        const QByteArray bytes = readAt(exe, entry, next - entry);
        EmbeddedFile file;
        file.offset = littleEndian64(bytes, 8);
        file.size = littleEndian64(bytes, 16);
        // The size is compared with the room left after the offset instead of adding the two, so
        // no sum can overflow.
        if (file.offset < 0 || file.size < 0 || file.offset > fileSize || file.size > fileSize - file.offset)
            damaged(fmt(_("the contents of the entry at offset %d lie outside the file"), {entry}));
        QByteArrayView name = QByteArrayView(bytes).sliced(EntryHeaderSize);
        // Only the blank padding up to the next entry is removed; every other byte stays in the
        // name.
        while (!name.isEmpty() && name.back() == ' ')
            name.chop(1);
        file.name = normalizeDelimiters(decodeCodePage(name, CP_ANSI));
        table.m_files.append(file);
        entry = next;
    }
    return table;
}

const EmbeddedFile *EmbeddedFileTable::find(const QString &relativePath) const
{
    const QString wanted = normalizeDelimiters(relativePath);
    // Linear search; when names are duplicated, the earliest entry in the chain wins.
    for (const EmbeddedFile &f : m_files)
        if (sameTextAscii(f.name, wanted))
            return &f;
    return nullptr;
}

QByteArray EmbeddedFileTable::contents(QIODevice &exe, const EmbeddedFile &file)
{
    return readAt(exe, file.offset, file.size);
}

} // namespace lexmint
