/*
 * Runs a console tool without a window and reports its exit code and error output. RunConsoleTool
 * checks the program, starts it with only the error channel read, and waits in short slices.
 * Between slices it lets pending events through, but only on the application's thread. On timeout
 * it ends the tool's whole process group. FindTool, SystemErrorText and appendFileArguments
 * prepare the path, the messages and the arguments for it.
 */
#include "extract/ConsoleTool.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Process.h"
#include "platform/ProgramFile.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QThread>

namespace lexmint {

namespace {

constexpr int SliceMs = 100;

QString decodeToolOutput(const QByteArray &bytes)
{
    // Stateless: hasError then tells whether any byte of the whole buffer was not valid UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return CodePageCodec(CP_ANSI).decode(bytes);
}

// A tool run by an engine on a thread of its own leaves the window's events to the
// window's thread.
void processPendingEvents()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread())
        QCoreApplication::processEvents();
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

int RunConsoleTool(const QString &programFile, const QStringList &parameters, const QString &workingFolder,
                   QStringList *outputLines, std::chrono::milliseconds wait)
{
    // A start error is returned negated, e.g. 2 becomes -2, so it cannot be mistaken for a tool's
    // exit code.
    if (const int error = programStartError(programFile))
        return -error;

    QProcess process;
    process.setProgram(programFile);
    process.setArguments(parameters);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // A separate group lets killProcessGroup end whatever the tool started, too.
    useOwnProcessGroup(process);

    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return -processStartErrorCode(process);

    // QProcess drains the error pipe into its buffer while it waits, so the tool never
    // blocks on a full pipe.
    const qint64 slices = std::max<qint64>(1, wait.count() / SliceMs);
    bool finished = false;
    // With a wait of 5000 ms, slices is 50, and slice runs 0..50, so the tool gets up to 51 waits
    // of 100 ms before it is killed.
    for (qint64 slice = 0; !finished; ++slice) {
        // The state check also counts a tool that ended before this wait began.
        finished = process.waitForFinished(SliceMs) || process.state() == QProcess::NotRunning;
        if (finished || slice >= slices)
            break;
        processPendingEvents();
    }
    if (!finished) {
        killProcessGroup(process);
        return ToolTimedOut;
    }

    const int result = processExitResult(process);
    if (outputLines)
        *outputLines = splitLines(decodeToolOutput(process.readAllStandardError()));
    return result;
}

QString SystemErrorText(int code)
{
    // A timeout code gets its own text; other codes take the system's text.
    QString text = code == SysError::WaitTimeout ? _("The wait operation timed out") : systemErrorMessage(code);
    if (text.isEmpty())
        return _("Error code") + fmt(u" = 0x%.8x", {code});
    return text + fmt(u" (0x%.8x)", {code});
}

QString FindTool(const QString &name)
{
    if (name.isEmpty())
        return {};
    const QString fileName = executableFileName(name);
    if (QCoreApplication::instance()) {
        const QString own = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName);
        if (isExecutableFile(own))
            return own;
    }
    return findExecutableOnPath(fileName);
}

void appendFileArguments(QStringList &arguments, const QStringList &files)
{
    // One "--" goes before all files, whichever of them begins with "-".
    for (const QString &file : files)
        if (file.startsWith(QLatin1Char('-'))) {
            arguments << QStringLiteral("--");
            break;
        }
    arguments << files;
}

} // namespace lexmint
