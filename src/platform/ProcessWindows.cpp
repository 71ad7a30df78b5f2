#include "platform/Process.h"

#include "platform/FileSystem.h"
#include "platform/WindowsFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace lexmint {

using namespace windows;

int programStartError(const QString &program)
{
    if (program.isEmpty() || !QDir::isAbsolutePath(program))
        return ERROR_FILE_NOT_FOUND;
    const DWORD attributes = GetFileAttributesW(nativePath(program).c_str());
    // A missing folder on the way is a missing program too, as on the other systems.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : lastError();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return ERROR_ACCESS_DENIED;
    return 0;
}

QString findExecutableOnPath(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    const QString path = qEnvironmentVariable("PATH");
    for (const QString &folder : path.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        const QString cleanFolder = QDir::fromNativeSeparators(folder.trimmed().remove(QLatin1Char('"')));
        if (!QDir::isAbsolutePath(cleanFolder))
            continue;
        const QString candidate = QDir::cleanPath(cleanFolder + QLatin1Char('/') + name);
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return {};
}

int processStartErrorCode(const QProcess &process)
{
    const int early = programStartError(process.program());
    return early != 0 ? early : ERROR_BAD_EXE_FORMAT;
}

int processExitResult(const QProcess &process)
{
    // A process ended from outside gives the code it was ended with, as a failure.
    return process.exitCode();
}

void useOwnProcessGroup(QProcess &process)
{
    // A console tool started from a window program would otherwise open a console window
    // of its own for the time it runs.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
        arguments->flags |= CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP;
    });
}

void killProcessGroup(QProcess &process)
{
    process.kill();
    process.waitForFinished(-1);
}

// --- DetachedProcess ---

DetachedProcess::~DetachedProcess()
{
    if (m_handle)
        CloseHandle(HANDLE(m_handle));
}

bool DetachedProcess::start(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    qint64 pid = 0;
    if (!process.startDetached(&pid) || pid <= 0)
        return false;
    m_pid = pid;
    // A process that is already gone cannot be opened; it counts as ended.
    m_handle = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    return true;
}

bool DetachedProcess::waitForFinished(int msecs)
{
    if (m_pid <= 0 || !m_handle)
        return true;
    return WaitForSingleObject(HANDLE(m_handle), msecs < 0 ? INFINITE : DWORD(msecs)) != WAIT_TIMEOUT;
}

} // namespace lexmint
