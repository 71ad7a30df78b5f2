/*
 * Tests for opening documents and programs through the desktop: each case builds a FakeDesktop,
 * installs small shell scripts as applications for MIME types, opens a document or program, and
 * checks the files those scripts left behind. The scripts record their arguments and write a
 * "finished" file when they end, so a test can tell which application ran, with what arguments,
 * and whether the call waited for it. Other cases check the helpers directly: reading the Exec
 * line of a desktop entry, filling field codes, finding the terminal emulator and its flag, and
 * taking the program out of a Windows command line.
 */
#include "platform/ShellOpen.h"

#include "FakeDesktop.h"

#include <QMimeDatabase>
#include <QTest>
#include <csignal>

using namespace lexmint;

namespace {

// Returns the file's lines without the empty item after a trailing newline, so "a\nb\n" gives
// {"a", "b"}; a file that cannot be opened gives {"<missing>"}, which fails a comparison with a
// readable message instead of matching an empty expected list.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A program that records its arguments, takes a moment, and notes that it has ended
// (with its name).
QString recordingEditor(const FakeDesktop &desktop, const QString &name = QStringLiteral("editor.sh"))
{
    // QString::arg fills only %1, %2 and %3, leaving the script's '%s' alone; the 0.3 s pause
    // means "finished" exists right after the call only if the call waited for the script to end.
    return desktop.writeScript(name, QStringLiteral("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n"
                                                    "sleep 0.3\necho %3 > '%2'\n")
                                         .arg(desktop.path(QStringLiteral("args")),
                                              desktop.path(QStringLiteral("finished")), name));
}

// A .po name gets a one-entry PO body so its contents fit its type; any other name gets plain
// text. A failed write is ignored and the path is still returned.
QString writeDocument(const FakeDesktop &desktop, const QString &name)
{
    const QString path = desktop.path(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(name.endsWith(QLatin1String(".po")) ? "#: a.pas:1\nmsgid \"Hello\"\nmsgstr \"Hallo\"\n" : "plain text\n");
    return path;
}

// The state letter follows the last ')' and one blank in /proc/<pid>/stat, hence paren + 2; the
// last ')' is used because the process name inside the parentheses may itself hold one. A zombie
// ('Z') or an unreadable file counts as not running.
bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype paren = line.lastIndexOf(')');
    return paren > 0 && paren + 2 < line.size() && line[paren + 2] != 'Z';
}

} // namespace

class TestShellOpen : public QObject {
    Q_OBJECT
private slots:
    // The quoted Exec argument must reach the editor as one argument, "--title=Two words", and %f
    // must become the document path.
    void documentOpensInDefaultApplicationAndIsWaitedFor()
    {
        const FakeDesktop desktop;
        const QString editor = recordingEditor(desktop);
        desktop.installApplication(QStringLiteral("lexmint-test-editor.desktop"),
                                   editor + QStringLiteral(" \"--title=Two words\" %f"), {QStringLiteral("text/plain")});
        const QString doc = writeDocument(desktop, QStringLiteral("notes.txt"));

        QVERIFY(ShellOpenAndWait(doc, QString()));
        QCOMPARE(readLines(desktop.path(QStringLiteral("finished"))), QStringList{"editor.sh"});
        QCOMPARE(readLines(desktop.path(QStringLiteral("args"))), (QStringList{"--title=Two words", doc}));
    }

    // Both applications accept the .po file; the expected results show that the PO editor wins for
    // it while the text file still goes to the plain-text editor.
    void typeWithItsOwnApplicationBeforeBroaderType()
    {
        const FakeDesktop desktop;
        if (!QMimeDatabase().mimeTypeForName(QStringLiteral("text/x-gettext-translation")).isValid())
            QSKIP("no MIME database that knows PO files");
        desktop.installApplication(QStringLiteral("text-editor.desktop"),
                                   recordingEditor(desktop, QStringLiteral("text-editor.sh")) + QStringLiteral(" %f"),
                                   {QStringLiteral("text/plain")});
        desktop.installApplication(QStringLiteral("po-editor.desktop"),
                                   recordingEditor(desktop, QStringLiteral("po-editor.sh")) + QStringLiteral(" %f"),
                                   {QStringLiteral("text/x-gettext-translation")});
        const QString po = writeDocument(desktop, QStringLiteral("de.po"));
        const QString txt = writeDocument(desktop, QStringLiteral("notes.txt"));

        QVERIFY(ShellOpenAndWait(po, QString()));
        QCOMPARE(readLines(desktop.path(QStringLiteral("finished"))), QStringList{"po-editor.sh"});
        QVERIFY(ShellOpenAndWait(txt, QString()));
        QCOMPARE(readLines(desktop.path(QStringLiteral("finished"))), QStringList{"text-editor.sh"});
        // Each run overwrites "args", so it holds only the second run's argument.
        QCOMPARE(readLines(desktop.path(QStringLiteral("args"))), QStringList{txt});
    }

    void suiteOwnProgramIsNoEditor()
    {
        // Installed, Lexfuse and Lexpair register for PO files and may be the only ones
        // that do: opening a merged translation "in the PO editor" must not start them.
        const FakeDesktop desktop;
        if (!QMimeDatabase().mimeTypeForName(QStringLiteral("text/x-gettext-translation")).isValid())
            QSKIP("no MIME database that knows PO files");
        desktop.installApplication(QStringLiteral("text-editor.desktop"),
                                   recordingEditor(desktop, QStringLiteral("text-editor.sh")) + QStringLiteral(" %f"),
                                   {QStringLiteral("text/plain")});
        desktop.installApplication(QStringLiteral("io.github.lexmint.Lexfuse.desktop"),
                                   recordingEditor(desktop, QStringLiteral("lexfuse.sh")) + QStringLiteral(" %f"),
                                   {QStringLiteral("text/x-gettext-translation")});
        const QString po = writeDocument(desktop, QStringLiteral("de.po"));

        // The expected result shows the suite's own entry is passed over and the text/plain editor
        // is used for the PO file instead.
        QVERIFY(ShellOpenAndWait(po, QString()));
        QCOMPARE(readLines(desktop.path(QStringLiteral("finished"))), QStringList{"text-editor.sh"});
        QCOMPARE(readLines(desktop.path(QStringLiteral("args"))), QStringList{po});
    }

    // A terminal application (vim, nano) opens inside the user's terminal emulator, which
    // gets it with its arguments after "-e"; the editor reads nothing of this program's
    // input, and the wait lasts until the terminal has ended.
    void terminalApplicationRunsInTheTerminalEmulator()
    {
        const FakeDesktop desktop;
        const QString editor = recordingEditor(desktop, QStringLiteral("vi.sh"));
        desktop.installApplication(QStringLiteral("vi.desktop"), editor + QStringLiteral(" %F"),
                                   {QStringLiteral("text/plain")}, "Terminal=true\n");
        // The fake terminal records all of its arguments, notes whether standard input was a
        // terminal, drops its first argument ("-e") with shift and runs the rest, so the editor
        // really starts inside it.
        const QString terminal = desktop.writeScript(
            QStringLiteral("my-terminal"),
            QStringLiteral("printf '%s\\n' \"$@\" > '%1'\n[ -t 0 ] && echo tty > '%2'\nshift\n\"$@\"\n")
                .arg(desktop.path(QStringLiteral("terminal-args")), desktop.path(QStringLiteral("stdin-was-a-tty"))));
        // TERMINAL names the emulator to use; the flag test below shows how its name picks the
        // flag.
        qputenv("TERMINAL", QFile::encodeName(terminal));
        const QString doc = writeDocument(desktop, QStringLiteral("notes.txt"));

        // With one file, %F becomes that single path, placed after the emulator and its "-e" flag.
        QCOMPARE(openCommandForType(QStringLiteral("text/plain"), doc), (QStringList{terminal, "-e", editor, doc}));
        QVERIFY(ShellOpenAndWait(doc, QString()));
        QCOMPARE(readLines(desktop.path(QStringLiteral("terminal-args"))), (QStringList{"-e", editor, doc}));
        QCOMPARE(readLines(desktop.path(QStringLiteral("finished"))), QStringList{"vi.sh"});
        QCOMPARE(readLines(desktop.path(QStringLiteral("args"))), QStringList{doc});
        // The file is written only when "[ -t 0 ]" holds, so its absence shows the editor did not
        // get this program's input as a terminal.
        QVERIFY(!QFile::exists(desktop.path(QStringLiteral("stdin-was-a-tty"))));
    }

    // Without a terminal emulator a terminal application is passed over for the next
    // application of the type that has a window; without one nothing is started.
    void withoutTerminalTheNextWindowedApplication()
    {
        const FakeDesktop desktop;
        // With a real emulator present the terminal application would be chosen, so the empty
        // result below could not be checked.
        if (!lexmint::terminalEmulatorCommand().isEmpty())
            QSKIP("this system has a terminal emulator");
        desktop.installApplication(QStringLiteral("vi.desktop"), recordingEditor(desktop, QStringLiteral("vi.sh")),
                                   {QStringLiteral("text/plain")}, "Terminal=true\n");
        const QString doc = writeDocument(desktop, QStringLiteral("notes.txt"));
        // The only application needs a terminal and none is found, so there is no command and
        // nothing is started.
        QCOMPARE(openCommandForType(QStringLiteral("text/plain"), doc), QStringList());
        QVERIFY(!ShellOpenAndWait(doc, QString()));

        const QString windowed = recordingEditor(desktop, QStringLiteral("windowed.sh"));
        desktop.installApplication(QStringLiteral("windowed.desktop"), windowed + QStringLiteral(" %U"),
                                   {QStringLiteral("text/plain")}, "Terminal=false\n", FakeDesktop::Entry::Other);
        // Once a windowed application is installed it is chosen, and %U is filled with the plain
        // path.
        QCOMPARE(openCommandForType(QStringLiteral("text/plain"), doc), (QStringList{windowed, doc}));
        QVERIFY(ShellOpenAndWait(doc, QString()));
        QCOMPARE(readLines(desktop.path(QStringLiteral("finished"))), QStringList{"windowed.sh"});
    }

    void terminalEmulatorFlags_data()
    {
        // Known emulator names map to their own flag ("--" or "-x"); any other name gets "-e".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("flag");
        QTest::newRow("any other") << "my-terminal" << "-e";
        QTest::newRow("gnome-terminal") << "gnome-terminal" << "--";
        QTest::newRow("xfce4-terminal") << "xfce4-terminal" << "-x";
        QTest::newRow("konsole") << "konsole" << "-e";
    }
    void terminalEmulatorFlags()
    {
        QFETCH(QString, name);
        QFETCH(QString, flag);
        const FakeDesktop desktop;
        // An empty script is enough, since only the program's existence and name matter here.
        const QString program = desktop.writeScript(name, QString());
        qputenv("TERMINAL", QFile::encodeName(program));
        QCOMPARE(lexmint::terminalEmulatorCommand(), (QStringList{program, flag}));
        // A value that names no program is passed over.
        qputenv("TERMINAL", QFile::encodeName(desktop.path(QStringLiteral("gone"))));
        // TERMINAL now names a file that does not exist, so the result must not use it, whatever
        // else it finds.
        QVERIFY(!lexmint::terminalEmulatorCommand().contains(desktop.path(QStringLiteral("gone"))));
    }

    void missingFileStartsNothing()
    {
        const FakeDesktop desktop;
        const QString editor = recordingEditor(desktop);
        desktop.installApplication(QStringLiteral("lexmint-test-editor.desktop"), editor + QStringLiteral(" %f"),
                                   {QStringLiteral("text/plain")});
        // A missing document fails before any application is looked up.
        QVERIFY(!ShellOpenAndWait(desktop.path(QStringLiteral("missing.txt")), QString()));
        // A missing program fails too, even with parameters given.
        QVERIFY(!ShellOpenAndWait(editor + QStringLiteral(".gone"), QStringLiteral("x")));
        QVERIFY(!ShellOpen(desktop.path(QStringLiteral("missing.txt")), QString()));
        // No "args" file means the editor never ran for any of the three calls.
        QVERIFY(!QFile::exists(desktop.path(QStringLiteral("args"))));
    }

    void documentWithoutApplicationStartsNothing()
    {
        const FakeDesktop desktop;
        const QString doc = writeDocument(desktop, QStringLiteral("notes.txt"));
        // No application is installed for text/plain here, so opening must fail rather than start
        // something.
        QVERIFY(!ShellOpenAndWait(doc, QString()));
    }

    void programGetsParameterTextAsOneArgument_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("path with blanks") << "/home/me/my project/de.po" << QStringList{"/home/me/my project/de.po"};
        // The text reaches the program unchanged as one argument, with no shell expanding $( ), ;
        // or *.
        QTest::newRow("shell characters stay text") << "$(touch x); *" << QStringList{"$(touch x); *"};
        // Empty parameter text gives no argument at all, not one empty argument.
        QTest::newRow("none") << "" << QStringList();
    }
    void programGetsParameterTextAsOneArgument()
    {
        QFETCH(QString, parameters);
        QFETCH(QStringList, arguments);
        const FakeDesktop desktop;
        const QString editor = recordingEditor(desktop);
        // Opening an executable script runs it with the parameter text instead of looking for an
        // application.
        QVERIFY(ShellOpenAndWait(editor, parameters));
        QCOMPARE(readLines(desktop.path(QStringLiteral("finished"))), QStringList{"editor.sh"});
        QCOMPARE(readLines(desktop.path(QStringLiteral("args"))), arguments);
    }

    void closingApplicationEndsTheWaitButNotTheEditor()
    {
        const FakeDesktop desktop;
        const QString pidFile = desktop.path(QStringLiteral("pid"));
        // exec keeps the same process id for the sleep, so the recorded id stays the one to check
        // and to end.
        const QString editor = desktop.writeScript(QStringLiteral("long.sh"),
                                                   QStringLiteral("echo $$ > '%1'\nexec sleep 60\n").arg(pidFile));
        bool asked = false;
        // The callback is asked during the wait; returning true once the pid file has content ends
        // the wait.
        QVERIFY(ShellOpenAndWait(editor, QString(), [&] {
            asked = true;
            return QFileInfo(pidFile).size() > 0;
        }));
        QVERIFY(asked);
        const qint64 pid = readLines(pidFile).value(0).toLongLong();
        QVERIFY(pid > 0);
        // Ending the wait must leave the editor running; SIGTERM below then ends it so the test
        // leaves no process behind.
        QVERIFY2(isRunning(pid), "the editor was ended with the wait");
        ::kill(pid_t(pid), SIGTERM);
    }

    void desktopEntryCommand_data()
    {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QStringList>("command");
        QTest::newRow("plain") << QByteArray("gedit %U") << QStringList{"gedit", "%U"};
        QTest::newRow("quoted program") << QByteArray("\"/opt/My Editor/edit\" --new-window %f")
                                        << QStringList{"/opt/My Editor/edit", "--new-window", "%f"};
        QTest::newRow("escapes") << QByteArray("prog \"say \\\\\"hi\\\\\"\" a\\sb")
                                 << QStringList{"prog", "say \"hi\"", "a", "b"};
        QTest::newRow("empty") << QByteArray("") << QStringList();
    }
    void desktopEntryCommand()
    {
        QFETCH(QByteArray, exec);
        QFETCH(QStringList, command);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.desktop"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Exec lines in the action group before and in another group after must be ignored; only
        // the one under [Desktop Entry] counts.
        f.write("[Desktop Action other]\nExec=wrong\n[Desktop Entry]\nName=X\nExec=" + exec + "\n[Other]\nExec=wrong too\n");
        f.close();
        QCOMPARE(lexmint::desktopEntryCommand(path), command);
    }

    void fieldCodes_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QStringList>("filled");
        const QString file = QStringLiteral("/p/a b.po");
        // The file path keeps its blank and stays a single argument.
        QTest::newRow("file codes") << QStringList{"app", "%F"} << QStringList{"app", file};
        QTest::newRow("inside an argument") << QStringList{"app", "--open=%u"} << QStringList{"app", "--open=" + file};
        // %i and %c drop their whole argument, %k is cut out of "-x%k" leaving "-x", and %%
        // becomes a literal %.
        QTest::newRow("other codes dropped") << QStringList{"app", "%i", "%c", "-x%k", "%%", "%f"}
                                             << QStringList{"app", "-x", "%", file};
        // Without any file code the path is appended as a last argument.
        QTest::newRow("no code: file appended") << QStringList{"app", "-n"} << QStringList{"app", "-n", file};
    }
    void fieldCodes()
    {
        QFETCH(QStringList, command);
        QFETCH(QStringList, filled);
        QCOMPARE(commandForFile(command, QStringLiteral("/p/a b.po")), filled);
    }

    // Qt's MIME database keeps the folders it found under a fake desktop for a while
    // after the desktop went; the file types it reads then must still be there (a file
    // model of a later window test looks up types of its own).
    void fileTypesStayReadableAfterTheDesktopWent()
    {
        // The later lookups need system type definitions, which only exist with a system MIME
        // cache.
        if (!QFile::exists(QStringLiteral("/usr/share/mime/mime.cache")))
            QSKIP("no system MIME database");
        {
            const FakeDesktop desktop;
            // The lookup inside this scope makes the database read folders under the fake desktop,
            // which is removed when the scope ends.
            QCOMPARE(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).name(), QStringLiteral("text/plain"));
        }
        // Any warning, such as one about a folder that has gone, fails the test from here on.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        for (const char *type : {"application/json", "application/x-zerosize", "application/x-shellscript"})
            QVERIFY2(!QMimeDatabase().mimeTypeForName(QLatin1String(type)).comment().isEmpty(), type);
    }

    // The program of a command line as the Windows registry holds one for ".txt".
    void programOfCommandLine_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("program");
        QTest::newRow("quoted, with a placeholder")
            << QStringLiteral(R"("C:\Program Files\Editor\edit.exe" "%1")")
            << QStringLiteral(R"(C:\Program Files\Editor\edit.exe)");
        QTest::newRow("unquoted") << QStringLiteral(R"(C:\Windows\notepad.exe %1)")
                                  << QStringLiteral(R"(C:\Windows\notepad.exe)");
        // Leading blanks are skipped, and a command with no argument is all program.
        QTest::newRow("leading blanks, no argument") << QStringLiteral("   notepad.exe") << QStringLiteral("notepad.exe");
        QTest::newRow("environment variable stays")
            << QStringLiteral(R"(%SystemRoot%\system32\NOTEPAD.EXE %1)")
            << QStringLiteral(R"(%SystemRoot%\system32\NOTEPAD.EXE)");
        QTest::newRow("quotes inside the first item") << QStringLiteral(R"("C:\A B"\ed.exe "%1")")
                                                      << QStringLiteral(R"(C:\A B\ed.exe)");
        QTest::newRow("empty") << QString() << QString();
    }
    void programOfCommandLine()
    {
        QFETCH(QString, command);
        QFETCH(QString, program);
        QCOMPARE(lexmint::programOfCommandLine(command), program);
    }
};

// The tests run under a core application without a GUI.
QTEST_GUILESS_MAIN(TestShellOpen)
#include "tst_shellopen.moc"
