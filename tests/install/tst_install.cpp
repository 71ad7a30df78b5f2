// The suite installed with "cmake --install" into a prefix of its own: the programs
// start from <prefix>/bin and find what they ship with below <prefix>/share/lexmint
// (help pages in their language, the manual, the German catalogues); the desktop
// entries, icons, the AppStream entry, the manual pages and the bash completion are
// where desktops and man look, and the entries pass desktop-file-validate.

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
    // Splits the output into lines and cuts each at its first ": ", so a value may hold further ":
    // ". Lines without one, such as "ready", are skipped, and so is a line that starts with ": ".
    // A later line with the same name replaces the earlier one. For example, "help:
    // /p/share/lexmint/help/de" gives "help" → "/p/share/lexmint/help/de".
    QHash<QString, QString> values;
    const QStringList lines = output.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        if (colon > 0)
            values.insert(line.left(colon), line.mid(colon + 2));
    }
    return values;
}

// The installed name of a program's desktop entry, named after the AppStream id.
QString desktopEntryName(const QString &program)
{
    // Upper-cases only the first letter of the program name, so "lexpair" gives
    // "io.github.lexmint.Lexpair.desktop".
    return QStringLiteral("io.github.lexmint.") + program.front().toUpper() + program.mid(1) + QStringLiteral(".desktop");
}

// A manual page's source as a reader sees its words: without font changes and with the
// escaped hyphens plain.
QString manPageWords(const QByteArray &troff)
{
    QString text = QString::fromUtf8(troff);
    // Only the \fB, \fI, \fR and \fP escapes are removed; any other \f form stays. Fonts go first,
    // then hyphens, so "\fB\-\-verbose\fR" becomes "\-\-verbose" and then "--verbose".
    text.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    text.replace(QLatin1String("\\-"), QLatin1String("-"));
    return text;
}

} // namespace

// initTestCase installs the build once into a temporary prefix, and every other slot reads only
// from that prefix. QTest runs initTestCase first, and a failure there ends the run before any
// check that needs the installed files.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;
    // Absolute path of the installed data folder. initTestCase sets it by joining the prefix with
    // the configured relative data directory.
    QString m_data;

    // Maps a path relative to the prefix, such as "bin/lexkit", to its absolute place inside the
    // temporary prefix.
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        // Runs the same cmake that configured the build, with the build folder and the temporary
        // prefix. Both output streams are shown if it fails.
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
        // Three programs times two languages gives six rows, each named such as "lexpair German".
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
        // A translation file with only a header that declares UTF-8. It is enough for lexfuse and
        // lexpair, which are started with a file.
        writeFile(translation, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n");

        // Lexdesk opens the project it had last instead of asking for one.
        QVERIFY(QDir(work.path()).mkpath(QStringLiteral("config/Lexdesk")));
        // Every program gets this settings file, but only Lexdesk's path is read from it. History0
        // points at the work folder, so Lexdesk has a project to open.
        writeFile(work.filePath(QStringLiteral("config/Lexdesk/lexdesk.ini")),
                  "[Directories]\nHistory0=" + QFile::encodeName(work.path()) + "\n");

        ProgramRunOptions options;
        // HOME and XDG_CONFIG_HOME point into the work folder, so the run reads the settings
        // written above and not the user's own. The offscreen platform lets the GUI programs start
        // without a display.
        options.environment = {{QStringLiteral("LEXMINT_STARTUP_PROBE"), QStringLiteral("files")},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                               {QStringLiteral("HOME"), work.path()},
                               {QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config"))}};
        QStringList arguments{QStringLiteral("-lang:") + language};
        if (program == u"lexfuse")
            arguments << QStringLiteral("-noedit") << translation;
        // lexpair is given the same file for both of its file arguments.
        if (program == u"lexpair")
            arguments << translation << translation;
        const ProgramRun r = runProgram(installed(QStringLiteral("bin/") + program), arguments, options);
        // The run must exit 0 and begin its output with "ready"; the file report follows that
        // line.
        QVERIFY2(r.exitCode == 0 && r.out.startsWith(QLatin1String("ready\n")), qPrintable(r.out + r.err));

        const QHash<QString, QString> files = reportedFiles(r.out);
        // cleanPath drops ".", ".." and doubled or trailing separators the program's path may
        // carry, so only where the path leads is compared, e.g. "<data>/help/de".
        QCOMPARE(QDir::cleanPath(files.value(QStringLiteral("help"))), m_data + QStringLiteral("/help/") + language);
        QVERIFY(QFile::exists(files.value(QStringLiteral("help")) + QStringLiteral("/index.html")));
        QCOMPARE(files.value(QStringLiteral("manual")), m_data + QStringLiteral("/manual.pdf"));
        QVERIFY(QFile::exists(files.value(QStringLiteral("manual"))));
        // English must report no language. Both a missing key and an empty value yield an empty
        // string here, so either passes.
        QCOMPARE(files.value(QStringLiteral("language")), language == u"de" ? language : QString());
        // Window managers group the windows with the entry of this name.
        const QString entry = files.value(QStringLiteral("desktop entry")) + QStringLiteral(".desktop");
        // The program reports the name without its suffix, e.g. "io.github.lexmint.Lexfuse", which
        // must match the installed entry's name.
        QCOMPARE(entry, desktopEntryName(program));
        QVERIFY2(QFile::exists(installed(QStringLiteral("share/applications/") + entry)), qPrintable(entry));
    }

    void lexkitSpeaksGerman()
    {
        ProgramRunOptions german;
        german.environment = {{QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8")},
                              {QStringLiteral("LANGUAGE"), QStringLiteral("de")}};
        // The first run inherits the test's environment; the second forces a German locale through
        // LC_ALL and LANGUAGE.
        const ProgramRun english = runProgram(installed(QStringLiteral("bin/lexkit")), {QStringLiteral("--help")});
        const ProgramRun germanRun = runProgram(installed(QStringLiteral("bin/lexkit")), {QStringLiteral("--help")}, german);
        QCOMPARE(english.exitCode, 0);
        QCOMPARE(germanRun.exitCode, 0);
        QVERIFY(english.out.contains(QLatin1String("Usage: lexkit")));
        // German help must still name lexkit but must not contain the English usage line, which
        // shows the installed catalogue was found and used.
        QVERIFY2(!germanRun.out.contains(QLatin1String("Usage: lexkit")) && germanRun.out.contains(QLatin1String("lexkit")),
                 qPrintable(germanRun.out));
    }

    void catalogueNamesCannotClash()
    {
        // The generic domain names "default" and "dialogs" stay inside the suite's folder.
        QVERIFY(QFile::exists(m_data + QStringLiteral("/locale/de/LC_MESSAGES/default.mo")));
        QVERIFY(QFile::exists(m_data + QStringLiteral("/locale/de/LC_MESSAGES/dialogs.mo")));
        // Nothing may land in the prefix's shared locale tree or beside the programs, where these
        // generic domain names could meet another package's catalogues.
        QVERIFY(!QDir(installed(QStringLiteral("share/locale"))).exists());
        QVERIFY(!QDir(installed(QStringLiteral("bin/locale"))).exists());
    }

    void desktopEntries_data()
    {
        QTest::addColumn<QString>("program");
        // Whether the entry must declare the gettext translation MIME type. The QCOMPARE below
        // also fails lexdesk if it declares it.
        QTest::addColumn<bool>("opensTranslations");
        QTest::newRow("lexdesk") << "lexdesk" << false;
        QTest::newRow("lexfuse") << "lexfuse" << true;
        QTest::newRow("lexpair") << "lexpair" << true;
    }
    void desktopEntries()
    {
        QFETCH(QString, program);
        QFETCH(bool, opensTranslations);
        const QString entry = installed(QStringLiteral("share/applications/") + desktopEntryName(program));
        QFile f(entry);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(entry));
        const QString text = QString::fromUtf8(f.readAll());
        // Exec may carry arguments after the name, so no line end is required there. Icon and
        // StartupWMClass must be exactly the program name.
        QVERIFY(text.contains(QStringLiteral("\nExec=") + program));
        QVERIFY(text.contains(QStringLiteral("\nIcon=") + program + QLatin1Char('\n')));
        QVERIFY(text.contains(QStringLiteral("\nStartupWMClass=") + program + QLatin1Char('\n')));
        QCOMPARE(text.contains(QLatin1String("\nMimeType=text/x-gettext-translation;")), opensTranslations);
        // The Icon= name above must resolve to this scalable icon in the hicolor theme.
        QVERIFY(QFile::exists(installed(QStringLiteral("share/icons/hicolor/scalable/apps/") + program + QStringLiteral(".svg"))));

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A missing validator fails the test rather than skipping it.
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing: scripts/ensure-deps.sh installs it");
        const ProgramRun check = runProgram(validator, {entry});
        // Exit code 0 alone is not enough: any message the validator prints to standard output
        // also fails the test.
        QVERIFY2(check.exitCode == 0 && check.out.isEmpty(), qPrintable(check.out + check.err));
    }

    void appStreamEntry()
    {
        // Software centres list the suite under the component id its entries are named after.
        QFile f(installed(QStringLiteral("share/metainfo/io.github.lexmint.Lexdesk.metainfo.xml")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(QLatin1String("<id>io.github.lexmint.Lexdesk</id>")));
        for (const char *program : {"lexdesk", "lexfuse", "lexpair"}) {
            // Each of the three GUI programs must be listed as a launchable under the name
            // desktopEntryName gives.
            const QString entry = desktopEntryName(QLatin1String(program));
            QVERIFY2(text.contains(QStringLiteral("<launchable type=\"desktop-id\">") + entry + QStringLiteral("</launchable>")),
                     qPrintable(entry));
        }
        // Each file installed in bin must be listed as a binary, so a program added to the install
        // without an AppStream entry fails here.
        const QStringList programs = QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files);
        // Guards against an empty bin folder, which would let the loop below pass without checking
        // anything.
        QVERIFY(!programs.isEmpty());
        for (const QString &program : programs)
            QVERIFY2(text.contains(QStringLiteral("<binary>") + program + QStringLiteral("</binary>")), qPrintable(program));
    }

    void manualPages()
    {
        // Every installed program has its page, compressed as man reads it.
        const QString gzip = QStandardPaths::findExecutable(QStringLiteral("gzip"));
        QVERIFY(!gzip.isEmpty());
        const QStringList programs = QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files);
        // The second half reads lexkit's page, so lexkit must be among the programs whose pages
        // are loaded.
        QVERIFY(programs.contains(QStringLiteral("lexkit")));
        QHash<QString, QString> pages;
        for (const QString &program : programs) {
            const QString page = installed(QStringLiteral("share/man/man1/") + program + QStringLiteral(".1.gz"));
            // -dc writes the decompressed page to standard output, leaving the installed file as
            // it is.
            const ProgramRun unpacked = runProgram(gzip, {QStringLiteral("-dc"), page});
            QVERIFY2(unpacked.exitCode == 0, qPrintable(page + unpacked.err));
            // The title line must name the program in capitals in section 1, e.g. ".TH LEXKIT 1 ".
            QVERIFY2(unpacked.out.startsWith(QStringLiteral(".TH ") + program.toUpper() + QStringLiteral(" 1 ")), qPrintable(page));
            pages.insert(program, manPageWords(unpacked.outBytes));
        }

        // lexkit's page describes every command and every option its help lists.
        const QString lexkit = installed(QStringLiteral("bin/lexkit"));
        const ProgramRun help = runProgram(lexkit, {QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // Matches help lines with exactly two leading spaces, a lower-case word, then at least two
        // spaces before its text. For example, "  merge    Merge ..." yields "merge". Option lines
        // such as "  --help" never match, because the word cannot start with "-".
        const QRegularExpression commandLine(QStringLiteral(R"(^  ([a-z]+) {2,}\S)"), QRegularExpression::MultilineOption);
        // Long options end in a letter, and short ones are a single letter. The look-arounds stop
        // matches inside words: "re-run" yields no "-r", "-misa=" yields no "-m", and
        // "--codepage=N" yields "--codepage".
        const QRegularExpression option(QStringLiteral(R"((?<![\w-])(--[a-z][a-z-]*[a-z]|-[a-z])(?![\w-]))"));
        QStringList commands;
        for (const QRegularExpressionMatch &m : commandLine.globalMatch(help.out))
            commands << m.captured(1);
        // More than one command is required, so a help layout the pattern no longer matches cannot
        // pass with an empty list.
        QVERIFY2(commands.size() > 1, qPrintable(help.out));
        // lexkit was checked to be installed above, so this lookup finds the page loaded in the
        // loop.
        const QString &page = pages[QStringLiteral("lexkit")];
        for (const QString &command : std::as_const(commands)) {
            // The command must head a .TP item as .B, .BI or .BR, optionally quoted, and be
            // followed by a space or quote. For example, "\n.TP\n.B merge " matches. Commands are
            // lower-case letters only, so they need no escaping in the pattern.
            const QRegularExpression entry(QStringLiteral("\\n\\.TP\\n\\.B[IR]? \"?") + command + QStringLiteral("[ \"]"));
            QVERIFY2(page.contains(entry), qPrintable(QStringLiteral("lexkit.1 lacks the command ") + command));
            const ProgramRun commandHelp = runProgram(lexkit, {command, QStringLiteral("--help")});
            QCOMPARE(commandHelp.exitCode, 0);
            for (const QRegularExpressionMatch &m : option.globalMatch(commandHelp.out)) {
                const QString name = m.captured(1);
                // --help is left out of the check.
                if (name == u"--help")
                    continue;
                // The same boundaries as the option pattern, so "--out" is not found inside
                // "--output". The page's "\-\-out" was already turned into "--out" by
                // manPageWords.
                const QRegularExpression described(QStringLiteral(R"((?<![\w-]))") + QRegularExpression::escape(name)
                                                   + QStringLiteral(R"((?![\w-]))"));
                // The option may appear anywhere in the page, not only under its command's item.
                QVERIFY2(page.contains(described), qPrintable(QStringLiteral("lexkit.1 lacks %1 of %2").arg(name, command)));
            }
        }
    }

    void bashCompletion()
    {
        // Only the presence of the completion script is checked, not its content.
        QVERIFY(QFile::exists(installed(QStringLiteral("share/bash-completion/completions/lexkit"))));
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
