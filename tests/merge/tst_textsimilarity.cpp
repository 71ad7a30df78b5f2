/*
 * Unit tests for the text-similarity helpers. They check `SimilarityText`'s normalising of UI
 * texts against expected outputs. They check `SubsequenceMeter`'s longest-common-subsequence
 * length against a plain dynamic-programming table, in both directions and on random inputs. They
 * check `SimilarTextIndex::best`, which must return the id of the closest indexed text above a
 * threshold, honour a filter, and report the same score `TextSimilarity` gives.
 */
#include "merge/TextSimilarity.h"

#include <QTest>
#include <random>

using namespace lexmint;

namespace {

// The textbook quadratic table, to check the bit-parallel measure against.
int plainLcs(QStringView a, QStringView b)
{
    // Only one row is kept: row[j] holds the LCS length of a's first i characters and b's first j,
    // and diagonal carries the previous row's row[j-1] before it was overwritten. For a="ab",
    // b="ba", the first row becomes [0,0,1] and the second [0,1,1], so the result is 1; row[0]
    // stays 0 for the empty prefix of b.
    std::vector<int> row(static_cast<size_t>(b.size()) + 1, 0);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = 0;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[static_cast<size_t>(j)];
            row[static_cast<size_t>(j)] = a[i - 1] == b[j - 1] ? diagonal + 1
                                                               : std::max(above, row[static_cast<size_t>(j - 1)]);
            diagonal = above;
        }
    }
    // An empty a skips the loop and an empty b leaves a single-cell row, so either gives 0.
    return row.back();
}

} // namespace

class TestTextSimilarity : public QObject {
    Q_OBJECT
private slots:
    void similarityText_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // The rows fix the rules: one '&' is dropped and "&&" becomes '&', outer blanks are
        // trimmed, and exactly one trailing colon or ellipsis is removed. Inner colons are kept,
        // and a text made only of the mark keeps it after trimming.
        QTest::newRow("accelerator") << "&Open" << "Open";
        QTest::newRow("accelerator inside") << "Save &as" << "Save as";
        QTest::newRow("doubled ampersand is one") << "Fish && Chips" << "Fish & Chips";
        QTest::newRow("blanks around") << "  Name \t" << "Name";
        QTest::newRow("trailing colon") << "Width :" << "Width";
        QTest::newRow("trailing ellipsis") << "Open file..." << "Open file";
        QTest::newRow("trailing ellipsis character") << "Open file\u2026" << "Open file";
        QTest::newRow("only one ending goes") << "Note::" << "Note:";
        QTest::newRow("colon inside stays") << "Time: %s" << "Time: %s";
        QTest::newRow("nothing but the mark") << " ... " << "...";
        QTest::newRow("empty") << "" << "";
    }
    void similarityText()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(SimilarityText(in), out);
    }

    void measure_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("lcs");
        // Each expected value is the longest common subsequence length, not an edit distance;
        // "dcba" against "abcd" shares only one character in order.
        QTest::newRow("equal") << "Open file" << "Open file" << 9;
        QTest::newRow("one letter more") << "Open file" << "Open files" << 9;
        QTest::newRow("nothing shared") << "abc" << "xyz" << 0;
        QTest::newRow("empty") << "" << "abc" << 0;
        QTest::newRow("order matters") << "abcd" << "dcba" << 1;
        QTest::newRow("not ASCII") << "Größe ändern" << "Größe geändert" << 11;
        // 143 and 141 characters, far past one word of bits; the LCS is the 69 shared a's plus the
        // 70 shared b's, since "xyz" and "q" match nothing.
        QTest::newRow("longer than a word")
            << QString(70, u'a') + QStringLiteral("xyz") + QString(70, u'b')
            << QString(69, u'a') + QStringLiteral("q") + QString(71, u'b') << 69 + 70;
    }
    void measure()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, lcs);
        // The measure must not depend on which text is preprocessed, so both directions and the
        // reference table are held to the same number.
        QCOMPARE(SubsequenceMeter(a).lengthWith(b), lcs);
        QCOMPARE(SubsequenceMeter(b).lengthWith(a), lcs);
        QCOMPARE(plainLcs(a, b), lcs);
    }

    // Random texts over a small alphabet, of lengths around the word boundaries, where
    // the carry between words decides.
    void measureAgreesWithTable()
    {
        // A fixed seed makes mt19937 produce the same sequence everywhere, so a failing round is
        // reproducible.
        std::mt19937 random(26);
        const QString alphabet = QStringLiteral("ab cä");
        for (int round = 0; round < 300; ++round) {
            QString a, b;
            // Lengths run from 0 to 199, so empty texts are among the cases.
            const int la = static_cast<int>(random() % 200);
            const int lb = static_cast<int>(random() % 200);
            for (int i = 0; i < la; ++i)
                a += alphabet[static_cast<qsizetype>(random() % alphabet.size())];
            for (int i = 0; i < lb; ++i)
                b += alphabet[static_cast<qsizetype>(random() % alphabet.size())];
            QCOMPARE(SubsequenceMeter(a).lengthWith(b), plainLcs(a, b));
        }
    }

    void best_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("found");   // position in texts, -1 for none
        // Ids are the position times ten, so a `best` that returned a position instead of the
        // stored id would fail.
        const QStringList near{"Open a file", "Open files", "Open file", "Close file", "Open folder"};
        QTest::newRow("nearest of near copies") << near << "Open the file" << 0;
        QTest::newRow("plural") << near << "Open filess" << 1;
        QTest::newRow("short and different") << QStringList{"Nein", "Breite"} << "New" << -1;
        QTest::newRow("below the threshold") << QStringList{"Breite"} << "Wait" << -1;
        // "Save a" measures the same against both texts; the first one added must win the tie.
        QTest::newRow("equal measures: the first") << QStringList{"Save as", "Save at"} << "Save a" << 0;
        QTest::newRow("nothing indexed") << QStringList{} << "Open" << -1;
    }
    void best()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, asked);
        QFETCH(int, found);
        SimilarTextIndex index;
        for (int i = 0; i < texts.size(); ++i)
            index.add(texts.at(i), i * 10);
        // 0.8 is the minimum score to accept, and the filter accepts every id here.
        const SimilarTextIndex::Match m = index.best(asked, 0.8, [](int) { return true; });
        QCOMPARE(m.id, found < 0 ? -1 : found * 10);
        if (found >= 0)
            QCOMPARE(m.score, TextSimilarity(asked, texts.at(found)));
    }

    // In a large index most texts share the common trigrams; the nearest text is still
    // found, and one below the threshold is not.
    void bestInALargeIndex()
    {
        SimilarTextIndex index;
        for (int i = 0; i < 3000; ++i)
            index.add(QStringLiteral("the option -m%1 is not supported here").arg(i), i);
        // The asked text lacks the final word, yet its number still singles out id 2345 among
        // texts that differ only in that number.
        QCOMPARE(index.best(u"the option -m2345 is not supported", 0.8, [](int) { return true; }).id, 2345);
        QCOMPARE(index.best(u"the file is not readable", 0.8, [](int) { return true; }).id, -1);
    }

    void bestHonoursTheFilter()
    {
        SimilarTextIndex index;
        index.add(QStringLiteral("Open file"), 1);
        index.add(QStringLiteral("Open files"), 2);
        // The exact match has id 1, which the filter rejects, so the next closest text must be
        // returned instead of none.
        QCOMPARE(index.best(u"Open file", 0.8, [](int id) { return id != 1; }).id, 2);
    }
};

QTEST_GUILESS_MAIN(TestTextSimilarity)
#include "tst_textsimilarity.moc"
