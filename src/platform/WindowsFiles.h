#pragma once
// Helpers shared by the Windows side of the platform layer (only compiled there).

#include <QDir>
#include <QString>

#include <io.h>
#include <windows.h>

namespace lexmint::windows {

// The path as the wide-character file functions take it: backslashes, and the "\\?\"
// form for absolute paths too long for the classic limit.
inline std::wstring nativePath(const QString &path)
{
    QString native = QDir::toNativeSeparators(path);
    if (native.size() >= MAX_PATH - 12 && native.size() > 2 && native[1] == QLatin1Char(':'))
        native.prepend(QLatin1String("\\\\?\\"));
    else if (native.size() >= MAX_PATH - 12 && native.startsWith(QLatin1String("\\\\")))
        native = QLatin1String("\\\\?\\UNC\\") + native.mid(2);
    return native.toStdWString();
}

inline int lastError()
{
    const DWORD error = GetLastError();
    return error == 0 ? ERROR_GEN_FAILURE : int(error);
}

// A file handle as the C runtime's descriptor, which owns it from then on, so that the
// classes keep their one int member on every system.
inline int toDescriptor(HANDLE handle)
{
    const int fd = _open_osfhandle(intptr_t(handle), 0);
    if (fd < 0)
        CloseHandle(handle);
    return fd;
}

inline HANDLE handleOf(int fd)
{
    return fd < 0 ? INVALID_HANDLE_VALUE : HANDLE(_get_osfhandle(fd));
}

// 100-nanosecond steps since 1601-01-01 against nanoseconds since 1970-01-01.
inline constexpr qint64 EpochDifference = 116444736000000000LL;

inline qint64 toNs(const FILETIME &t)
{
    const qint64 ticks = (qint64(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return (ticks - EpochDifference) * 100;
}

inline FILETIME toFileTime(qint64 ns)
{
    // Rounded down to the file system's 100 ns, also before 1970.
    qint64 steps = ns / 100;
    if (ns % 100 < 0)
        --steps;
    const quint64 ticks = quint64(steps + EpochDifference);
    FILETIME t;
    t.dwLowDateTime = DWORD(ticks & 0xFFFFFFFFu);
    t.dwHighDateTime = DWORD(ticks >> 32);
    return t;
}

} // namespace lexmint::windows
