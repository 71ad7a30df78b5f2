// The multi-language merge on temporary projects: where the files go, the messages,
// backups, the stop at the first failure, failed renames, and editing after merging.

#include "platform/FileSystem.h"
#include "workbench/MergeAction.h"

#include "FakeDesktop.h"
#include "WorkflowProject.h"

#include <QRegularExpression>
#include <QTest>

using namespace lexmint;
using namespace workflowtest;

namespace {

const QString Generator = QStringLiteral("lexmint-test 1.2.3");

// Default MergeRunOptions with only the generator set, so every written header is predictable;
// tests that need more start from a copy and change single fields.
MergeRunOptions testOptions()
{
    MergeRunOptions options;
    options.generator = Generator;
    return options;
}

// Builds a new MergeAction on the project for each call and returns what run gives back; when
// after is non-null it receives the action's settings after the run, where the tests read each
// language's completeness. The second call in backupGenerations therefore starts only from what
// the first left on disk.
bool run(const Project &project, Recorder &recorder, const QList<int> &selected,
         MergeRunOptions options = testOptions(), ProjectSettings *after = nullptr)
{
    MergeAction action(project.dir, project.settings, project.languages, recorder, options);
    const bool ok = action.run(selected);
    if (after)
        *after = action.settings();
    return ok;
}

// Messages name paths with the platform's separators, so expected texts built from project paths
// pass through this first; on Windows it turns / into \.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// What the log says of a merge of the test template: into a fresh translation, and into
// one that translates all of it.
#define UNTRANSLATED "0 kept, 0 from another context, 0 from obsolete entries, 0 similar, 0 from compendia, 3 untranslated, 0 obsolete"
// The counts expected when the translation is the translated.po fixture, whose three entries all
// match the template.
#define KEPT "3 kept, 0 from another context, 0 from obsolete entries, 0 similar, 0 from compendia, 0 untranslated, 0 obsolete"

// Each test builds its own temporary Project and Recorder; the Recorder's transcript holds "kind:
// text" lines, and only() returns the texts of one kind in order.
class TestMergeAction : public QObject {
    Q_OBJECT

private slots:
    // With no translation yet, the merge creates the language subdirectory, and with CreateBackup
    // a default.~po appears even on this first merge.
    void newLanguageStartsAsCopyOfTheTemplate()
    {
        Project project({QStringLiteral("fr")}, LanguageEntry::CreateBackup);
        Recorder recorder;
        ProjectSettings after;
        // The transcript order is the start status, the language's log line, its counts, an empty
        // separator line, then the final status.
        QVERIFY(run(project, recorder, {0}, testOptions(), &after));

        QCOMPARE(recorder.transcript,
                 (QStringList{"status: The former translations are merged with the current template",
                              "log: Merging with French template", "log: " UNTRANSLATED, "log: ",
                              "status: Merging with template was successful"}));
        const QString t = project.translation(QStringLiteral("fr"));
        const QByteArray merged = readFile(t);
        // The template's project header is carried over, and the Language line is filled from the
        // language code.
        QVERIFY(merged.contains("\"Project-Id-Version: Demo 2.0\\n\""));
        QVERIFY(merged.contains("\"Language: fr\\n\""));
        QVERIFY(merged.contains("\"X-Generator: lexmint-test 1.2.3\\n\""));
        QVERIFY(merged.contains("msgid \"Save as...\""));
        // GNU msgfmt must be on the PATH; exit code 0 means it accepts the merged file.
        QCOMPARE(QProcess::execute(QStringLiteral("msgfmt"), {"--check", "-o", "/dev/null", t}), 0);
        // Nothing is translated yet.
        QVERIFY(after.languages.at(0).incomplete());
        // The settings file beside the translation gets a Lexfuse section that records the backup
        // flag and MergeAutoComments off.
        const QByteArray ini = readFile(project.beside(QStringLiteral("fr"), ".ini"));
        QVERIFY(ini.contains("[Lexfuse]"));
        QVERIFY(ini.contains("createbackup=1"));
        QVERIFY(ini.contains("MergeAutoComments=0"));
        // No temporary file is left behind: exactly these three names remain.
        QCOMPARE(filesIn(project.subdirectory(QStringLiteral("fr"))), (QStringList{"default.ini", "default.po", "default.~po"}));
    }

    // The pseudo-language gets a pseudo-translation of the template in place of a merge,
    // made anew each time, that GNU msgfmt takes like any translation.
    void pseudoLanguageIsWrittenFromTheTemplate()
    {
        // Options 0 sets no flags, so no backup is made.
        Project project({QStringLiteral("qps")}, 0);
        const QString t = project.translation(QStringLiteral("qps"));
        // Two rounds: the second must log the same two lines as the first, showing that an
        // existing pseudo-translation is written again rather than merged.
        for (int round = 0; round < 2; ++round) {
            Recorder recorder;
            QVERIFY(run(project, recorder, {0}));
            QCOMPARE(recorder.only(QStringLiteral("log")),
                     (QStringList{QStringLiteral("Writing the pseudo-translation of %1").arg(project.dir + "default.po"),
                                  QStringLiteral("Pseudo-translation written: %1").arg(t), ""}));
        }
        const QByteArray written = readFile(t);
        QVERIFY(written.contains("\"Language: qps\\n\""));
        // Accepts LF or CRLF line ends and needs msgstr to begin with "[" and a non-space
        // character, so the text is neither empty nor a copy of the msgid.
        QVERIFY(QString::fromUtf8(written).contains(QRegularExpression(QStringLiteral("msgid \"Save as...\"\r?\nmsgstr \"\\[\\S"))));
        // No entry may be flagged fuzzy.
        QVERIFY(!written.contains("fuzzy"));
        QCOMPARE(QProcess::execute(QStringLiteral("msgfmt"), {"--check", "-o", "/dev/null", t}), 0);
    }

    void threeOfFiveLanguages()
    {
        Project project({"bg", "de", "fr", "it", "nl"});
        Recorder recorder;
        // Only fr has an existing translation, so it is the one language whose counts read KEPT.
        writeFile(project.translation(QStringLiteral("fr")), fixture(QStringLiteral("translated.po")));
        ProjectSettings after;
        // Although selected as {4, 0, 2}, the languages run in project order, bg (0), fr (2), nl
        // (4), as the log shows.
        QVERIFY(run(project, recorder, {4, 0, 2}, testOptions(), &after));

        QCOMPARE(recorder.only(QStringLiteral("log")),
                 (QStringList{"Merging with Bulgarian template", UNTRANSLATED, "", "Merging with French template", KEPT, "",
                              "Merging with Dutch template", UNTRANSLATED, ""}));
        // The final status counts the languages merged, here 3.
        QCOMPARE(recorder.lastStatus(), QStringLiteral("3 translations were successfully merged with template"));
        for (const char *code : {"bg", "fr", "nl"})
            QVERIFY2(QFile::exists(project.translation(QLatin1String(code))), code);
        // Languages not selected get no subdirectory at all.
        for (const char *code : {"de", "it"})
            QVERIFY2(!QFileInfo::exists(project.subdirectory(QLatin1String(code))), code);
        // The complete translation is marked complete, the fresh ones incomplete.
        QVERIFY(after.languages.at(0).incomplete());
        // Index 2 is fr, whose three entries are all translated.
        QVERIFY(!after.languages.at(2).incomplete());
        QVERIFY(after.languages.at(4).incomplete());
        QVERIFY(readFile(project.translation(QStringLiteral("fr"))).contains("msgstr \"Schließen\""));
    }

    // A window that closes while a language is merged (its editor open, say) lets that
    // language finish and starts no other.
    void aCloseEndsTheLoopAfterTheLanguageAtWork()
    {
        Project project({"de", "fr", "it"});
        Recorder recorder;
        // The callback reports a cancel as soon as the German start line is in the transcript, so
        // every check made while de is merged already sees it.
        recorder.cancelled = [&] { return recorder.transcript.contains(QStringLiteral("log: Merging with German template")); };
        ProjectSettings after;
        // A cancelled run returns false, although de itself succeeded.
        QVERIFY(!run(project, recorder, {0, 1, 2}, testOptions(), &after));
        QCOMPARE(recorder.only(QStringLiteral("log")),
                 (QStringList{"Merging with German template", UNTRANSLATED, "", "Canceled by user", ""}));
        QCOMPARE(recorder.lastStatus(), QStringLiteral("Canceled by user"));
        QVERIFY(QFile::exists(project.translation(QStringLiteral("de"))));
        // The language finished before the cancel still has its settings updated.
        QVERIFY(after.languages.at(0).incomplete());
        for (const char *code : {"fr", "it"})
            QVERIFY2(!QFileInfo::exists(project.subdirectory(QLatin1String(code))), code);
    }

    // The options column carries the flag bits as an int, as the Project constructor takes them.
    void backupGenerations_data()
    {
        QTest::addColumn<int>("options");
        QTest::newRow("with backup") << int(LanguageEntry::CreateBackup);
        QTest::newRow("without backup") << 0;
    }
    void backupGenerations()
    {
        QFETCH(int, options);
        const bool backup = options & LanguageEntry::CreateBackup;
        Project project({QStringLiteral("de")}, options);
        const QString t = project.translation(QStringLiteral("de"));
        const QString b = project.beside(QStringLiteral("de"), ".~po");
        writeFile(t, fixture(QStringLiteral("translated.po")));
        // A stale backup, so that the first run shows whether it is replaced or removed.
        writeFile(b, "an old backup\n");

        Recorder first;
        QVERIFY(run(project, first, {0}));
        const QByteArray afterFirst = readFile(t);
        // With a backup, the first merge copies the pre-merge translation into .~po; without one,
        // the stale .~po is deleted, which readFile reports as "<missing>".
        QCOMPARE(readFile(b), backup ? fixture(QStringLiteral("translated.po")) : QByteArray("<missing>"));

        Recorder second;
        QVERIFY(run(project, second, {0}));
        // After the second run the backup holds the first run's output, so it is always one
        // generation behind the translation.
        QCOMPARE(readFile(b), backup ? afterFirst : QByteArray("<missing>"));
        const QStringList expected = backup ? QStringList{"default.ini", "default.po", "default.~po"}
                                            : QStringList{"default.ini", "default.po"};
        QCOMPARE(filesIn(project.subdirectory(QStringLiteral("de"))), expected);
    }

    void syntaxErrorStopsTheLoop()
    {
        Project project({"de", "fr", "it"}, LanguageEntry::CreateBackup);
        const QString fr = project.translation(QStringLiteral("fr"));
        writeFile(project.translation(QStringLiteral("de")), fixture(QStringLiteral("translated.po")));
        writeFile(fr, fixture(QStringLiteral("broken.po")));
        // The backup and the settings file are preset with known bytes, so any write to them
        // during the failed merge would be detected.
        writeFile(project.beside(QStringLiteral("fr"), ".~po"), "previous backup\n");
        writeFile(project.beside(QStringLiteral("fr"), ".ini"), "[Lexfuse]\r\ncreatebackup=0\r\nTemplate=x.po\r\n");
        const QStringList before = filesIn(project.subdirectory(QStringLiteral("fr")));

        Recorder recorder;
        // de merges, fr fails, and the run returns false.
        QVERIFY(!run(project, recorder, {0, 1, 2}));

        QCOMPARE(recorder.only(QStringLiteral("error")),
                 QStringList{QStringLiteral("Error in line 8 of file \"%1\"").arg(native(fr))});
        QCOMPARE(recorder.only(QStringLiteral("log")),
                 (QStringList{"Merging with German template", KEPT, "", "Merging with French template",
                              QStringLiteral("*** Error in line 8 of file \"%1\"").arg(native(fr)), ""}));
        QCOMPARE(recorder.lastStatus(), QStringLiteral("Merging with template failed"));
        // Nothing of fr is touched: the translation, the backup, the settings file and the set of
        // files all stay as before.
        QCOMPARE(readFile(fr), fixture(QStringLiteral("broken.po")));
        QCOMPARE(readFile(project.beside(QStringLiteral("fr"), ".~po")), QByteArray("previous backup\n"));
        QCOMPARE(readFile(project.beside(QStringLiteral("fr"), ".ini")),
                 QByteArray("[Lexfuse]\r\ncreatebackup=0\r\nTemplate=x.po\r\n"));
        QCOMPARE(filesIn(project.subdirectory(QStringLiteral("fr"))), before);
        // The failure stops the loop, so it never starts.
        QVERIFY(!QFileInfo::exists(project.subdirectory(QStringLiteral("it"))));
    }

    void missingTemplate_data()
    {
        QTest::addColumn<bool>("translationExists");
        QTest::newRow("first translation") << false;
        QTest::newRow("existing translation") << true;
    }
    void missingTemplate()
    {
        QFETCH(bool, translationExists);
        Project project({"de", "fr"});
        // Removing the template makes every language fail before any merge.
        QFile::remove(project.templateFile());
        const QString t = project.translation(QStringLiteral("de"));
        if (translationExists)
            writeFile(t, fixture(QStringLiteral("translated.po")));

        Recorder recorder;
        // Only one error is reported, since the run stops at the first language.
        QVERIFY(!run(project, recorder, {0, 1}));

        const QStringList errors = recorder.only(QStringLiteral("error"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(native(project.templateFile())), qPrintable(errors.first()));
        // With an existing translation, the error need only name the template; the file stays byte
        // for byte the same and no settings file is written.
        if (translationExists) {
            QCOMPARE(readFile(t), fixture(QStringLiteral("translated.po")));
            QCOMPARE(filesIn(project.subdirectory(QStringLiteral("de"))), QStringList{"default.po"});
        } else {
            QCOMPARE(errors.first(), QStringLiteral("File not found: \"%1\"").arg(native(project.templateFile())));
            QVERIFY(!QFileInfo::exists(t));
            // The log keeps the failure after its message has gone.
            QCOMPARE(recorder.only(QStringLiteral("log")), QStringList{"*** " + errors.first()});
        }
        // fr is never reached, so it gets no directory.
        QVERIFY(!QFileInfo::exists(project.subdirectory(QStringLiteral("fr"))));
        // Whatever the cause, the closing status is the same failure text.
        QCOMPARE(recorder.lastStatus(), QStringLiteral("Merging with template failed"));
    }

    // Whatever step of putting the result in place fails, the translation keeps its
    // name and its old content, and the merge settings file is not written.
    void failedSaveKeepsTheTranslation_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("error");
        // %B and %T are placeholders, replaced further down by the native backup and translation
        // paths.
        QTest::newRow("backup: directory at the backup's name")
            << int(LanguageEntry::CreateBackup) << "directory" << "Cannot create the backup \"%B\". Is a directory";
        QTest::newRow("no backup: directory at the backup's name") << 0 << "directory"
                                                                   << "Cannot delete %B. Is a directory";
        QTest::newRow("backup: result cannot take the translation's name")
            << int(LanguageEntry::CreateBackup) << "rename" << "Cannot replace file \"%T\". Input/output error";
        QTest::newRow("no backup: result cannot take the translation's name")
            << 0 << "rename" << "Cannot replace file \"%T\". Input/output error";
    }
    void failedSaveKeepsTheTranslation()
    {
        QFETCH(int, options);
        QFETCH(QString, blocker);
        QFETCH(QString, error);
        Project project({QStringLiteral("de")}, options);
        const QString t = project.translation(QStringLiteral("de"));
        const QString b = project.beside(QStringLiteral("de"), ".~po");
        const QString s = project.beside(QStringLiteral("de"), ".ini");
        writeFile(t, fixture(QStringLiteral("translated.po")));
        writeFile(s, "[Lexfuse]\r\ncreatebackup=0\r\n");

        MergeRunOptions runOptions = testOptions();
        // A folder holding a file at the backup's name makes both creating a backup and deleting
        // an old one fail.
        if (blocker == QLatin1String("directory"))
            writeFile(b + QStringLiteral("/inside"), "a folder in the way\n");
        else
            runOptions.saveStepCheck = [](SaveStep step) { return step == SaveStep::Replace ? EIO : 0; };

        Recorder recorder;
        QVERIFY(!run(project, recorder, {0}, runOptions));

        // Placeholders are filled before comparing, as the messages name the native paths.
        error.replace(QLatin1String("%T"), native(t)).replace(QLatin1String("%B"), native(b));
#ifdef Q_OS_WIN
        // The system's own texts: a folder opened as a file is "access denied" there.
        error.replace(QLatin1String("Is a directory"), systemErrorMessage(SysError::AccessDenied))
            .replace(QLatin1String("Input/output error"), systemErrorMessage(EIO));
#endif
        QCOMPARE(recorder.only(QStringLiteral("error")), QStringList{error});
        QCOMPARE(readFile(t), fixture(QStringLiteral("translated.po")));
        QCOMPARE(readFile(s), QByteArray("[Lexfuse]\r\ncreatebackup=0\r\n"));
        // In the directory rows the folder and its file survive untouched.
        if (blocker == QLatin1String("directory"))
            QCOMPARE(readFile(b + QStringLiteral("/inside")), QByteArray("a folder in the way\n"));
        else if (options & LanguageEntry::CreateBackup)
            QCOMPARE(readFile(b), fixture(QStringLiteral("translated.po")));   // made before the rename
        else
            QVERIFY(!QFileInfo::exists(b));
        // The backup name is dropped because, depending on the row, it is a folder, a file or
        // absent; the other names must be exactly these two, so no temporary result file is left.
        QStringList left = filesIn(project.subdirectory(QStringLiteral("de")));
        left.removeAll(QStringLiteral("default.~po"));
        QCOMPARE(left, (QStringList{"default.ini", "default.po"}));
        QCOMPARE(recorder.lastStatus(), QStringLiteral("Merging with template failed"));
    }

    // Another merge of the translation (Lexfuse, lexkit) holds it longer than the wait:
    // the language fails with a message naming the file, and nothing is written.
    void translationMergedElsewhere()
    {
        Project project({"de", "fr"}, LanguageEntry::CreateBackup);
        const QString t = project.translation(QStringLiteral("de"));
        writeFile(t, fixture(QStringLiteral("translated.po")));
        // The lock taken with a zero wait must succeed at once (0) and is held for the whole run.
        FileLock other;
        QCOMPARE(other.lock(t, std::chrono::milliseconds(0)), 0);
        MergeRunOptions options = testOptions();
        // The action gives up after 200 ms, well before the other lock is released at the end of
        // the test.
        options.lockWait = std::chrono::milliseconds(200);
        Recorder recorder;
        QVERIFY(!run(project, recorder, {0, 1}, options));
        QCOMPARE(recorder.only(QStringLiteral("error")),
                 QStringList{QStringLiteral("%1 is being merged by another program; try again when that has ended.")
                                 .arg(native(t))});
        QCOMPARE(readFile(t), fixture(QStringLiteral("translated.po")));
        // Despite CreateBackup no backup and no settings file are written.
        QCOMPARE(filesIn(project.subdirectory(QStringLiteral("de"))), QStringList{"default.po"});
        // The failure stops the loop before fr.
        QVERIFY(!QFileInfo::exists(project.subdirectory(QStringLiteral("fr"))));
    }

    // Editing after merging: each translation goes to the PO editor in turn, the next
    // merge waits until that editor has ended, and the translation is tested again
    // afterwards.
    void editAfterMergingWaitsForTheEditor()
    {
#ifdef Q_OS_WIN
        QSKIP("the stand-in desktop is one of desktop entries, which Windows does not read");
#endif
        // A temporary desktop whose data the editor is registered in, so opening a PO file starts
        // the script below.
        const FakeDesktop desktop;
        const QString journal = desktop.path(QStringLiteral("journal"));
        // The script appends a start line to the journal, sleeps 0.3 s, copies translated.po over
        // the file it was given, then appends an end line; the sleep would let a merge that did
        // not wait show up between a start and its end.
        const QString editor = desktop.writeScript(
            QStringLiteral("po-editor.sh"),
            QStringLiteral("printf 'start %s\\n' \"$1\" >> '%1'\n"
                           "sleep 0.3\n"
                           "cp '%2' \"$1\"\n"
                           "printf 'end %s\\n' \"$1\" >> '%1'\n")
                .arg(journal, DataDir + QStringLiteral("translated.po")));
        // Registered for PO files and plain text, with %f standing for the path it is given.
        desktop.installApplication(QStringLiteral("lexmint-test-po-editor.desktop"), editor + QStringLiteral(" %f"),
                                   {QStringLiteral("text/x-gettext-translation"), QStringLiteral("text/plain")});

        Project project({"de", "fr"});
        const QString de = project.translation(QStringLiteral("de"));
        const QString fr = project.translation(QStringLiteral("fr"));
        MergeRunOptions options = testOptions();
        options.editAfterMerge = true;
        QStringList marks;
        // The callback needs the action, which only exists after options are passed in, so the
        // pointer is set once it is constructed.
        MergeAction *action = nullptr;
        // Called twice for each language, after its merge and again after its editor has ended and
        // it is tested again; each call records the completeness flag and the journal so far.
        options.languageChanged = [&](int index) {
            marks << QStringLiteral("%1 %2 after [%3]")
                         .arg(index)
                         .arg(action->settings().languages.at(index).incomplete() ? "incomplete" : "complete")
                         .arg(QString::fromUtf8(readFile(journal)).trimmed().replace(QLatin1Char('\n'), "|"));
        };
        Recorder recorder;
        MergeAction merge(project.dir, project.settings, project.languages, recorder, options);
        action = &merge;
        QVERIFY(merge.run({0, 1}));

        const QString missing = QStringLiteral("<missing>");
        // Trace: de is incomplete before its editor starts (empty journal), then complete once the
        // editor copied translated.po; fr's merge begins only after "end de", and the same pair
        // follows for fr.
        QCOMPARE(marks, (QStringList{
                            QStringLiteral("0 incomplete after [%1]").arg(missing),
                            QStringLiteral("0 complete after [start %1|end %1]").arg(de),
                            QStringLiteral("1 incomplete after [start %1|end %1]").arg(de),
                            QStringLiteral("1 complete after [start %1|end %1|start %2|end %2]").arg(de, fr),
                        }));
        // Both languages end complete, because each editor left a full translation behind.
        QVERIFY(!merge.settings().languages.at(0).incomplete());
        QVERIFY(!merge.settings().languages.at(1).incomplete());
    }
};

// The tests need no GUI, so no QApplication is created.
QTEST_GUILESS_MAIN(TestMergeAction)
#include "tst_mergeaction.moc"
