#pragma once
// An advisory lock on one file, so that two programs that would both replace it (two
// merges of one translation, from two windows or scripts) take turns instead of one
// silently overwriting the other's result.
//
// The lock belongs to the file the name leads to when it is taken. A holder replaces
// that file by renaming a new one over it; whoever waited then finds the name on
// another file and takes the lock on that one, so it works on the newer contents.
// Only programs that take the lock take turns: it keeps no one from writing.

#include <QString>
#include <chrono>

namespace lexmint {

class FileLock {
public:
    FileLock() = default;
    ~FileLock() { unlock(); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock on the existing file `path` (the file a link leads to), waiting
    // up to `wait` while another holds it. Returns 0; SysError::LockHeld when the wait ran
    // out; or the system's error for a file that cannot be opened.
    int lock(const QString &path, std::chrono::milliseconds wait);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace lexmint
