/*
 * Checks that Collator orders strings linguistically rather than by code unit, with case as the
 * last difference and accents kept when case is ignored. It also checks the effect of the locale
 * on the order. Every comparison is checked twice, once with compare and once with sort keys, so
 * the keys must agree with compare for every row. Keys appended into one buffer must equal the
 * separate keys laid end to end. Further cases cover keys for very long and empty strings, and the
 * locale names the collator resolves to.
 */
#include "platform/Collation.h"

#include <QTest>

using namespace lexmint;

namespace {
// Reduces any compare result to -1, 0 or 1, since only its sign is checked; for example sign(-42)
// is 0 - 1 = -1.
int sign(int v) { return (v > 0) - (v < 0); }
}

class TestCollation : public QObject {
    Q_OBJECT
private slots:
    void order_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // Linguistic, not code-unit order: "B" (66) comes after "a" (97).
        QTest::newRow("letters before case") << "" << true << "a" << "B" << -1;
        QTest::newRow("case decides last") << "" << true << "file" << "File" << -1;
        QTest::newRow("case counts") << "" << true << "File" << "file" << 1;
        QTest::newRow("case ignored") << "" << false << "File" << "file" << 0;
        // Ignoring case still keeps accents apart, so the plain form sorts first instead of
        // comparing equal.
        QTest::newRow("accents are not case") << "" << false << "resume" << "r\u00e9sum\u00e9" << -1;
        // A plain e followed by a combining acute equals the precomposed letter, even with case
        // counted.
        QTest::newRow("canonical equivalents are equal") << "" << true << "e\u0301" << "\u00e9" << 0;
        // There is no numeric ordering: the first differing characters, '1' and '9', decide.
        QTest::newRow("digits compare as text") << "" << true << "item 10" << "item 9" << -1;
        QTest::newRow("German o-umlaut among the o") << "de" << true << "\u00f6l" << "pa" << -1;
        QTest::newRow("Swedish o-umlaut after z") << "sv" << true << "\u00f6l" << "za" << 1;
        // "C" gives the same order as the empty name in the first row.
        QTest::newRow("C locale uses the root order") << "C" << true << "a" << "B" << -1;
    }
    void order()
    {
        QFETCH(QString, locale);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        const Collator c(caseSensitive ? Collator::Case::Sensitive : Collator::Case::Insensitive, locale);
        QCOMPARE(sign(c.compare(a, b)), expected);
        // Sort keys order exactly as the comparison does, and one key array holds many.
        const QByteArray ka = c.sortKey(a);
        const QByteArray kb = c.sortKey(b);
        QCOMPARE(sign(ka.compare(kb)), expected);
        QByteArray many;
        // appendSortKey returns the number of bytes it appended, so the two counts add up to the
        // buffer size and the keys can be split apart again.
        const qsizetype na = c.appendSortKey(a, many);
        const qsizetype nb = c.appendSortKey(b, many);
        QCOMPARE(many, ka + kb);
        QCOMPARE(na + nb, many.size());
    }

    void longTextsGetWholeKeys()
    {
        const Collator c;
        const QString base(3000, QLatin1Char('x'));
        // The strings differ only after 3000 equal characters, so a key cut short before the end
        // would make both compare equal.
        QVERIFY(c.sortKey(base + QLatin1Char('a')) < c.sortKey(base + QLatin1Char('b')));
        // The empty string's key must still sort below that of any nonempty text.
        QVERIFY(c.sortKey(QString()) < c.sortKey(QStringLiteral("a")));
    }

    void userLocaleOfTheTestEnvironment()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows takes the user's locale from its settings, not from LC_ALL");
#endif
        // The tests run with LC_ALL=C.UTF-8, which stands for the root collation.
        QCOMPARE(Collator::userLocaleName(), QString());
        QCOMPARE(Collator().localeName(), QStringLiteral("root"));
        // Only the language part is checked, since the resolved name may change or drop the
        // region.
        QCOMPARE(Collator(Collator::Case::Sensitive, QStringLiteral("de_DE")).localeName().left(2), QStringLiteral("de"));
    }
};

QTEST_GUILESS_MAIN(TestCollation)
#include "tst_collation.moc"
