#include "platform/SaveFile.h"

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Interrupted.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexmint {

namespace {

// Small enough to overlap, large enough that the requests cost nothing next to the writing.
constexpr qint64 WriteBackStep = qint64(512) << 10;
constexpr qsizetype BufferSize = qsizetype(64) << 10;
// The system's own limit on a chain of symbolic links.
constexpr int MaxLinkDepth = 40;
constexpr QChar ReplacementCharacter(0xFFFD);

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

constexpr char CompanionDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr qsizetype CompanionSuffixLength = 8;
// A save may not yet hold the lock on a file it has just created; an empty file younger
// than this is left alone.
constexpr time_t FreshPartialSeconds = 60;

// A name beside `path` that no file has yet: hidden, after the file it stands for, so
// that one left behind by a killed process shows what it was.
QByteArray companionName(const QByteArray &path)
{
    QByteArray suffix(CompanionSuffixLength, '\0');
    for (char &c : suffix)
        c = CompanionDigits[QRandomGenerator::global()->bounded(int(sizeof CompanionDigits - 1))];
    return folderOf(path) + "/." + nameOf(path) + '.' + suffix;
}

bool isCompanionOf(const char *entry, const QByteArray &prefix)
{
    const qsizetype length = qsizetype(std::strlen(entry));
    if (length != prefix.size() + CompanionSuffixLength || std::strncmp(entry, prefix.constData(), size_t(prefix.size())) != 0)
        return false;
    for (const char *c = entry + prefix.size(); *c; ++c)
        if (!std::strchr(CompanionDigits, *c))
            return false;
    return true;
}

// New files of saves of `target` that a killed process left behind: files named as a
// save names its new file, which no running save holds locked (every save locks its
// new file as it creates it).
void removeStalePartialFiles(const QByteArray &target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray prefix = '.' + nameOf(target) + '.';
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        if (!isCompanionOf(entry->d_name, prefix))
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        const int fd = retryInterrupted(
            [&] { return ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && (st.st_size > 0 || now - st.st_mtime > FreshPartialSeconds) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

// Whether files without a name can be made and named later here.
bool unnamedFilesWork()
{
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted;
}

QString reasonText(int code)
{
    const QString text = systemErrorMessage(code);
    return text.isEmpty() ? _("Error code") + QLatin1Char(' ') + QString::number(code) : text;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString followedLinks(const QString &path)
{
    QByteArray current = encoded(QFileInfo(path).absoluteFilePath());
    char target[PATH_MAX];
    for (int depth = 0; depth < MaxLinkDepth; ++depth) {
        const ssize_t n = ::readlink(current.constData(), target, sizeof target);
        if (n <= 0)
            break;
        const QByteArray next(target, n);
        // Left as the link says: ".." after a linked folder is the system's to resolve.
        current = next.startsWith('/') ? next : folderOf(current) + '/' + next;
    }
    return QFile::decodeName(current);
}

void rethrowWithFile(const SaveFile &file)
{
    if (file.systemError() != 0)
        throw EInOutError(file.errorMessage());
    throw;
}

SaveFile::SaveFile(const QString &name) : m_name(name) {}

SaveFile::~SaveFile()
{
    if (isOpen())
        cancelWriting();
}

bool SaveFile::fail(SaveStep step, int error)
{
    m_failedStep = step;
    m_error = error ? error : EIO;
    setErrorString(reasonText(m_error));
    return false;
}

bool SaveFile::check(SaveStep step)
{
    if (!m_stepCheck)
        return true;
    const int error = m_stepCheck(step);
    return error == 0 || fail(step, error);
}

QString SaveFile::errorMessage() const
{
    if (m_error == 0)
        return {};
    switch (m_failedStep) {
    case SaveStep::Create:
        if (m_error == EILSEQ)
            return fmt(_("Cannot create file \"%s\". Its name is not valid UTF-8."), {shown(m_name)});
        return fmt(_("Cannot create file \"%s\". %s"), {shown(m_name), errorString()});
    case SaveStep::Backup:
        if (!m_staleBackupName.isEmpty())
            return fmt(_("Cannot delete %s"), {shown(m_staleBackupName)}) + QStringLiteral(". ") + errorString();
        return fmt(_("Cannot create the backup \"%s\". %s"), {shown(m_backupName), errorString()});
    case SaveStep::Replace:
        return fmt(_("Cannot replace file \"%s\". %s"), {shown(m_name), errorString()});
    case SaveStep::Write:
    case SaveStep::Times:
    case SaveStep::Permissions:
    case SaveStep::Sync:
        break;
    }
    return fmt(_("Cannot write file \"%s\". %s"), {shown(m_name), errorString()});
}

bool SaveFile::open(OpenMode mode)
{
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append))) {
        fail(SaveStep::Create, EINVAL);
        return false;
    }
    m_error = 0;
    m_written = m_handedOver = 0;
    m_target = followedLinks(m_name);
    if (!check(SaveStep::Create))
        return false;

    const QByteArray target = encoded(m_target);
    struct stat st {};
    if (::stat(target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(SaveStep::Create, EISDIR);
        if (!S_ISREG(st.st_mode)) {
            m_fd = retryInterrupted([&] { return ::open(target.constData(), O_WRONLY | O_CLOEXEC); });
            if (m_fd < 0)
                return fail(SaveStep::Create, errno);
            m_direct = true;
        } else {
            m_replacing = true;
            m_oldOwner = st.st_uid;
            m_oldGroup = st.st_gid;
            m_oldPermissions = int(st.st_mode & 0777);
        }
    } else if (errno != ENOENT) {
        return fail(SaveStep::Create, errno);
    } else if (QFileInfo(m_target).fileName().contains(ReplacementCharacter)) {
        return fail(SaveStep::Create, EILSEQ);
    }

    if (!m_direct) {
        removeStalePartialFiles(target);
        // Private until complete when it replaces a file: that file's bits may be
        // narrower than the default. A new file starts with the default, so that the
        // umask and the folder's default rights apply.
        const mode_t startMode = m_replacing || m_newFilePermissions || m_permissions ? 0600 : 0666;
#ifdef O_TMPFILE
        // Where the file system can, the new file has no name until it is complete: a
        // process killed while writing leaves nothing behind.
        if (unnamedFilesWork()) {
            m_fd = retryInterrupted(
                [&] { return ::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, startMode); });
            m_unnamed = m_fd >= 0;
        }
#endif
        for (int attempt = 0; m_fd < 0; ++attempt) {
            QByteArray path = companionName(target);
            m_fd = retryInterrupted(
                [&] { return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, startMode); });
            if (m_fd >= 0)
                m_newPath = QFile::decodeName(path);
            else if (errno != EEXIST || attempt > 100)
                return fail(SaveStep::Create, errno);
        }
        // Tells a later save that this file is being written, not left behind.
        (void)::flock(m_fd, LOCK_EX | LOCK_NB);
    }
    m_buffer.reserve(BufferSize);
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 SaveFile::writeData(const char *data, qint64 len)
{
    if (m_error || m_fd < 0)
        return -1;
    if (m_buffer.size() + len > BufferSize && !flushBuffer())
        return -1;
    if (len >= BufferSize)
        return writeOut(data, len) ? len : -1;
    m_buffer.append(data, len);
    return len;
}

bool SaveFile::flushBuffer()
{
    if (m_buffer.isEmpty())
        return true;
    const bool ok = writeOut(m_buffer.constData(), m_buffer.size());
    m_buffer.resize(0);
    return ok;
}

bool SaveFile::writeOut(const char *data, qint64 len)
{
    if (!check(SaveStep::Write))
        return false;
    qint64 done = 0;
    while (done < len) {
        const ssize_t n = retryInterrupted([&] { return ::write(m_fd, data + done, size_t(len - done)); });
        if (n < 0)
            return fail(SaveStep::Write, errno);
        if (n == 0)
            return fail(SaveStep::Write, ENOSPC);
        done += n;
    }
    m_written += len;
#if defined(__linux__)
    if (!m_direct && m_written - m_handedOver >= WriteBackStep) {
        // Only a request to start: the durable flush before the rename stays with commit().
        ::sync_file_range(m_fd, m_handedOver, m_written - m_handedOver, SYNC_FILE_RANGE_WRITE);
        m_handedOver = m_written;
    }
#endif
    return true;
}

bool SaveFile::applyAttributes()
{
    if (m_modifiedNs) {
        if (!check(SaveStep::Times))
            return false;
        struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(*m_modifiedNs / 1000000000), long(*m_modifiedNs % 1000000000)}};
        if (times[1].tv_nsec < 0) {
            times[1].tv_nsec += 1000000000;
            --times[1].tv_sec;
        }
        if (::futimens(m_fd, times) != 0)
            return fail(SaveStep::Times, errno);
    }

    std::optional<int> bits = m_permissions;
    if (m_replacing && !bits)
        bits = m_oldPermissions;
    else if (!m_replacing && !bits)
        bits = m_newFilePermissions;
    if (!m_replacing && !bits)
        return true;
    if (!check(SaveStep::Permissions))
        return false;
    if (m_replacing) {
        struct stat own {};
        if (::fstat(m_fd, &own) == 0 && (own.st_uid != m_oldOwner || own.st_gid != m_oldGroup)) {
            // Only root may give a file away, and only a member may give it a group:
            // whatever the process may not do stays as the system made it.
            if (::fchown(m_fd, m_oldOwner, m_oldGroup) != 0)
                (void)::fchown(m_fd, uid_t(-1), m_oldGroup);
        }
    }
    // After the owner, which may clear bits.
    if (::fchmod(m_fd, mode_t(*bits)) != 0)
        return fail(SaveStep::Permissions, errno);
    return true;
}

bool SaveFile::makeBackup()
{
    if (!m_staleBackupName.isEmpty()) {
        if (!check(SaveStep::Backup))
            return false;
        if (::unlink(encoded(m_staleBackupName).constData()) != 0 && errno != ENOENT)
            return fail(SaveStep::Backup, errno);
    }
    if (m_backupName.isEmpty() || !m_replacing)
        return true;
    if (!check(SaveStep::Backup))
        return false;
    const QByteArray target = encoded(m_target);
    const QByteArray backup = encoded(followedLinks(m_backupName));

    // A hard link is the old file itself under a second name: nothing to copy, and
    // nothing that can be half done. It goes in under a name of its own and then
    // replaces the older backup in one rename.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray linkPath = companionName(backup);
        if (::link(target.constData(), linkPath.constData()) != 0) {
            if (errno == EEXIST)
                continue;
            break;   // no hard links here: a copy below
        }
        if (::rename(linkPath.constData(), backup.constData()) != 0) {
            const int error = errno;
            ::unlink(linkPath.constData());
            return fail(SaveStep::Backup, error);
        }
        // An older backup that was this very file (a save stopped between its backup and
        // its rename) makes the rename a no-op that leaves the new name behind.
        struct stat left {}, old {};
        if (::lstat(linkPath.constData(), &left) == 0 && ::stat(target.constData(), &old) == 0
            && left.st_ino == old.st_ino && left.st_dev == old.st_dev)
            ::unlink(linkPath.constData());
        return true;
    }

    ReadableFile in;
    SaveFile copy(m_backupName);
    FileStatus status;
    if (const int error = statFile(m_target, status))
        return fail(SaveStep::Backup, error);
    copy.setPermissions(status.permissions);
    copy.setModificationTime(status.modifiedNs);
    if (const int error = in.open(m_target))
        return fail(SaveStep::Backup, error);
    if (!copy.open(WriteOnly))
        return fail(SaveStep::Backup, copy.systemError());
    QByteArray block(BufferSize * 4, Qt::Uninitialized);
    for (;;) {
        qint64 got = 0;
        if (const int error = in.read(block.data(), block.size(), &got))
            return fail(SaveStep::Backup, error);
        if (got > 0 && copy.write(block.constData(), got) != got)
            return fail(SaveStep::Backup, copy.systemError());
        if (got < block.size())
            break;
    }
    return copy.commit() || fail(SaveStep::Backup, copy.systemError());
}

bool SaveFile::takeName()
{
    if (!check(SaveStep::Replace))
        return false;
    const QByteArray from = encoded(m_newPath);
    const QByteArray to = encoded(m_target);
    if (m_replaceExisting) {
        if (::rename(from.constData(), to.constData()) != 0)
            return fail(SaveStep::Replace, errno);
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return fail(SaveStep::Replace, errno);
        // A file system without the flag (a network one): a hard link does not replace either.
        if (::link(from.constData(), to.constData()) != 0)
            return fail(SaveStep::Replace, errno);
        ::unlink(from.constData());
    }
    m_newPath.clear();
    return true;
}

bool SaveFile::commit()
{
    if (!isOpen())
        return m_error == 0 ? fail(SaveStep::Write, EBADF) : false;
    bool ok = m_error == 0 && flushBuffer();
    if (ok && !m_direct) {
        ok = applyAttributes() && (check(SaveStep::Sync) && (::fdatasync(m_fd) == 0 || fail(SaveStep::Sync, errno)));
    }
    if (ok && m_unnamed)
        ok = giveName();
    if (ok) {
        // Some file systems (network ones) report a failed write only here.
        const int closed = ::close(m_fd);
        m_fd = -1;
        ok = closed == 0 || fail(SaveStep::Write, errno);
    }
    ok = ok && (m_direct || (makeBackup() && takeName()));
    removeNewFile();
    QIODevice::close();
    return ok;
}

// The complete unnamed file gets a name beside the target, from which it takes the
// target's name as a named one would.
bool SaveFile::giveName()
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0;; ++attempt) {
        const QByteArray path = companionName(encoded(m_target));
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_newPath = QFile::decodeName(path);
            m_unnamed = false;
            return true;
        }
        if (errno != EEXIST || attempt > 100)
            return fail(SaveStep::Replace, errno);
    }
}

void SaveFile::removeNewFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_newPath.isEmpty())
        ::unlink(encoded(m_newPath).constData());
    m_newPath.clear();
    m_buffer.clear();
    m_direct = false;
    m_unnamed = false;
    m_replacing = false;
}

void SaveFile::cancelWriting()
{
    removeNewFile();
    QIODevice::close();
}

void SaveFile::close()
{
    cancelWriting();
}

} // namespace lexmint
