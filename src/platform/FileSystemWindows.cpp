/*
 * Implements the Windows side of the same calls, returning GetLastError codes with 0 for success.
 * Queries open a handle for attributes only, with backup semantics so that folders open too, and
 * they share every access so they block no one. A file's identity is its volume serial number
 * together with its 64-bit file index. ReadableFile keeps a C runtime descriptor made from the
 * handle and closes it with _close.
 */
#include "platform/FileSystem.h"

#include "platform/WindowsFiles.h"

#include <QHashFunctions>

#include <cstring>

namespace lexmint {

using namespace windows;

QString systemErrorMessage(int code)
{
    if (code <= 0)
        return {};
    wchar_t *buffer = nullptr;
    // The system allocates the buffer, which is freed with LocalFree. Inserts are ignored because
    // no arguments are supplied, and language 0 lets the system choose the language.
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, DWORD(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    if (n == 0 || !buffer)
        return {};
    // trimmed removes the line break that ends the system's message texts.
    QString text = QString::fromWCharArray(buffer, int(n)).trimmed();
    LocalFree(buffer);
    // The system's texts end with a full stop that the suite's messages add themselves.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// Windows gives its message texts in the user's language itself (FormatMessageW), and
// has no catalogue of C library texts for the runtime to read.
void setSystemTextTranslation(SystemTextTranslation)
{
}

QString systemMessageCatalogue(const QString &)
{
    return {};
}

QString libraryErrorMessage(int errnoValue)
{
    // The C runtime's own text is used; no translation is applied to it.
    return errnoValue > 0 ? QString::fromLocal8Bit(std::strerror(errnoValue)) : QString();
}

size_t qHash(const FileId &id, size_t seed) noexcept
{
    return qHashMulti(seed, id.device, id.inode);
}

namespace {

// Opens for reading the attributes only, following links; folders too.
HANDLE openForQuery(const QString &path)
{
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder handle.
    return CreateFileW(nativePath(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

std::optional<FileId> fileIdentity(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const HANDLE h = openForQuery(path);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info {};
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok)
        return std::nullopt;
    // The index halves are joined into one number; for example, high 1 and low 2 give 0x100000002.
    return FileId{quint64(info.dwVolumeSerialNumber), (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

bool isSameFile(const QString &a, const QString &b)
{
    const auto ia = fileIdentity(a);
    return ia && ia == fileIdentity(b);
}

int statFile(const QString &path, FileStatus &status)
{
    if (path.isEmpty())
        return SysError::FileNotFound;
    const HANDLE h = openForQuery(path);
    if (h == INVALID_HANDLE_VALUE)
        return lastError();
    BY_HANDLE_FILE_INFORMATION info {};
    const bool ok = GetFileInformationByHandle(h, &info);
    // The error is taken before CloseHandle, which could overwrite the last error.
    const int error = ok ? 0 : lastError();
    CloseHandle(h);
    if (!ok)
        return error;
    status.isDirectory = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    status.isRegularFile = !status.isDirectory && !(info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE);
    status.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.modifiedNs = toNs(info.ftLastWriteTime);
    // A read-only file maps to 0444, any other file to 0666, and a folder to 0777.
    status.permissions = status.isDirectory ? 0777 : (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    status.id = FileId{quint64(info.dwVolumeSerialNumber), (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return 0;
}

int setFileModificationTime(const QString &path, qint64 modifiedNs)
{
    const HANDLE h = CreateFileW(nativePath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lastError();
    // The access time stays as it is.
    const FILETIME written = toFileTime(modifiedNs);
    // Null creation and access times leave those times unchanged.
    const int result = SetFileTime(h, nullptr, nullptr, &written) ? 0 : lastError();
    CloseHandle(h);
    return result;
}

int setFilePermissions(const QString &path, int permissions)
{
    const std::wstring name = nativePath(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    // Any write bit clears the read-only attribute, and none sets it. For example, 0644 clears it
    // and 0444 sets it.
    DWORD wanted = (permissions & 0222) ? attributes & ~DWORD(FILE_ATTRIBUTE_READONLY)
                                        : attributes | FILE_ATTRIBUTE_READONLY;
    // When no attribute is left, FILE_ATTRIBUTE_NORMAL is written in its place.
    if (wanted == 0)
        wanted = FILE_ATTRIBUTE_NORMAL;
    // Nothing is written when the attributes would not change.
    if (wanted == attributes)
        return 0;
    return SetFileAttributesW(name.c_str(), wanted) ? 0 : lastError();
}

// --- ReadableFile ---

ReadableFile::~ReadableFile()
{
    close();
}

int ReadableFile::open(const QString &path)
{
    close();
    // Others may go on reading, writing, renaming or deleting the file meanwhile, as on
    // the other systems.
    const HANDLE h = CreateFileW(nativePath(path).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // A folder cannot be opened this way: the system refuses with "access denied".
    if (h == INVALID_HANDLE_VALUE)
        return lastError();
    m_fd = toDescriptor(h);
    // A negative descriptor is reported as too many open files.
    return m_fd < 0 ? ERROR_TOO_MANY_OPEN_FILES : 0;
}

int ReadableFile::read(char *buffer, qint64 size, qint64 *got)
{
    *got = 0;
    if (m_fd < 0)
        return ERROR_INVALID_HANDLE;
    const HANDLE h = handleOf(m_fd);
    while (*got < size) {
        // ReadFile counts bytes in a DWORD, so each call asks for at most 1 GiB; a 3 GiB request
        // takes three calls.
        const DWORD step = DWORD(std::min<qint64>(size - *got, qint64(1) << 30));
        DWORD n = 0;
        if (!ReadFile(h, buffer + *got, step, &n, nullptr)) {
            // End of file, and a pipe whose writer has closed, both end the read successfully with
            // the bytes received so far.
            if (GetLastError() == ERROR_HANDLE_EOF || GetLastError() == ERROR_BROKEN_PIPE)
                break;
            return lastError();
        }
        if (n == 0)
            break;
        *got += n;
    }
    return 0;
}

void ReadableFile::close()
{
    if (m_fd >= 0)
        _close(m_fd);
    m_fd = -1;
}

} // namespace lexmint
