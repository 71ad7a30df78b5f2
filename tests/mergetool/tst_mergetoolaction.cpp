/*
 * Exercises RunMergeTool and its settings and command-line helpers against real files in temporary
 * folders. Most tests build a Files fixture, a folder holding de.po and default.pot, pass its
 * request to RunMergeTool, and then check three things: the merged translation, the optional
 * de.~po backup and the exact list of folder entries. The request's saveStepCheck hook is called
 * with a SaveStep value as the result is saved. This lets a test fail a chosen step with an errno
 * value and verify the translation at every step it sees. The settings tests write the .ini beside
 * a translation and read it back through ReadMergeSettings. The last tests parse arguments and
 * list the code pages.
 */
#include "TestFiles.h"
#include "actions/CopyFile.h"
#include "mergetool/MergeSettings.h"
#include "mergetool/MergeToolAction.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"

#include "PermissionChecks.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace lexmint;

namespace {

// Holds a translation for "Open", which the template keeps, and an entry "Gone", which the
// template lacks and which must not survive the merge.
const QByteArray OldTranslation = "msgid \"\"\nmsgstr \"Project-Id-Version: Demo\\n\"\n\n"
                                  "msgid \"Open\"\nmsgstr \"Öffnen\"\n\nmsgid \"Gone\"\nmsgstr \"Weg\"\n";
// "New" is absent from OldTranslation, so after a merge it must appear with an empty msgstr.
const QByteArray Template = "msgid \"\"\nmsgstr \"Project-Id-Version: PACKAGE VERSION\\n\"\n\n"
                            "msgid \"Open\"\nmsgstr \"\"\n\nmsgid \"New\"\nmsgstr \"\"\n";

// A translation and a template in a folder of their own.
struct Files {
    // Declared first because members are initialised in declaration order. The two paths below
    // call dir.filePath(), so the folder must exist before them.
    QTemporaryDir dir;
    QString translation = dir.filePath(QStringLiteral("de.po"));
    QString templ = dir.filePath(QStringLiteral("default.pot"));

    // A null old text writes no translation file, which is how tests start without one. The
    // template is always written.
    Files(const QByteArray &old = OldTranslation, const QByteArray &templateText = Template)
    {
        if (!old.isNull())
            writeFile(translation, old);
        writeFile(templ, templateText);
    }
    // The generator text ends up in the merged header as X-Generator, which the tests look for.
    MergeToolRequest request(bool createBackup = true) const
    {
        MergeToolRequest r;
        r.translation = translation;
        r.templateFile = templ;
        r.createBackup = createBackup;
        r.generator = QStringLiteral("lexfuse 1.2.3");
        return r;
    }
    // Includes hidden entries and leaves out . and .., so stray temporary or backup files show up.
    // QDir sorts by name, which gives the order "de.po", "de.~po", "default.pot" used in every
    // expected list.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
};

} // namespace

class TestMergeToolAction : public QObject {
    Q_OBJECT
private slots:
    void mergeReplacesTranslation_data()
    {
        QTest::addColumn<bool>("createBackup");
        QTest::newRow("with backup") << true;
        QTest::newRow("without backup") << false;
    }
    void mergeReplacesTranslation()
    {
        QFETCH(bool, createBackup);
        Files f;
        // A stale backup is present beforehand. With a backup requested it must be overwritten by
        // the old translation. Without one, the expected entries show it has been removed.
        writeFile(MergeBackupFileName(f.translation), "an older backup");
        QVERIFY(RunMergeTool(f.request(createBackup), {}));
        const QByteArray merged = readFile(f.translation);
        // The inputs use LF line ends, but the merged file is checked for CRLF.
        QVERIFY(merged.contains("msgid \"Open\"\r\nmsgstr \"Öffnen\"\r\n"));
        QVERIFY(merged.contains("msgid \"New\"\r\nmsgstr \"\"\r\n"));
        QVERIFY(merged.contains("\"X-Generator: lexfuse 1.2.3\\n\""));
        QVERIFY(!merged.contains("Gone"));
        if (createBackup) {
            QCOMPARE(readFile(MergeBackupFileName(f.translation)), OldTranslation);
            QCOMPARE(f.entries(), QStringList({"de.po", "de.~po", "default.pot"}));
        } else {
            QCOMPARE(f.entries(), QStringList({"de.po", "default.pot"}));
        }
    }

    void missingTranslationStartsFromTemplate()
    {
        // No translation exists, so the merge starts from the template and effectively merges it
        // with itself.
        Files f(QByteArray(), Template);
        QVERIFY(RunMergeTool(f.request(false), {}));
        const QByteArray merged = readFile(f.translation);
        // Merged with itself: the template's entries, the header dates and generator filled in.
        QVERIFY(merged.contains("\"Project-Id-Version: PACKAGE VERSION\\n\"\r\n\"POT-Creation-Date: 20"));
        QVERIFY(merged.contains("\"PO-Revision-Date: 20"));
        QVERIFY(merged.contains("\"X-Generator: lexfuse 1.2.3\\n\""));
        QVERIFY(merged.contains("msgid \"New\"\r\nmsgstr \"\"\r\n"));
        // No backup is expected, because none was asked for and there was no earlier translation
        // to keep.
        QCOMPARE(f.entries(), QStringList({"de.po", "default.pot"}));
    }

    // Whenever the merge does not complete, the translation is as it was, and at every
    // step of putting the result in place it is there, complete, under its name.
    void failuresLeaveTranslation_data()
    {
        // For each row, either RunMergeTool throws and message is the exception text with %1
        // standing for the folder, or it returns false with one load error and message is empty.
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("templ");
        QTest::addColumn<QString>("blockedName");   // a folder in the way
        QTest::addColumn<int>("failingStep");       // a step of saving the result that fails; -1: none
        QTest::addColumn<QString>("message");
        // A null template makes the test delete the template file before merging.
        QTest::newRow("missing template") << OldTranslation << QByteArray() << "" << -1
                                          << "The specified template file does not exist.";
        QTest::newRow("illegal template line") << OldTranslation << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nfoo\n")
                                               << "" << -1 << "Exception Exception in line 4:\r\nIllegal line: foo";
        QTest::newRow("duplicate msgid") << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgid \"a\"\nmsgstr \"\"\n") << Template
                                         << "" << -1
                                         << "Error in line 4 of file \"%1/de.po\"\n"
                                            "This list of translations cannot handle MsgId duplicates. "
                                            "Please remove the duplicate of \"a\".";
        // An empty message: this row fails by reporting a load error through the callback, not by
        // throwing.
        QTest::newRow("syntax error") << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgtxt \"x\"\n") << Template << "" << -1
                                      << "";
        // mkpath creates a directory named like the backup, with a subfolder inside so it cannot
        // be removed as an empty folder.
        QTest::newRow("backup name taken by a folder") << OldTranslation << Template << "de.~po/inside" << -1
                                                       << "Cannot create the backup \"%1/de.~po\". Is a directory";
        QTest::newRow("result cannot be created")
            << OldTranslation << Template << "" << int(SaveStep::Create)
            << "Cannot create file \"%1/de.po\". Input/output error";
        QTest::newRow("result cannot be written") << OldTranslation << Template << "" << int(SaveStep::Write)
                                                  << "Cannot write file \"%1/de.po\". Input/output error";
        // The Permissions and Sync steps report the same "Cannot write file" text as the Write
        // step.
        QTest::newRow("bits cannot be set") << OldTranslation << Template << "" << int(SaveStep::Permissions)
                                            << "Cannot write file \"%1/de.po\". Input/output error";
        QTest::newRow("result cannot be synced") << OldTranslation << Template << "" << int(SaveStep::Sync)
                                                 << "Cannot write file \"%1/de.po\". Input/output error";
        QTest::newRow("backup cannot be made") << OldTranslation << Template << "" << int(SaveStep::Backup)
                                               << "Cannot create the backup \"%1/de.~po\". Input/output error";
        QTest::newRow("result cannot take the translation's name")
            << OldTranslation << Template << "" << int(SaveStep::Replace)
            << "Cannot replace file \"%1/de.po\". Input/output error";
    }
    void failuresLeaveTranslation()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, templ);
        QFETCH(QString, blockedName);
        QFETCH(int, failingStep);
        QFETCH(QString, message);
        // The fixture always writes a template, so a null template is given placeholder content
        // here and removed just after.
        Files f(old, templ.isNull() ? QByteArray("x") : templ);
        if (templ.isNull())
            QFile::remove(f.templ);
        if (!blockedName.isEmpty())
            QVERIFY(QDir(f.dir.path()).mkpath(blockedName));

        MergeToolRequest request = f.request();
        QStringList seen;
        // A nonzero result is taken as the errno of the step, as the "Input/output error" messages
        // for EIO show. EFAULT is returned whenever the translation no longer holds the old text
        // at some step, which would change the message and fail the row. Otherwise only the chosen
        // step fails.
        request.saveStepCheck = [&](SaveStep step) {
            seen << QString::number(int(step));
            if (readFile(f.translation) != old)
                return EFAULT;
            return int(step) == failingStep ? EIO : 0;
        };
        QString got;
        QList<MergeLoadError> loadErrors;
        try {
            // When RunMergeTool throws, these two checks are skipped and got holds the message.
            // When it returns, it must return false after exactly one load error, leaving got
            // empty.
            QVERIFY(!RunMergeTool(request, [&](const MergeLoadError &e) { loadErrors.append(e); }));
            QCOMPARE(loadErrors.size(), 1);
        } catch (const Exception &e) {
            got = e.message();
        }
        // replace() edits the fetched copy, so message becomes the full path text before
        // comparing.
        QCOMPARE(got, message.replace(QLatin1String("%1"), f.dir.path()));
        QCOMPARE(readFile(f.translation), old);
        // Confirms the hook reached the chosen step, so the failure seen really came from it.
        if (failingStep >= 0)
            QVERIFY(seen.contains(QString::number(failingStep)));
        const QString backup = MergeBackupFileName(f.translation);
        // Expected entries in QDir's name order. A backup, when present, goes at index 1, between
        // de.po and default.pot.
        QStringList expected{"de.po", "default.pot"};
        if (!blockedName.isEmpty()) {
            expected.insert(1, QStringLiteral("de.~po"));
        } else if (QFileInfo::exists(backup)) {
            // Made before the step that failed: the old translation, whole.
            QCOMPARE(failingStep, int(SaveStep::Replace));
            QCOMPARE(readFile(backup), old);
            expected.insert(1, QStringLiteral("de.~po"));
        }
        if (templ.isNull())
            expected.removeAll(QStringLiteral("default.pot"));
        QCOMPARE(f.entries(), expected);
    }

    // A translation keeps what it is: its bits, its owner and group (where the process
    // may keep them), and a link stays a link, its file getting the result.
    void translationKeepsWhatItIs_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("plain file, mode 640") << false;
        QTest::newRow("link to a file elsewhere, mode 640") << true;
    }
    void translationKeepsWhatItIs()
    {
        QFETCH(bool, linked);
        Files f;
        // With a link, the content lives in store/de.po and de.po is a relative link to it, so the
        // mode, owner and merged text are checked on the target.
        const QString real = linked ? f.dir.filePath(QStringLiteral("store/de.po")) : f.translation;
        if (linked) {
            writeFile(real, OldTranslation);
            QFile::remove(f.translation);
            QVERIFY(QFile::link(QStringLiteral("store/de.po"), f.translation));
        }
        // Mode 0640 is set explicitly so the check after the merge shows whether the replaced file
        // kept it.
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
        // Ownership is only changed and checked as root, since only root can give a file to
        // another owner.
        const bool root = ::geteuid() == 0;
        if (root)
            QCOMPARE(::chown(QFile::encodeName(real).constData(), 4321, 4322), 0);

        QVERIFY(RunMergeTool(f.request(), {}));
        QVERIFY(readFile(real).contains("msgid \"New\""));
        // The backup is named after the path given, the link, and holds the old content.
        QCOMPARE(readFile(MergeBackupFileName(f.translation)), OldTranslation);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0640);
        if (root) {
            QCOMPARE(st.st_uid, uid_t(4321));
            QCOMPARE(st.st_gid, gid_t(4322));
        }
        QCOMPARE(QFileInfo(f.translation).isSymLink(), linked);
        // The store folder must hold nothing but de.po, so neither a temporary result nor a backup
        // is left beside the link's target.
        if (linked)
            QCOMPARE(QDir(f.dir.filePath(QStringLiteral("store"))).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"de.po"});
    }

    // Another merge of the same translation holds it: this one waits, and gives up with
    // a message naming the file when the other does not end in time.
    void secondMergeWaitsForTheFirst_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("merged");
        QTest::newRow("the other ends soon") << 100 << true;
        QTest::newRow("the other takes too long") << 2000 << false;
    }
    void secondMergeWaitsForTheFirst()
    {
        QFETCH(int, holdMs);
        QFETCH(bool, merged);
        Files f;
        FileLock other;
        // A wait of zero takes the lock at once. A return of 0 means it is held.
        QCOMPARE(other.lock(f.translation, std::chrono::milliseconds(0)), 0);
        // Releases the lock after holdMs. With a wait of 800 ms, 100 ms lets the merge go ahead,
        // while 2000 ms makes it give up first.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            other.unlock();
        });
        MergeToolRequest request = f.request();
        request.lockWait = std::chrono::milliseconds(800);
        QString message;
        bool ok = false;
        try {
            ok = RunMergeTool(request, {});
        } catch (const Exception &e) {
            message = e.message();
        }
        // Joined before any check, because the thread refers to other and must finish before a
        // failed check returns and other is destroyed.
        release.join();
        QCOMPARE(ok, merged);
        if (merged) {
            QVERIFY(readFile(f.translation).contains("msgid \"New\""));
        } else {
            QCOMPARE(message, QStringLiteral("%1 is being merged by another program; try again when that has ended.")
                                  .arg(f.translation));
            QCOMPARE(readFile(f.translation), OldTranslation);
            QCOMPARE(f.entries(), (QStringList{"de.po", "default.pot"}));
        }
    }

    void unwritableFolderLeavesTranslation()
    {
        REQUIRE_ENFORCED_PERMISSIONS(permissions);
        Files f;
        // Read and search only, so nothing new can be created in the folder.
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        bool failed = false;
        try {
            RunMergeTool(f.request(), {});
        } catch (const EInOutError &) {
            failed = true;
        }
        // Write access is restored before any check can return early, so QTemporaryDir can still
        // delete the folder.
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(failed);
        QCOMPARE(readFile(f.translation), OldTranslation);
        QCOMPARE(f.entries(), QStringList({"de.po", "default.pot"}));
    }

    void failedCopyOfTemplate()
    {
        Files f(QByteArray(), Template);
        MergeToolRequest r = f.request();
        // The translation's folder does not exist, so copying the template into place fails with
        // ECopyError.
        r.translation = f.dir.filePath(QStringLiteral("missing/de.po"));
        try {
            RunMergeTool(r, {});
            QFAIL("no error");
        } catch (const ECopyError &e) {
            QVERIFY2(e.message().startsWith(QLatin1String("Error creating")), qPrintable(e.message()));
        }
        // The failed copy must leave nothing behind in the test folder.
        QCOMPARE(f.entries(), QStringList({"default.pot"}));
    }

    void settingsRoundTrip()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("lang/de")));
        const QString translation = dir.filePath(QStringLiteral("lang/de/default.po"));
        const QString iniName = dir.filePath(QStringLiteral("lang/de/default.ini"));
        // The settings file sits beside the translation, with .po changed to .ini.
        QCOMPARE(MergeSettingsFileName(translation), iniName);
        // A foreign section and an unknown key in Lexfuse are written beforehand, to show that
        // writing keeps them.
        writeFile(iniName, "[Other]\r\nKeep=1\r\n[Lexfuse]\r\nMergeSimilar=1\r\nForeign=yes\r\n");
        writeFile(dir.filePath(QStringLiteral("default.pot")), Template);

        MergeToolSettings s;
        s.Position = QPoint(120, 80);
        s.Template = dir.filePath(QStringLiteral("default.pot"));
        s.createbackup = false;
        s.SimMeasure = 7;
        s.MergeSimilar = false;
        s.MergeAutoComments = true;
        s.ObsoleteTranslations = true;
        s.CodePage = 1252;
        WriteMergeSettings(translation, s);

        const IniFile ini(iniName);
        QCOMPARE(ini.readString(QStringLiteral("Other"), QStringLiteral("Keep")), QStringLiteral("1"));
        QCOMPARE(ini.readString(QStringLiteral("Lexfuse"), QStringLiteral("Foreign")), QStringLiteral("yes"));
        // The template is stored relative to the translation's folder: from lang/de it is two
        // levels up.
        QCOMPARE(ini.readString(QStringLiteral("Lexfuse"), QStringLiteral("Template")),
                 QStringLiteral("../../default.pot"));
        // Booleans are written as 0 or 1.
        QCOMPARE(ini.readString(QStringLiteral("Lexfuse"), QStringLiteral("MergeSimilar")), QStringLiteral("0"));

        MergeToolSettings back;
        // Set to another value so the comparison below proves Position was read back.
        back.Position = QPoint(1, 2);
        QVERIFY(ReadMergeSettings(translation, back));
        QCOMPARE(back.Position, s.Position);
        QCOMPARE(back.Template, s.Template);
        QCOMPARE(back.createbackup, s.createbackup);
        QCOMPARE(back.SimMeasure, s.SimMeasure);
        QCOMPARE(back.MergeSimilar, s.MergeSimilar);
        QCOMPARE(back.MergeAutoComments, s.MergeAutoComments);
        QCOMPARE(back.ObsoleteTranslations, s.ObsoleteTranslations);
        QCOMPARE(back.CodePage, s.CodePage);
    }

    void settingsMissingFileOrKeys()
    {
        QTemporaryDir dir;
        const QString translation = dir.filePath(QStringLiteral("de.po"));
        MergeToolSettings s;
        s.Position = QPoint(30, 40);
        s.createbackup = false;
        s.MergeSimilar = true;
        // Without a settings file the call returns false and changes nothing.
        QVERIFY(!ReadMergeSettings(translation, s));
        QVERIFY(s.MergeSimilar);   // unchanged without a file

        writeFile(MergeSettingsFileName(translation), "[Lexfuse]\r\n");
        // With the section present but empty, Position keeps the caller's value, while
        // MergeSimilar, SimMeasure, CodePage and Template take fixed values.
        QVERIFY(ReadMergeSettings(translation, s));
        QCOMPARE(s.Position, QPoint(30, 40));
        QVERIFY(!s.createbackup);
        QVERIFY(!s.MergeSimilar);
        QCOMPARE(s.SimMeasure, 5);
        QCOMPARE(s.CodePage, CP_UTF8);
        QVERIFY(s.Template.isEmpty());
    }

    // A template path written relative to the current directory, as older files have it,
    // is found there when it names no file beside the translation.
    void settingsTemplateResolution_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");   // relative to the test folder
        QTest::newRow("beside the translation") << "../default.pot" << "default.pot";
        QTest::newRow("Windows delimiters") << "..\\default.pot" << "default.pot";
        // Beside the translation this would be de/cwd/older.pot, which does not exist. So it is
        // resolved against the current folder, cwd, giving cwd/cwd/older.pot.
        QTest::newRow("current directory") << "cwd/older.pot" << "cwd/cwd/older.pot";
        // Found neither beside the translation nor in the current folder, it is kept relative to
        // the current folder.
        QTest::newRow("found nowhere: current directory") << "nowhere.pot" << "cwd/nowhere.pot";
    }
    void settingsTemplateResolution()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("de"));
        QDir(dir.path()).mkpath(QStringLiteral("cwd/cwd"));
        writeFile(dir.filePath(QStringLiteral("default.pot")), Template);
        writeFile(dir.filePath(QStringLiteral("cwd/cwd/older.pot")), Template);
        const QString translation = dir.filePath(QStringLiteral("de/de.po"));
        writeFile(MergeSettingsFileName(translation), "[Lexfuse]\r\nTemplate=" + stored.toUtf8() + "\r\n");
        const QString saved = QDir::currentPath();
        QDir::setCurrent(dir.filePath(QStringLiteral("cwd")));
        MergeToolSettings s;
        const bool read = ReadMergeSettings(translation, s);
        // The current folder is restored before any check, so a failure does not leave the process
        // inside the temporary folder.
        QDir::setCurrent(saved);
        QVERIFY(read);
        QCOMPARE(s.Template, QDir::cleanPath(dir.filePath(expected)));
    }

    void settingsValuesMadeUsable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("measure");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<bool>("warned");
        // Out-of-range measures are pulled into range: 2 becomes 4 and 99 becomes 12, without a
        // warning. Absent values default to 5.
        QTest::newRow("measure too small") << QByteArray("SimMeasure=2") << 4 << CP_UTF8 << false;
        QTest::newRow("measure too large") << QByteArray("SimMeasure=99") << 12 << CP_UTF8 << false;
        QTest::newRow("known code page") << QByteArray("CodePage=1252") << 5 << 1252 << false;
        // An unknown code page, or 0, is replaced by UTF-8 and reported once through the warning
        // callback.
        QTest::newRow("unknown code page") << QByteArray("CodePage=12345") << 5 << CP_UTF8 << true;
        QTest::newRow("ANSI placeholder") << QByteArray("CodePage=0") << 5 << CP_UTF8 << true;
    }
    void settingsValuesMadeUsable()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, measure);
        QFETCH(int, codePage);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        const QString translation = dir.filePath(QStringLiteral("de.po"));
        writeFile(MergeSettingsFileName(translation), "[Lexfuse]\r\n" + content + "\r\n");
        MergeToolSettings s;
        QStringList warnings;
        QVERIFY(ReadMergeSettings(translation, s, [&](const QString &w) { warnings.append(w); }));
        QCOMPARE(s.SimMeasure, measure);
        QCOMPARE(s.CodePage, codePage);
        QCOMPARE(warnings.size(), warned ? 1 : 0);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<bool>("noedit");
        // Relative names are resolved against the given folder, /work.
        QTest::newRow("file") << QStringList{"de.po"} << "/work/de.po" << false;
        // A leading slash marks a path, not a switch.
        QTest::newRow("absolute path, not a switch") << QStringList{"/home/me/de.po"} << "/home/me/de.po" << false;
        QTest::newRow("noedit") << QStringList{"-noedit", "de.po"} << "/work/de.po" << true;
        QTest::newRow("upper case, double hyphen") << QStringList{"de.po", "--NOEDIT"} << "/work/de.po" << true;
        // Hyphenated switches are matched case-insensitively against noedit, so any prefix counts,
        // from "-n" down to a bare "-". "-nx" and "-edit" are not prefixes and are ignored.
        QTest::newRow("first letter") << QStringList{"-n", "de.po"} << "/work/de.po" << true;
        QTest::newRow("hyphen alone") << QStringList{"-"} << "" << true;
        QTest::newRow("other switch") << QStringList{"-nx", "-edit", "de.po"} << "/work/de.po" << false;
        // Only the last file argument is kept; "../b.po" from /work is cleaned to /b.po.
        QTest::newRow("last file counts") << QStringList{"a.po", "../b.po"} << "/b.po" << false;
        QTest::newRow("nothing") << QStringList{} << "" << false;
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, translation);
        QFETCH(bool, noedit);
        const MergeToolCommandLine line = ParseMergeToolCommandLine(args, QStringLiteral("/work"));
        QCOMPARE(line.translation, translation);
        QCOMPARE(line.noedit, noedit);
    }

    void codePageList()
    {
        const QList<CodePageListEntry> entries = CodePageListEntries();
        QVERIFY(entries.size() > 10);
        bool latin1 = false;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Each text ends with its number in parentheses, and the list is sorted without regard
            // to case.
            QVERIFY2(entries[i].text.endsWith(QStringLiteral(" - (%1)").arg(entries[i].number)),
                     qPrintable(entries[i].text));
            if (i > 0)
                QVERIFY(entries[i - 1].text.compare(entries[i].text, Qt::CaseInsensitive) <= 0);
            latin1 = latin1 || entries[i].text == QLatin1String("ISO 8859-1 Latin I - (28591)");
        }
        QVERIFY(latin1);
    }
};

QTEST_GUILESS_MAIN(TestMergeToolAction)
#include "tst_mergetoolaction.moc"
