#include "catalog/PoParser.h"
#include "platform/TextFileReader.h"

#include <QBuffer>
#include <QtTest>

using namespace lexmint;

namespace {

// NUL shown as "|", so that plural entries read well in the tables.
QString show(const QString &s)
{
    QString r = s;
    r.replace(QChar(u'\0'), QLatin1Char('|'));
    return r;
}

QString describe(const TPoEntry &e)
{
    return show(e.MsgId) + QStringLiteral(" => ") + show(e.MsgStr) + (e.Fuzzy ? QStringLiteral(" (fuzzy)") : QString());
}

// Feeds the lines (split at "\n") and a final empty line, as the end of a file does.
QStringList parseLines(const QString &text, TPoParser &parser)
{
    QStringList entries;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (const TPoEntry *e = parser.AddLine(line))
            entries.append(describe(*e));
    if (const TPoEntry *e = parser.AddLine(QString()))
        entries.append(describe(*e));
    return entries;
}

struct FileRead {
    QStringList entries;
    QString error;
    int errorLine = 0;
};

FileRead readBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TextFileReader reader;
    reader.setDevice(&buffer);
    TPoParser parser;
    FileRead r;
    try {
        while (const TPoEntry *e = parser.ReadNextEntry(reader))
            r.entries.append(describe(*e) + QStringLiteral(" @") + QString::number(e->IdLine));
    } catch (const EPoParseError &e) {
        r.error = e.message();
        r.errorLine = parser.CurrentLineNumber();
        if (e.lineNumber() != r.errorLine)
            r.error = QStringLiteral("line numbers disagree");
    }
    return r;
}

} // namespace

class TestPoParser : public QObject {
    Q_OBJECT
private slots:
    void entries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("plain") << "msgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b"};
        QTest::newRow("keywords in any case") << "MsgId \"a\"\nMSGSTR \"b\"" << QStringList{"a => b"};
        QTest::newRow("blanks around") << "  msgid   \"a\"  \n\tmsgstr\"b\"" << QStringList{"a => b"};
        QTest::newRow("continuation lines") << "msgid \"\"\n\"ab\"\n\"cd\"\nmsgstr \"x\"\n\"y\"" << QStringList{"abcd => xy"};
        QTest::newRow("plural") << "msgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"e\"\nmsgstr[1] \"m\""
                                << QStringList{"one|many => e|m"};
        QTest::newRow("index 2 right after 0") << "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\"\nmsgstr[2] \"z\""
                                               << QStringList{"a|b => x|z"};
        QTest::newRow("index 1 without index 0") << "msgid \"a\"\nmsgstr[1] \"x\"" << QStringList{"a => |x"};
        QTest::newRow("untranslated plural") << "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"\"\nmsgstr[1] \"\""
                                             << QStringList{"a|b => |"};
        QTest::newRow("entries need a blank line") << "msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"\nmsgstr \"d\""
                                                   << QStringList{"ac => bd"};
        QTest::newRow("two entries") << "msgid \"a\"\nmsgstr \"b\"\n\n\n  \nmsgid \"c\"\nmsgstr \"d\""
                                     << QStringList{"a => b", "c => d"};
        QTest::newRow("string at entry start continues the last keyword's field")
            << "msgid \"a\"\nmsgstr \"b\"\n\n\"c\"\nmsgid \"d\"\nmsgstr \"\"" << QStringList{"a => b", "d => c"};
        QTest::newRow("header") << "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"" << QStringList{" => Language: de\n"};
        QTest::newRow("fuzzy") << "#, fuzzy\nmsgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b (fuzzy)"};
        QTest::newRow("fuzzy in capitals") << "#, FUZZY\nmsgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b (fuzzy)"};
        QTest::newRow("fuzzy among other flags") << "#, c-format, fuzzy\nmsgid \"a\"\nmsgstr \"b\""
                                                 << QStringList{"a => b (fuzzy)"};
        QTest::newRow("fuzzy first of two flags") << "#, fuzzy, no-c-format\nmsgid \"a\"\nmsgstr \"b\""
                                                  << QStringList{"a => b (fuzzy)"};
        QTest::newRow("fuzzy without blank") << "#,fuzzy\nmsgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b (fuzzy)"};
        QTest::newRow("other flags only") << "#, c-format\nmsgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b"};
        QTest::newRow("a flag that only begins with fuzzy") << "#, fuzzyish\nmsgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b"};
        QTest::newRow("obsolete entries get numbered keys")
            << "#~ msgid \"x\"\n#~ msgstr \"y\"\n\n#, fuzzy\n#~ msgid \"z\"\n#~ msgstr \"\""
            << QStringList{"#*1 => ", "#*2 =>  (fuzzy)"};
        QTest::newRow("escapes") << "msgid \"a\\x41b \\q \\r \\\\ \\\" \\t \\n\"\nmsgstr \"\\0\""
                                 << QStringList{"aAb q r \\ \" \t \n => |"};
        QTest::newRow("one double quote is an empty string") << "msgid \"\nmsgstr \"b\"" << QStringList{" => b"};
    }
    void entries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        TPoParser parser;
        QCOMPARE(parseLines(text, parser), entries);
    }

    void comments()
    {
        TPoParser parser;
        const QString text = QStringLiteral("# translator says\n#. extracted\n#: main.pas:12\n#| msgid \"old\"\n"
                                            "#   \n## double\n#,  fuzzy \nmsgid \"a\"\n#~ stray\nmsgstr \"b\"\n");
        TPoEntry *entry = nullptr;
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (TPoEntry *e = parser.AddLine(line))
                entry = e;
        QVERIFY(entry);
        QCOMPARE(entry->UserCommentList, QStringList{"# translator says"});
        QCOMPARE(entry->AutoCommentList,
                 (QStringList{"#. extracted", "#: main.pas:12", "#| msgid \"old\"", "#", "## double"}));
        QCOMPARE(entry->HistCommentList, QStringList{"#~ stray"});
        QCOMPARE(entry->MsgId, QStringLiteral("a"));   // the msgid came first, so no "#*" key
        QVERIFY(entry->Fuzzy);
        QCOMPARE(entry->IdLine, 8);
        QCOMPARE(parser.HistCount(), 0);
        QVERIFY(!parser.IsMsgId());
    }

    void unescape_data()
    {
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<QString>("text");
        QTest::newRow("hex") << "a\\x41b" << "aAb";
        QTest::newRow("unknown letter keeps the letter") << "\\q" << "q";
        QTest::newRow("r is not a carriage return") << "\\r" << "r";
        QTest::newRow("final lone backslash stays") << "abc\\" << "abc\\";
        QTest::newRow("backslash pair") << "\\\\" << "\\";
        QTest::newRow("escaped backslash at the end") << "a\\\\" << "a\\";
        QTest::newRow("escape result is not read again") << "\\\\n" << "\\n";
        QTest::newRow("one hex digit at the end") << "\\x4" << QString(QChar(4));
        QTest::newRow("hex takes two digits only") << "\\x414" << "A4";
        QTest::newRow("lower-case hex") << "\\x1b" << QString(QChar(0x1b));
        QTest::newRow("tab and line feed") << "\\t\\n" << "\t\n";
        QTest::newRow("NUL") << "\\0x" << QString::fromUtf16(u"\0x", 2);
        QTest::newRow("character after hex") << "\\x01\\A" << QStringLiteral("\u0001A");
        QTest::newRow("nothing to do") << "plain text" << "plain text";
    }
    void unescape()
    {
        QFETCH(QString, escaped);
        QFETCH(QString, text);
        QCOMPARE(UnescapePoString(escaped), text);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("msgctxt") << "msgid \"a\"\nmsgstr \"b\"\n\nmsgctxt \"c\"\nmsgid \"d\"" << 4
                                 << "Exception Exception in line 4:\r\nIllegal line: msgctxt \"c\"";
        QTest::newRow("blank before the index") << "msgid \"a\"\nmsgstr [1] \"x\"" << 2
                                                << "Exception Exception in line 2:\r\nIllegal line: [1] \"x\"";
        QTest::newRow("two-digit index") << "msgid \"a\"\nmsgstr[10] \"x\"" << 2
                                         << "Exception Exception in line 2:\r\nIllegal line: ] \"x\"";
        QTest::newRow("unclosed string") << "msgid \"abc" << 1 << "Exception Exception in line 1:\r\nIllegal line: \"abc";
        QTest::newRow("keyword glued to letters") << "\n\nmsgidx \"a\"" << 3
                                                  << "Exception Exception in line 3:\r\nIllegal line: x \"a\"";
        QTest::newRow("bare word") << "hello" << 1 << "Exception Exception in line 1:\r\nIllegal line: hello";
        QTest::newRow("bad hex escape") << "msgid \"\\xzz\"" << 1
                                        << "Exception EConvertError in line 1:\r\n\"zz\" is not a valid hexadecimal number";
        QTest::newRow("x at the end of the string") << "msgid \"a\"\nmsgstr \"b\\x\"" << 2
                                                    << "Exception EConvertError in line 2:\r\n\"\" is not a valid hexadecimal number";
        QTest::newRow("raw NUL inside a string") << QString::fromUtf16(u"msgid \"a\0b\"", 11) << 1
                                                 << "Exception Exception in line 1:\r\nIllegal line: msgid \"a";
    }
    void errors()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        TPoParser parser;
        try {
            parseLines(text, parser);
            QFAIL("no error");
        } catch (const EPoParseError &e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(e.lineNumber(), line);
            QCOMPARE(parser.CurrentLineNumber(), line);
        }
    }

    void files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("errorLine");
        QTest::addColumn<QString>("error");
        QTest::newRow("no final blank line") << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"d\"")
                                             << QStringList{"a => b @1", "c => d @4"} << 0 << "";
        QTest::newRow("byte-order mark on any line")
            << QByteArray("\xEF\xBB\xBFmsgid \"a\"\n\xEF\xBB\xBFmsgstr \"b\"\n")
            << QStringList{"a => b @1"} << 0 << "";
        QTest::newRow("CR LF and lone CR") << QByteArray("msgid \"a\"\r\nmsgstr \"b\r\"\r\n\r\n")
                                           << QStringList{"a => b @1"} << 0 << "";
        QTest::newRow("control-Z at the end") << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\x1A\x1A\r\n")
                                              << QStringList{"a => b @1"} << 0 << "";
        QTest::newRow("control-Z inside the file")
            << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\x1A\"\nmsgstr \"d\"\n")
            << QStringList{"a => b @1"} << 4 << "Exception Exception in line 4:\r\nIllegal line: msgid \"c";
        QTest::newRow("invalid UTF-8")
            << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"Gr\xF6\xDF" "e\"\n")
            << QStringList{"a => b @1"} << 5
            << QStringLiteral("Exception EConvertError in line 5:\r\nInvalid UTF-8 byte sequence: msgstr \"Gr\uFFFD\uFFFDe\"");
        QTest::newRow("truncated file") << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"unfini")
                                        << QStringList{"a => b @1"} << 5
                                        << "Exception Exception in line 5:\r\nIllegal line: \"unfini";
        QTest::newRow("empty file") << QByteArray() << QStringList() << 0 << "";
        QTest::newRow("only comments") << QByteArray("# just a note\n#. and another\n")
                                       << QStringList{" =>  @0"} << 0 << "";
        QTest::newRow("obsolete keys run through the file")
            << QByteArray("#~ msgid \"x\"\n\nmsgid \"a\"\nmsgstr \"b\"\n\n#~ msgid \"y\"\n")
            << QStringList{"#*1 =>  @0", "a => b @3", "#*2 =>  @0"} << 0 << "";
    }
    void files()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        QFETCH(int, errorLine);
        QFETCH(QString, error);
        const FileRead r = readBytes(bytes);
        QCOMPARE(r.entries, entries);
        QCOMPARE(r.errorLine, errorLine);
        QCOMPARE(r.error, error);
    }

    void endOfFileIsReportedOnce()
    {
        QBuffer buffer;
        buffer.setData("msgid \"a\"\nmsgstr \"b\"");
        buffer.open(QIODevice::ReadOnly);
        TextFileReader reader;
        reader.setDevice(&buffer);
        TPoParser parser;
        QVERIFY(parser.ReadNextEntry(reader));
        QCOMPARE(parser.CurrentLineNumber(), 3);   // two lines and the empty line at the end
        QVERIFY(!parser.ReadNextEntry(reader));
    }

    void veryLongString()
    {
        const QByteArray text(4 * 1024 * 1024, 'w');
        const FileRead r = readBytes("msgid \"x\"\nmsgstr \"" + text + "\\n\"\n");
        QCOMPARE(r.entries.size(), 1);
        QCOMPARE(r.entries[0].size(), qsizetype(text.size() + QByteArrayView("x =>  @1").size() + 1));
    }
};

QTEST_GUILESS_MAIN(TestPoParser)
#include "tst_poparser.moc"
