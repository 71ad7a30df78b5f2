/*
 * Runs "lexkit merge" as a separate process on PO text written into a temporary folder, then
 * checks the merged file, the backup, the settings file, the printed counts and messages, and the
 * exit codes. Files lays out de.po and default.pot in a folder of their own and names de.ini
 * beside them without writing it. lexkit() prepends "merge" and can run inside that folder, so
 * relative file names resolve there. The merged output is compared with "\r\n" line ends. Success
 * exits 0, a file that cannot be merged exits 1, and a bad option exits 2.
 */
#include "ProgramRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

ProgramRun lexkit(const QStringList &args, const QString &workDir = {})
{
    // An empty workDir is passed through unchanged as the default.
    return runProgram(QStringLiteral(LEXKIT_PATH), QStringList{QStringLiteral("merge")} + args, {.workDir = workDir});
}

// "Print document" has a translation that the template's "Print documents" resembles. "Gone" is
// missing from the template, so it can only come back as an obsolete entry.
const QByteArray OldTranslation = "msgid \"\"\nmsgstr \"Project-Id-Version: PACKAGE VERSION\\n\"\n\n"
                                  "msgid \"Print document\"\nmsgstr \"Dokument drucken\"\n\n"
                                  "msgid \"Gone\"\nmsgstr \"Weg\"\n";
// With --similar, the old text is carried over as a fuzzy entry with the old msgid on a "#|" line;
// without it, the entry stays untranslated.
const QByteArray Template = "msgid \"\"\nmsgstr \"Project-Id-Version: PACKAGE VERSION\\n\"\n\n"
                            "#: print.pas:3\nmsgid \"Print documents\"\nmsgstr \"\"\n";

// Members are initialised in declaration order, so dir exists before the three filePath calls use
// it.
struct Files {
    QTemporaryDir dir;
    QString translation = dir.filePath(QStringLiteral("de.po"));
    QString templ = dir.filePath(QStringLiteral("default.pot"));
    QString ini = dir.filePath(QStringLiteral("de.ini"));

    // Both files are written at construction; the settings file is left to each test.
    Files(const QByteArray &old = OldTranslation, const QByteArray &templateText = Template)
    {
        writeFile(translation, old);
        writeFile(templ, templateText);
    }
};

} // namespace

class TestMergeCommand : public QObject {
    Q_OBJECT
private slots:
    // The options come from the flags, or without any flag from the settings file.
    void options_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("similar");
        QTest::addColumn<bool>("obsolete");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("project");
        // createbackup=0 turns the backup off, and the other two keys turn on similar merging and
        // obsolete entries.
        const QByteArray stored = "[Lexfuse]\r\nMergeSimilar=1\r\nObsoleteTranslations=1\r\ncreatebackup=0\r\n";
        // The defaults give no fuzzy entry, no obsolete entry, a de.~po backup and the header's
        // PACKAGE VERSION left as it was.
        QTest::newRow("defaults") << QStringList{} << QByteArray() << false << false << true << "PACKAGE VERSION";
        QTest::newRow("flags") << QStringList{"--similar", "--obsolete", "--no-backup", "--measure", "6"} << QByteArray()
                               << true << true << false << "PACKAGE VERSION";
        QTest::newRow("settings file") << QStringList{} << stored << true << true << false << "PACKAGE VERSION";
        // Given a single flag, none of the stored values applies: similar stays off and the backup
        // is made, even though the file says otherwise.
        QTest::newRow("a flag overrides the settings file") << QStringList{"--obsolete"} << stored << false << true
                                                            << true << "PACKAGE VERSION";
        // --project rewrites the Project-Id-Version header; with "Demo 2", the header line reads
        // "Project-Id-Version: Demo 2\n".
        QTest::newRow("workbench header") << QStringList{"--project", "Demo 2", "--language", "de"} << QByteArray()
                                          << false << false << true << "Demo 2";
    }
    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, settings);
        QFETCH(bool, similar);
        QFETCH(bool, obsolete);
        QFETCH(bool, backup);
        QFETCH(QString, project);
        Files f;
        if (!settings.isEmpty())
            writeFile(f.ini, settings);
        // Relative names are used with the temporary folder as the working directory, so lexkit
        // finds de.ini beside de.po.
        const ProgramRun r = lexkit(QStringList{QStringLiteral("de.po"), QStringLiteral("default.pot")} + args, f.dir.path());
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        const QString merged = QString::fromUtf8(readFile(f.translation));
        QCOMPARE(merged.contains(QLatin1String("#, fuzzy\r\n#| msgid \"Print document\"\r\nmsgid \"Print documents\"\r\nmsgstr \"Dokument drucken\"")),
                 similar);
        QCOMPARE(merged.contains(QLatin1String("#~ msgid \"Gone\"")), obsolete);
        QVERIFY(merged.contains(QStringLiteral("\"Project-Id-Version: %1\\n\"").arg(project)));
        QVERIFY(merged.contains(QLatin1String("\"X-Generator: lexkit ")));
        // The backup holds the old translation byte for byte.
        QCOMPARE(readFile(f.dir.filePath(QStringLiteral("de.~po"))) == OldTranslation, backup);
        // Without --remember, the settings file is left as it was: unchanged when written, still
        // absent otherwise, which the "<missing>" comparison expects.
        QCOMPARE(readFile(f.ini), settings.isEmpty() ? QByteArray("<missing>") : settings);
    }

    void rememberWritesTheSettingsFile()
    {
        Files f;
        // Left and Top in [Lexfuse] and the whole [Mine] section must survive; the expected text
        // shows new keys appended after the existing ones in [Lexfuse].
        writeFile(f.ini, "[Lexfuse]\r\nLeft=10\r\nTop=20\r\n[Mine]\r\nx=1\r\n");
        const ProgramRun r = lexkit({f.translation, f.templ, QStringLiteral("--similar"), QStringLiteral("--measure"),
                              QStringLiteral("7"), QStringLiteral("--codepage"), QStringLiteral("1252"),
                              QStringLiteral("--remember")});
        QCOMPARE(r.exitCode, 0);
        // The template is stored by its bare name, and every merge option is written, including
        // defaults such as MergeAutoComments=0 and createbackup=1.
        QCOMPARE(QString::fromUtf8(readFile(f.ini)),
                 QStringLiteral("[Lexfuse]\r\nLeft=10\r\nTop=20\r\nTemplate=default.pot\r\ncreatebackup=1\r\n"
                                "SimMeasure=7\r\nMergeSimilar=1\r\nSimilarityMethod=text\r\nMergeAutoComments=0\r\nObsoleteTranslations=0\r\n"
                                "CodePage=1252\r\n[Mine]\r\nx=1\r\n"));
        // The next run finds the template and the options there.
        writeFile(f.translation, OldTranslation);
        // With only the translation given, the template and --similar both come from de.ini, so
        // the fuzzy entry appears again.
        const ProgramRun again = lexkit({f.translation});
        QCOMPARE(again.exitCode, 0);
        QVERIFY(readFile(f.translation).contains("#, fuzzy\r\n#| msgid \"Print document\"\r\nmsgid \"Print documents\""));
    }

    // A failed merge leaves the translation as it was and says why.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("templ");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // %1 stands for the temporary folder and is replaced in failures() with its native form.
        QTest::newRow("syntax error") << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgtxt \"x\"\n") << Template
                                      << QStringList{} << 1
                                      << "Error in line 4 of file \"%1/de.po\"\n  Exception Exception in line 4: "
                                         "Illegal line: msgtxt \"x\"\n";
        // Errors in the template carry no "Error in line … of file" prefix, and the expected text
        // has a "\r\n" inside the message.
        QTest::newRow("illegal template line") << OldTranslation << QByteArray("msgid \"a\"\nbad\n") << QStringList{} << 1
                                               << "Exception Exception in line 2:\r\nIllegal line: bad\n";
        QTest::newRow("duplicate msgid") << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgid \"a\"\nmsgstr \"\"\n") << Template
                                         << QStringList{} << 1
                                         << "Error in line 4 of file \"%1/de.po\"\n"
                                            "This list of translations cannot handle MsgId duplicates. Please "
                                            "remove the duplicate of \"a\".\n";
        // A null template marks this row; failures() writes a placeholder file and then removes
        // it.
        QTest::newRow("missing template") << OldTranslation << QByteArray() << QStringList{} << 1
                                          << "The specified template file does not exist.\n";
        // An argument error exits 2 before any file is read; the accepted range is 4 to 12, so 3
        // is just below it.
        QTest::newRow("measure out of range") << OldTranslation << Template << QStringList{"--measure", "3"} << 2
                                              << "lexkit merge: --measure needs a number from 4 to 12; see \"lexkit "
                                                 "merge --help\".\n";
        QTest::newRow("unknown method") << OldTranslation << Template << QStringList{"--method", "phonetic"} << 2
                                        << "lexkit merge: --method needs \"text\" or \"soundalike\"; see \"lexkit "
                                           "merge --help\".\n";
        QTest::newRow("unknown code page") << OldTranslation << Template << QStringList{"--codepage", "4711"} << 2
                                           << "lexkit merge: code page 4711 is not available; see \"lexkit merge "
                                              "--help\".\n";
    }
    void failures()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, templ);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The placeholder "x" is written only so that the file can be removed, leaving the
        // template path naming a file that is absent.
        Files f(old, templ.isNull() ? QByteArray("x") : templ);
        if (templ.isNull())
            QFile::remove(f.templ);
        const ProgramRun r = lexkit(QStringList{f.translation, f.templ} + args);
        QCOMPARE(r.exitCode, exitCode);
        // "%1/" is replaced first so that the separator after the folder also becomes native; then
        // any bare "%1" is replaced. On a backslash platform, "%1/de.po" becomes "<dir>\de.po".
        QCOMPARE(r.err, message.replace(QLatin1String("%1/"), QDir::toNativeSeparators(f.dir.path() + u'/')).replace(QLatin1String("%1"), QDir::toNativeSeparators(f.dir.path())));
        // A failed merge leaves the translation byte for byte as it was.
        QCOMPARE(readFile(f.translation), old);
        const QStringList expected = templ.isNull() ? QStringList{"de.po"} : QStringList{"de.po", "default.pot"};
        // Hidden files are counted too, so any backup, settings, temporary or lock file left
        // behind would make the list longer than the input files.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    }

    // Compendia fill what the old translation lacks; the first one given that has a text
    // gives it. The counts of the merge are printed.
    void compendia()
    {
        // The template adds Close and Quit, which the old translation lacks.
        Files f(OldTranslation, Template + "\nmsgid \"Close\"\nmsgstr \"\"\n\nmsgid \"Quit\"\nmsgstr \"\"\n");
        const QString team = f.dir.filePath(QStringLiteral("team.po"));
        const QString other = f.dir.filePath(QStringLiteral("other.po"));
        writeFile(team, "msgid \"Close\"\nmsgstr \"Schließen\"\n");
        writeFile(other, "msgid \"Close\"\nmsgstr \"Zumachen\"\n\nmsgid \"Quit\"\nmsgstr \"Beenden\"\n");
        // team.po comes first, so its "Schließen" wins over other.po's "Zumachen", while Quit
        // comes only from other.po. That makes 2 from compendia and 1 untranslated ("Print
        // documents", as --similar is off), while "Print document" and "Gone" make 2 obsolete.
        const ProgramRun r = lexkit({f.translation, f.templ, QStringLiteral("--compendium"), team,
                                     QStringLiteral("--compendium"), other});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.endsWith(QLatin1String("\n0 kept, 0 from another context, 0 from obsolete entries, 0 similar, "
                                              "2 from compendia, 1 untranslated, 2 obsolete\n")),
                 qPrintable(r.out));
        const QString merged = QString::fromUtf8(readFile(f.translation));
        QVERIFY(merged.contains(QStringLiteral("msgid \"Close\"\r\nmsgstr \"Schließen\"")));
        QVERIFY(merged.contains(QStringLiteral("msgid \"Quit\"\r\nmsgstr \"Beenden\"")));
    }

    // A compendium that does not read stops the merge with its file and line; the
    // translation stays as it was.
    void brokenCompendium()
    {
        Files f;
        const QString team = f.dir.filePath(QStringLiteral("team.po"));
        writeFile(team, "msgid \"Close\"\nmsgstr \"Schließen\"\n\nmsgtxt \"x\"\n");
        const ProgramRun r = lexkit({f.translation, f.templ, QStringLiteral("--compendium"), team});
        QCOMPARE(r.exitCode, 1);
        // The error names the compendium by its native path, not the translation.
        QVERIFY2(r.err.startsWith(QStringLiteral("Error in line 4 of file \"%1\"\n").arg(QDir::toNativeSeparators(team))),
                 qPrintable(r.err));
        QCOMPARE(readFile(f.translation), OldTranslation);
    }

    // Two merges of one translation at once, each with a template of its own: they take
    // turns, so the one that comes second merges the other's result (its template's
    // new entry survives as an obsolete one), or stops with a message and changes
    // nothing. Either way no result that was reported is lost.
    void concurrentMergesTakeTurns()
    {
        // The 40000 entries make the file large, so the two merges are likely to overlap in time.
        QByteArray old = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        QByteArray shared;
        for (int i = 0; i < 40000; ++i)
            shared += "msgid \"Message number " + QByteArray::number(i) + " of the program\"\nmsgstr \"\"\n\n";
        for (int i = 0; i < 40000; ++i)
            old += "msgid \"Message number " + QByteArray::number(i) + " of the program\"\nmsgstr \"Meldung "
                   + QByteArray::number(i) + "\"\n\n";
        // Both templates share all 40000 entries and differ only in one msgid each.
        Files f(old, "msgid \"\"\nmsgstr \"\"\n\n" + shared + "msgid \"Only in A\"\nmsgstr \"\"\n");
        const QString templB = f.dir.filePath(QStringLiteral("b.pot"));
        writeFile(templB, "msgid \"\"\nmsgstr \"\"\n\n" + shared + "msgid \"Only in B\"\nmsgstr \"\"\n");

        QProcess a, b;
        // Both processes are started before either is waited for; --obsolete keeps the other
        // template's entry as an obsolete one.
        a.start(QStringLiteral(LEXKIT_PATH), {"merge", f.translation, f.templ, "--obsolete"});
        b.start(QStringLiteral(LEXKIT_PATH), {"merge", f.translation, templB, "--obsolete"});
        QVERIFY(a.waitForFinished(60000) && b.waitForFinished(60000));
        const QByteArray result = readFile(f.translation);
        int merged = 0;
        // A run that succeeded must find its own msgid in the final file, either live or obsolete.
        // A run that failed must exit 1 with the busy message naming the translation path as it
        // was given.
        for (auto [run, msgid] : {std::pair{&a, QByteArray("\"Only in A\"")}, std::pair{&b, QByteArray("\"Only in B\"")}}) {
            const QString err = QString::fromUtf8(run->readAllStandardError());
            if (run->exitCode() == 0) {
                ++merged;
                QVERIFY2(result.contains(msgid), msgid.constData());
            } else {
                QCOMPARE(run->exitCode(), 1);
                QCOMPARE(err, QStringLiteral("%1 is being merged by another program; try again when that has ended.\n")
                                  .arg(f.translation));
            }
        }
        // At least one of the two merges has to get through.
        QVERIFY(merged >= 1);
        // The last old translation survives whichever run came second.
        QVERIFY(result.contains("msgstr \"Meldung 39999\""));
        // Exactly one backup remains, and no lock or temporary file is left in the folder.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"b.pot", "de.po", "de.~po", "default.pot"}));
    }

    void help()
    {
        const ProgramRun r = lexkit({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        // Each merge option must be named in the help text.
        for (const char *option : {"--similar", "--measure", "--auto-comments", "--obsolete", "--no-backup", "--codepage",
                                   "--project", "--language", "--remember"})
            QVERIFY2(r.out.contains(QLatin1String(option)), option);
    }
};

QTEST_GUILESS_MAIN(TestMergeCommand)
#include "tst_mergecommand.moc"
