/*
 * Copies a file through a SaveFile, so an existing target changes only on a successful commit,
 * carrying over the source's modification time and permission bits. Both public functions run
 * copyFile, which checks and opens the source, sets up and opens the SaveFile, streams blocks into
 * it, then commits. saveFailed turns the SaveFile's failed step into an ECopyError naming that
 * step and the file.
 */
#include "actions/CopyFile.h"

#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/SaveFile.h"
#include "uitranslate/UiText.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <vector>

namespace lexmint {

namespace {

// The message names the step and the file, followed by the system's reason.
[[noreturn]] void fail(const QString &pattern, const QString &file, int code)
{
    const QString reason = systemErrorMessage(code);
    throw ECopyError(fmt(pattern, {file}) + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason), code);
}

// A source time more than one day ahead of the clock becomes the current time: a file stamped two
// days ahead gets now, one stamped an hour ahead keeps its own time.
qint64 keptModificationTime(qint64 sourceNs)
{
    constexpr qint64 NsPerMs = 1000000;
    constexpr qint64 OneDayNs = qint64(24) * 60 * 60 * 1000 * NsPerMs;
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * NsPerMs;
    return sourceNs > nowNs + OneDayNs ? nowNs : sourceNs;
}

[[noreturn]] void saveFailed(const SaveFile &out, const QString &target)
{
    const int err = out.systemError();
    // An EILSEQ at creation is thrown with SaveFile's own message, not a step pattern.
    if (err == EILSEQ && out.failedStep() == SaveStep::Create)
        throw ECopyError(out.errorMessage(), err);
    switch (out.failedStep()) {
    case SaveStep::Write:
    case SaveStep::Sync:
        fail(_("Error writing to \"%s\""), target, err);
    case SaveStep::Times:
        fail(_("Error setting timestamps of \"%s\""), target, err);
    case SaveStep::Permissions:
        fail(_("Error setting attributes of \"%s\""), target, err);
    case SaveStep::Create:
    case SaveStep::Backup:
    case SaveStep::Replace:
        break;
    }
    fail(_("Error creating \"%s\""), target, err);
}

// False when the target appeared meanwhile and was not to be replaced.
bool copyFile(const QString &source, const QString &target, int attributes, qint64 bufferSize, bool replace)
{
    if (isSameFile(source, target))
        return true;

    FileStatus status;
    if (target.isEmpty() || statFile(source, status) != 0)
        throw ECopyError(fmt(_("File not found: \"%s\""), {QDir::toNativeSeparators(source)}), SysError::FileNotFound);
    const qint64 modifiedNs = keptModificationTime(status.modifiedNs);

    ReadableFile in;
    if (const int err = in.open(source))
        fail(_("Error opening \"%s\""), source, err);

    SaveFile out(target);
    if (attributes == SourceAttributes)
        out.setNewFilePermissions(status.permissions);
    else
        out.setPermissions(attributes);
    out.setModificationTime(modifiedNs);
    out.setReplaceExisting(replace);
    if (!out.open(QIODevice::WriteOnly))
        saveFailed(out, target);

    // A bufferSize of zero or less still gives a one-byte buffer to read into.
    std::vector<char> buffer(size_t(std::max<qint64>(bufferSize, 1)));
    const qint64 blockSize = qint64(buffer.size());
    for (;;) {
        qint64 got = 0;
        if (const int err = in.read(buffer.data(), blockSize, &got))
            fail(_("Error reading from \"%s\""), source, err);
        if (got > 0 && out.write(buffer.data(), got) != got)
            saveFailed(out, target);
        // A short read ends the copy, so a source whose size is a multiple of the block size takes
        // one more read that returns nothing.
        if (got < blockSize)
            break;
    }
    in.close();
    if (out.commit())
        return true;
    // Without replace, a target another program created before the commit stays, and the result is
    // false instead of an error.
    if (!replace && out.failedStep() == SaveStep::Replace && out.systemError() == SysError::FileExists)
        return false;
    saveFailed(out, target);
}

} // namespace

void CopyFileKeepTimes(const QString &source, const QString &target, int attributes, qint64 bufferSize)
{
    copyFile(source, target, attributes, bufferSize, true);
}

bool CopyFileKeepTimesToNew(const QString &source, const QString &target)
{
    return copyFile(source, target, SourceAttributes, CopyBufferSize, false);
}

} // namespace lexmint
