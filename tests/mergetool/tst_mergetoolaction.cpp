#include "TestFiles.h"
#include "mergetool/MergeSettings.h"
#include "mergetool/MergeToolAction.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "workbench/CopyFile.h"

#include "PermissionChecks.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexmint;

namespace {

const QByteArray OldTranslation = "msgid \"\"\nmsgstr \"Project-Id-Version: Demo\\n\"\n\n"
                                  "msgid \"Open\"\nmsgstr \"Öffnen\"\n\nmsgid \"Gone\"\nmsgstr \"Weg\"\n";
const QByteArray Template = "msgid \"\"\nmsgstr \"Project-Id-Version: PACKAGE VERSION\\n\"\n\n"
                            "msgid \"Open\"\nmsgstr \"\"\n\nmsgid \"New\"\nmsgstr \"\"\n";

// A translation and a template in a folder of their own.
struct Files {
    QTemporaryDir dir;
    QString translation = dir.filePath(QStringLiteral("de.po"));
    QString templ = dir.filePath(QStringLiteral("default.pot"));

    Files(const QByteArray &old = OldTranslation, const QByteArray &templateText = Template)
    {
        if (!old.isNull())
            writeFile(translation, old);
        writeFile(templ, templateText);
    }
    MergeToolRequest request(bool createBackup = true) const
    {
        MergeToolRequest r;
        r.translation = translation;
        r.templateFile = templ;
        r.createBackup = createBackup;
        r.generator = QStringLiteral("lexfuse 1.2.3");
        return r;
    }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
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
        writeFile(MergeBackupFileName(f.translation), "an older backup");
        QVERIFY(RunMergeTool(f.request(createBackup), {}));
        const QByteArray merged = readFile(f.translation);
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
        Files f(QByteArray(), Template);
        QVERIFY(RunMergeTool(f.request(false), {}));
        const QByteArray merged = readFile(f.translation);
        // Merged with itself: the template's entries, the header dates and generator filled in.
        QVERIFY(merged.contains("\"Project-Id-Version: PACKAGE VERSION\\n\"\r\n\"POT-Creation-Date: 20"));
        QVERIFY(merged.contains("\"PO-Revision-Date: 20"));
        QVERIFY(merged.contains("\"X-Generator: lexfuse 1.2.3\\n\""));
        QVERIFY(merged.contains("msgid \"New\"\r\nmsgstr \"\"\r\n"));
        QCOMPARE(f.entries(), QStringList({"de.po", "default.pot"}));
    }

    // Whenever the merge does not complete, the translation is as it was.
    void failuresLeaveTranslation_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("templ");
        QTest::addColumn<QString>("blockedName");   // a folder in the way
        QTest::addColumn<int>("failingRename");     // 1: translation to backup, 2: result to translation
        QTest::addColumn<QString>("message");
        QTest::newRow("missing template") << OldTranslation << QByteArray() << "" << 0
                                          << "The specified template file does not exist.";
        QTest::newRow("illegal template line") << OldTranslation << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nfoo\n")
                                               << "" << 0 << "Exception Exception in line 4:\r\nIllegal line: foo";
        QTest::newRow("duplicate msgid") << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgid \"a\"\nmsgstr \"\"\n") << Template
                                         << "" << 0
                                         << "This list of translations cannot handle MsgId duplicates. "
                                            "Please remove the duplicate of \"a\".";
        QTest::newRow("syntax error") << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgtxt \"x\"\n") << Template << "" << 0
                                      << "";
        QTest::newRow("backup name taken by a folder") << OldTranslation << Template << "de.~po/inside" << 0
                                                       << "Cannot rename %1/de.po to %1/de.~po";
        QTest::newRow("result cannot take the translation's name")
            << OldTranslation << Template << "" << 2 << "Cannot rename %1/de.pox to %1/de.po";
        QTest::newRow("translation cannot be moved") << OldTranslation << Template << "" << 1
                                                     << "Cannot rename %1/de.po to %1/de.~po";
    }
    void failuresLeaveTranslation()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, templ);
        QFETCH(QString, blockedName);
        QFETCH(int, failingRename);
        QFETCH(QString, message);
        Files f(old, templ.isNull() ? QByteArray("x") : templ);
        if (templ.isNull())
            QFile::remove(f.templ);
        if (!blockedName.isEmpty())
            QVERIFY(QDir(f.dir.path()).mkpath(blockedName));

        MergeFileOps ops = MergeFileOps::system();
        int renames = 0;
        const auto systemRename = ops.rename;
        ops.rename = [&](const QString &from, const QString &to) {
            return ++renames != failingRename && systemRename(from, to);
        };
        QString got;
        QList<MergeLoadError> loadErrors;
        try {
            QVERIFY(!RunMergeTool(f.request(), [&](const MergeLoadError &e) { loadErrors.append(e); }, ops));
            QCOMPARE(loadErrors.size(), 1);
        } catch (const Exception &e) {
            got = e.message();
        }
        QCOMPARE(got, message.replace(QLatin1String("%1"), f.dir.path()));
        QCOMPARE(readFile(f.translation), old);
        QVERIFY(!QFile::exists(MergeBackupFileName(f.translation)) || !blockedName.isEmpty());
    }

    void unwritableFolderLeavesTranslation()
    {
        REQUIRE_ENFORCED_PERMISSIONS(permissions);
        Files f;
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        bool failed = false;
        try {
            RunMergeTool(f.request(), {});
        } catch (const EInOutError &) {
            failed = true;
        }
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(failed);
        QCOMPARE(readFile(f.translation), OldTranslation);
        QCOMPARE(f.entries(), QStringList({"de.po", "default.pot"}));
    }

    void failedCopyOfTemplate()
    {
        Files f(QByteArray(), Template);
        MergeToolRequest r = f.request();
        r.translation = f.dir.filePath(QStringLiteral("missing/de.po"));
        try {
            RunMergeTool(r, {});
            QFAIL("no error");
        } catch (const ECopyError &e) {
            QVERIFY2(e.message().startsWith(QLatin1String("Error creating")), qPrintable(e.message()));
        }
        QCOMPARE(f.entries(), QStringList({"default.pot"}));
    }

    void settingsRoundTrip()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("lang/de")));
        const QString translation = dir.filePath(QStringLiteral("lang/de/default.po"));
        const QString iniName = dir.filePath(QStringLiteral("lang/de/default.ini"));
        QCOMPARE(MergeSettingsFileName(translation), iniName);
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
        QCOMPARE(ini.readString(QStringLiteral("Lexfuse"), QStringLiteral("Template")),
                 QStringLiteral("../../default.pot"));
        QCOMPARE(ini.readString(QStringLiteral("Lexfuse"), QStringLiteral("MergeSimilar")), QStringLiteral("0"));

        MergeToolSettings back;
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
        QVERIFY(!ReadMergeSettings(translation, s));
        QVERIFY(s.MergeSimilar);   // unchanged without a file

        writeFile(MergeSettingsFileName(translation), "[Lexfuse]\r\n");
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
        QTest::newRow("current directory") << "cwd/older.pot" << "cwd/cwd/older.pot";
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
        QTest::newRow("measure too small") << QByteArray("SimMeasure=2") << 4 << CP_UTF8 << false;
        QTest::newRow("measure too large") << QByteArray("SimMeasure=99") << 12 << CP_UTF8 << false;
        QTest::newRow("known code page") << QByteArray("CodePage=1252") << 5 << 1252 << false;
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
        QTest::newRow("file") << QStringList{"de.po"} << "/work/de.po" << false;
        QTest::newRow("absolute path, not a switch") << QStringList{"/home/me/de.po"} << "/home/me/de.po" << false;
        QTest::newRow("noedit") << QStringList{"-noedit", "de.po"} << "/work/de.po" << true;
        QTest::newRow("upper case, double hyphen") << QStringList{"de.po", "--NOEDIT"} << "/work/de.po" << true;
        QTest::newRow("first letter") << QStringList{"-n", "de.po"} << "/work/de.po" << true;
        QTest::newRow("hyphen alone") << QStringList{"-"} << "" << true;
        QTest::newRow("other switch") << QStringList{"-nx", "-edit", "de.po"} << "/work/de.po" << false;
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
