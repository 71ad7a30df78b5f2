/*
 * Tests fmt, which fills printf-style placeholders from a list of arguments. It covers widths,
 * precisions, hex and signed digits and literal percent signs. It also covers patterns that ask
 * for more arguments, or other kinds of argument, than were given. A placeholder with no argument,
 * or an unknown one, must stay in the output as written, and text that comes from an argument is
 * never read as a pattern.
 */
#include "platform/Format.h"

#include <QTest>

using namespace lexmint;

class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void placeholders()
    {
        QCOMPARE(fmt(u"Error in line %u of file \"%s\"", {12, QStringLiteral("/a/de.po")}),
                 QStringLiteral("Error in line 12 of file \"/a/de.po\""));
        QCOMPARE(fmt(u" (0x%.8x)", {2}), QStringLiteral(" (0x00000002)"));
        // A negative value under %.8x is expected in its 32-bit two's complement form, in
        // upper-case digits.
        QCOMPARE(fmt(u"%.8x", {-2}), QStringLiteral("FFFFFFFE"));
        QCOMPARE(fmt(u"%.4d", {100}), QStringLiteral("0100"));
        QCOMPARE(fmt(u"%.4d", {-530}), QStringLiteral("-0530"));
        QCOMPARE(fmt(u"%u copies", {3}), QStringLiteral("3 copies"));
        QCOMPARE(fmt(u"100%%", {}), QStringLiteral("100%"));
        QCOMPARE(fmt(u"[%5s|%-3s]", {QStringLiteral("ab"), QStringLiteral("c")}), QStringLiteral("[   ab|c  ]"));
    }

    void neverReadsPastItsArguments()
    {
        // A translated pattern with one placeholder too many, or a "%" in data.
        QCOMPARE(fmt(u"%s and %s and %d", {QStringLiteral("one")}), QStringLiteral("one and %s and %d"));
        QCOMPARE(fmt(u"Reading %s", {QStringLiteral("50%s off.pas")}), QStringLiteral("Reading 50%s off.pas"));
        QCOMPARE(fmt(u"trailing %", {1}), QStringLiteral("trailing %"));
        QCOMPARE(fmt(u"%q %s", {QStringLiteral("x")}), QStringLiteral("%q x"));
        // A huge precision is expected to be capped, so the output is 4096 characters long.
        QCOMPARE(fmt(u"%.99999999999d", {1}).size(), 4096);
    }

    void mismatchedKindsShowTheValue()
    {
        QCOMPARE(fmt(u"line %d", {QStringLiteral("x")}), QStringLiteral("line x"));
        QCOMPARE(fmt(u"%s", {42}), QStringLiteral("42"));
    }
};

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
