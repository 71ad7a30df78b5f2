/*
 * Checks how TPoParser turns catalogue text into entries, along three paths: lines fed one at a
 * time through AddLine and EndOfFile, whole byte streams read through ReadNextEntry over a
 * TextFileReader on a QBuffer, and the string unescaper UnescapePoString on its own. Each entry
 * the parser hands back is turned into text by describe at once, before the parser is called
 * again, so the data tables can list expected entries as plain strings. Error rows catch
 * EPoParseError and hold both its line number and the parser's CurrentLineNumber to the same
 * expected line. Every test function builds its own parser, so no state passes between rows.
 */
#include "catalog/PoParser.h"
#include "platform/TextFileReader.h"

#include <QBuffer>
#include <QTest>

using namespace lexmint;

namespace {

// NUL shown as "|", so that plural entries read well in the tables.
QString show(const QString &s)
{
    QString r = s;
    // A "|" in an expected string can thus be a plural separator or a real pipe: the "context" row
    // expects "<menu|file>", where the "|" comes from the catalogue text itself.
    r.replace(QChar(u'\0'), QLatin1Char('|'));
    return r;
}

// "<context> msgid => msgstr (fuzzy) [other flags] {comments}", the parts shown only
// where the entry has them.
QString describe(const TPoEntry &e)
{
    QString d;
    // HasMsgCtxt decides, not emptiness: a msgctxt "" still counts, which is why the "empty
    // context" row expects "<> a => b".
    if (e.HasMsgCtxt())
        d += QLatin1Char('<') + show(e.MsgCtxt) + QStringLiteral("> ");
    d += show(e.MsgId) + QStringLiteral(" => ") + show(e.MsgStr);
    // Fuzzy is a separate bool and not one of Flags, so "#, c-format, fuzzy" is described as
    // "(fuzzy) [c-format]", with the other flags joined by ", ".
    if (e.Fuzzy)
        d += QStringLiteral(" (fuzzy)");
    if (!e.Flags.isEmpty())
        d += QStringLiteral(" [") + e.Flags.text() + QLatin1Char(']');
    // User comments come before automatic ones here, whatever their order in the file;
    // HistCommentList is left out, so "#~" lines are only checked in the comments test.
    const QStringList comments = e.UserCommentList + e.AutoCommentList;
    if (!comments.isEmpty())
        d += QStringLiteral(" {") + comments.join(QLatin1Char('|')) + QLatin1Char('}');
    return d;
}

// Feeds the lines (split at "\n"), then the end of the lines.
QStringList parseLines(const QString &text, TPoParser &parser)
{
    QStringList entries;
    // Splitting at "\n" turns a final line feed into one more empty line, which is fed too.
    // AddLine hands back an entry when the fed line finishes one, for example a msgid line after a
    // msgstr, and EndOfFile gives back the entry still open, if there is one.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (const TPoEntry *e = parser.AddLine(line))
            entries.append(describe(*e));
    if (const TPoEntry *e = parser.EndOfFile())
        entries.append(describe(*e));
    return entries;
}

// Holds what readBytes got before any exception: each entry described with " @" and its IdLine,
// then the error message and line. An empty error and errorLine 0 mean the whole input was read.
struct FileRead {
    QStringList entries;
    QString error;
    int errorLine = 0;
};

FileRead readBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    // The bytes go through TextFileReader as a file's would, so the files rows can check
    // byte-order marks, CR LF, control-Z and UTF-8 decoding without touching the disk.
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
        // When the exception and the parser name different lines, the message is swapped for a
        // fixed text, so the row fails on the error column as well as on errorLine.
        if (e.lineNumber() != r.errorLine)
            r.error = QStringLiteral("line numbers disagree");
    }
    return r;
}

} // namespace

// Each *_data function fills a table whose rows run, through QFETCH, in the test function of the
// same name.
class TestPoParser : public QObject {
    Q_OBJECT
private slots:
    void entries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        // The plain two-line entry. Keywords match in any case, and blanks may surround them or be
        // missing between keyword and string, as the next two rows show.
        QTest::newRow("plain") << "msgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b"};
        QTest::newRow("keywords in any case") << "MsgId \"a\"\nMSGSTR \"b\"" << QStringList{"a => b"};
        QTest::newRow("blanks around") << "  msgid   \"a\"  \n\tmsgstr\"b\"" << QStringList{"a => b"};
        // Continuation lines append to the field of the keyword above: "" + "ab" + "cd" gives
        // "abcd", and "x" + "y" gives "xy".
        QTest::newRow("continuation lines") << "msgid \"\"\n\"ab\"\n\"cd\"\nmsgstr \"x\"\n\"y\"" << QStringList{"abcd => xy"};
        QTest::newRow("plural") << "msgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"e\"\nmsgstr[1] \"m\""
                                << QStringList{"one|many => e|m"};
        // Forms are joined in the order their lines come. msgstr[2] right after msgstr[0] gives
        // "x|z", with no empty form for the skipped index, while the next row, an index 1 alone,
        // yields an empty first form, "|x".
        QTest::newRow("index 2 right after 0") << "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\"\nmsgstr[2] \"z\""
                                               << QStringList{"a|b => x|z"};
        QTest::newRow("index 1 without index 0") << "msgid \"a\"\nmsgstr[1] \"x\"" << QStringList{"a => |x"};
        QTest::newRow("untranslated plural") << "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"\"\nmsgstr[1] \"\""
                                             << QStringList{"a|b => |"};
        QTest::newRow("a msgid after a complete entry begins the next")
            << "msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"\nmsgstr \"d\"" << QStringList{"a => b", "c => d"};
        // A "#," line naming no flag, or naming only empty items, stays as a comment line in the
        // automatic list. The trailing "#," after the blank line becomes an entry of its own, with
        // the key "#*1" and an empty msgstr.
        QTest::newRow("a flag line naming no flag stays a comment")
            << "#,\n#, ,\nmsgid \"a\"\nmsgstr \"b\"\n\n#,\n" << QStringList{"a => b {#,|#, ,}", "#*1 =>  {#,}"};
        // The continuation "b2" still extends the finished entry's msgstr, but a "#:" comment
        // after it starts the next entry, which then takes the comment and the fuzzy flag.
        QTest::newRow("comments after a complete entry begin the next")
            << "msgid \"a\"\nmsgstr \"b\"\n\"b2\"\n#: x.c:1\n#, fuzzy\nmsgid \"c\"\nmsgstr \"d\""
            << QStringList{"a => bb2", "c => d (fuzzy) {#: x.c:1}"};
        QTest::newRow("a msgctxt after a complete plural entry begins the next")
            << "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\nmsgstr[1] \"bs\"\nmsgctxt \"m\"\nmsgid \"c\"\nmsgstr \"d\""
            << QStringList{"a|as => b|bs", "<m> c => d"};
        // The "#~" lines make an entry keyed "#*1" with an empty msgstr; their text is kept in
        // HistCommentList, which describe does not show.
        QTest::newRow("an obsolete entry after a complete entry")
            << "msgid \"a\"\nmsgstr \"b\"\n#~ msgid \"c\"\n#~ msgstr \"d\"" << QStringList{"a => b", "#*1 => "};
        // Until a msgstr has been read, another msgid does not start a new entry but appends to
        // the msgid: "a" + "c" gives "ac".
        QTest::newRow("a msgid before the msgstr continues the entry")
            << "msgid \"a\"\nmsgid \"c\"\nmsgstr \"d\"" << QStringList{"ac => d"};
        // Blank lines inside and after a comment block do not close it; all the comments and the
        // fuzzy flag go to the msgid that follows.
        QTest::newRow("a comment block alone goes with the next entry")
            << "# note\n#. extracted\n\n\n#, fuzzy\n\nmsgid \"a\"\nmsgstr \"b\""
            << QStringList{"a => b (fuzzy) {# note|#. extracted}"};
        QTest::newRow("a comment block at the end is kept on its own")
            << "msgid \"a\"\nmsgstr \"b\"\n\n# the end\n" << QStringList{"a => b", "#*1 =>  {# the end}"};
        QTest::newRow("two-digit plural index")
            << "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"0\"\nmsgstr[1] \"1\"\nmsgstr[2] \"2\"\nmsgstr[3] \"3\"\n"
               "msgstr[4] \"4\"\nmsgstr[5] \"5\"\nmsgstr[6] \"6\"\nmsgstr[7] \"7\"\nmsgstr[8] \"8\"\nmsgstr[9] \"9\"\n"
               "msgstr[10] \"10\"\nmsgstr[11] \"11\""
            << QStringList{"a|b => 0|1|2|3|4|5|6|7|8|9|10|11"};
        QTest::newRow("two entries") << "msgid \"a\"\nmsgstr \"b\"\n\n\n  \nmsgid \"c\"\nmsgstr \"d\""
                                     << QStringList{"a => b", "c => d"};
        // After the blank line, the bare "c" continues the last keyword seen, msgstr, but for the
        // new entry. msgid "d" follows, then msgstr "" appends nothing, so the second entry reads
        // "d => c".
        QTest::newRow("string at entry start continues the last keyword's field")
            << "msgid \"a\"\nmsgstr \"b\"\n\n\"c\"\nmsgid \"d\"\nmsgstr \"\"" << QStringList{"a => b", "d => c"};
        // The header has an empty msgid; the escape "\\n" in its continuation becomes a real line
        // feed in the msgstr.
        QTest::newRow("header") << "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"" << QStringList{" => Language: de\n"};
        QTest::newRow("fuzzy") << "#, fuzzy\nmsgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b (fuzzy)"};
        QTest::newRow("fuzzy in capitals") << "#, FUZZY\nmsgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b (fuzzy)"};
        QTest::newRow("fuzzy among other flags") << "#, c-format, fuzzy\nmsgid \"a\"\nmsgstr \"b\""
                                                 << QStringList{"a => b (fuzzy) [c-format]"};
        QTest::newRow("fuzzy first of two flags") << "#, fuzzy, no-c-format\nmsgid \"a\"\nmsgstr \"b\""
                                                  << QStringList{"a => b (fuzzy) [no-c-format]"};
        QTest::newRow("fuzzy without blank") << "#,fuzzy\nmsgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b (fuzzy)"};
        QTest::newRow("other flags only") << "#, c-format\nmsgid \"a\"\nmsgstr \"b\"" << QStringList{"a => b [c-format]"};
        // Fuzzy must match a whole flag: "fuzzyish" stays among the other flags.
        QTest::newRow("a flag that only begins with fuzzy") << "#, fuzzyish\nmsgid \"a\"\nmsgstr \"b\""
                                                            << QStringList{"a => b [fuzzyish]"};
        // Flags from several lines are merged in first-seen order. Blanks around items are
        // trimmed, empty items are dropped, "FUZZY" in any case goes to Fuzzy, and the repeated
        // c-format is kept once, giving "[c-format, no-wrap, range: 0..10]".
        QTest::newRow("flags of two lines, each once, in order")
            << "#, c-format,no-wrap\n#,  FUZZY , c-format, ,range: 0..10\nmsgid \"a\"\nmsgstr \"b\""
            << QStringList{"a => b (fuzzy) [c-format, no-wrap, range: 0..10]"};
        // Dropping repeats holds within one entry only: the second entry gets c-format again from
        // its own flag line.
        QTest::newRow("a flag line met before") << "#, c-format\nmsgid \"a\"\nmsgstr \"\"\n\n#, c-format\nmsgid \"b\"\nmsgstr \"\""
                                                << QStringList{"a =>  [c-format]", "b =>  [c-format]"};
        QTest::newRow("context") << "msgctxt \"menu\"\n\"|file\"\nmsgid \"Open\"\nmsgstr \"\\x41\"" << QStringList{"<menu|file> Open => A"};
        QTest::newRow("empty context") << "msgctxt \"\"\nmsgid \"a\"\nmsgstr \"b\"" << QStringList{"<> a => b"};
        // Obsolete entries are keyed "#*" with a counter that grows through the parser's life,
        // "#*1" then "#*2". A flag line before the "#~" lines still sets Fuzzy.
        QTest::newRow("obsolete entries get numbered keys")
            << "#~ msgid \"x\"\n#~ msgstr \"y\"\n\n#, fuzzy\n#~ msgid \"z\"\n#~ msgstr \"\""
            << QStringList{"#*1 => ", "#*2 =>  (fuzzy)"};
        // Hex, octal and unknown escapes in one string: "\\x41" gives "A", "\\q" gives "q" and the
        // octal "\\102" gives "B".
        QTest::newRow("escapes") << "msgid \"a\\x41b \\q \\r \\\\ \\\" \\t \\n\"\nmsgstr \"\\102\""
                                 << QStringList{"aAb q \r \\ \" \t \n => B"};
        // A lone double quote reads as an empty string rather than as an illegal line.
        QTest::newRow("one double quote is an empty string") << "msgid \"\nmsgstr \"b\"" << QStringList{" => b"};
    }
    void entries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        TPoParser parser;
        // A fresh parser per row keeps the "#*" counter and any open entry from leaking between
        // rows.
        QCOMPARE(parseLines(text, parser), entries);
    }

    void comments()
    {
        TPoParser parser;
        // The lines cover each comment kind. "# " with a blank is a user comment. "#.", "#:",
        // "#|", the blank-only "#   " (kept trimmed to "#") and "## double" all go to the
        // automatic list. "#~" after the msgid is a history comment.
        const QString text = QStringLiteral("# translator says\n#. extracted\n#: main.pas:12\n#| msgid \"old\"\n"
                                            "#   \n## double\n#,  fuzzy \nmsgid \"a\"\n#~ stray\nmsgstr \"b\"\n");
        TPoEntry *entry = nullptr;
        // No EndOfFile call follows, so the entry must come out of AddLine itself; the last one
        // returned is kept.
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
        // Lines count from 1: the msgid is the eighth line, after seven comment and flag lines.
        QCOMPARE(entry->IdLine, 8);
        // The stray "#~" line inside an entry starts no obsolete entry, so no "#*" key was handed
        // out.
        QCOMPARE(parser.HistCount(), 0);
        QVERIFY(!parser.IsMsgId());
    }

    void unescape_data()
    {
        QTest::addColumn<QString>("escaped");
        QTest::addColumn<QString>("text");
        QTest::newRow("hex") << "a\\x41b" << "aAb";
        QTest::newRow("unknown letter keeps the letter") << "\\q" << "q";
        QTest::newRow("carriage return") << "a\\r\\nb" << "a\r\nb";
        QTest::newRow("bell, backspace, form feed, vertical tab") << "\\a\\b\\f\\v" << "\a\b\f\v";
        QTest::newRow("octal") << "\\101\\12" << "A\n";
        // Octal takes at most three digits: "\\101" gives "A", and the fourth digit "1" stays a
        // plain character.
        QTest::newRow("octal takes three digits at most") << "\\1011" << "A1";
        // Octal also stops at a non-octal digit: "\\1" gives U+0001, then "8" follows as it is.
        QTest::newRow("octal stops at 8") << "\\18" << QStringLiteral("\u00018");
        // A run of octal escapes is gathered as bytes and decoded as UTF-8: "\\303\\266" gives "ö"
        // and "\\303\\237" gives "ß".
        QTest::newRow("octal bytes spell UTF-8") << "Gr\\303\\266\\303\\237e" << QStringLiteral("Gr\u00f6\u00dfe");
        // A U+FEFF spelled in octal is kept, at the start of the run as well as twice in a row.
        QTest::newRow("octal bytes of U+FEFF first in the run") << "\\357\\273\\277x" << QStringLiteral("\uFEFFx");
        QTest::newRow("octal bytes of U+FEFF twice") << "\\357\\273\\277\\357\\273\\277" << QStringLiteral("\uFEFF\uFEFF");
        QTest::newRow("final lone backslash stays") << "abc\\" << "abc\\";
        QTest::newRow("backslash pair") << "\\\\" << "\\";
        QTest::newRow("escaped backslash at the end") << "a\\\\" << "a\\";
        // The backslash pair gives one backslash, and the "n" after it is not read as part of a
        // new escape.
        QTest::newRow("escape result is not read again") << "\\\\n" << "\\n";
        // Hex takes up to two digits, and one digit at the end of the string is enough.
        QTest::newRow("one hex digit at the end") << "\\x4" << QString(QChar(4));
        QTest::newRow("hex takes two digits only") << "\\x414" << "A4";
        QTest::newRow("lower-case hex") << "\\x1b" << QString(QChar(0x1b));
        QTest::newRow("tab and line feed") << "\\t\\n" << "\t\n";
        // Here "\\0" gives a NUL that UnescapePoString returns as it is; inside a catalogue field
        // the parser refuses the same NUL, as the errors rows show.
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
        // Messages read "Exception <class> in line <n>:", then CR LF and the reason. "Illegal
        // line" quotes the text from the place where parsing stopped, here the index after the
        // blank.
        QTest::newRow("blank before the index") << "msgid \"a\"\nmsgstr [1] \"x\"" << 2
                                                << "Exception Exception in line 2:\r\nIllegal line: [1] \"x\"";
        QTest::newRow("index with a letter") << "msgid \"a\"\nmsgstr[1x] \"x\"" << 2
                                             << "Exception Exception in line 2:\r\nIllegal line: ] \"x\"";
        QTest::newRow("msgctxt without a string") << "\nmsgctxt menu" << 2
                                                  << "Exception Exception in line 2:\r\nIllegal line: menu";
        // The octal byte "\\344" opens a UTF-8 sequence that "x" does not continue, so the run
        // cannot be decoded.
        QTest::newRow("octal bytes that are no UTF-8") << "msgid \"\\344x\"" << 1
                                                       << "Exception EConvertError in line 1:\r\n"
                                                          "Octal escapes that are no UTF-8 byte sequence: \\344x";
        QTest::newRow("octal escape above a byte") << "msgid \"a\\400b\"" << 1
                                                   << "Exception EConvertError in line 1:\r\n"
                                                      "The octal escape \\400 is above \\377, the largest byte value";
        // A byte value above "\\377" raises even right after another octal escape, and the line
        // given is the msgstr's, 2.
        QTest::newRow("largest octal escape") << "msgid \"a\"\nmsgstr \"\\303\\777\"" << 2
                                              << "Exception EConvertError in line 2:\r\n"
                                                 "The octal escape \\777 is above \\377, the largest byte value";
        // NUL is refused in every field, whether it is spelled in octal or hex, and in plural
        // forms too.
        QTest::newRow("octal NUL in a msgstr") << "msgid \"a\"\nmsgstr \"x\\0\"" << 2
                                               << "Exception EConvertError in line 2:\r\n"
                                                  "A NUL character (\\0) cannot be part of a catalogue string";
        QTest::newRow("hexadecimal NUL in a context") << "msgctxt \"\\x00\"" << 1
                                                      << "Exception EConvertError in line 1:\r\n"
                                                         "A NUL character (\\0) cannot be part of a catalogue string";
        QTest::newRow("NUL in a plural form") << "msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"\\000\"" << 3
                                              << "Exception EConvertError in line 3:\r\n"
                                                 "A NUL character (\\0) cannot be part of a catalogue string";
        // An entry takes one msgid_plural; a second one in the same entry is an illegal line.
        QTest::newRow("second msgid_plural") << "msgid \"a\"\nmsgid_plural \"b\"\nmsgid_plural \"c\"" << 3
                                             << "Exception Exception in line 3:\r\nIllegal line: msgid_plural \"c\"";
        QTest::newRow("unclosed string") << "msgid \"abc" << 1 << "Exception Exception in line 1:\r\nIllegal line: \"abc";
        QTest::newRow("keyword glued to letters") << "\n\nmsgidx \"a\"" << 3
                                                  << "Exception Exception in line 3:\r\nIllegal line: x \"a\"";
        QTest::newRow("bare word") << "hello" << 1 << "Exception Exception in line 1:\r\nIllegal line: hello";
        QTest::newRow("bad hex escape") << "msgid \"\\xzz\"" << 1
                                        << "Exception EConvertError in line 1:\r\n\"zz\" is not a valid hexadecimal number";
        QTest::newRow("x at the end of the string") << "msgid \"a\"\nmsgstr \"b\\x\"" << 2
                                                    << "Exception EConvertError in line 2:\r\n\"\" is not a valid hexadecimal number";
        // The length is given so the raw NUL stays in the text; the quoted rest of the line ends
        // where the NUL was.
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
            // Reaching this line means parseLines returned normally, which fails the row.
            QFAIL("no error");
        } catch (const EPoParseError &e) {
            QCOMPARE(e.message(), message);
            // The exception's own line and the parser's CurrentLineNumber must both point at the
            // bad line.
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
        // A byte-order mark is skipped at the start of every line, not only the first.
        QTest::newRow("byte-order mark on any line")
            << QByteArray("\xEF\xBB\xBFmsgid \"a\"\n\xEF\xBB\xBFmsgstr \"b\"\n")
            << QStringList{"a => b @1"} << 0 << "";
        // CR LF ends lines, and a lone CR inside the quoted string is dropped, so the msgstr is
        // just "b".
        QTest::newRow("CR LF and lone CR") << QByteArray("msgid \"a\"\r\nmsgstr \"b\r\"\r\n\r\n")
                                           << QStringList{"a => b @1"} << 0 << "";
        // Control-Z bytes after the last line are taken as the end of the file.
        QTest::newRow("control-Z at the end") << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\x1A\x1A\r\n")
                                              << QStringList{"a => b @1"} << 0 << "";
        QTest::newRow("control-Z inside the file")
            << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\x1A\"\nmsgstr \"d\"\n")
            << QStringList{"a => b @1"} << 4 << "Exception Exception in line 4:\r\nIllegal line: msgid \"c";
        // These Latin-1 bytes are no valid UTF-8; the message shows the line with each bad byte as
        // U+FFFD.
        QTest::newRow("invalid UTF-8")
            << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"Gr\xF6\xDF" "e\"\n")
            << QStringList{"a => b @1"} << 5
            << QStringLiteral("Exception EConvertError in line 5:\r\nInvalid UTF-8 byte sequence: msgstr \"Gr\uFFFD\uFFFDe\"");
        QTest::newRow("truncated file") << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\"\nmsgstr \"unfini")
                                        << QStringList{"a => b @1"} << 5
                                        << "Exception Exception in line 5:\r\nIllegal line: \"unfini";
        QTest::newRow("empty file") << QByteArray() << QStringList() << 0 << "";
        // A file of comments alone gives one "#*1" entry that carries them, with IdLine 0 because
        // it has no msgid line.
        QTest::newRow("only comments") << QByteArray("# just a note\n#. and another\n")
                                       << QStringList{"#*1 =>  {# just a note|#. and another} @0"} << 0 << "";
        QTest::newRow("entries without blank lines keep their lines")
            << QByteArray("msgid \"a\"\nmsgstr \"b\"\nmsgid \"c\"\nmsgstr \"d\"\n") << QStringList{"a => b @1", "c => d @3"}
            << 0 << "";
        // The "#*" counter runs through the whole file, past the real entry between, and obsolete
        // entries have IdLine 0.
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
        // After the end has been reported once, another call must give null again rather than the
        // last entry.
        QVERIFY(!parser.ReadNextEntry(reader));
    }

    void veryLongString()
    {
        // Four MiB of one letter on one line, so reading and unescaping face one very long string.
        const QByteArray text(4 * 1024 * 1024, 'w');
        const FileRead r = readBytes("msgid \"x\"\nmsgstr \"" + text + "\\n\"\n");
        QCOMPARE(r.entries.size(), 1);
        // describe gives "x => " (5 characters), the msgstr and " @1" (3 characters), which
        // together match the 8 of "x =>  @1". The "\\n" escape adds one line feed, so the length
        // is 4194304 + 8 + 1.
        QCOMPARE(r.entries[0].size(), qsizetype(text.size() + QByteArrayView("x =>  @1").size() + 1));
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TestPoParser)
#include "tst_poparser.moc"
