/*
 * Tests the workbench configuration helpers: turning a stored language value into a selectable
 * language code, choosing the project directory to start in, comparing directory names, and
 * reading and writing the config section of an ini file. Each data function feeds rows to the test
 * of the same name without the suffix, which fetches the columns by name.
 */
#include "platform/IniFile.h"
#include "workbench/ProjectSettings.h"
#include "workbench/WorkbenchConfig.h"

#include "TestFiles.h"

#include <QTest>

using namespace lexmint;

class TestWorkbenchConfig : public QObject {
    Q_OBJECT
private slots:
    void languageValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("code");
        QTest::newRow("empty: the first entry") << "" << "bg";
        QTest::newRow("a code") << "fr" << "fr";
        QTest::newRow("a code in capitals") << "SV" << "sv";
        QTest::newRow("an older position, counted from 0") << "3" << "de";
        QTest::newRow("the last older position") << "28" << "zh";
        // Only positions 0 to 28 count as older positions, so "29" is read as a language code and,
        // matching none, falls back to the first entry like empty or unknown values.
        QTest::newRow("29 is taken as a code, and is none") << "29" << "bg";
        QTest::newRow("unknown code") << "xx" << "bg";
    }
    void languageValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, code);
        const SelectableLanguages languages;
        QCOMPARE(languages.code(ConfigLanguagePosition(value, languages)), code);
    }

    void startDirectory_data()
    {
        QTest::addColumn<QString>("lastDir");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last directory exists") << "b" << QStringList{"a"} << "b";
        QTest::newRow("last directory gone: first existing of the history")
            << "gone" << QStringList{"gone too", "a", "b"} << "a";
        QTest::newRow("nothing exists") << "gone" << QStringList{"gone too"} << "";
        QTest::newRow("no last directory") << "" << QStringList{"b"} << "b";
        QTest::newRow("a file is no project directory") << "file" << QStringList{} << "";
    }
    void startDirectory()
    {
        QFETCH(QString, lastDir);
        QFETCH(QStringList, history);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("b")));
        // A plain file beside the two directories lets the last row check that an existing
        // non-directory is passed over.
        writeFile(dir.filePath(QStringLiteral("file")), "x");
        // Empty names stay empty instead of becoming the temporary directory's own path, so an
        // empty last directory or an empty expected result keeps its meaning.
        const auto inDir = [&](const QString &name) { return name.isEmpty() ? name : dir.filePath(name); };
        QStringList fullHistory;
        for (const QString &h : history)
            fullHistory << inDir(h);
        QCOMPARE(StartupProjectDirectory(inDir(lastDir), fullHistory), inDir(expected));
    }

    void sameDirectory_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("trailing delimiter") << "/work/p" << "/work/p/" << true;
        QTest::newRow("backslashes") << "/work/p" << "\\work\\p\\" << true;
        QTest::newRow("dots") << "/work/x/../p" << "/work/p" << true;
        QTest::newRow("blanks around") << " /work/p " << "/work/p" << true;
        QTest::newRow("other directory") << "/work/p" << "/work/q" << false;
        QTest::newRow("letter case counts") << "/work/p" << "/work/P" << false;
        // Two empty names are never the same directory, though they are equal strings.
        QTest::newRow("empty names nothing") << "" << "" << false;
    }
    void sameDirectory()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(SameProjectDirectory(a, b), same);
    }

    void readAndWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lexdesk.ini"));
        // OwnKey is no setting of the workbench; it is there to show that writing the section
        // keeps keys it does not know.
        writeFile(path, "[Config]\r\nLanguage=3\r\nWidth=0\r\nTop=12\r\nOwnKey=kept\r\n");
        IniFile ini(path);
        WorkbenchConfig c = ReadWorkbenchConfig(ini);
        // LanguageDir is absent from the file, so "languages" is the value read when the key is
        // missing.
        QCOMPARE(c.LanguageDir, QStringLiteral("languages"));
        QCOMPARE(c.Language, QStringLiteral("3"));
        QCOMPARE(c.Top, std::optional<int>(12));
        QVERIFY(!c.Left);
        QVERIFY(!c.Width);   // no window has no width
        QVERIFY(!c.Height);
        c.LastDir = QStringLiteral("/work/p");
        c.Width = 900;
        c.Height = 700;
        c.Editor = QStringLiteral("/usr/bin/editor");
        WriteWorkbenchConfig(ini, c);
        // The values are saved before a fresh IniFile is opened on the path, so the checks below
        // read what reached the file.
        ini.save();
        const WorkbenchConfig again = ReadWorkbenchConfig(IniFile(path));
        QCOMPARE(again.LastDir, c.LastDir);
        QCOMPARE(again.Width, c.Width);
        QCOMPARE(again.Height, c.Height);
        QCOMPARE(again.Editor, c.Editor);
        QCOMPARE(IniFile(path).readString(QStringLiteral("Config"), QStringLiteral("OwnKey")), QStringLiteral("kept"));
    }
};

QTEST_GUILESS_MAIN(TestWorkbenchConfig)
#include "tst_workbenchconfig.moc"
