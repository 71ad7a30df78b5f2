/*
 * Checks that CodePageCodec converts between bytes and text in both directions for several code
 * pages, and that encode reports characters it cannot represent through its lossless flag. It also
 * checks that ansiCodePage reads the LEXMINT_ANSI_CODEPAGE variable and falls back to 1252, and
 * that code page 0 follows that setting. Unknown code pages are rejected, while installedCodePages
 * lists many pages, including 1252 with a name.
 */
#include "platform/CodePage.h"
#include "platform/Errors.h"

#include <QTest>

using namespace lexmint;

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void decodeAndEncode_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1252 euro and umlaut") << 1252 << QByteArray("\x80 \xe4") << QStringLiteral("\u20ac \u00e4");
        QTest::newRow("28591 latin1") << 28591 << QByteArray("\xe4\xff") << QStringLiteral("\u00e4\u00ff");
        QTest::newRow("1251 cyrillic") << 1251 << QByteArray("\xc0\xff") << QStringLiteral("\u0410\u044f");
        QTest::newRow("866 oem russian") << 866 << QByteArray("\x80") << QStringLiteral("\u0410");
        QTest::newRow("932 shift-jis") << 932 << QByteArray("\x82\xa0") << QStringLiteral("\u3042");
        QTest::newRow("utf-8") << 65001 << QByteArray("\xc3\xa4") << QStringLiteral("\u00e4");
    }
    // Each row is checked both ways: decode must give the text, and encode must give back the very
    // same bytes. The 932 row checks that a two-byte sequence maps to one character and back.
    void decodeAndEncode()
    {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const CodePageCodec codec(codePage);
        QCOMPARE(codec.decode(bytes), text);
        // Starts false, so the check below passes only if encode sets the flag.
        bool lossless = false;
        QCOMPARE(codec.encode(text, &lossless), bytes);
        QVERIFY(lossless);
    }

    void unrepresentableCharactersAreReported()
    {
        const CodePageCodec codec(1252);
        // Starts true, so only encode clearing the flag can make the check pass.
        bool lossless = true;
        codec.encode(QStringLiteral("a\u0410b"), &lossless);
        QVERIFY(!lossless);
        QVERIFY(!codec.canEncode(QStringLiteral("\u4e2d")));
        QVERIFY(codec.canEncode(QStringLiteral("plain ASCII")));
    }

    void ansiCodePageFollowsTheEnvironment()
    {
        qputenv("LEXMINT_ANSI_CODEPAGE", "1251");
        QCOMPARE(ansiCodePage(), 1251);
        // With 1251 set, page 0 decodes 0xC0 just as the 1251 row above does.
        QCOMPARE(CodePageCodec(0).decode("\xc0"), QStringLiteral("\u0410"));
        qputenv("LEXMINT_ANSI_CODEPAGE", "nonsense");
        // A value that is not a number falls back to 1252, the same as an unset variable.
        QCOMPARE(ansiCodePage(), 1252);
        qunsetenv("LEXMINT_ANSI_CODEPAGE");
        QCOMPARE(ansiCodePage(), 1252);
    }

    void unknownCodePages()
    {
        QVERIFY(!isCodePageSupported(12345));
        // The page is rejected when the codec is built, not at its first use.
        QVERIFY_THROWS_EXCEPTION(EConvertError, CodePageCodec(12345));
        const auto list = installedCodePages();
        QVERIFY(list.size() > 30);
        bool has1252 = false;
        for (const auto &cp : list)
            has1252 = has1252 || (cp.number == 1252 && !cp.name.isEmpty());
        QVERIFY(has1252);
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
