#include "platform/FileLock.h"

#include "platform/Interrupted.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lexmint {

namespace {

// Often enough that a waiter follows soon after the holder ends.
constexpr std::chrono::milliseconds PollInterval(25);

} // namespace

int FileLock::lock(const QString &path, std::chrono::milliseconds wait)
{
    unlock();
    const QByteArray name = QFile::encodeName(path);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Whole-file locks of the open file, not the process's record locks, which any
        // close of the same file in this process (reading it, say) would release.
        const int fd = retryInterrupted([&] { return ::open(name.constData(), O_RDONLY | O_CLOEXEC); });
        if (fd < 0)
            return errno;
        int locked;
        for (;;) {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
            if (locked == 0 || (errno != EWOULDBLOCK && errno != EINTR)
                || std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(PollInterval);
        }
        if (locked != 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        // The holder before may have put a new file under the name meanwhile.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_fd = fd;
            return 0;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline)
            return EWOULDBLOCK;
    }
}

void FileLock::unlock()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace lexmint
