/*
 * Tests RunConsoleTool, SystemErrorText, FindTool and appendFileArguments. Most runs start /bin/sh
 * -c with a script body, so each case decides exactly what the child writes to standard error and
 * how it ends. The cases then compare the returned result and the output list, which
 * RunConsoleTool fills with the child's standard-error lines. Start failures come back as negated
 * errno values and leave the output list untouched, as does a timeout. isRunning reads /proc and
 * so needs Linux.
 */
#include "extract/ConsoleTool.h"

#include <QTest>
#include <QTimer>

using namespace lexmint;
using namespace std::chrono_literals;

namespace {

const QString Shell = QStringLiteral("/bin/sh");

QStringList script(const QString &body)
{
    // sh runs the body after -c. Any further arguments become $0, $1 and so on inside the script.
    return {QStringLiteral("-c"), body};
}

// Running, as opposed to gone or ended and waiting to be collected.
bool isRunning(qint64 pid)
{
    // A file that cannot be opened means the process is gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows the closing parenthesis of the command name plus one space.
    // lastIndexOf is used because the name itself can contain parentheses.
    const qsizetype paren = line.lastIndexOf(')');
    // Z marks a zombie, which ended but was not collected, so it counts as not running.
    return paren > 0 && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

} // namespace

class TestConsoleTool : public QObject {
    Q_OBJECT
private slots:
    void results_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("silent success") << "exit 0" << 0 << QStringList();
        QTest::newRow("one line, exit 1") << "echo 'de.po:3: syntax error' >&2; exit 1" << 1
                                          << QStringList{"de.po:3: syntax error"};
        // printf gives a, LF, b, CR LF, CR LF, then c with no line end. That yields four lines:
        // the empty one is kept, and no trailing empty line is added.
        QTest::newRow("LF and CR LF") << "printf 'a\\nb\\r\\n\\r\\nc' >&2" << 0 << QStringList{"a", "b", "", "c"};
        // Only standard error is collected; what goes to standard output is dropped.
        QTest::newRow("standard output is not collected") << "echo out; echo err >&2; exit 4" << 4 << QStringList{"err"};
        QTest::newRow("utf-8") << "printf 'caf\\303\\251 \\342\\200\\234x\\342\\200\\235\\n' >&2" << 0
                               << QStringList{"caf\u00e9 \u201cx\u201d"};
        QTest::newRow("ansi code page") << "printf 'caf\\351 \\223x\\224\\n' >&2" << 0
                                        << QStringList{"caf\u00e9 \u201cx\u201d"};
        // A child killed by a signal reports 128 plus the signal number, as a shell does: 143 for
        // TERM and 137 for KILL.
        QTest::newRow("killed by a signal") << "kill -TERM $$" << 128 + 15 << QStringList();
        QTest::newRow("killed hard") << "echo dying >&2; kill -KILL $$" << 128 + 9 << QStringList{"dying"};
    }
    void results()
    {
        QFETCH(QString, body);
        QFETCH(int, result);
        QFETCH(QStringList, lines);
        // The list starts non-empty to show that RunConsoleTool replaces it instead of appending.
        QStringList output{QStringLiteral("previous content")};
        QCOMPARE(RunConsoleTool(Shell, script(body), QString(), &output), result);
        QCOMPARE(output, lines);
    }

    void largeErrorOutputDoesNotStallTheTool()
    {
        QStringList output;
        // About 280 KB of standard error, more than a pipe buffer holds. The shell's pipeline can
        // only finish if the output is read while it runs.
        QCOMPARE(RunConsoleTool(Shell, script(QStringLiteral("yes 'warning: line' | head -n 20000 >&2; exit 3")), QString(),
                                &output),
                 3);
        QCOMPARE(output.size(), 20000);
        QCOMPARE(output.last(), QStringLiteral("warning: line"));
    }

    void argumentsArePassedUnchanged()
    {
        // Spaces, quotes, a variable, a command separator, a glob and an empty string would each
        // change meaning if they went through a shell.
        const QStringList args{"a b", "\"quoted\"", "$HOME", "; rm -rf x", "*", ""};
        QStringList output;
        // The extra sh becomes $0, so "$@" holds exactly the six arguments, each printed on its
        // own line.
        QCOMPARE(RunConsoleTool(Shell, script(QStringLiteral("printf '%s\\n' \"$@\" >&2")) + QStringList{"sh"} + args,
                                QString(), &output),
                 0);
        QCOMPARE(output, args);
    }

    void runsInWorkingFolder()
    {
        QTemporaryDir dir;
        QStringList output;
        // pwd -P prints the physical path, so it is compared with the canonical path of the
        // temporary folder, which may sit behind a symbolic link.
        QCOMPARE(RunConsoleTool(Shell, script(QStringLiteral("pwd -P >&2")), dir.path(), &output), 0);
        QCOMPARE(output, QStringList{QFileInfo(dir.path()).canonicalFilePath()});
    }

    void startFailures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("result");
        // Results are negated errno values: 2 for a missing file, 13 for no permission and 8 for
        // no executable format.
        QTest::newRow("missing") << "/nonexistent/msgfmt" << -2;
        // A bare name is not looked up on PATH, so it fails like a missing file.
        QTest::newRow("relative name") << "sh" << -2;
        QTest::newRow("not executable") << "NOEXEC" << -13;
        QTest::newRow("folder") << "/tmp" << -13;
        QTest::newRow("no executable format") << "BADFORMAT" << -8;
    }
    void startFailures()
    {
        QFETCH(QString, program);
        QFETCH(int, result);
        QTemporaryDir dir;
        // These two rows name files that the test writes itself, each holding bytes that are no
        // program.
        if (program == QLatin1String("NOEXEC") || program == QLatin1String("BADFORMAT")) {
            program = dir.filePath(program);
            QFile f(program);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("\x01\x02 no program");
            f.close();
            // NOEXEC keeps its default permissions without an execute bit, which gives permission
            // denied. BADFORMAT can be executed but has no known format.
            if (program.endsWith(QLatin1String("BADFORMAT")))
                f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        QStringList output{QStringLiteral("stays")};
        QCOMPARE(RunConsoleTool(program, {}, QString(), &output), result);
        QCOMPARE(output, QStringList{"stays"});
    }

    void toolThatDoesNotEndIsStoppedWithEverythingItStarted()
    {
        QTemporaryDir dir;
        const QString pids = dir.filePath(QStringLiteral("pids"));
        bool eventsProcessed = false;
        // Fires only if RunConsoleTool keeps the event loop running while it waits for the child.
        QTimer::singleShot(50, [&] { eventsProcessed = true; });
        QStringList output{QStringLiteral("stays")};
        // The shell starts a background sleep, writes the sleep's process id and then its own to
        // the file, and waits. Stopping only the shell would leave the sleep running.
        const int result = RunConsoleTool(
            Shell, script(QStringLiteral("sleep 600 & echo $! > '%1'; echo $$ >> '%1'; wait").arg(pids)), QString(),
            &output, 700ms);
        QCOMPARE(result, ToolTimedOut);
        QVERIFY2(eventsProcessed, "no events were processed while waiting");
        QCOMPARE(output, QStringList{"stays"});
        QFile f(pids);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Two ids, read back in the order they were written: the sleep's first, then the shell's.
        const QList<QByteArray> ids = f.readAll().trimmed().split('\n');
        QCOMPARE(ids.size(), 2);
        // SIGKILL is delivered asynchronously; give the kernel a moment to end them.
        for (const QByteArray &id : ids)
            QTRY_VERIFY2_WITH_TIMEOUT(!isRunning(id.toLongLong()), id.constData(), 5000);
    }

    void systemErrorText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // The text is the system message followed by the code in eight-digit hex. An unknown code
        // gives only the hex form, so 100000 becomes 0x000186A0.
        QTest::newRow("file not found") << 2 << "No such file or directory (0x00000002)";
        QTest::newRow("access denied") << 13 << "Permission denied (0x0000000D)";
        QTest::newRow("time-out") << 258 << "The wait operation timed out (0x00000102)";
        QTest::newRow("unknown") << 100000 << "Error code = 0x000186A0";
    }
    void systemErrorText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(SystemErrorText(code), text);
    }

    void findToolGivesAbsolutePathsOnly()
    {
        QTemporaryDir dir;
        // Named after the test, so that its sanitized twin running beside it has a tool of its own.
        const QString toolName = QStringLiteral("lexmint-probe-") + QCoreApplication::applicationName();
        // Writes a tiny shell script that only its owner can read, write and run.
        auto makeTool = [&](const QString &path) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        QDir().mkpath(dir.filePath(QStringLiteral("bin")));
        makeTool(dir.filePath(QStringLiteral("bin/") + toolName));
        makeTool(dir.filePath(toolName));

        const QByteArray oldPath = qgetenv("PATH");
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // PATH starts with the relative entries ., an empty entry and bin. They would find the
        // copies in the current folder or in bin, but the expected result is the absolute bin
        // entry's copy, so relative entries are skipped.
        qputenv("PATH", QFile::encodeName(QStringLiteral(".::bin:") + dir.filePath(QStringLiteral("bin")) + QStringLiteral(":") +
                                          QString::fromLocal8Bit(oldPath)));
        QCOMPARE(FindTool(toolName), dir.filePath(QStringLiteral("bin/") + toolName));

        // The program's own folder comes before PATH.
        const QString own = QCoreApplication::applicationDirPath() + QLatin1Char('/') + toolName;
        makeTool(own);
        const QString found = FindTool(toolName);
        // Removed before the comparison, so a failed comparison does not leave the tool in the
        // program's folder.
        QFile::remove(own);
        QCOMPARE(found, own);

        // With only relative entries nothing is found, even though both copies still exist.
        qputenv("PATH", ".:bin");
        QCOMPARE(FindTool(toolName), QString());
        qputenv("PATH", oldPath);
        QDir::setCurrent(oldCwd);

        // sh must resolve through the real PATH to an absolute, executable path.
        const QString sh = FindTool(QStringLiteral("sh"));
        QVERIFY2(QFileInfo(sh).isAbsolute() && QFileInfo(sh).isExecutable(), qPrintable(sh));
        QCOMPARE(FindTool(QStringLiteral("no-such-tool-anywhere")), QString());
    }

    void fileArguments_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("plain") << QStringList{"a.pas", "b.c"} << QStringList{"-o", "x.po", "a.pas", "b.c"};
        // A single file name starting with a hyphen puts -- before all the files, not just before
        // that one.
        QTest::newRow("leading hyphen")
            << QStringList{"a.pas", "-k.c"} << QStringList{"-o", "x.po", "--", "a.pas", "-k.c"};
        // With no files, no -- is added either.
        QTest::newRow("none") << QStringList() << QStringList{"-o", "x.po"};
    }
    void fileArguments()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, arguments);
        QStringList args{"-o", "x.po"};
        appendFileArguments(args, files);
        QCOMPARE(args, arguments);
    }

    void fileNameWithHyphenReachesToolAsFile()
    {
        // A real GNU tool reads the operand after "--" as a file, not as an option.
        const QString msgfmt = FindTool(QStringLiteral("msgfmt"));
        if (msgfmt.isEmpty())
            QSKIP("msgfmt is not installed");
        QTemporaryDir dir;
        QFile po(dir.filePath(QStringLiteral("-v.po")));
        QVERIFY(po.open(QIODevice::WriteOnly));
        po.write("msgid \"a\"\nmsgstr \"b\"\n");
        po.close();
        QStringList args{QStringLiteral("-o"), QStringLiteral("out.mo")};
        appendFileArguments(args, {QStringLiteral("-v.po")});
        QStringList output;
        QCOMPARE(RunConsoleTool(msgfmt, args, dir.path(), &output), 0);
        // A non-empty out.mo shows that msgfmt compiled -v.po instead of taking it as an option.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("out.mo"))).size() > 0);
    }
};

QTEST_GUILESS_MAIN(TestConsoleTool)
#include "tst_consoletool.moc"
