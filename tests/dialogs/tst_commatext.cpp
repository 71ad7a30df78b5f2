/*
 * Checks splitCommaText and joinCommaText with table-driven cases. Splitting accepts commas and
 * any whitespace as separators, treats double quotes as grouping with a doubled quote standing for
 * one quote, and drops empty names. Joining quotes a name only when it holds a blank, tab, comma
 * or quote, and each join case is split back again to prove the round trip.
 */
#include "dialogs/CommaText.h"

#include <QTest>

using namespace lexmint;

class TestCommaText : public QObject {
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("commas") << "a.pas,b.pas" << QStringList{"a.pas", "b.pas"};
        QTest::newRow("blanks") << "a.pas b.pas" << QStringList{"a.pas", "b.pas"};
        QTest::newRow("comma and blanks") << " a.pas ,  b.pas " << QStringList{"a.pas", "b.pas"};
        QTest::newRow("tab and line break") << "a.pas\tb.pas\r\nc.pas" << QStringList{"a.pas", "b.pas", "c.pas"};
        QTest::newRow("quoted name with a blank") << "\"my unit.pas\",b.pas" << QStringList{"my unit.pas", "b.pas"};
        QTest::newRow("quoted name with a comma") << "\"a,b.pas\"" << QStringList{"a,b.pas"};
        QTest::newRow("doubled quotes inside") << "\"say \"\"hi\"\".pas\"" << QStringList{"say \"hi\".pas"};
        // A quote in the middle of an unquoted name is kept as a literal character and does not
        // start quoting.
        QTest::newRow("quote inside an unquoted name") << "it\"s.pas x" << QStringList{"it\"s.pas", "x"};
        // Text right after a closing quote continues the same name, so "a b" and c.pas join into
        // one.
        QTest::newRow("text after the closing quote") << "\"a b\"c.pas" << QStringList{"a bc.pas"};
        // A quote that is never closed takes the rest of the text as one name.
        QTest::newRow("quote left open") << "x, \"open end" << QStringList{"x", "open end"};
        // Empty pieces between separators and the quoted empty name "" are all dropped, leaving
        // only "a".
        QTest::newRow("empty names dropped") << ",,a,, \"\" ," << QStringList{"a"};
        QTest::newRow("empty text") << "" << QStringList{};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(splitCommaText(text), names);
    }

    // What is joined splits back into the same names.
    void join_data()
    {
        // Each row gives the names and the exact text joinCommaText must produce for them.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("text");

        QTest::newRow("plain names") << QStringList{"a.pas", "b.pas"} << "a.pas,b.pas";
        QTest::newRow("name with a blank") << QStringList{"a.pas", "my unit.pas"} << "a.pas,\"my unit.pas\"";
        QTest::newRow("name with a comma") << QStringList{"a,b.pas"} << "\"a,b.pas\"";
        QTest::newRow("name with quotes") << QStringList{"say \"hi\".pas"} << "\"say \"\"hi\"\".pas\"";
        QTest::newRow("name with a tab") << QStringList{"a\tb"} << "\"a\tb\"";
        // The backslash path is left unquoted; only the blank in the first path forces quotes.
        QTest::newRow("path with folders") << QStringList{"../src/Main Form.pas", "sub\\u.pas"}
                                           << "\"../src/Main Form.pas\",sub\\u.pas";
        QTest::newRow("no names") << QStringList{} << "";
    }
    void join()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, text);
        QCOMPARE(joinCommaText(names), text);
        // Splitting the joined text must restore the original list, including the empty list for
        // empty text.
        QCOMPARE(splitCommaText(text), names);
    }
};

QTEST_MAIN(TestCommaText)
#include "tst_commatext.moc"
