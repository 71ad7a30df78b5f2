/*
 * Checks the platform layer's string and path helpers, either against Qt's own string functions or
 * against fixed expected results, in a Qt Test class that runs without a GUI. Each private slot is
 * one test. The paths test runs once per row that paths_data adds, taking the four columns by
 * name.
 */
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QTest>

using namespace lexmint;

class TestText : public QObject {
    Q_OBJECT
private slots:
    // The search must agree with the library's at every place of its eight-character
    // blocks and their tails.
    void indexOfCharAgreesWithTheLibrary()
    {
        // Lengths 0 to 40 cover five whole eight-character blocks plus every tail length. With at
        // = -1 the string holds no line feed at all, so the not-found result is compared too.
        for (int length = 0; length <= 40; ++length) {
            for (int at = -1; at < length; ++at) {
                QString s(length, QLatin1Char('a'));
                if (at >= 0)
                    s[at] = QChar(u'\n');
                if (at + 3 < length)
                    s[at + 3] = QChar(u'\n');   // a second one after it
                // A start of -2 is compared with the library searching from 0. A start of at + 1
                // skips the first line feed and must find the second one, if there is one. A start
                // of length + 2 lies past the end and must give -1, as the library does.
                for (const qsizetype from : {qsizetype(-2), qsizetype(0), qsizetype(at + 1), qsizetype(length + 2)})
                    QCOMPARE(indexOfChar(s, u'\n', from), QStringView(s).indexOf(QLatin1Char('\n'), qMax<qsizetype>(from, 0)));
            }
        }
        // Each of the first three code units holds the byte 0x0A in its low or high half. A search
        // that matched single bytes instead of whole 16-bit units would therefore stop before
        // index 3.
        const QString high = QStringLiteral("x\u010a\u0a0a\n");   // code units whose bytes hold 0x0A
        QCOMPARE(indexOfChar(high, u'\n'), 3);
    }

    void trimRemovesControlCodes()
    {
        // Codes 0 and 31 sit at the outer ends, with tab, blank, CR and LF next to them. All of
        // them are at or below 32, so all of them go.
        const QString s = QString(QChar(0)) + QStringLiteral("\t a b \r\n") + QChar(31);
        QCOMPARE(trimmed(s), QStringLiteral("a b"));
        // trimmedLeft keeps the trailing blank, the "\r\n" and code 31.
        QCOMPARE(trimmedLeft(s), QStringLiteral("a b \r\n") + QChar(31));
        // U+00A0 is above 32 and stays.
        QCOMPARE(trimmed(QString(QChar(0xA0)) + QLatin1String(" x")), QString(QChar(0xA0)) + QLatin1String(" x"));
    }

    void caseChangesTouchAsciiOnly()
    {
        // Only a to z change case; ä and ß pass through unchanged.
        QCOMPARE(asciiUpper(QStringLiteral("abc\u00e4\u00df")), QStringLiteral("ABC\u00e4\u00df"));
        QCOMPARE(asciiLower(QStringLiteral("ÄBC")), QStringLiteral("Äbc"));
        QVERIFY(sameTextAscii(QStringLiteral("MsgId"), QStringLiteral("MSGID")));
        // These two differ only in a letter outside ASCII, so they do not match.
        QVERIFY(!sameTextAscii(QStringLiteral("\u00e4"), QStringLiteral("\u00c4")));
        QVERIFY(compareAsciiCI(QStringLiteral("a"), QStringLiteral("B")) < 0);
        // With an equal prefix, the longer string sorts after the shorter one.
        QVERIFY(compareAsciiCI(QStringLiteral("ab"), QStringLiteral("A")) > 0);
        QCOMPARE(indexOfAsciiCI(QStringLiteral("xxFunctionyy"), QStringLiteral("FUNCTION")), 2);
        // A needle longer than the text gives -1 rather than reading past the end.
        QCOMPARE(indexOfAsciiCI(QStringLiteral("abc"), QStringLiteral("abcd")), -1);
    }

    void paths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("ext");
        QTest::newRow("plain") << "/a/b/de.po" << "de.po" << "/a/b/" << ".po";
        QTest::newRow("backslashes") << "a\\b\\de.po" << "de.po" << "a\\b\\" << ".po";
        // The dot in "a.b" lies before the last delimiter, so it does not start an extension, and
        // the extension is empty.
        QTest::newRow("dot in folder") << "/a.b/c" << "c" << "/a.b/" << "";
        // Only the last dot starts the extension. A name with no delimiter has an empty folder.
        QTest::newRow("two dots") << "my.tool.exe" << "my.tool.exe" << "" << ".exe";
    }
    void paths()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QFETCH(QString, ext);
        QCOMPARE(extractFileName(path), name);
        QCOMPARE(extractFilePath(path), folder);
        QCOMPARE(extractFileExt(path), ext);
    }

    void changeExtAndExpand()
    {
        QCOMPARE(changeFileExt(QStringLiteral("/p/languages/de/default.po"), QStringLiteral(".~po")),
                 QStringLiteral("/p/languages/de/default.~po"));
        QCOMPARE(changeFileExt(QStringLiteral("/p.q/noext"), QStringLiteral(".ini")), QStringLiteral("/p.q/noext.ini"));
        // ".." cancels "x", and the relative remainder is joined to the base folder, which needs
        // no trailing slash.
        QCOMPARE(expandFileName(QStringLiteral("x/../y.po"), QStringLiteral("/base")), QStringLiteral("/base/y.po"));
        // Backslashes come out as forward slashes, and the trailing delimiter is kept.
        QCOMPARE(expandFileName(QStringLiteral("sub\\dir\\"), QStringLiteral("/base/")), QStringLiteral("/base/sub/dir/"));
        QCOMPARE(includeTrailingDelimiter(QStringLiteral("/a")), QStringLiteral("/a/"));
        // An empty path stays empty instead of becoming "/".
        QCOMPARE(includeTrailingDelimiter(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
