/*
 * Tests the PoStatistics functions on catalogues loaded by TPoEntryList: the counts for each kind
 * of entry, the character sums, RoundedPercent, IsTranslationIncomplete on unreadable files, and
 * the order of the header rows. It also runs the lexkit executable's stats command as a child
 * process and checks its output and exit codes. Each test writes its PO text into its own
 * QTemporaryDir, and a LoadFromFile result of 0 is required before any statistics are computed.
 */
#include "catalog/PoEntryList.h"
#include "stats/PoStatistics.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

// Five lines including the blank one, with no Plural-Forms field; the CLI error line number in
// cliReportsAndChecks is counted from this.
const char *header = "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: Demo 1.0\\n\"\n\"Language: de\\n\"\n\n";

// One entry of three lines, or four when it is fuzzy; for example, entry("a", "A", true) gives "#,
// fuzzy", msgid "a", msgstr "A" and a blank line.
QString entry(const char *id, const char *str, bool fuzzy = false)
{
    return QString::fromUtf8("%1msgid \"%2\"\nmsgstr \"%3\"\n\n")
        .arg(fuzzy ? QStringLiteral("#, fuzzy\n") : QString(), QString::fromUtf8(id), QString::fromUtf8(str));
}

// Writes the text as UTF-8 and returns its path, or an empty string when the file cannot be
// opened.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(text.toUtf8());
    return path;
}

} // namespace

class TestPoStatistics : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a body to append to the header, with the expected counts and incompleteness.
    // A fuzzy entry counts both as translated and as fuzzy, and a plural with only one empty form
    // still counts as translated but marks the catalogue incomplete.
    void counts_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("translated");
        QTest::addColumn<int>("notTranslated");
        QTest::addColumn<int>("fuzzy");
        QTest::addColumn<bool>("incomplete");

        QTest::newRow("two of three") << entry("a", "A") + entry("b", "B") + entry("c", "") << 3 << 2 << 1 << 0 << true;
        QTest::newRow("header not counted") << entry("a", "A") << 1 << 1 << 0 << 0 << false;
        QTest::newRow("fuzzy counts as translated and needing revision")
            << entry("a", "A", true) + entry("b", "B") << 2 << 2 << 0 << 1 << true;
        QTest::newRow("obsolete block not counted")
            << entry("a", "A") + QStringLiteral("#~ msgid \"old\"\n#~ msgstr \"\"\n\n") << 1 << 1 << 0 << 0 << false;
        QTest::newRow("plural with every form empty is untranslated")
            << QStringLiteral("msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n\n") << 1 << 0 << 1
            << 0 << true;
        QTest::newRow("plural with one form empty is translated but incomplete")
            << QStringLiteral("msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"\"\n\n") << 1 << 1
            << 0 << 0 << true;
    }
    void counts()
    {
        QFETCH(QString, body);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("de.po"), QString::fromUtf8(header) + body);
        TPoEntryList list;
        QCOMPARE(list.LoadFromFile(path), 0);
        const PoStatistics s = PoStatistics::of(list);
        QTEST(s.Entries, "entries");
        QTEST(s.Translated, "translated");
        QTEST(s.NotTranslated, "notTranslated");
        QTEST(s.Fuzzy, "fuzzy");
        QTEST(s.InComplete, "incomplete");
        // The path-based check must agree with the InComplete flag computed from the loaded list.
        QTEST(IsTranslationIncomplete(path), "incomplete");
    }

    void characterSums()
    {
        QTemporaryDir dir;
        // "\u00e4" is one code unit, U+1F600 two.
        const QString path = writeFile(dir, QStringLiteral("x.po"),
                                       QString::fromUtf8(header) + entry("ab", "\u00e4") + entry("c", "\U0001F600"));
        TPoEntryList list;
        QCOMPARE(list.LoadFromFile(path), 0);
        const PoStatistics s = PoStatistics::of(list);
        QCOMPARE(s.MsgIdChars, 3);
        QCOMPARE(s.MsgStrChars, 3);
    }

    // Exact halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 12.5 gives 12 and 37.5
    // gives 38. A whole of 0 yields 0.
    void percentRoundsHalfToEven_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("whole");
        QTest::addColumn<int>("percent");
        QTest::newRow("2 of 3") << 2 << 3 << 67;
        QTest::newRow("1 of 3") << 1 << 3 << 33;
        QTest::newRow("1 of 8 is 12.5") << 1 << 8 << 12;
        QTest::newRow("3 of 8 is 37.5") << 3 << 8 << 38;
        QTest::newRow("1 of 200 is 0.5") << 1 << 200 << 0;
        QTest::newRow("3 of 200 is 1.5") << 3 << 200 << 2;
        QTest::newRow("all") << 7 << 7 << 100;
        QTest::newRow("nothing to count") << 0 << 0 << 0;
    }
    void percentRoundsHalfToEven()
    {
        QFETCH(int, part);
        QFETCH(int, whole);
        QTEST(RoundedPercent(part, whole), "percent");
    }

    // All three files fail to load (missing, an unknown msgtxt keyword, a duplicate msgid), and
    // each must report false even though it holds an untranslated entry.
    void unreadableFilesAreNotIncomplete()
    {
        QTemporaryDir dir;
        QVERIFY(!IsTranslationIncomplete(dir.filePath(QStringLiteral("missing.po"))));
        const QString broken = writeFile(dir, QStringLiteral("broken.po"),
                                         QString::fromUtf8(header) + entry("a", "") + QStringLiteral("msgtxt \"x\"\n"));
        QVERIFY(!IsTranslationIncomplete(broken));
        const QString duplicate = writeFile(dir, QStringLiteral("dup.po"), entry("a", "") + entry("a", ""));
        QVERIFY(!IsTranslationIncomplete(duplicate));
    }

    // The file lists Language before Project-Id-Version, yet the rows come back with
    // Project-Id-Version first. The X-Unknown field yields no row, and each row pairs the name
    // with its colon and the value.
    void headerRowsInFixedOrder()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("h.po"),
                                       QStringLiteral("msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\"X-Unknown: 1\\n\"\n"
                                                      "\"Project-Id-Version: P\\n\"\n\n"));
        TPoEntryList list;
        QCOMPARE(list.LoadFromFile(path), 0);
        const auto rows = HeaderRows(list);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].first, QStringLiteral("Project-Id-Version:"));
        QCOMPARE(rows[1], std::make_pair(QStringLiteral("Language:"), QStringLiteral("de")));
    }

    void cliReportsAndChecks()
    {
        QTemporaryDir dir;
        const QString complete = writeFile(dir, QStringLiteral("complete.po"), QString::fromUtf8(header) + entry("a", "A"));
        const QString partial = writeFile(dir, QStringLiteral("partial.po"),
                                          QString::fromUtf8(header) + entry("a", "A") + entry("b", ""));
        QString body = QString::fromUtf8(header);
        for (int i = 0; i < 10; ++i)
            body += entry(QByteArray("e" + QByteArray::number(i)).constData(), "x");
        const QString broken = writeFile(dir, QStringLiteral("broken.po"), body + QStringLiteral("msgtxt \"c\"\n"));

        // The single QProcess is reused for every run, each started only after the previous one
        // has finished.
        QProcess p;
        p.start(QStringLiteral(LEXKIT_PATH), {QStringLiteral("stats"), complete, partial});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // The partial file has one of its two entries translated, which gives the "1 (50%)" line.
        QVERIFY2(out.contains(QStringLiteral("Translated: 1 (50%)")), qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("Project-Id-Version: Demo 1.0")));

        p.start(QStringLiteral(LEXKIT_PATH), {QStringLiteral("stats"), QStringLiteral("--check"), complete, partial});
        QVERIFY(p.waitForFinished());
        // With --check, the incomplete partial file makes the exit code 1; the complete file alone
        // exits with 0.
        QCOMPARE(p.exitCode(), 1);
        p.start(QStringLiteral(LEXKIT_PATH), {QStringLiteral("stats"), QStringLiteral("--check"), complete});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitCode(), 0);

        p.start(QStringLiteral(LEXKIT_PATH), {QStringLiteral("stats"), broken});
        QVERIFY(p.waitForFinished());
        // A file that fails to load gives exit code 2, and the parser's line message goes to
        // standard error.
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // 5 header lines (with the blank) + 10 entries of 3 lines: the msgtxt is line 36.
        QVERIFY2(err.contains(QStringLiteral("Error in line 36 of po file!")), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestPoStatistics)
#include "tst_postatistics.moc"
