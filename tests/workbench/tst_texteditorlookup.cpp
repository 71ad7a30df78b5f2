/*
 * Checks how findTextEditor and textEditorCommand choose a text editor. The user's configured
 * program is used when it exists; otherwise the desktop's default application for text/plain is
 * used, taken from the Exec line of a .desktop file that FakeDesktop installs. Each case builds
 * its own FakeDesktop, writes small scripts as programs and registers them, then compares the path
 * or argument list that comes back.
 */
#include "workbench/TextEditorLookup.h"

#include "platform/ShellOpen.h"

#include "FakeDesktop.h"

#include <QTest>

using namespace lexmint;

class TestTextEditorLookup : public QObject {
    Q_OBJECT
private slots:
    void configuredEditorThatExistsIsUsed()
    {
        const FakeDesktop desktop;
        const QString mine = desktop.writeScript(QStringLiteral("my-editor"), QString());
        const QString registered = desktop.writeScript(QStringLiteral("registered-editor"), QString());
        desktop.installApplication(QStringLiteral("registered.desktop"), registered + QStringLiteral(" %F"),
                                   {QStringLiteral("text/plain")});
        QCOMPARE(findTextEditor(mine), mine);
        // A configured path that does not exist falls back to the registered editor, just as an
        // empty setting does.
        QCOMPARE(findTextEditor(desktop.path(QStringLiteral("gone"))), registered);
        QCOMPARE(findTextEditor(QString()), registered);
    }

    void desktopDefault_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("expected");   // "SCRIPT": the script's path; "sh": an absolute path of sh
        // The quoted path is taken without its quotes, and the option and field code after it are
        // dropped.
        QTest::newRow("quoted path and a placeholder") << "\"SCRIPT\" --new %U" << "SCRIPT";
        // A bare name is looked up on PATH and returned as an absolute path.
        QTest::newRow("name on PATH") << "sh %f" << "sh";
        // The path starts with $HOME unexpanded, so no file is found and the result is empty.
        QTest::newRow("environment variable is not expanded") << "\"$HOME/editor\" %f" << "";
    }
    void desktopDefault()
    {
        QFETCH(QString, exec);
        QFETCH(QString, expected);
        const FakeDesktop desktop;
        const QString script = desktop.writeScript(QStringLiteral("editor"), QString());
        // A copy of the script is placed at home/editor in the fake desktop, so the empty result
        // for "$HOME/editor" does not come from a file being absent there.
        QFile::copy(script, desktop.path(QStringLiteral("home/editor")));
        exec.replace(QLatin1String("SCRIPT"), script);
        desktop.installApplication(QStringLiteral("lexmint-editor.desktop"), exec, {QStringLiteral("text/plain")});

        const QString found = findTextEditor(QString());
        if (expected == QLatin1String("sh")) {
            QVERIFY2(QFileInfo(found).isAbsolute() && QFileInfo(found).fileName() == QLatin1String("sh"), qPrintable(found));
        } else {
            expected.replace(QLatin1String("SCRIPT"), script);
            QCOMPARE(found, expected);
        }
    }

    // The editor the user chose gets the file as its one argument; without one, the
    // desktop's editor for text, a terminal one inside the terminal emulator.
    void commandForAFile()
    {
        const FakeDesktop desktop;
        const QString mine = desktop.writeScript(QStringLiteral("my-editor"), QString());
        const QString vi = desktop.writeScript(QStringLiteral("vi"), QString());
        const QString terminal = desktop.writeScript(QStringLiteral("terminal"), QString());
        desktop.installApplication(QStringLiteral("vi.desktop"), vi + QStringLiteral(" %F"), {QStringLiteral("text/plain")},
                                   "Terminal=true\n");
        const QString file = QStringLiteral("/p/my project/de.po");
        // A chosen editor is run directly with the file as its single argument, blank in the path
        // included.
        QCOMPARE(textEditorCommand(mine, file), (QStringList{mine, file}));
        // Without a terminal emulator (a system may have one of its own) there is none.
        if (terminalEmulatorCommand().isEmpty())
            QCOMPARE(textEditorCommand(QString(), file), QStringList());
        // TERMINAL names the emulator to use; vi, registered with Terminal=true, is started inside
        // it through -e.
        qputenv("TERMINAL", QFile::encodeName(terminal));
        QCOMPARE(textEditorCommand(QString(), file), (QStringList{terminal, "-e", vi, file}));
        // A configured editor that is gone falls back to the desktop's editor, terminal and all.
        QCOMPARE(textEditorCommand(desktop.path(QStringLiteral("gone")), file), (QStringList{terminal, "-e", vi, file}));
    }

    void noDefaultApplicationGivesEmpty()
    {
        const FakeDesktop desktop;
        // With no registered application and no usable setting, the result is empty.
        QCOMPARE(findTextEditor(desktop.path(QStringLiteral("gone"))), QString());
    }
};

QTEST_GUILESS_MAIN(TestTextEditorLookup)
#include "tst_texteditorlookup.moc"
