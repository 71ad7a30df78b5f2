// lexkit update and lexkit compile end to end on a project with a blank in its path:
// arguments, printed log and status, exit codes; lexkit stats --check between them.

#include "ProgramRun.h"
#include "TestFiles.h"
#include "extract/ConsoleTool.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fixture PO files are shared with the workbench tests.
const QString DataDir = QStringLiteral(LEXMINT_TEST_DIR "/../workbench/data/");

ProgramRun lexkit(const QStringList &args, const QString &path = QString())
{
    // The path goes to ProgramRunOptions::path; failures() passes "/nonexistent" for the row where
    // msgfmt must not be found, and an empty string otherwise.
    return runProgram(QStringLiteral(LEXKIT_PATH), args, {.path = path});
}

void copyFixture(const QString &name, const QString &to)
{
    // Parent folders are made first. The old file is removed before the copy, and the copy is then
    // given owner read and write permission, so later runs can write over it or remove it.
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    QVERIFY(QFile::copy(DataDir + name, to));
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// A project in "<tmp>/my project" with the template and the languages de and fr.
QString makeProject(const QTemporaryDir &tmp)
{
    // The blank in "my project" checks that paths with spaces are handled as one argument.
    const QString dir = tmp.path() + QStringLiteral("/my project");
    QDir().mkpath(dir);
    // The project lists the languages de and fr, but no translation file exists yet; update
    // creates the French one.
    QFile ini(dir + QStringLiteral("/lexkit.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[lexdesk]\r\nProjectName=Demo 2.0\r\nLanguageDir=languages\r\nLanguageCount=2\r\n"
                  "Language0=de,4\r\nLanguage1=fr,0\r\nStartEditor=1\r\n");
    // Only the template is copied here; tests add the German translation themselves.
    copyFixture(QStringLiteral("default.po"), dir + QStringLiteral("/default.po"));
    return dir;
}

} // namespace

class TestWorkflowCommands : public QObject {
    Q_OBJECT

private slots:
    void help_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("update") << "update";
        QTest::newRow("compile") << "compile";
    }
    void help()
    {
        QFETCH(QString, command);
        const ProgramRun r = lexkit({command, QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("Usage: lexkit %1 PROJECTDIR [--lang CODES]").arg(command)));
    }

    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Every row exits 2, and the message only needs to be contained in stderr.
        QTest::newRow("no project") << QStringList{"update"} << "no project directory given";
        QTest::newRow("missing project") << QStringList{"compile", "/nonexistent/project"} << "does not exist";
        QTest::newRow("unknown option") << QStringList{"compile", "PROJECT", "--edit"} << "unknown option \"--edit\"";
        QTest::newRow("compendium without a file") << QStringList{"update", "PROJECT", "--compendium"}
                                                   << "lexkit update: --compendium needs a value";
        // "," splits into no language codes at all.
        QTest::newRow("empty language list") << QStringList{"update", "PROJECT", "--lang", ","} << "--lang needs";
        QTest::newRow("language not in the project") << QStringList{"update", "PROJECT", "--lang", "de,it"}
                                                     << "the project has no language \"it\"";
    }
    void wrongArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        // A project is made for every row; rows without the PROJECT placeholder just leave it
        // unused.
        args.replaceInStrings(QStringLiteral("PROJECT"), makeProject(tmp));
        const ProgramRun r = lexkit(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void cycle()
    {
        QTemporaryDir tmp;
        const QString dir = makeProject(tmp);
        const QString de = dir + QStringLiteral("/languages/de/default.po");
        const QString fr = dir + QStringLiteral("/languages/fr/default.po");
        copyFixture(QStringLiteral("translated.po"), de);

        // A compendium of this run fills the new French translation where it can.
        const QString compendium = tmp.filePath(QStringLiteral("team fr.po"));
        writeFile(compendium, "msgid \"Close\"\nmsgstr \"Fermer\"\n");
        // "FR" in upper case selects fr, so only French is merged. Its file is new, so Close from
        // the compendium counts 1 and the other two entries count 2 untranslated.
        ProgramRun r = lexkit({QStringLiteral("update"), dir, QStringLiteral("--lang"), QStringLiteral("FR"),
                               QStringLiteral("--compendium"), compendium});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("Merging with French template\n"
                                       "0 kept, 0 from another context, 0 from obsolete entries, 0 similar, "
                                       "1 from compendia, 2 untranslated, 0 obsolete\n"
                                       "\nMerging with template was successful\n"));
        QVERIFY(readFile(fr).contains("msgid \"Close\"\r\nmsgstr \"Fermer\""));
        // The compendium was for that run only.
        QVERIFY(!readFile(dir + QStringLiteral("/lexkit.ini")).contains("Compendia"));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/languages/de/default.ini")));

        // Without --lang, both languages are merged: German keeps all 3 entries, and French keeps
        // the one Close it got from the compendium.
        r = lexkit({QStringLiteral("update"), dir});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QStringLiteral("Merging with German template\n"
                                       "3 kept, 0 from another context, 0 from obsolete entries, 0 similar, "
                                       "0 from compendia, 0 untranslated, 0 obsolete\n\n"
                                       "Merging with French template\n"
                                       "1 kept, 0 from another context, 0 from obsolete entries, 0 similar, "
                                       "0 from compendia, 2 untranslated, 0 obsolete\n\n"
                                       "2 translations were successfully merged with template\n"));
        // The German backup is written by this run.
        QVERIFY(QFile::exists(dir + QStringLiteral("/languages/de/default.~po")));

        // stats --check exits 0 for the fully translated German file and 1 for French, which still
        // has 2 untranslated entries.
        QCOMPARE(lexkit({QStringLiteral("stats"), QStringLiteral("--check"), de}).exitCode, 0);
        QCOMPARE(lexkit({QStringLiteral("stats"), QStringLiteral("--check"), fr}).exitCode, 1);

        r = lexkit({QStringLiteral("compile"), dir});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        // Paths as the platform shows them.
        QVERIFY(QDir::fromNativeSeparators(r.out).contains(QStringLiteral("Compiled to MO file: ") + de));
        // Each language's PO file is compiled and its MO file copied to locale/<lang>/LC_MESSAGES,
        // which is 2 files and 2 copies.
        QVERIFY(r.out.endsWith(QStringLiteral("\n\n2 files processed (2 copies - No error)\n")));
        const QString copied = dir + QStringLiteral("/locale/de/LC_MESSAGES/default.mo");
        QVERIFY(QFile::exists(dir + QStringLiteral("/locale/fr/LC_MESSAGES/default.mo")));
        // msgunfmt must be installed; it reads the copied MO file back as text to show the German
        // translation got through.
        QProcess unfmt;
        unfmt.start(QStringLiteral("msgunfmt"), {copied});
        QVERIFY(unfmt.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(unfmt.readAllStandardOutput()).contains(QStringLiteral("msgstr \"Schließen\"")));

        // Up to date now: copied again without compiling.
        r = lexkit({QStringLiteral("compile"), dir, QStringLiteral("--lang=de")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QDir::fromNativeSeparators(r.out),
                 QStringLiteral("Copying MO file %1\n  ==> %2\n\n1 file processed (1 copy - No error)\n")
                            .arg(dir + QStringLiteral("/languages/de/default.mo"), copied));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("update, syntax error")
            << QStringList{"update", "PROJECT"} << QString()
            << QStringList{"Error in line 8 of file \"PROJECT/languages/de/default.po\"", "Merging with template failed"};
        QTest::newRow("compile, syntax error")
            << QStringList{"compile", "PROJECT", "--lang", "de"} << QString()
            << QStringList{"Compiling to MO file failed:", "\"msgfmt\" reports exitcode 1", "    ", "syntax error",
                           "1 file processed (No copy - 1 error)"};
        // With the search path pointing nowhere, msgfmt cannot be started, and the message carries
        // the platform's text for a missing file.
        QTest::newRow("compile without msgfmt")
            << QStringList{"compile", "PROJECT", "--lang", "de"} << "/nonexistent"
            << QStringList{"Execution of \"msgfmt\" failed:\n" + lexmint::SystemErrorText(lexmint::SysError::FileNotFound)};
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, path);
        QFETCH(QStringList, errors);
        QTemporaryDir tmp;
        const QString dir = makeProject(tmp);
        // The broken file replaces the German translation of the project just made.
        copyFixture(QStringLiteral("broken.po"), dir + QStringLiteral("/languages/de/default.po"));
        args.replaceInStrings(QStringLiteral("PROJECT"), dir);
        const ProgramRun r = lexkit(args, path);
        QCOMPARE(r.exitCode, 1);
        // e is a copy, so replace() leaves the row's data alone; only entries holding PROJECT are
        // expanded and converted to native separators.
        for (QString e : errors)
            QVERIFY2(r.err.contains(e.contains(QLatin1String("PROJECT"))
                                        ? QDir::toNativeSeparators(e.replace(QStringLiteral("PROJECT"), dir)) : e),
                     qPrintable(r.err));
        // The French translation is still absent in every row, so the failed update did not go on
        // to create it.
        QVERIFY(!QFile::exists(dir + QStringLiteral("/languages/fr/default.po")));
    }
};

QTEST_GUILESS_MAIN(TestWorkflowCommands)
#include "tst_workflowcommands.moc"
