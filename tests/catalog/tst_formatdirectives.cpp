// Which texts hold a directive of the Object Pascal Format() function.

#include "catalog/PascalFormat.h"

#include <QTest>

using namespace lexmint;

// Each row pairs a text with whether HasPascalFormatDirectives is expected to find directives in
// it.
class TestFormatDirectives : public QObject {
    Q_OBJECT

private slots:
    void detect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("directive");
        QTest::newRow("plain text") << "Hello" << false;
        QTest::newRow("string") << "Name: %s" << true;
        QTest::newRow("integer") << "%d files" << true;
        QTest::newRow("upper-case type") << "%D" << true;
        QTest::newRow("index") << "%0:s and %1:s" << true;
        QTest::newRow("left-aligned width and precision") << "[%-8.2f]" << true;
        QTest::newRow("width from an argument") << "%*d" << true;
        QTest::newRow("index, star width and star precision") << "%1:-*.*f" << true;
        QTest::newRow("precision without digits") << "%.s" << true;
        QTest::newRow("hexadecimal, pointer, money, number, general, exponent, unsigned")
            << "%x %p %m %n %g %e %u" << true;
        QTest::newRow("percent sign alone") << "100% sure" << false;
        QTest::newRow("doubled percent") << "100%% sure" << false;
        // "%%" takes both signs, so the "d" after it is plain text; in "%%%d" the third sign
        // begins a real directive.
        QTest::newRow("doubled percent before a letter") << "%%d" << false;
        QTest::newRow("directive after a doubled percent") << "%%%d" << true;
        QTest::newRow("percent at the end") << "50%" << false;
        QTest::newRow("unknown type") << "%y %z %q" << false;
        QTest::newRow("blank after the percent") << "% s" << false;
        // An index with no type letter after it is not a directive.
        QTest::newRow("index without type") << "%1: done" << false;
        QTest::newRow("non-ASCII letter as type") << QStringLiteral("%\u00E9") << false;
        // One percent sign that begins no valid directive makes the whole text count as having
        // none, even beside a valid %s.
        QTest::newRow("directive beside a percent sign that begins none") << "5% of %s" << false;
        // "%H" has an unknown type, so the valid %s beside it does not count.
        QTest::newRow("directive beside an unknown type") << "Hide message at %s by inserting {%H-}" << false;
    }
    void detect()
    {
        QFETCH(QString, text);
        QFETCH(bool, directive);
        QCOMPARE(HasPascalFormatDirectives(text), directive);
    }
};

QTEST_GUILESS_MAIN(TestFormatDirectives)
#include "tst_formatdirectives.moc"
