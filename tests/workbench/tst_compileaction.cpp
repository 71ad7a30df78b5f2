// MO compilation and copying on temporary projects: when msgfmt runs, what a failed
// run leaves, the single and the multiple target folders, and the summary texts.

#include "workbench/CompileAction.h"

#include "WorkflowProject.h"
#include "platform/FileSystem.h"

#include <QLocale>
#include <QTest>

using namespace lexmint;
using namespace workflowtest;

namespace {

// A tool path that cannot exist: a run that still succeeds with it proves no compile was
// attempted. A compile that is due fails with file-not-found.
const QString NoTool = QStringLiteral("/nonexistent/msgfmt");

QString native(const QString &path)
{
    // The action logs paths with native separators, so expected lines are built the same way.
    return QDir::toNativeSeparators(path);
}

// Modification time in nanoseconds, or -1 when the file cannot be stat'ed.
qint64 modified(const QString &path)
{
    FileStatus status;
    return statFile(path, status) == 0 ? status.modifiedNs : -1;
}

// Builds a fresh CompileAction for each run. selected holds indices into settings.languages, so
// {0, 1} means the first two languages.
bool run(const Project &project, Recorder &recorder, const QList<int> &selected, CompileRunOptions options = {})
{
    CompileAction action(project.dir, project.settings, project.languages, recorder, options);
    return action.run(selected);
}

// An MO file beside the translation, exactly as new as it: no compile is due.
QString upToDateMo(const Project &project, const QString &code, const QByteArray &bytes = "MO bytes\n")
{
    writeFile(project.translation(code), fixture(QStringLiteral("translated.po")));
    const QString mo = project.beside(code, ".mo");
    writeFile(mo, bytes);
    // Giving the MO exactly the translation's time makes it count as up to date.
    setFileModificationTime(mo, modified(project.translation(code)));
    return mo;
}

QString singleTarget(const Project &project, const QString &code)
{
    // The Project constructor sets CopyPath to the project folder, so the single copy target lies
    // in locale/<code>/LC_MESSAGES there.
    return project.dir + QStringLiteral("locale/") + code + QStringLiteral("/LC_MESSAGES/default.mo");
}

} // namespace

// Each slot builds its own temporary Project, so no test sees files from another.
class TestCompileAction : public QObject {
    Q_OBJECT

private slots:
    void summaryText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("text");
        // With no files the summary has no parenthesised part.
        QTest::newRow("nothing") << "C" << 0 << 0 << 0 << "No files processed";
        QTest::newRow("one of each") << "C" << 1 << 1 << 1 << "1 file processed (1 copy - 1 error)";
        // Zero counts read "No copy" and "No error" instead of a number.
        QTest::newRow("zeros") << "C" << 2 << 0 << 0 << "2 files processed (No copy - No error)";
        QTest::newRow("many") << "C" << 3 << 9999 << 2 << "3 files processed (9999 copies - 2 errors)";
        // Numbers use the default QLocale's grouping: dots for de_DE, a comma for C.
        QTest::newRow("grouped") << "de_DE" << 12345 << 10000 << 0
                                 << "12.345 files processed (10.000 copies - No error)";
        QTest::newRow("grouped in C") << "C" << 10000 << 1 << 0 << "10,000 files processed (1 copy - No error)";
    }
    void summaryText()
    {
        QFETCH(QString, locale);
        QFETCH(int, files);
        QFETCH(int, copies);
        QFETCH(int, errors);
        QFETCH(QString, text);
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const QString summary = CopySummaryText({files, copies, errors});
        // The locale is restored before the comparison, because a failing QCOMPARE returns at once
        // and would leave de_DE as the default for later tests.
        QLocale::setDefault(previous);
        QCOMPARE(summary, text);
    }

    void moAsNewAsTranslationIsCopiedWithoutTheTool()
    {
        Project project({QStringLiteral("de")});
        const QString mo = upToDateMo(project, QStringLiteral("de"));
        Recorder recorder;
        CompileRunOptions options;
        options.toolPath = NoTool;
        // Succeeds although the tool path does not exist, so the up-to-date MO was copied without
        // compiling.
        QVERIFY(run(project, recorder, {0}, options));

        const QString target = singleTarget(project, QStringLiteral("de"));
        QCOMPARE(recorder.transcript,
                 (QStringList{"log: Copying MO file " + native(mo), "log:   ==> " + native(target),
                              "status: MO file was copied", "status: 1 file processed (1 copy - No error)", "log: "}));
        QCOMPARE(readFile(target), QByteArray("MO bytes\n"));
        // The copy keeps the source MO's modification time.
        QCOMPARE(modified(target), modified(mo));
        // The project's settings are saved at the end.
        QVERIFY(readFile(project.dir + QStringLiteral("lexkit.ini")).contains("MultiCopy=0"));
    }

    void neitherTranslationNorMo()
    {
        Project project({QStringLiteral("de")});
        Recorder recorder;
        CompileRunOptions options;
        options.toolPath = NoTool;
        // With neither file present the error names the MO path, not the translation.
        QVERIFY(!run(project, recorder, {0}, options));
        QCOMPARE(recorder.transcript,
                 (QStringList{"log: Copying MO file " + native(project.beside(QStringLiteral("de"), ".mo")),
                              "log:   *** Error file not found:",
                              "log:       " + native(project.beside(QStringLiteral("de"), ".mo")),
                              "status: Copying of MO file failed", "status: 1 file processed (No copy - 1 error)",
                              "log: "}));
    }

    // The first language does not compile, the second is compiled by the real msgfmt and
    // copied; the failed compile counts as an error.
    void firstFailsSecondIsCopied()
    {
        Project project({"de", "fr"});
        const QString de = project.translation(QStringLiteral("de"));
        const QString fr = project.translation(QStringLiteral("fr"));
        // broken.po makes the real msgfmt fail with exit code 1.
        writeFile(de, fixture(QStringLiteral("broken.po")));
        writeFile(fr, fixture(QStringLiteral("translated.po")));
        QList<int> toolResults;
        QStringList toolOutput;
        CompileRunOptions options;
        // Called once per tool run with its result and output lines. Both languages append here.
        options.toolOutput = [&](int result, const QStringList &lines) {
            toolResults << result;
            toolOutput << lines;
        };

        Recorder recorder;
        QVERIFY(!run(project, recorder, {0, 1}, options));

        const QString frMo = project.beside(QStringLiteral("fr"), ".mo");
        // Each language is announced by a numbered status line. The failure gives a user-facing
        // error, and then the run goes on to the next language.
        QCOMPARE(recorder.transcript,
                 (QStringList{"status: Copying mo file (1)", "log:   *** Compiling to MO file failed:",
                              "log:       \"msgfmt\" reports exitcode 1",
                              "error: Compiling to MO file failed:\n\"msgfmt\" reports exitcode 1",
                              "log:   *** Error compiling to MO file: " + native(de),
                              "status: Copying of MO file failed", "status: Copying mo file (2)",
                              "log: Compiled to MO file: " + native(fr), "log: Copying MO file " + native(frMo),
                              "log:   ==> " + native(singleTarget(project, QStringLiteral("fr"))),
                              "status: MO file was copied", "status: 2 files processed (1 copy - 1 error)",
                              "log: "}));
        QCOMPARE(toolResults, (QList<int>{1, 0}));
        QVERIFY2(toolOutput.join(u'\n').contains(QLatin1String("syntax error")), qPrintable(toolOutput.join(u'\n')));
        // The failed compile leaves neither an MO beside the translation nor a copy.
        QVERIFY(!QFileInfo::exists(project.beside(QStringLiteral("de"), ".mo")));
        QVERIFY(!QFileInfo::exists(singleTarget(project, QStringLiteral("de"))));

        const QString entries = unformatted(singleTarget(project, QStringLiteral("fr")));
        QVERIFY2(entries.contains(QStringLiteral("msgid \"Close\"\nmsgstr \"Schließen\"")), qPrintable(entries));
        QVERIFY(entries.contains(QStringLiteral("msgid \"Open file\"\nmsgstr \"Datei öffnen\"")));
        // The new MO is at least as new as its translation, so a later run would not compile it
        // again.
        QVERIFY(modified(frMo) >= modified(fr));
    }

    // A window that closes while MO files are copied: the language at work is finished,
    // no other is started, and the summary counts what was done.
    void aCloseEndsTheLoopAfterTheLanguageAtWork()
    {
        Project project({"de", "fr"});
        upToDateMo(project, QStringLiteral("de"));
        upToDateMo(project, QStringLiteral("fr"));
        Recorder recorder;
        // Cancellation is reported only after the first copy, so the first language finishes and
        // the second is never begun.
        recorder.cancelled = [&] { return recorder.transcript.contains(QStringLiteral("status: MO file was copied")); };
        QVERIFY(!run(project, recorder, {0, 1}));
        QCOMPARE(recorder.only(QStringLiteral("log")).filter(QStringLiteral("Canceled by user")).size(), 1);
        QCOMPARE(recorder.lastStatus(), QStringLiteral("1 file processed (1 copy - No error)"));
        QVERIFY(QFileInfo::exists(singleTarget(project, QStringLiteral("de"))));
        QVERIFY(!QFileInfo::exists(singleTarget(project, QStringLiteral("fr"))));
    }

    // msgfmt does not take a byte-order mark; the translation keeps its own.
    void translationWithByteOrderMarkStaysAsItIs()
    {
        Project project({QStringLiteral("de")});
        const QString t = project.translation(QStringLiteral("de"));
        // A UTF-8 byte-order mark put in front of the fixture.
        const QByteArray withMark = QByteArray("\xEF\xBB\xBF") + fixture(QStringLiteral("translated.po"));
        writeFile(t, withMark);
        Recorder recorder;
        QVERIFY2(run(project, recorder, {0}), qPrintable(recorder.transcript.join(u'\n')));
        // The translation file is unchanged byte for byte.
        QCOMPARE(readFile(t), withMark);
        QVERIFY(unformatted(project.beside(QStringLiteral("de"), ".mo")).contains(QStringLiteral("msgstr \"Schließen\"")));
        // Only the translation and its MO remain, so no helper file is left in the folder.
        QCOMPARE(filesIn(project.subdirectory(QStringLiteral("de"))), (QStringList{"default.mo", "default.po"}));
    }

    // A compile that fails, or does not end in time, after the tool has begun writing
    // leaves the older MO file as it was and nothing of its own.
    void failedCompileKeepsTheOlderMo_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("error");
        QTest::newRow("exit code") << "printf partial > \"$2\"\nexit 3\n"
                                   << "Compiling to MO file failed:\n\"msgfmt\" reports exitcode 3";
        // sleep 30 outlasts the 500 ms toolWait set below, which forces a time-out.
        QTest::newRow("time-out") << "printf partial > \"$2\"\nexec sleep 30\n"
                                  << "Execution of \"msgfmt\" failed:\n" + SystemErrorText(SysError::WaitTimeout);
        // An empty row stands for the nonexistent tool path.
        QTest::newRow("missing tool") << "" << "Execution of \"msgfmt\" failed:\n" + SystemErrorText(SysError::FileNotFound);
        QTest::newRow("real msgfmt, syntax error") << "real" << "Compiling to MO file failed:\n\"msgfmt\" reports exitcode 1";
    }
    void failedCompileKeepsTheOlderMo()
    {
        QFETCH(QString, tool);
        QFETCH(QString, error);
#ifdef Q_OS_WIN
        // On Windows only the missing-tool and real-msgfmt rows run.
        if (!tool.isEmpty() && tool != QLatin1String("real"))
            QSKIP("the stand-in msgfmt is a shell script");
#endif
        Project project({QStringLiteral("de")});
        const QString t = project.translation(QStringLiteral("de"));
        const QString mo = project.beside(QStringLiteral("de"), ".mo");
        writeFile(t, fixture(QStringLiteral("broken.po")));
        writeFile(mo, "older MO\n");
        // Ten seconds in nanoseconds: the older MO predates the translation, so a compile is due.
        setFileModificationTime(mo, modified(t) - qint64(10) * 1000 * 1000 * 1000);

        QTemporaryDir tools;
        CompileRunOptions options;
        options.toolWait = std::chrono::milliseconds(500);
        if (tool.isEmpty()) {
            options.toolPath = NoTool;
        } else if (tool != QLatin1String("real")) {
            options.toolPath = tools.filePath(QStringLiteral("msgfmt"));
            writeFile(options.toolPath, "#!/bin/sh\n" + tool.toUtf8());
            // Owner-only read, write and execute bits make the script runnable.
            QFile::setPermissions(options.toolPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        Recorder recorder;
        QVERIFY(!run(project, recorder, {0}, options));

        QCOMPARE(recorder.only(QStringLiteral("error")), QStringList{error});
        QVERIFY(recorder.only(QStringLiteral("log")).contains("  *** Error compiling to MO file: " + native(t)));
        // The older MO survives every failure, and the folder holds only the two original files.
        QCOMPARE(readFile(mo), QByteArray("older MO\n"));
        QCOMPARE(filesIn(project.subdirectory(QStringLiteral("de"))), (QStringList{"default.mo", "default.po"}));
        QVERIFY(!QFileInfo::exists(singleTarget(project, QStringLiteral("de"))));
        QCOMPARE(recorder.lastStatus(), QStringLiteral("1 file processed (No copy - 1 error)"));
    }

    // Without a compiler every language fails: the run says so, the log names each
    // language and the reason, and one message tells the user, not one per language.
    void everyCompileFailedIsReportedOnce()
    {
        Project project({"de", "fr", "it"});
        for (const char *code : {"de", "fr", "it"})
            writeFile(project.translation(QLatin1String(code)), fixture(QStringLiteral("translated.po")));
        CompileRunOptions options;
        options.toolPath = NoTool;
        Recorder recorder;
        QVERIFY(!run(project, recorder, {0, 1, 2}, options));

        const QString reason = "Execution of \"msgfmt\" failed:\n" + SystemErrorText(SysError::FileNotFound);
        // Three failed languages produce one user message.
        QCOMPARE(recorder.only(QStringLiteral("error")), QStringList{reason});
        const QStringList log = recorder.only(QStringLiteral("log"));
        for (const char *code : {"de", "fr", "it"})
            QVERIFY2(log.contains("  *** Error compiling to MO file: " + native(project.translation(QLatin1String(code)))),
                     qPrintable(log.join(u'\n')));
        // The log still gives the reason once per language: 3 entries.
        QCOMPARE(log.filter(SystemErrorText(SysError::FileNotFound)).size(), 3);
        QCOMPARE(recorder.lastStatus(), QStringLiteral("3 files processed (No copy - 3 errors)"));
    }

    // A recompiled MO file and its copy keep their permission bits (and owner, where
    // the process may keep it); an MO file that is a link stays one, its file getting
    // the new catalogue.
    void compiledAndCopiedMoKeepWhatTheyAre_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("plain MO file, mode 640") << false;
        QTest::newRow("MO file linked from elsewhere, mode 640") << true;
    }
    void compiledAndCopiedMoKeepWhatTheyAre()
    {
        QFETCH(bool, linked);
#ifdef Q_OS_WIN
        if (linked)
            QSKIP("Windows makes symbolic links only with privileges; QFile::link makes shortcuts, which are files");
        // Only the read-only attribute is kept there, and 0640 leaves a file writable.
        const int kept = 0666;
#else
        // Both files are set to 0640 below and must still have that mode after the run.
        const int kept = 0640;
#endif
        Project project({QStringLiteral("de")});
        const QString t = project.translation(QStringLiteral("de"));
        const QString mo = project.beside(QStringLiteral("de"), ".mo");
        // When linked, the real MO lives in store/ and the MO beside the translation is a symbolic
        // link to it.
        const QString real = linked ? project.dir + QStringLiteral("store/default.mo") : mo;
        writeFile(t, fixture(QStringLiteral("translated.po")));
        writeFile(real, "older MO\n");
        if (linked)
            QVERIFY(QFile::link(real, mo));
        // Ten seconds older than the translation, so the MO is recompiled.
        setFileModificationTime(real, modified(t) - qint64(10) * 1000 * 1000 * 1000);
        const QString copy = singleTarget(project, QStringLiteral("de"));
        writeFile(copy, "older copy\n");
        for (const QString &file : {real, copy})
            QCOMPARE(setFilePermissions(file, 0640), 0);

        Recorder recorder;
        QVERIFY2(run(project, recorder, {0}), qPrintable(recorder.transcript.join(u'\n')));
        // The link is still a link after recompiling.
        QCOMPARE(QFileInfo(mo).isSymLink(), linked);
        QVERIFY(unformatted(real).contains(QStringLiteral("msgstr \"Schließen\"")));
        // The copy holds the newly compiled catalogue.
        QCOMPARE(readFile(copy), readFile(real));
        for (const QString &file : {real, copy}) {
            FileStatus status;
            QCOMPARE(statFile(file, status), 0);
            QCOMPARE(status.permissions, kept);
        }
        QCOMPARE(filesIn(project.subdirectory(QStringLiteral("de"))), (QStringList{"default.mo", "default.po"}));
    }

    void singleFolderCopy_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("summary");
        QTest::newRow("folder made") << "plain" << "1 file processed (1 copy - No error)";
        QTest::newRow("translations in the locale folder itself") << "same file"
                                                                  << "1 file processed (1 copy - No error)";
        // A directory at the target file's name makes the copy fail while the run still counts the
        // file.
        QTest::newRow("directory at the target's name") << "blocked" << "1 file processed (No copy - 1 error)";
    }
    void singleFolderCopy()
    {
        QFETCH(QString, layout);
        QFETCH(QString, summary);
        Project project({QStringLiteral("de")});
        // A copy folder whose name contains a blank.
        project.settings.CopyPath = project.dir + QStringLiteral("bin dir");
        QDir().mkpath(project.settings.CopyPath);
        QString target = project.settings.CopyPath + QStringLiteral("/locale/de/LC_MESSAGES/default.mo");
        if (layout == QLatin1String("same file")) {
            // With translations kept in locale/<code>/LC_MESSAGES of the copy folder, the source
            // and target are the same file. This still counts as one copy.
            project.settings.LanguageDir = QStringLiteral("locale/%s/LC_MESSAGES");
            project.settings.CopyPath = project.dir;
            target = singleTarget(project, QStringLiteral("de"));
        }
        const QString mo = upToDateMo(project, QStringLiteral("de"));
        if (layout == QLatin1String("blocked"))
            writeFile(target + QStringLiteral("/inside"), "in the way\n");

        Recorder recorder;
        // The run succeeds unless the target is blocked.
        QCOMPARE(run(project, recorder, {0}), layout != QLatin1String("blocked"));
        QCOMPARE(recorder.lastStatus(), summary);
        QCOMPARE(readFile(mo), QByteArray("MO bytes\n"));
        const QStringList log = recorder.only(QStringLiteral("log"));
        // The second log line names the target; the first announces the MO being copied.
        QCOMPARE(log.value(1), "  ==> " + native(target));
        if (layout == QLatin1String("blocked")) {
            QCOMPARE(log.value(2), QStringLiteral("  *** Error copying file:"));
            QVERIFY2(log.value(3).startsWith(QLatin1String("  Error ")), qPrintable(log.value(3)));
            QCOMPARE(readFile(target + QStringLiteral("/inside")), QByteArray("in the way\n"));
        } else {
            QCOMPARE(readFile(target), QByteArray("MO bytes\n"));
        }
    }

    // Every folder below the parent folder (hidden ones and the parent itself included)
    // that ends in locale/de/LC_MESSAGES gets a copy; nothing is created; a link back up
    // the tree is not walked twice.
    void multipleFolders()
    {
        Project project({QStringLiteral("de")});
        const QString tree = project.dir + QStringLiteral("bin tree/");
        project.settings.CopyPath = tree;
        // With MultiCopy set, every matching folder below CopyPath gets a copy.
        project.settings.MultiCopy = true;
        const QStringList matching{tree + QStringLiteral("app1/locale/de/LC_MESSAGES/"),
                                   tree + QStringLiteral("app2/sub/Locale/DE/lc_messages/"),
                                   tree + QStringLiteral(".hidden/locale/de/LC_MESSAGES/")};
        for (const QString &folder : matching)
            QVERIFY(QDir().mkpath(folder));
        // Neither of these folders matches, and neither may receive a file.
        QVERIFY(QDir().mkpath(tree + QStringLiteral("app3/locale/fr/LC_MESSAGES")));
        QVERIFY(QDir().mkpath(tree + QStringLiteral("app4/locale/de")));
        // A link from app1/loop back to the tree root, which must not be walked twice.
        QVERIFY(QFile::link(tree, tree + QStringLiteral("app1/loop")));
        const QString blocked = tree + QStringLiteral("app5/locale/de/LC_MESSAGES/");
        // app5 matches, but a directory named default.mo blocks its copy.
        writeFile(blocked + QStringLiteral("default.mo/inside"), "in the way\n");
        const QString mo = upToDateMo(project, QStringLiteral("de"));

        Recorder recorder;
        CompileRunOptions options;
        options.toolPath = NoTool;
        // Fails because one copy failed. NoTool shows no compile was attempted.
        QVERIFY(!run(project, recorder, {0}, options));

        QStringList targets;
        for (const QString &line : recorder.only(QStringLiteral("log")))
            if (line.startsWith(QLatin1String("  ==> ")))
                targets << QDir::fromNativeSeparators(line.mid(6));
        targets.sort();
        QStringList expected = matching;
        expected << blocked;
        expected.sort();
        // Each matching folder appears exactly once despite the loop link.
        QCOMPARE(targets, expected);
        for (const QString &folder : matching)
            QCOMPARE(readFile(folder + QStringLiteral("default.mo")), QByteArray("MO bytes\n"));
        QStringList log;
        for (const QString &line : recorder.only(QStringLiteral("log")))
            log << QDir::fromNativeSeparators(line);   // paths as the platform shows them
        const qsizetype at = log.indexOf("  ==> " + blocked);
        QCOMPARE(log.value(at + 1), QStringLiteral("  *** Error copying file:"));
        // The error names the target file in the blocked folder.
        QCOMPARE(log.value(at + 2), "      " + blocked + QStringLiteral("default.mo"));
        QCOMPARE(filesIn(tree + QStringLiteral("app3/locale/fr/LC_MESSAGES")), QStringList());
        QCOMPARE(filesIn(tree + QStringLiteral("app4/locale/de")), QStringList());
        QCOMPARE(recorder.lastStatus(), QStringLiteral("1 file processed (3 copies - 1 error)"));
        QCOMPARE(readFile(mo), QByteArray("MO bytes\n"));
    }

    void multipleFoldersSubfoldersFirst()
    {
        Project project({QStringLiteral("de")});
        const QString top = project.dir + QStringLiteral("locale/de/LC_MESSAGES/");
        // A matching folder nested inside the top one, which is itself a match.
        const QString nested = top + QStringLiteral("plugins/locale/de/LC_MESSAGES/");
        QVERIFY(QDir().mkpath(nested));
        project.settings.CopyPath = top;
        project.settings.MultiCopy = true;
        upToDateMo(project, QStringLiteral("de"));

        Recorder recorder;
        CompileRunOptions options;
        options.toolPath = NoTool;
        QVERIFY(run(project, recorder, {0}, options));
        // The nested folder is copied before its parent. Entry 0 is the "Copying MO file" line.
        QCOMPARE(recorder.only(QStringLiteral("log")).mid(1, 2),
                 (QStringList{"  ==> " + native(nested), "  ==> " + native(top)}));
        QCOMPARE(recorder.lastStatus(), QStringLiteral("1 file processed (2 copies - No error)"));
    }

    void missingFolderForExecutables()
    {
        Project project({QStringLiteral("de")});
        project.settings.CopyPath = project.dir + QStringLiteral("no such folder");
        upToDateMo(project, QStringLiteral("de"));
        Recorder recorder;
        QVERIFY(!run(project, recorder, {0}));
        // The run stops before any language, with no copying lines, only the error and the closing
        // empty line.
        QCOMPARE(recorder.transcript,
                 (QStringList{"log:   *** Folder for executables not found: " + native(project.settings.CopyPath),
                              "error: Folder for executables not found: " + native(project.settings.CopyPath), "log: "}));
        // The missing folder is not created.
        QVERIFY(!QFileInfo::exists(project.settings.CopyPath));
        // The settings are still saved, including an empty or unchanged CopyPath entry.
        QVERIFY(readFile(project.dir + QStringLiteral("lexkit.ini")).contains("CopyPath="));
    }
};

QTEST_GUILESS_MAIN(TestCompileAction)
#include "tst_compileaction.moc"
