/*
 * Tests the compare settings: writing them to an ini file and reading them back, how stored
 * history entries are read, and how StartPair chooses the edited and comparison files from the
 * command-line arguments. Each file test works inside its own QTemporaryDir, so no settings
 * survive from one test to the next. The StartPair test is table driven and needs no files on
 * disk.
 */
#include "compare/CompareSettings.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

class TestCompareSettings : public QObject {
    Q_OBJECT
private slots:
    void writtenFromScratchAndReadBack()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("lexpair.ini"));
        // The umlaut in the folder name makes the round trip carry a non-ASCII path. The edited
        // file is written so that it exists on disk, while gone.po is never created.
        const QString edited = dir.filePath(QStringLiteral("übersetzung/de.po"));
        const QString gone = dir.filePath(QStringLiteral("gone.po"));
        writeFile(edited, "");
        // An existing file with CRLF lines and an unrelated [Other] section; the checks below
        // expect writing to replace the file whole rather than merge into it.
        writeFile(ini, "[Config]\r\nTop=5\r\nLeft=6\r\n[Other]\r\nKey=kept by nobody\r\n");

        CompareSettings s;
        s.position = QPoint(40, 30);
        s.size = QSize(700, 380);
        s.lastName = edited;
        s.width = 420;
        s.project = QStringLiteral("Demo ✓");
        // Two pairs, but the second names a file that does not exist and has no comparison, so
        // only the first pair should come back on reading.
        s.files = {{edited, dir.filePath(QStringLiteral("new.po"))}, {gone, QString()}};
        s.compareHistory = {QStringLiteral("b.po"), QStringLiteral("a.po")};
        WriteCompareSettings(ini, s);

        const QByteArray bytes = readFile(ini);
        // The file starts with a UTF-8 byte order mark, then [Config] with CRLF line ends, and
        // FileCount still counts both pairs as they were written.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF[Config]\r\n"));
        QVERIFY(!bytes.contains("kept by nobody"));
        QVERIFY(bytes.contains("FileCount=2\r\n"));

        const CompareSettings back = ReadCompareSettings(ini);
        QCOMPARE(back.position, std::optional<QPoint>(QPoint(40, 30)));
        QCOMPARE(back.size, std::optional<QSize>(QSize(700, 380)));
        // The file-list editor's width is a value of its own.
        QCOMPARE(back.width, 420);
        QCOMPARE(back.lastName, edited);
        QCOMPARE(back.project, s.project);
        // A file that no longer exists leaves the list.
        QCOMPARE(back.files, QList<CompareFilePair>{s.files[0]});
        QCOMPARE(back.compareHistory, s.compareHistory);
    }

    void historyAsStored()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("lexpair.ini"));
        // History1 and History5 to History8 are absent, History3 is empty and History9 lies beyond
        // the slots read; the expected list skips the gaps and the empty value and keeps two
        // spellings that differ only in case.
        writeFile(ini, "[CompareFiles]\r\nHistory0=C:\\Work\\a.po\r\nHistory2=c:\\work\\a.po\r\nHistory3=\r\n"
                       "History4=d.po\r\nHistory9=beyond.po\r\n");
        const CompareSettings s = ReadCompareSettings(ini);
        QCOMPARE(s.compareHistory, QStringList({"C:\\Work\\a.po", "c:\\work\\a.po", "d.po"}));
        QVERIFY(!s.position);
        QVERIFY(!s.size);
        QCOMPARE(s.width, 0);

        // Ten entries are written but only eight come back: f0.po to f7.po, in their order.
        CompareSettings many;
        for (int i = 0; i < 10; ++i)
            many.compareHistory << QStringLiteral("f%1.po").arg(i);
        WriteCompareSettings(ini, many);
        QCOMPARE(ReadCompareSettings(ini).compareHistory, many.compareHistory.mid(0, 8));
    }

    void startPair_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("comparison");
        QTest::newRow("two arguments") << QStringList{"/p/de.po", "/p/x.po"} << "/p/de.po" << "/p/x.po";
        // Upper-case /P/DE.PO still finds the pair stored as /p/de.po, so the lookup ignores case,
        // while the edited name keeps the argument's spelling.
        QTest::newRow("one argument: its remembered comparison") << QStringList{"/P/DE.PO"} << "/P/DE.PO" << "/p/new.po";
        QTest::newRow("unknown file: no comparison") << QStringList{"/q/fr.po"} << "/q/fr.po" << "";
        // With no arguments, lastName /p/it.po is used together with the comparison file stored
        // with it.
        QTest::newRow("no argument: the last one") << QStringList{} << "/p/it.po" << "/p/it-new.po";
    }
    void startPair()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, edited);
        QFETCH(QString, comparison);
        CompareSettings s;
        s.lastName = QStringLiteral("/p/it.po");
        s.files = {{QStringLiteral("/p/de.po"), QStringLiteral("/p/new.po")},
                   {QStringLiteral("/p/it.po"), QStringLiteral("/p/it-new.po")}};
        const ComparePair pair = StartPair(s, arguments);
        QCOMPARE(pair.edited, edited);
        QCOMPARE(pair.comparison, comparison);
    }

    void missingFileGivesDefaults()
    {
        QTemporaryDir dir;
        // A settings file that does not exist reads as defaults: no position, no pairs and no
        // history.
        const CompareSettings s = ReadCompareSettings(dir.filePath(QStringLiteral("none.ini")));
        QVERIFY(!s.position);
        QVERIFY(s.files.isEmpty());
        QVERIFY(s.compareHistory.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCompareSettings)
#include "tst_comparesettings.moc"
