/*
 * Implements the POSIX side of the file-system calls, each returning errno or 0. Paths reach the
 * system encoded by QFile::encodeName. systemErrorMessage takes strerror's text and passes it
 * through a process-wide translation hook. The hook is held atomically, so it can be set while
 * other threads read it. ReadableFile holds one descriptor, which is -1 when closed, and open
 * closes any earlier file first.
 */
#include "platform/FileSystem.h"

#include "platform/Interrupted.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lexmint {

namespace {

// A null pointer means no translation is set.
std::atomic<SystemTextTranslation> systemTextTranslation{nullptr};

} // namespace

void setSystemTextTranslation(SystemTextTranslation translation)
{
    systemTextTranslation.store(translation);
}

QString systemMessageCatalogue(const QString &language)
{
    // A language containing '/' is refused, so the name cannot reach folders outside the locale
    // tree.
    if (language.isEmpty() || language.contains(u'/'))
        return {};
    const QString file = QStringLiteral("/usr/share/locale/") + language + QStringLiteral("/LC_MESSAGES/libc.mo");
    return QFileInfo(file).isFile() ? file : QString();
}

QString systemErrorMessage(int code)
{
    // 0 means success and negative values are not errno numbers, so neither has a message.
    if (code <= 0)
        return {};
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    // Only numbers the system knows have a text of their own; the rest would read
    // "Unknown error N" in the user's language.
    if (!strerrorname_np(code))
        return {};
#endif
    const QString text = QString::fromLocal8Bit(std::strerror(code));
    // An empty translation falls back to the system's untranslated text.
    if (const SystemTextTranslation translate = systemTextTranslation.load()) {
        const QString translated = translate(text);
        if (!translated.isEmpty())
            return translated;
    }
    return text;
}

QString libraryErrorMessage(int errnoValue)
{
    return systemErrorMessage(errnoValue);
}

size_t qHash(const FileId &id, size_t seed) noexcept
{
    return qHashMulti(seed, id.device, id.inode);
}

namespace {

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

qint64 toNs(const struct timespec &t)
{
    // For example, 1 s and 5 ns give 1000000005.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct timespec toTimespec(qint64 ns)
{
    struct timespec t {};
    t.tv_sec = time_t(ns / 1000000000);
    t.tv_nsec = long(ns % 1000000000);
    // Integer division truncates toward zero, so negative times give a negative remainder. For
    // example, -1 ns first gives 0 s and -1 ns, and then becomes -1 s and 999999999 ns.
    if (t.tv_nsec < 0) {
        t.tv_nsec += 1000000000;
        --t.tv_sec;
    }
    return t;
}

} // namespace

std::optional<FileId> fileIdentity(const QString &path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(encoded(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

bool isSameFile(const QString &a, const QString &b)
{
    const auto ia = fileIdentity(a);
    // a must exist, and a missing b gives nullopt, which compares unequal to a's identity.
    return ia && ia == fileIdentity(b);
}

int statFile(const QString &path, FileStatus &status)
{
    struct stat st {};
    if (path.isEmpty())
        return ENOENT;
    if (::stat(encoded(path).constData(), &st) != 0)
        return errno;
    status.isDirectory = S_ISDIR(st.st_mode);
    status.isRegularFile = S_ISREG(st.st_mode);
    status.size = st.st_size;
    status.modifiedNs = toNs(st.st_mtim);
    // Only the 0777 bits are kept; set-id and sticky bits are dropped.
    status.permissions = int(st.st_mode & 0777);
    status.id = FileId{quint64(st.st_dev), quint64(st.st_ino)};
    return 0;
}

int setFileModificationTime(const QString &path, qint64 modifiedNs)
{
    // The access time stays as it is, as on the system whose times the suite keeps.
    const struct timespec times[2] = {{0, UTIME_OMIT}, toTimespec(modifiedNs)};
    // UTIME_OMIT leaves the access time unchanged, and flags 0 follow symbolic links.
    return ::utimensat(AT_FDCWD, encoded(path).constData(), times, 0) == 0 ? 0 : errno;
}

int setFilePermissions(const QString &path, int permissions)
{
    return ::chmod(encoded(path).constData(), mode_t(permissions & 0777)) == 0 ? 0 : errno;
}

// --- ReadableFile ---

ReadableFile::~ReadableFile()
{
    close();
}

int ReadableFile::open(const QString &path)
{
    close();
    m_fd = retryInterrupted([&] { return ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC); });
    if (m_fd < 0)
        return errno;
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX, so the folder is closed again and EISDIR is
    // reported.
    if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close();
        return EISDIR;
    }
    return 0;
}

int ReadableFile::read(char *buffer, qint64 size, qint64 *got)
{
    *got = 0;
    if (m_fd < 0)
        return EBADF;
    // read may return fewer bytes than asked, so the loop continues until size bytes are read or
    // read returns 0 at the end of the file. On an error, *got still holds the bytes already read.
    while (*got < size) {
        const ssize_t n = retryInterrupted([&] { return ::read(m_fd, buffer + *got, size_t(size - *got)); });
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        *got += n;
    }
    return 0;
}

void ReadableFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace lexmint
