#pragma once
// Runs a program the way a script does and keeps what it printed, for tests that check
// a command line end to end.

#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProgramRun {
    int exitCode = -1; // -1: the program crashed or did not end within a minute
    QByteArray outBytes;
    QString out;       // standard output as UTF-8 text
    QString err;
};

struct ProgramRunOptions {
    QString workDir{}; // empty: the test's own
    QString path{};    // set: replaces PATH, e.g. to hide a tool
    QHash<QString, QString> environment{};   // variables set on top of the test's own
};

inline ProgramRun runProgram(const QString &program, const QStringList &args, const ProgramRunOptions &options = {})
{
    QProcess p;
    if (!options.workDir.isEmpty())
        p.setWorkingDirectory(options.workDir);
    if (!options.path.isNull() || !options.environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!options.path.isNull())
            env.insert(QStringLiteral("PATH"), options.path);
        for (auto it = options.environment.cbegin(); it != options.environment.cend(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    ProgramRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.outBytes = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(p.readAllStandardError());
#ifdef Q_OS_WIN
    // Text written to the console ends its lines as the platform does.
    r.out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    r.err.replace(QLatin1String("\r\n"), QLatin1String("\n"));
#endif
    return r;
}
