// The suite installed with "cmake --install" into a prefix of its own: the programs
// start from <prefix>/bin and find what they ship with below <prefix>/share/lexmint
// (help pages in their language, the manual, the German catalogues); the desktop
// entries, icons and the bash completion are where desktops look, and the entries pass
// desktop-file-validate.

#include "ProgramRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The "name: value" lines a program writes after "ready" when asked where its files are.
QHash<QString, QString> reportedFiles(const QString &output)
{
    QHash<QString, QString> values;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        if (colon > 0)
            values.insert(line.left(colon), line.mid(colon + 2));
    }
    return values;
}

} // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;
    QString m_data;

    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const ProgramRun install = runProgram(QStringLiteral(LEXMINT_CMAKE_COMMAND),
                                              {QStringLiteral("--install"), QStringLiteral(LEXMINT_BUILD_DIR),
                                               QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
        m_data = installed(QStringLiteral(LEXMINT_INSTALL_DATADIR));
    }

    void programsFindTheirFiles_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("language");
        for (const char *program : {"lexfuse", "lexdesk", "lexpair"}) {
            QTest::addRow("%s English", program) << program << "en";
            QTest::addRow("%s German", program) << program << "de";
        }
    }
    void programsFindTheirFiles()
    {
        QFETCH(QString, program);
        QFETCH(QString, language);
        QTemporaryDir work;
        const QString translation = work.filePath(QStringLiteral("de.po"));
        writeFile(translation, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n");

        // Lexdesk opens the project it had last instead of asking for one.
        QVERIFY(QDir(work.path()).mkpath(QStringLiteral("config/Lexdesk")));
        writeFile(work.filePath(QStringLiteral("config/Lexdesk/lexdesk.ini")),
                  "[Directories]\nHistory0=" + QFile::encodeName(work.path()) + "\n");

        ProgramRunOptions options;
        options.environment = {{QStringLiteral("LEXMINT_STARTUP_PROBE"), QStringLiteral("files")},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                               {QStringLiteral("HOME"), work.path()},
                               {QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config"))}};
        QStringList arguments{QStringLiteral("-lang:") + language};
        if (program == u"lexfuse")
            arguments << QStringLiteral("-noedit") << translation;
        if (program == u"lexpair")
            arguments << translation << translation;
        const ProgramRun r = runProgram(installed(QStringLiteral("bin/") + program), arguments, options);
        QVERIFY2(r.exitCode == 0 && r.out.startsWith(QLatin1String("ready\n")), qPrintable(r.out + r.err));

        const QHash<QString, QString> files = reportedFiles(r.out);
        QCOMPARE(QDir::cleanPath(files.value(QStringLiteral("help"))), m_data + QStringLiteral("/help/") + language);
        QVERIFY(QFile::exists(files.value(QStringLiteral("help")) + QStringLiteral("/index.html")));
        QCOMPARE(files.value(QStringLiteral("manual")), m_data + QStringLiteral("/manual.pdf"));
        QVERIFY(QFile::exists(files.value(QStringLiteral("manual"))));
        QCOMPARE(files.value(QStringLiteral("language")), language == u"de" ? language : QString());
    }

    void lexkitSpeaksGerman()
    {
        ProgramRunOptions german;
        german.environment = {{QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8")},
                              {QStringLiteral("LANGUAGE"), QStringLiteral("de")}};
        const ProgramRun english = runProgram(installed(QStringLiteral("bin/lexkit")), {QStringLiteral("--help")});
        const ProgramRun germanRun = runProgram(installed(QStringLiteral("bin/lexkit")), {QStringLiteral("--help")}, german);
        QCOMPARE(english.exitCode, 0);
        QCOMPARE(germanRun.exitCode, 0);
        QVERIFY(english.out.contains(QLatin1String("Usage: lexkit")));
        QVERIFY2(!germanRun.out.contains(QLatin1String("Usage: lexkit")) && germanRun.out.contains(QLatin1String("lexkit")),
                 qPrintable(germanRun.out));
    }

    void catalogueNamesCannotClash()
    {
        // The generic domain names "default" and "dialogs" stay inside the suite's folder.
        QVERIFY(QFile::exists(m_data + QStringLiteral("/locale/de/LC_MESSAGES/default.mo")));
        QVERIFY(QFile::exists(m_data + QStringLiteral("/locale/de/LC_MESSAGES/dialogs.mo")));
        QVERIFY(!QDir(installed(QStringLiteral("share/locale"))).exists());
        QVERIFY(!QDir(installed(QStringLiteral("bin/locale"))).exists());
    }

    void desktopEntries_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("opensTranslations");
        QTest::newRow("lexdesk") << "lexdesk" << false;
        QTest::newRow("lexfuse") << "lexfuse" << true;
        QTest::newRow("lexpair") << "lexpair" << true;
    }
    void desktopEntries()
    {
        QFETCH(QString, program);
        QFETCH(bool, opensTranslations);
        const QString entry = installed(QStringLiteral("share/applications/") + program + QStringLiteral(".desktop"));
        QFile f(entry);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(entry));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(QStringLiteral("\nExec=") + program));
        QVERIFY(text.contains(QStringLiteral("\nIcon=") + program + QLatin1Char('\n')));
        QCOMPARE(text.contains(QLatin1String("\nMimeType=text/x-gettext-translation;")), opensTranslations);
        QVERIFY(QFile::exists(installed(QStringLiteral("share/icons/hicolor/scalable/apps/") + program + QStringLiteral(".svg"))));

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing: scripts/ensure-deps.sh installs it");
        const ProgramRun check = runProgram(validator, {entry});
        QVERIFY2(check.exitCode == 0 && check.out.isEmpty(), qPrintable(check.out + check.err));
    }

    void bashCompletion()
    {
        QVERIFY(QFile::exists(installed(QStringLiteral("share/bash-completion/completions/lexkit"))));
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
