/*
 * Copies a file's contents to another file in blocks, and gives the copy the source's modification
 * time and either the source's permissions or the ones passed in. Every failing step throws an
 * ECopyError that names the file and carries the error code. The target is written through a
 * ReplacementFile, which is committed only after its contents, times and permissions are set.
 */
#include "workbench/CopyFile.h"

#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "uitranslate/UiText.h"

#include <QDateTime>
#include <algorithm>
#include <vector>

namespace lexmint {

namespace {

// Puts the file name in place of the pattern's placeholder and throws; callers rely on it never
// returning.
[[noreturn]] void fail(const QString &pattern, const QString &file, int code)
{
    throw ECopyError(fmt(pattern, {file}), code);
}

// A source time more than a day ahead of now becomes now. A time two days ahead is replaced; one
// twelve hours ahead is kept.
qint64 keptModificationTime(qint64 sourceNs)
{
    constexpr qint64 NsPerMs = 1000000;
    constexpr qint64 OneDayNs = qint64(24) * 60 * 60 * 1000 * NsPerMs;
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * NsPerMs;
    return sourceNs > nowNs + OneDayNs ? nowNs : sourceNs;
}

} // namespace

void CopyFileKeepTimes(const QString &source, const QString &target, int attributes, qint64 bufferSize)
{
    if (isSameFile(source, target))
        return;

    FileStatus status;
    // An empty target is reported as the source not being found.
    if (target.isEmpty() || statFile(source, status) != 0)
        fail(_("File not found: \"%s\""), source, SysError::FileNotFound);
    const qint64 modifiedNs = keptModificationTime(status.modifiedNs);
    const int permissions = attributes == SourceAttributes ? status.permissions : attributes;

    ReadableFile in;
    if (const int err = in.open(source))
        fail(_("Error opening \"%s\""), source, err);

    ReplacementFile out;
    if (const int err = out.create(target))
        fail(_("Error creating \"%s\""), target, err);

    // The buffer has at least one byte, so a zero or negative bufferSize still copies.
    std::vector<char> buffer(size_t(std::max<qint64>(bufferSize, 1)));
    const qint64 blockSize = qint64(buffer.size());
    for (;;) {
        qint64 got = 0;
        if (const int err = in.read(buffer.data(), blockSize, &got))
            fail(_("Error reading from \"%s\""), source, err);
        if (got > 0)
            if (const int err = out.write(buffer.data(), got))
                fail(_("Error writing to \"%s\""), target, err);
        // A short read ends the loop, including a read of zero at the end of the file. A file
        // whose size is an exact multiple of the block size takes one more read, which returns
        // zero.
        if (got < blockSize)
            break;
    }
    in.close();

    if (const int err = out.setModificationTime(modifiedNs))
        fail(_("Error setting timestamps of \"%s\""), target, err);
    if (const int err = out.setPermissions(permissions))
        fail(_("Error setting attributes of \"%s\""), target, err);
    // A full disk shows here at the latest.
    if (const int err = out.flush())
        fail(_("Error writing to \"%s\""), target, err);
    if (const int err = out.commit())
        fail(_("Error creating \"%s\""), target, err);
}

} // namespace lexmint
