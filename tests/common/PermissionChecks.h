#pragma once
// Tests of "folder not writable" and "file not readable" need the system to refuse
// access. A process running as root passes every permission check through its
// capabilities; while an EnforcedPermissions object lives, the calling thread gives up
// those capabilities (only from its effective set, so they come back afterwards) and is
// checked like any other user.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

class EnforcedPermissions {
public:
#ifdef Q_OS_LINUX
    EnforcedPermissions()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_changed = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~EnforcedPermissions()
    {
        if (m_changed)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
#else
    // Elsewhere nothing passes the checks on its own; effective() tells whether the
    // system refuses at all (Windows ignores the read-only attribute of a folder).
    EnforcedPermissions() = default;
#endif
    EnforcedPermissions(const EnforcedPermissions &) = delete;
    EnforcedPermissions &operator=(const EnforcedPermissions &) = delete;

    // Whether a folder without write permission really refuses a new file now.
    static bool effective()
    {
        QTemporaryDir dir;
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QDir().mkdir(locked);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(locked + QStringLiteral("/probe"));
        const bool refused = !probe.open(QIODevice::WriteOnly);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return refused;
    }

#ifdef Q_OS_LINUX
private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
#endif
};

// Use inside a test function: QSKIPs when access cannot be refused on this system.
#define REQUIRE_ENFORCED_PERMISSIONS(guard)                                                \
    EnforcedPermissions guard;                                                             \
    if (!EnforcedPermissions::effective())                                                 \
        QSKIP("file permissions are not enforced for this process")
