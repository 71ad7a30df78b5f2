#include "platform/FileLock.h"

#include "platform/FileSystem.h"
#include "platform/WindowsFiles.h"

#include <thread>

namespace lexmint {

using namespace windows;

namespace {

constexpr std::chrono::milliseconds PollInterval(25);

// Windows locks byte ranges, and a locked range cannot be read through any other
// handle, this program's own included. The lock therefore covers one byte far past the
// end of any real file: the holder and everyone else still read and write the contents.
constexpr DWORD LockOffsetHigh = 0x40000000;

bool sameFile(HANDLE held, const QString &path)
{
    BY_HANDLE_FILE_INFORMATION a {};
    if (!GetFileInformationByHandle(held, &a))
        return false;
    const auto named = fileIdentity(path);
    return named && named->device == a.dwVolumeSerialNumber
        && named->inode == ((quint64(a.nFileIndexHigh) << 32) | a.nFileIndexLow);
}

} // namespace

int FileLock::lock(const QString &path, std::chrono::milliseconds wait)
{
    unlock();
    const std::wstring name = nativePath(path);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Shared for every use, renaming and deleting included, so that the file can be
        // replaced while the lock is held, as the holder does.
        const HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return lastError();
        bool locked = false;
        for (;;) {
            OVERLAPPED at {};
            at.OffsetHigh = LockOffsetHigh;
            locked = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
            if (locked)
                break;
            const DWORD error = GetLastError();
            if ((error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
                || std::chrono::steady_clock::now() >= deadline) {
                CloseHandle(h);
                return error == ERROR_IO_PENDING ? SysError::LockHeld : int(error);
            }
            std::this_thread::sleep_for(PollInterval);
        }
        // The holder before may have put a new file under the name meanwhile.
        if (sameFile(h, path)) {
            m_fd = toDescriptor(h);
            return m_fd >= 0 ? 0 : ERROR_TOO_MANY_OPEN_FILES;
        }
        CloseHandle(h);
        if (std::chrono::steady_clock::now() >= deadline)
            return SysError::LockHeld;
    }
}

void FileLock::unlock()
{
    // Closing the handle releases its lock.
    if (m_fd >= 0)
        _close(m_fd);
    m_fd = -1;
}

} // namespace lexmint
