#pragma once
// The few file-system calls that Qt does not offer with the system's error code:
// file identity, modification times with full precision, permission bits, and reading
// files step by step with an error code for every step (files are replaced through
// SaveFile.h).
//
// Error codes are the system's own numbers (errno; GetLastError() on Windows); 0 means
// success. Callers keep them to show the system's message text and to tell "file not
// found" from "disk full".

#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <optional>

namespace lexmint {

// System error codes the suite refers to by meaning.
namespace SysError {
#ifdef Q_OS_WIN
// The numbers GetLastError() gives.
inline constexpr int FileNotFound = 2;      // ERROR_FILE_NOT_FOUND
inline constexpr int AccessDenied = 5;      // ERROR_ACCESS_DENIED
inline constexpr int DiskFull = 112;        // ERROR_DISK_FULL
inline constexpr int FileExists = 183;      // ERROR_ALREADY_EXISTS
inline constexpr int LockHeld = 33;         // ERROR_LOCK_VIOLATION
#else
inline constexpr int FileNotFound = ENOENT;
inline constexpr int AccessDenied = EACCES;
inline constexpr int DiskFull = ENOSPC;
inline constexpr int FileExists = EEXIST;
inline constexpr int LockHeld = EWOULDBLOCK;   // another holds a FileLock
#endif
inline constexpr int WaitTimeout = 258; // the wait for a process ended before the process
} // namespace SysError

// The system's message text for an error code, or empty when it has none. In a program
// that speaks another language than the system's locale the text comes in that language
// where the system has a translation of it (see setSystemTextTranslation).
QString systemErrorMessage(int code);
// The text for an errno value the C library set (a failed write to standard output),
// which on Windows is not a system error code.
QString libraryErrorMessage(int errnoValue);

// The translation of one of the system's own texts into the program's language, or a
// null QString. Set once by the user-interface translation runtime of the process.
using SystemTextTranslation = QString (*)(const QString &text);
void setSystemTextTranslation(SystemTextTranslation translation);
// The system's compiled catalogue of its own C library texts for a language ("de"),
// or empty when the system has none.
QString systemMessageCatalogue(const QString &language);

// Where a file lives on its device. Two paths that reach the same file through links,
// "." or ".." have the same identity.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileId &, const FileId &) = default;
};
size_t qHash(const FileId &id, size_t seed = 0) noexcept;

// Follows symbolic links; nothing when the path does not exist.
std::optional<FileId> fileIdentity(const QString &path);
// Both paths exist and name the same file.
bool isSameFile(const QString &a, const QString &b);

struct FileStatus {
    bool isDirectory = false;
    bool isRegularFile = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;   // modification time, nanoseconds since 1970-01-01 UTC
    int permissions = 0;     // POSIX permission bits (0777 mask); on Windows 0444 or
                             // 0666 after the read-only attribute, 0777 for folders
    FileId id;
};
// Follows symbolic links. Returns 0 or the error code.
int statFile(const QString &path, FileStatus &status);

int setFileModificationTime(const QString &path, qint64 modifiedNs);
// On Windows only the write bits count: none of them sets the read-only attribute.
int setFilePermissions(const QString &path, int permissions);

// A file opened for reading, closed when destroyed.
class ReadableFile {
public:
    ReadableFile() = default;
    ~ReadableFile();
    ReadableFile(const ReadableFile &) = delete;
    ReadableFile &operator=(const ReadableFile &) = delete;

    int open(const QString &path);
    // Reads up to size bytes; *got receives the count (0 at the end of the file).
    int read(char *buffer, qint64 size, qint64 *got);
    void close();

private:
    int m_fd = -1;
};

} // namespace lexmint
