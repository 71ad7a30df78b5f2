#include "platform/Process.h"

#include "platform/Interrupted.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace lexmint {

int programStartError(const QString &program)
{
    if (program.isEmpty() || !QDir::isAbsolutePath(program))
        return ENOENT;
    const QByteArray path = QFile::encodeName(program);
    if (::access(path.constData(), X_OK) != 0)
        return errno;
    struct stat st {};
    if (::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return EACCES;
    return 0;
}

QString findExecutableOnPath(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QString path = qEnvironmentVariable("PATH");
    for (const QString &folder : path.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QString candidate = QDir::cleanPath(folder + QLatin1Char('/') + name);
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return {};
}

int processStartErrorCode(const QProcess &process)
{
    // QProcess passes the failing call and the system's text ("execvp: Exec format
    // error"), not the number; the text is the one strerror gives in this process, so
    // the number is found by asking strerror back.
    const QString message = process.errorString();
    const qsizetype colon = message.lastIndexOf(QLatin1String(": "));
    const QString text = colon >= 0 ? message.mid(colon + 2) : message;
    for (int code = 1; code < 256; ++code)
        if (QString::fromLocal8Bit(std::strerror(code)) == text)
            return code;
    const int early = programStartError(process.program());
    return early != 0 ? early : ENOEXEC;
}

int processExitResult(const QProcess &process)
{
    // QProcess reports the signal number as the exit code of a crashed process.
    if (process.exitStatus() == QProcess::CrashExit)
        return 128 + process.exitCode();
    return process.exitCode();
}

void useOwnProcessGroup(QProcess &process)
{
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void killProcessGroup(QProcess &process)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
    process.waitForFinished(-1);
}

// --- DetachedProcess ---

namespace {

int openPidFd(qint64 pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// For systems without process file descriptors: a process that has ended but whose
// parent has not yet collected it still answers kill(), so its state is read as well.
bool isProcessAlive(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype paren = line.lastIndexOf(')');
    return !(paren >= 0 && paren + 2 < line.size() && (line[paren + 2] == 'Z' || line[paren + 2] == 'X'));
}

} // namespace

DetachedProcess::~DetachedProcess()
{
    if (m_pidFd >= 0)
        ::close(m_pidFd);
}

bool DetachedProcess::start(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // A program of its own never reads this program's input: started from a terminal,
    // a terminal editor would take that terminal over while the window waits for it.
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0)
        return false;
    m_pid = pid;
    // A process that is already gone cannot be opened; it counts as ended.
    m_pidFd = openPidFd(pid);
    m_polling = m_pidFd < 0 && (errno == ENOSYS || errno == EPERM);
    return true;
}

bool DetachedProcess::waitForFinished(int msecs)
{
    if (m_pid <= 0)
        return true;
    if (m_pidFd >= 0) {
        struct pollfd pfd {m_pidFd, POLLIN, 0};
        const int r = retryInterrupted([&] { return ::poll(&pfd, 1, msecs); });
        return r != 0;
    }
    if (!m_polling || !isProcessAlive(m_pid))
        return true;
    ::usleep(useconds_t(msecs) * 1000);
    return !isProcessAlive(m_pid);
}

} // namespace lexmint
