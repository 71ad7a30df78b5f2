#pragma once
// What QProcess leaves to the platform: the system error code of a failed start, the
// signal that ended a process, a process group that can be ended as a whole, and
// processes that are waited for without being tied to this program's lifetime.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QProcess;

namespace lexmint {

// The system error code that keeps program from being started (not there, not
// executable, a folder), or 0 when starting it can be tried. A program given without an
// absolute path is not looked up anywhere and counts as not found.
int programStartError(const QString &program);

// The absolute path of an executable file named name in one of the absolute folders of
// PATH, or empty. Relative entries of PATH (".", empty ones) are skipped: they would make
// the result depend on the current folder, which may be a project folder holding anything.
QString findExecutableOnPath(const QString &name);

// After QProcess reported FailedToStart: the system error code behind it.
int processStartErrorCode(const QProcess &process);

// The exit code of an ended process; a process killed by a signal gives 128 + signal.
int processExitResult(const QProcess &process);

// Call before start(): the process and whatever it starts get a process group of their
// own, so that killProcessGroup() ends all of them. On Windows a console tool also gets
// no console window.
void useOwnProcessGroup(QProcess &process);
// Kills the process and its group and reaps it.
void killProcessGroup(QProcess &process);

// A program started on its own, as the desktop starts applications: it keeps running
// when this program ends, reads no input from this one, and it can still be waited for.
class DetachedProcess {
public:
    DetachedProcess() = default;
    ~DetachedProcess();
    DetachedProcess(const DetachedProcess &) = delete;
    DetachedProcess &operator=(const DetachedProcess &) = delete;

    // False when the program could not be started.
    bool start(const QString &program, const QStringList &arguments, const QString &workingFolder = {});
    qint64 processId() const { return m_pid; }
    // Waits up to msecs for the process to end; true when it has ended.
    bool waitForFinished(int msecs);

private:
    qint64 m_pid = 0;
#ifdef Q_OS_WIN
    void *m_handle = nullptr; // the process, opened to wait for it
#else
    int m_pidFd = -1;
    bool m_polling = false;   // no process descriptor on this system: poll by id
#endif
};

} // namespace lexmint
