#include "platform/ShellOpen.h"

#include "platform/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

#include <optional>

namespace lexmint {

namespace {

constexpr int QueryWaitMs = 5000;
// The names of the suite's own desktop entries begin so (io.github.lexmint.Lexfuse.desktop).
constexpr char SuiteDesktopEntryPrefix[] = "io.github.lexmint.";
constexpr int WaitSliceMs = 100;

// Runs a query tool and returns the first line it wrote, or empty.
QString queryFirstLine(const QString &program, const QStringList &arguments)
{
    if (program.isEmpty())
        return {};
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    useOwnProcessGroup(process);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1))
        return {};
    if (!process.waitForFinished(QueryWaitMs)) {
        killProcessGroup(process);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    return out.section(QLatin1Char('\n'), 0, 0).trimmed();
}

QString xdgMime()
{
    return findExecutableOnPath(QStringLiteral("xdg-mime"));
}

QStringList dataDirs()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QLatin1String("/.local/share");
    dirs << home;
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    dirs << system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    dirs.removeIf([](const QString &d) { return !QDir::isAbsolutePath(d); });
    return dirs;
}

// A desktop file id names a file below "applications", with "-" standing for a
// subfolder delimiter ("kde4-kate.desktop" may be "kde4/kate.desktop").
QString findDesktopFile(const QString &id)
{
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || !id.endsWith(QLatin1String(".desktop")))
        return {};
    QStringList relatives{id};
    QString rel = id;
    for (qsizetype dash = rel.indexOf(QLatin1Char('-')); dash >= 0; dash = rel.indexOf(QLatin1Char('-'), dash + 1)) {
        rel[dash] = QLatin1Char('/');
        relatives << rel;
    }
    for (const QString &dir : dataDirs())
        for (const QString &r : std::as_const(relatives)) {
            const QString path = dir + QLatin1String("/applications/") + r;
            if (QFileInfo(path).isFile())
                return path;
        }
    return {};
}

// Escapes of a desktop entry's string values ("\s", "\n", "\t", "\r", "\\").
QString unescapeValue(const QString &value)
{
    QString r;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            r += c;
            continue;
        }
        const QChar n = value[++i];
        switch (n.unicode()) {
        case 's': r += QLatin1Char(' '); break;
        case 'n': r += QLatin1Char('\n'); break;
        case 't': r += QLatin1Char('\t'); break;
        case 'r': r += QLatin1Char('\r'); break;
        default: r += n; break;   // "\\" and anything else: the character itself
        }
    }
    return r;
}

// Splits an Exec value into arguments: blanks separate them outside double quotes; in
// double quotes a backslash takes the next character literally.
QStringList splitExec(const QString &exec)
{
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            else if (c == QLatin1Char('\\') && i + 1 < exec.size())
                current += exec[++i];
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            inArg = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArg)
                args << current;
            current.clear();
            inArg = false;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        args << current;
    return args;
}

// A key's value in the "[Desktop Entry]" group of a desktop entry, or none.
std::optional<QString> desktopEntryValue(const QString &desktopFile, const QString &key)
{
    QFile f(desktopFile);
    if (desktopFile.isEmpty() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool inEntry = false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry || !line.startsWith(key))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != key)
            continue;
        return line.mid(eq + 1).trimmed();
    }
    return std::nullopt;
}

// The desktop entries that name mimeType among their types, in the order of the data
// folders and, within one, of their names; hidden entries are left out.
QStringList entriesForType(const QString &mimeType)
{
    QStringList found;
    QStringList seenIds;
    for (const QString &dir : dataDirs()) {
        QDir applications(dir + QLatin1String("/applications"));
        const QStringList names = applications.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            if (seenIds.contains(name))
                continue;
            seenIds << name;
            const QString file = applications.filePath(name);
            const QStringList types =
                desktopEntryValue(file, QStringLiteral("MimeType")).value_or(QString()).split(u';', Qt::SkipEmptyParts);
            if (types.contains(mimeType) && desktopEntryValue(file, QStringLiteral("Hidden")).value_or(QString()) != u"true")
                found << file;
        }
    }
    return found;
}

// The types to look an application up for: the file's type as xdg-mime and Qt's own
// database name it, then their broader types (a PO file is also text/plain).
QStringList candidateTypes(const QString &file)
{
    QStringList names;
    const QString fromXdg = queryFirstLine(xdgMime(), {QStringLiteral("query"), QStringLiteral("filetype"), file});
    if (!fromXdg.isEmpty())
        names << fromXdg;
    const QMimeDatabase db;
    const QMimeType own = db.mimeTypeForFile(file);
    if (own.isValid() && !own.isDefault())
        names << own.name();
    QStringList types;
    for (const QString &name : std::as_const(names)) {
        types << name;
        const QMimeType t = db.mimeTypeForName(name);
        if (t.isValid())
            types << t.name() << t.allAncestors();
    }
    types.removeDuplicates();
    return types;
}

bool isProgramFile(const QFileInfo &info)
{
    return info.isFile() && info.isExecutable();
}

void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// Starts what opening file means; false when nothing started.
bool startOpen(const QString &file, const QString &parameters, DetachedProcess &process)
{
    const QFileInfo info(file);
    if (!info.exists())
        return false;
    const QString path = info.absoluteFilePath();
    if (isProgramFile(info)) {
        const QStringList args = parameters.isEmpty() ? QStringList{} : QStringList{parameters};
        if (process.start(path, args))
            return true;
        // Files on disks formatted for Windows often carry the executable bit; what
        // does not start as a program is opened as a document.
    }
    const QStringList command = openCommandForDocument(path);
    return !command.isEmpty() && process.start(command.first(), command.mid(1));
}

} // namespace

QString defaultApplicationEntry(const QString &mimeType)
{
    if (mimeType.isEmpty())
        return {};
    const QString id = queryFirstLine(xdgMime(), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    return findDesktopFile(id.section(QLatin1Char(';'), 0, 0).trimmed());
}

QStringList desktopEntryCommand(const QString &desktopFile)
{
    const std::optional<QString> exec = desktopEntryValue(desktopFile, QStringLiteral("Exec"));
    return exec ? splitExec(unescapeValue(*exec)) : QStringList();
}

bool desktopEntryRunsInTerminal(const QString &desktopFile)
{
    return desktopEntryValue(desktopFile, QStringLiteral("Terminal")).value_or(QString()) == u"true";
}

QStringList terminalEmulatorCommand()
{
    // How each known emulator is told to run a program with its arguments; others take
    // "-e", as the system's x-terminal-emulator does.
    const auto withFlag = [](const QString &program) -> QStringList {
        const QString name = QFileInfo(program).fileName();
        if (name == u"gnome-terminal" || name == u"kgx")
            return {program, QStringLiteral("--")};
        if (name == u"xfce4-terminal" || name == u"mate-terminal")
            return {program, QStringLiteral("-x")};
        return {program, QStringLiteral("-e")};
    };
    QStringList names;
    // $TERMINAL names one program; a value with blanks or options is not split.
    const QString own = qEnvironmentVariable("TERMINAL");
    if (!own.isEmpty())
        names << own;
    names << QStringLiteral("x-terminal-emulator");
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    for (const QString &desktop : desktops) {
        const QString d = desktop.toUpper();
        if (d == u"GNOME" || d == u"UNITY" || d == u"BUDGIE" || d == u"X-CINNAMON" || d == u"CINNAMON")
            names << QStringLiteral("gnome-terminal");
        else if (d == u"KDE")
            names << QStringLiteral("konsole");
        else if (d == u"XFCE")
            names << QStringLiteral("xfce4-terminal");
        else if (d == u"MATE")
            names << QStringLiteral("mate-terminal");
        else if (d == u"LXQT")
            names << QStringLiteral("qterminal");
        else if (d == u"LXDE")
            names << QStringLiteral("lxterminal");
    }
    names << QStringLiteral("xterm");
    for (const QString &name : std::as_const(names)) {
        const QString program = QDir::isAbsolutePath(name) ? (isProgramFile(QFileInfo(name)) ? name : QString())
                                                           : findExecutableOnPath(name);
        if (!program.isEmpty())
            return withFlag(program);
    }
    return {};
}

QStringList commandForFile(const QStringList &command, const QString &file)
{
    QStringList result;
    bool fileUsed = false;
    for (const QString &arg : command) {
        // A field code standing alone is an argument of its own, or none.
        if (arg.size() == 2 && arg[0] == QLatin1Char('%') && arg[1] != QLatin1Char('%')) {
            if (QStringLiteral("fFuU").contains(arg[1])) {
                result << file;
                fileUsed = true;
            }
            continue;
        }
        QString filled;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            if (arg[i] != QLatin1Char('%') || i + 1 == arg.size()) {
                filled += arg[i];
                continue;
            }
            const QChar code = arg[++i];
            if (code == QLatin1Char('%'))
                filled += code;
            else if (QStringLiteral("fFuU").contains(code)) {
                filled += file;
                fileUsed = true;
            }
        }
        result << filled;
    }
    if (!result.isEmpty() && !fileUsed)
        result << file;
    return result;
}

namespace {

// The command of one desktop entry for file: its program found, a terminal application
// inside the terminal emulator. Empty when the entry cannot be started here.
QStringList entryCommandForFile(const QString &desktopFile, const QString &file, const QStringList &terminal)
{
    // The suite's own windows register for PO files too, and on a desktop without a PO
    // editor one of them is the default. The suite opens a document to hand it to the
    // user's editor, though: the merge tool opening its own result again would be no
    // editor, so the broader type's application (a text editor) serves.
    if (QFileInfo(desktopFile).fileName().startsWith(QLatin1String(SuiteDesktopEntryPrefix)))
        return {};
    QStringList command = desktopEntryCommand(desktopFile);
    if (command.isEmpty())
        return {};
    // The program of a desktop entry is a path or a name looked up on PATH.
    QString program = command.first();
    if (!QDir::isAbsolutePath(program))
        program = findExecutableOnPath(program);
    if (program.isEmpty())
        return {};
    command.first() = program;
    if (!desktopEntryRunsInTerminal(desktopFile))
        return commandForFile(command, file);
    // Started on its own, a terminal application would read this program's input, or
    // nothing at all, and never show.
    if (terminal.isEmpty())
        return {};
    return terminal + commandForFile(command, file);
}

QStringList openCommandForTypes(const QStringList &types, const QString &file)
{
    const QStringList terminal = terminalEmulatorCommand();
    for (const QString &type : types) {
        const QStringList command = entryCommandForFile(defaultApplicationEntry(type), file, terminal);
        if (!command.isEmpty())
            return command;
    }
    // The default could not be used: the next application that opens the type.
    for (const QString &type : types)
        for (const QString &entry : entriesForType(type)) {
            const QStringList command = entryCommandForFile(entry, file, terminal);
            if (!command.isEmpty())
                return command;
        }
    return {};
}

bool startCommand(const QStringList &command, DetachedProcess &process)
{
    return !command.isEmpty() && process.start(command.first(), command.mid(1));
}

} // namespace

QStringList openCommandForType(const QString &mimeType, const QString &file)
{
    QStringList types{mimeType};
    const QMimeDatabase db;
    if (const QMimeType t = db.mimeTypeForName(mimeType); t.isValid())
        types << t.allAncestors();
    types.removeDuplicates();
    return openCommandForTypes(types, file);
}

QString defaultTextEditor()
{
    const QStringList command = desktopEntryCommand(defaultApplicationEntry(QStringLiteral("text/plain")));
    if (command.isEmpty())
        return {};
    const QString program = command.first();
    if (!QDir::isAbsolutePath(program))
        return findExecutableOnPath(program);
    return QFileInfo(program).isFile() ? program : QString();
}

QStringList openCommandForDocument(const QString &file)
{
    return openCommandForTypes(candidateTypes(file), file);
}

// Waits for a started program while the window's events go on, until it ends or the
// window closes.
static bool waitWhileRunning(DetachedProcess &process, const ClosingPredicate &isClosing)
{
    for (;;) {
        processPendingEvents();
        if (isClosing && isClosing())
            break;
        if (process.waitForFinished(WaitSliceMs))
            break;
    }
    return true;
}

bool RunAndWait(const QStringList &command, const ClosingPredicate &isClosing)
{
    DetachedProcess process;
    return startCommand(command, process) && waitWhileRunning(process, isClosing);
}

bool RunDetached(const QStringList &command)
{
    DetachedProcess process;
    return startCommand(command, process);
}

bool ShellOpenAndWait(const QString &file, const QString &parameters, const ClosingPredicate &isClosing)
{
    DetachedProcess process;
    return startOpen(file, parameters, process) && waitWhileRunning(process, isClosing);
}

bool ShellOpen(const QString &file, const QString &parameters)
{
    DetachedProcess process;
    return startOpen(file, parameters, process);
}

} // namespace lexmint
