/*
 * Checks the catalogue writer: EscapeString, SplitPosition, the keyword and line writers,
 * TPoEntry::WriteToStream, PoEntryWriter and WriteNewPoHeader. Most tests write into a QBuffer and
 * compare the UTF-8 bytes, with lines ended by CR LF and each entry followed by an empty line. Two
 * randomized tests hold the writer's block-wise shortcuts to slower references: splitByTheRules
 * for the split position, and WriteKeyword for the entry writer. Other tests make a device run out
 * of room to reach the write error, and send written files through GNU msgfmt and msgunfmt, then
 * read both files through TPoParser and compare the entries.
 */
#include "catalog/PoEntry.h"
#include "catalog/PoParser.h"
#include "catalog/PoWriter.h"
#include "platform/Errors.h"
#include "platform/TextFileReader.h"

#include <QBuffer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

// The length keeps embedded NULs, which separate plural parts in msgid and msgstr, for example
// u"file\0files" with n 10.
QString nul(const char16_t *s, qsizetype n) { return QString::fromUtf16(s, n); }

QString written(const TPoEntry &entry, bool comments = true)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The second argument decides whether user and automatic comments are written; the flag line
    // is written either way, as commentsAndFlags shows.
    entry.WriteToStream(buffer, comments);
    return QString::fromUtf8(buffer.data());
}

TPoEntry makeEntry(const QString &msgid, const QString &msgstr)
{
    // Only the two strings are set; the context and every comment and flag field keep their
    // defaults.
    TPoEntry e;
    e.MsgId = msgid;
    e.MsgStr = msgstr;
    return e;
}

// A device that takes at most `room` bytes in all.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        const qint64 n = qMin(len, m_room);
        m_room -= n;
        return n;
    }
private:
    qint64 m_room;
};

// The split rules as stated, one character at a time: the reference for the writer's
// block-wise scan.
int splitByTheRules(QStringView s, int limit)
{
    if (s.isEmpty())
        return 0;
    // max(limit, 1) makes a limit of 1 or less still take one character, so the output moves
    // forward.
    const int n = int(qMin<qsizetype>(s.size(), qMax(limit, 1)));
    // Positions are 1-based counts: a value p means the cut comes after the p-th character, and 0
    // means none was seen.
    int firstLf = 0, lastLf = 0, lastBlank = 0;
    for (int pos = 1; pos <= n; ++pos) {
        if (s[pos - 1] == QLatin1Char('\n')) {
            firstLf = firstLf ? firstLf : pos;
            lastLf = pos;
        } else if (s[pos - 1] == QLatin1Char(' ')) {
            lastBlank = pos;
        }
    }
    // A line feed in the scanned part always decides, and no control or surrogate check follows.
    // The first one wins if it is at least the third character and comes before n, else the last
    // one does: "ab\ncd" gives 3, "\nabc" gives 1, "a\nb\ncdef" gives 4 (first at 2, last at 4).
    if (firstLf)
        return firstLf >= 3 && firstLf < n ? firstLf : lastLf;
    // The blank is compared with half the limit, not half of n. With limit 70 and 44 characters, a
    // blank at 41 is past 35 and wins; one at 30 is not, and the cut stays at n.
    const int r = lastBlank > limit / 2 ? lastBlank : n;
    int result = r;
    // For "ab" + U+0001 at limit 70, r is 3 and its character is a control character, so the loop
    // stops at "b" and the result is 2. When every character before is a control character, no
    // position is found and r stands, as in the 80-character row that expects 70.
    if (r >= 2 && s[r - 1].unicode() < 32) {
        for (int pos = r - 1; pos >= 1; --pos) {
            if (s[pos - 1].unicode() >= 32 || s[pos - 1] == QLatin1Char('\n')) {
                result = pos;
                break;
            }
        }
    }
    // A cut between a high and a low surrogate moves one back. When that would leave nothing, as
    // for a pair that comes first at limit 1, the cut goes forward to 2 so the whole pair goes
    // out.
    if (result < s.size() && s[result - 1].isHighSurrogate() && s[result].isLowSurrogate())
        result = result > 1 ? result - 1 : 2;
    return result;
}

// Characters the writer's scan must tell apart, among them characters whose low byte
// is a line feed, blank, quote or backslash, and characters beyond U+7FFF.
const QStringList &trickyAlphabet()
{
    static const QStringList alphabet = {
        "a", " ", " ", "\n", "\"", "\\", "\x01", "\t", "0", "F", "\x7f",
        QStringLiteral("\u00e4"), QStringLiteral("\u20ac"), QStringLiteral("\U0001F600"),
        QStringLiteral("\u0100"), QStringLiteral("\u0a0a"), QStringLiteral("\u0120"), QStringLiteral("\u800a"),
        QStringLiteral("\u8020"), QStringLiteral("\uff22"), QStringLiteral("\uff5c"), QStringLiteral("\uffff")};
    return alphabet;
}

QString findTool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Runs a GNU gettext tool; returns its standard error, or "exit N: ..." when it failed.
QString runTool(const QString &tool, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(tool, args);
    // After 60 seconds without finishing, the exit code is left untouched, so callers that set it
    // to -1 beforehand see a failure.
    if (!p.waitForFinished(60000))
        return QStringLiteral("did not finish");
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardError());
}

} // namespace

class TestPoWriter : public QObject {
    Q_OBJECT
private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << "Hello, world!" << "Hello, world!";
        QTest::newRow("quote and backslash") << "say \"x\\y\"" << "say \\\"x\\\\y\\\"";
        QTest::newRow("tab and line feed") << "a\tb\nc" << "a\\tb\\nc";
        // Carriage returns are dropped, so "a\r\nb" comes out as "a\\nb".
        QTest::newRow("carriage return is dropped") << "a\r\nb" << "a\\nb";
        // Other control characters become "\\x" with two upper-case hex digits.
        QTest::newRow("control character") << QStringLiteral("\u001b[0m") << "\\x1B[0m";
        // After a numeric escape, a following hex digit would read as part of it, so it is escaped
        // too: U+0001 then "A" gives "\\x01\\x41". Letters beyond F, non-ASCII characters and the
        // quote need no such care.
        QTest::newRow("hex letter after a numeric escape") << QStringLiteral("\u0001A") << "\\x01\\x41";
        // NUL is written "\\0", and a digit after it becomes "\\x31" so that it does not extend an
        // octal escape.
        QTest::newRow("digit after NUL") << nul(u"\0" "1", 2) << "\\0\\x31";
        QTest::newRow("digits after a numeric escape") << QStringLiteral("\u000212") << "\\x02\\x31\\x32";
        QTest::newRow("other letter after a numeric escape") << QStringLiteral("\u0001g") << "\\x01g";
        QTest::newRow("non-ASCII after a numeric escape") << QStringLiteral("\u0001\u00e4") << "\\x01\u00e4";
        QTest::newRow("quote after a numeric escape") << QStringLiteral("\u0001\"") << "\\x01\\\"";
        // A "\\n" escape clears that state, while a dropped CR does not, so the "A" after U+0001
        // and a CR is still escaped.
        QTest::newRow("line feed ends the numeric state") << QStringLiteral("\u0001\nA") << "\\x01\\nA";
        QTest::newRow("carriage return keeps the numeric state") << QStringLiteral("\u0001\rA") << "\\x01\\x41";
        QTest::newRow("digit without an escape before") << "a1" << "a1";
        QTest::newRow("NUL") << nul(u"a\0z", 3) << "a\\0z";
        QTest::newRow("non-ASCII") << QStringLiteral("\u00e4\u20ac\U0001F600") << QStringLiteral("\u00e4\u20ac\U0001F600");
    }
    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        // With true the result comes quoted, otherwise bare.
        QCOMPARE(EscapeString(text, false), escaped);
        QCOMPARE(EscapeString(text, true), QLatin1Char('"') + escaped + QLatin1Char('"'));
        // Escaping and unescaping give the text back (without carriage returns).
        QString expected = text;
        expected.remove(QLatin1Char('\r'));
        // The round trip leaves out CR because the escaper drops it.
        QCOMPARE(UnescapePoString(escaped), expected);
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("position");
        const QString a70(70, QLatin1Char('a'));
        // position counts the characters for the first line; empty text gives 0.
        QTest::newRow("empty") << "" << 70 << 0;
        QTest::newRow("short") << "abc" << 70 << 3;
        QTest::newRow("80 letters") << QString(80, QLatin1Char('x')) << 70 << 70;
        QTest::newRow("44 characters, last blank at 41") << QString(40, QLatin1Char('a')) + " bcd" << 70 << 41;
        // The blank at 30 is not past 70 / 2, so the cut stays at the limit.
        QTest::newRow("blank in the first half is ignored") << QString(29, QLatin1Char('a')) + " " + a70 << 70 << 70;
        QTest::newRow("blank at 36") << QString(35, QLatin1Char('a')) + " " + a70 << 70 << 36;
        // Of the blanks at 41 and 43, the last one within the limit counts.
        QTest::newRow("last blank within the limit") << QString(40, QLatin1Char('a')) + " b c" + a70 << 70 << 43;
        QTest::newRow("early line feed") << "ab\ncd" << 70 << 3;
        QTest::newRow("line feed first") << "\nabc" << 70 << 1;
        QTest::newRow("line feed second") << "a\nbc" << 70 << 2;
        QTest::newRow("first of two line feeds") << "abcd\nefg\nhij" << 70 << 5;
        QTest::newRow("last line feed when the first is early") << "a\nb\ncdef" << 70 << 4;
        // A line feed past the limit is not seen, so 70 letters form the line.
        QTest::newRow("line feed beyond the limit") << QString(75, QLatin1Char('a')) + "\n" << 70 << 70;
        // A line feed that is the 70th character is not before n, so the last line feed, the same
        // one, gives 70.
        QTest::newRow("line feed at the limit") << QString(69, QLatin1Char('a')) + "\nb" << 70 << 70;
        QTest::newRow("no end inside control characters")
            << QString(68, QLatin1Char('a')) + QStringLiteral("\u0001\u0001\u0001\u0001") << 70 << 68;
        QTest::newRow("only control characters") << QString(80, QChar(1)) << 70 << 70;
        QTest::newRow("short text ending in a control character") << QStringLiteral("ab\u0001") << 70 << 2;
        // The emoji's high surrogate is the 70th character, so the cut moves to 69 and the pair
        // goes whole to the next line.
        QTest::newRow("surrogate pair across the limit")
            << QString(69, QLatin1Char('a')) + QStringLiteral("\U0001F600b") << 70 << 69;
        QTest::newRow("surrogate pair before the limit")
            << QString(68, QLatin1Char('a')) + QStringLiteral("\U0001F600b") << 70 << 70;
        // The blank at 51 is past half the limit, so the cut comes after it and the pair is never
        // reached.
        QTest::newRow("blank before a split pair")
            << QString(50, QLatin1Char('a')) + " " + QString(18, QLatin1Char('b')) + QStringLiteral("\U0001F600") << 70 << 51;
        // Limit 1 would cut the pair, so the cut goes to 2, beyond the limit.
        QTest::newRow("pair alone at limit 1") << QStringLiteral("\U0001F600") << 1 << 2;
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(int, position);
        QCOMPARE(SplitPosition(text, limit), position);
    }

    // The split position of any text, at limits around the scan's 16-character blocks,
    // is the one the rules give.
    void splitFollowsTheRules()
    {
        // NUL joins the alphabet only here: in a msgid it would separate plural parts.
        const QStringList alphabet = trickyAlphabet() + QStringList{QString(QChar(0))};
        // A fixed seed gives the same 4000 texts on every run, so a failure can be repeated.
        QRandomGenerator random(20261216);
        for (int round = 0; round < 4000; ++round) {
            const int length = random.bounded(120);
            QString text;
            while (text.size() < length)
                text += random.bounded(3) == 0 ? alphabet.at(random.bounded(alphabet.size())) : QStringLiteral("b");
            for (const int limit : {1, 2, 15, 16, 17, 33, 70}) {
                const int expected = splitByTheRules(text, limit);
                // The failing text is printed percent-encoded, so control characters and
                // surrogates are readable in the log.
                if (SplitPosition(text, limit) != expected)
                    QFAIL(qPrintable(QStringLiteral("limit %1, text %2: %3 instead of %4")
                                         .arg(limit)
                                         .arg(QString::fromLatin1(text.toUtf8().toPercentEncoding()))
                                         .arg(SplitPosition(text, limit))
                                         .arg(expected)));
            }
        }
    }

    void layout_data()
    {
        QTest::addColumn<QString>("msgid");
        QTest::addColumn<QString>("msgstr");
        QTest::addColumn<QString>("text");
        const QString x80(80, QLatin1Char('x'));
        // 80 letters hold no blank or line feed, so 70 go on the keyword line and 10 on a
        // continuation line. Every line ends in CR LF, and a blank line ends the entry.
        QTest::newRow("80 letters") << x80 << ""
            << "msgid \"" + x80.left(70) + "\"\r\n\"" + x80.left(10) + "\"\r\nmsgstr \"\"\r\n\r\n";
        QTest::newRow("split after the blank") << QString(40, QLatin1Char('a')) + " bcd" << "x"
            << "msgid \"" + QString(40, QLatin1Char('a')) + " \"\r\n\"bcd\"\r\nmsgstr \"x\"\r\n\r\n";
        // The line feed at position 3 ends the first line after "ab\\n".
        QTest::newRow("two letters, line feed, two letters") << "ab\ncd" << ""
            << "msgid \"ab\\n\"\r\n\"cd\"\r\nmsgstr \"\"\r\n\r\n";
        // The CR of the translation is dropped; its line feed still splits the line.
        QTest::newRow("CR LF in a translation") << "a" << "bc\r\nd" << "msgid \"a\"\r\nmsgstr \"bc\\n\"\r\n\"d\"\r\n\r\n";
        // When the msgid has a CR, CRs are kept as "\\r" in the msgid and in its translation, and
        // lines still split after the line feed.
        QTest::newRow("CR in a msgid is kept, and in its translation") << "a\r\nb\rc" << "x\r\ny\rz"
            << "msgid \"a\\r\\n\"\r\n\"b\\rc\"\r\nmsgstr \"x\\r\\n\"\r\n\"y\\rz\"\r\n\r\n";
        // For a plural msgid with a CR, every form keeps its CR.
        QTest::newRow("CR in a plural msgid is kept in every form") << nul(u"a\rb\0as\rb", 8) << nul(u"c\rd\0e\rf", 7)
            << "msgid \"a\\rb\"\r\nmsgid_plural \"as\\rb\"\r\nmsgstr[0] \"c\\rd\"\r\nmsgstr[1] \"e\\rf\"\r\n\r\n";
        // An empty msgid with an empty msgstr is written as a header: msgstr "" followed by a
        // continuation line, here an empty one.
        QTest::newRow("empty header") << "" << "" << "msgid \"\"\r\nmsgstr \"\"\r\n\"\"\r\n\r\n";
        QTest::newRow("header") << "" << "Language: de\nX-Generator: t\n"
            << "msgid \"\"\r\nmsgstr \"\"\r\n\"Language: de\\n\"\r\n\"X-Generator: t\\n\"\r\n\r\n";
        // NUL-separated parts become msgid_plural and numbered msgstr forms.
        QTest::newRow("three plural forms") << nul(u"file\0files", 10) << nul(u"a\0b\0c", 5)
            << "msgid \"file\"\r\nmsgid_plural \"files\"\r\nmsgstr[0] \"a\"\r\nmsgstr[1] \"b\"\r\nmsgstr[2] \"c\"\r\n\r\n";
        // Without forms, a plural entry still gets an empty msgstr[0].
        QTest::newRow("plural without forms") << nul(u"file\0files", 10) << ""
            << "msgid \"file\"\r\nmsgid_plural \"files\"\r\nmsgstr[0] \"\"\r\n\r\n";
        // A msgstr with NULs is written as numbered forms even when the msgid has no plural.
        QTest::newRow("forms of a singular msgid") << "x" << nul(u"a\0b", 3)
            << "msgid \"x\"\r\nmsgstr[0] \"a\"\r\nmsgstr[1] \"b\"\r\n\r\n";
    }
    void layout()
    {
        QFETCH(QString, msgid);
        QFETCH(QString, msgstr);
        QFETCH(QString, text);
        const TPoEntry entry = makeEntry(msgid, msgstr);
        QCOMPARE(written(entry), text);
        QCOMPARE(written(entry), text);   // writing leaves the entry as it was

        // The public keyword writer gives the same lines as the entry writer.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Only the singular part of the msgid is passed. The last argument is set when the msgid
        // holds a CR, which matches the rows that keep CRs.
        WriteKeyword(buffer, u"msgid", msgid.section(QChar(u'\0'), 0, 0), false, msgid.contains(u'\r'));
        // The keyword writer's output must be the start of the entry's text.
        QVERIFY(text.startsWith(QString::fromUtf8(buffer.data())));
    }

    // The entry writer takes shortcuts for plain text; on any mix of characters, at any
    // place relative to its eight-character blocks and the 70-character limit, it must
    // write what the public keyword writer writes.
    void entryWriterAgreesWithKeywordWriter()
    {
        const QStringList &alphabet = trickyAlphabet();
        QRandomGenerator random(20261215);
        for (int round = 0; round < 3000; ++round) {
            const int length = random.bounded(160);
            const int plainUpTo = random.bounded(length + 1);   // mostly plain heads, like real text
            QString msgid;
            while (msgid.size() < length) {
                // Letters come up to plainUpTo and tricky characters after, so the switch from
                // plain to mixed text falls at every offset.
                if (msgid.size() < plainUpTo)
                    msgid += QChar(u'a' + random.bounded(26));
                else
                    msgid += alphabet.at(random.bounded(alphabet.size()));
            }
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            WriteKeyword(buffer, u"msgid", msgid, false);
            const QString expected = QString::fromUtf8(buffer.data());
            // The entry also writes an empty msgstr line, so only the start of its text is
            // compared.
            const QString actual = written(makeEntry(msgid, QString()));
            if (!actual.startsWith(expected))
                QFAIL(qPrintable(QStringLiteral("msgid %1:\n%2\n%3").arg(msgid.toUtf8().toPercentEncoding(), actual, expected)));
        }
    }

    void commentsAndFlags()
    {
        TPoEntry e = makeEntry(QStringLiteral("a"), QStringLiteral("b"));
        e.UserCommentList = QStringList{"# one", "# two"};
        e.AutoCommentList = QStringList{"#. auto", "#: f.pas:1"};
        e.Fuzzy = true;
        QCOMPARE(written(e), QStringLiteral("# one\r\n# two\r\n#. auto\r\n#: f.pas:1\r\n#, fuzzy\r\n"
                                            "msgid \"a\"\r\nmsgstr \"b\"\r\n\r\n"));
        // Without comments, only the flag line is left before the msgid.
        QCOMPARE(written(e, false), QStringLiteral("#, fuzzy\r\nmsgid \"a\"\r\nmsgstr \"b\"\r\n\r\n"));

        // Joined comment blocks are trimmed as a whole.
        e.UserCommentList = QStringList{"", "# kept"};
        e.AutoCommentList = QStringList{" "};
        e.Fuzzy = false;
        QCOMPARE(written(e), QStringLiteral("# kept\r\nmsgid \"a\"\r\nmsgstr \"b\"\r\n\r\n"));

        // Previous-msgid lines go right before the msgid, behind the flags, where GNU
        // tools expect them.
        e.UserCommentList.clear();
        // The "#|" lines are taken out of the automatic list in their order and written after the
        // flag line, while "#: f.pas:2" stays in front.
        e.AutoCommentList = QStringList{"#| msgid \"old\"", "#: f.pas:2", "#| msgid_plural \"olds\""};
        e.Fuzzy = true;
        QCOMPARE(written(e), QStringLiteral("#: f.pas:2\r\n#, fuzzy\r\n#| msgid \"old\"\r\n#| msgid_plural \"olds\"\r\n"
                                            "msgid \"a\"\r\nmsgstr \"b\"\r\n\r\n"));

        // One flag line, fuzzy first; the context before the msgid, split like it.
        e.AutoCommentList.clear();
        e.Flags.add(u"c-format");
        e.Flags.add(u"no-wrap");
        // A 75-character context splits like a msgid: 70 on the msgctxt line and 5 on a
        // continuation line.
        e.MsgCtxt = QString(75, QLatin1Char('m'));
        QCOMPARE(written(e), QStringLiteral("#, fuzzy, c-format, no-wrap\r\nmsgctxt \"%1\"\r\n\"mmmmm\"\r\n"
                                            "msgid \"a\"\r\nmsgstr \"b\"\r\n\r\n").arg(QString(70, QLatin1Char('m'))));
        e.Fuzzy = false;
        // An empty context is still written, as msgctxt "", while the entries before, which had no
        // context, got no msgctxt line.
        e.MsgCtxt = QStringLiteral("");
        QCOMPARE(written(e), QStringLiteral("#, c-format, no-wrap\r\nmsgctxt \"\"\r\nmsgid \"a\"\r\nmsgstr \"b\"\r\n\r\n"));
        // A context with an empty msgid is no header.
        e.MsgId.clear();
        e.MsgStr = QStringLiteral("x\n");
        // So the msgstr stays on its keyword line as "x\\n", instead of the header form of msgstr
        // "" plus a continuation line.
        QCOMPARE(written(e), QStringLiteral("#, c-format, no-wrap\r\nmsgctxt \"\"\r\nmsgid \"\"\r\nmsgstr \"x\\n\"\r\n\r\n"));

        // An obsolete entry keyed "#*3": neither its key nor its context is written; the "#~"
        // lines stand for it, after any comments and the flag line.
        TPoEntry obsolete = makeEntry(QStringLiteral("#*3"), QString());
        obsolete.UserCommentList = QStringList{"# old note"};
        obsolete.HistCommentList = QStringList{"#~ msgid \"x\"", "#~ msgstr \"y\""};
        obsolete.Fuzzy = true;
        obsolete.MsgCtxt = QStringLiteral("never written: the \"#~\" lines hold the entry");
        // With comments off, the user comment goes, but the flag line and the "#~" lines stay.
        QCOMPARE(written(obsolete, false), QStringLiteral("#, fuzzy\r\n#~ msgid \"x\"\r\n#~ msgstr \"y\"\r\n\r\n"));
        obsolete.Flags.add(u"c-format");
        QCOMPARE(written(obsolete), QStringLiteral("# old note\r\n#, fuzzy, c-format\r\n#~ msgid \"x\"\r\n#~ msgstr \"y\"\r\n\r\n"));
    }

    void headerStyleKeyword()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The last argument forces the header form: msgstr "" first, then one continuation line
        // per line feed.
        WriteKeyword(buffer, u"msgstr", u"ab\ncd\n", true);
        WriteLine(buffer, u"");
        // WriteText adds no line end and writes UTF-8, so "ä" gives the two bytes C3 A4.
        WriteText(buffer, u"\u00e4");
        QCOMPARE(buffer.data(), QByteArray("msgstr \"\"\r\n\"ab\\n\"\r\n\"cd\\n\"\r\n\r\n\xC3\xA4"));
    }

    void shortWriteRaises()
    {
        FullDevice device(10);
        try {
            // The entry's text is longer than 10 bytes, so some write comes back short and must
            // raise EInOutError.
            makeEntry(QStringLiteral("a long enough msgid"), QString()).WriteToStream(device, true);
            QFAIL("no error");
        } catch (const EInOutError &e) {
            QCOMPARE(e.message(), QStringLiteral("Error when writing to stream."));
        }
        FullDevice full(0);
        // With no room left, even a one-character line fails.
        QVERIFY_THROWS_EXCEPTION(EInOutError, WriteLine(full, u"x"));
        WriteText(full, u"");   // nothing to write is no error
    }

    void newHeader()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // An empty project name makes the template's placeholder lines appear, as the expected
        // lines show.
        WriteNewPoHeader(buffer, QStringLiteral("lexdesk 1.0.0"), QString());
        const QStringList lines = QString::fromUtf8(buffer.data()).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(0, 8), (QStringList{"# SOME DESCRIPTIVE TITLE.",
                                               "# Copyright (C) YEAR THE PACKAGE'S COPYRIGHT HOLDER",
                                               "# This file is distributed under the same license as the PACKAGE package.",
                                               "# FIRST AUTHOR <EMAIL@ADDRESS>, YEAR.", "# ", "#, fuzzy",
                                               "msgid \"\"", "msgstr \"\""}));
        QCOMPARE(lines[8], QStringLiteral("\"Project-Id-Version: PACKAGE VERSION\\n\""));
        // The two dates are checked only for their start, since they depend on when the test runs.
        QVERIFY(lines[9].startsWith(QStringLiteral("\"POT-Creation-Date: 20")));
        QVERIFY(lines[10].startsWith(QStringLiteral("\"PO-Revision-Date: 20")));
        QVERIFY(lines[11].startsWith(QStringLiteral("\"Last-Translator: Somebody <")));
        // The text ends in CR LF twice, so splitting at CR LF leaves two empty strings at the end.
        QCOMPARE(lines.mid(12), (QStringList{"\"MIME-Version: 1.0\\n\"", "\"Content-Type: text/plain; charset=UTF-8\\n\"",
                                             "\"Content-Transfer-Encoding: 8bit\\n\"", "\"X-Generator: lexdesk 1.0.0\\n\"",
                                             "", ""}));
    }

    // What the writer produces is read alike by GNU gettext and by our reader.
    void gnuToolsReadTheSameEntries()
    {
        const QString msgfmt = findTool("msgfmt");
        const QString msgunfmt = findTool("msgunfmt");
        // Without the tools the test fails instead of being skipped.
        QVERIFY2(!msgfmt.isEmpty() && !msgunfmt.isEmpty(), "GNU gettext tools (msgfmt, msgunfmt) are needed");

        const QString longText = QStringLiteral("A long sentence that goes on and on so that the writer has to split it "
                                                "over several lines, at blanks where it can: %1 and %2.");
        // Each pair aims at a writer rule: numeric escapes before hex letters or digits, quotes
        // and backslashes, splits at blanks, line feeds, a surrogate pair at the 70-character
        // limit, long text without blanks, a trailing backslash, and control characters at the
        // cut.
        const QList<QPair<QString, QString>> pairs = {
            {QStringLiteral("\u0001A and \u001b[1mbold\u001b[0m"), QStringLiteral("\u0001A und \u001b[1mfett\u001b[0m")},
            {QStringLiteral("digit after control \u0002" "1"), QStringLiteral("Ziffer \u0002" "1")},
            {QStringLiteral("tab\there, quote \" and backslash \\"), QStringLiteral("Tab\thier, \" und \\")},
            {longText, longText.toUpper()},
            {QStringLiteral("line one\nline two\n"), QStringLiteral("Zeile eins\nZeile zwei\n")},
            {QString(69, QLatin1Char('e')) + QStringLiteral("\U0001F600 emoji"), QStringLiteral("\U0001F600\U0001F601")},
            {QStringLiteral("\u65e5\u672c\u8a9e").repeated(40), QStringLiteral("\u4e2d\u6587").repeated(50)},
            {QStringLiteral("ends in a backslash\\"), QStringLiteral("endet mit \\")},
            {QString(68, QLatin1Char('c')) + QStringLiteral("\u0001\u0001\u0001\u0001 after"), QStringLiteral("x")},
        };

        QTemporaryDir dir;
        const QString po = dir.filePath(QStringLiteral("round.po"));
        {
            QFile f(po);
            QVERIFY(f.open(QIODevice::WriteOnly));
            PoEntryWriter writer(f);
            // The header declares UTF-8 and two plural forms, matching the two forms of the plural
            // entry written below.
            writer.write(makeEntry(QString(), QStringLiteral("Content-Type: text/plain; charset=UTF-8\n"
                                                             "Plural-Forms: nplurals=2; plural=(n != 1);\n")),
                         true);
            for (const auto &[id, str] : pairs)
                writer.write(makeEntry(id, str), true);
            writer.write(makeEntry(nul(u"one file\0%d files", 17), nul(u"eine Datei\0%d Dateien", 21)), true);
            // The same msgid without a context, with an empty one and with one.
            for (const QString &context : {QStringLiteral(""), QStringLiteral("menu\t\"File\"")}) {
                TPoEntry e = makeEntry(QStringLiteral("digit after control \u0002" "1"), QStringLiteral("in ") + context);
                e.MsgCtxt = context;
                writer.write(e, true);
            }
            // The writer is flushed inside the block, before the file is closed and before msgfmt
            // reads it.
            writer.flush();
        }
        int code = -1;
        // --check-format also checks format strings; any error text is shown when the exit code is
        // not 0.
        const QString err = runTool(msgfmt, {QStringLiteral("--check-format"), QStringLiteral("-o"),
                                             dir.filePath(QStringLiteral("round.mo")), po}, &code);
        QVERIFY2(code == 0, qPrintable(err));
        // msgunfmt turns the compiled file back into a catalogue written by the GNU tools, which
        // the last check reads.
        runTool(msgunfmt, {QStringLiteral("-o"), dir.filePath(QStringLiteral("back.po")), dir.filePath(QStringLiteral("round.mo"))}, &code);
        QCOMPARE(code, 0);

        // Both files read with our reader give the same (context, msgid) -> msgstr pairs.
        const auto readPairs = [](const QString &path) {
            QMap<QString, QString> map;
            TextFileReader reader;
            reader.open(path);
            TPoParser parser;
            while (const TPoEntry *e = parser.ReadNextEntry(reader))
                if (!IsHeaderEntry(*e))
                    map.insert((e->HasMsgCtxt() ? QLatin1Char('<') + e->MsgCtxt + QStringLiteral("> ") : QString()) + e->MsgId,
                               e->MsgStr);
            return map;
        };
        const QMap<QString, QString> ours = readPairs(po);
        // The pairs plus the plural entry and the two context entries: three more.
        QCOMPARE(ours.size(), pairs.size() + 3);
        for (const auto &[id, str] : pairs)
            QCOMPARE(ours.value(id), str);
        // The empty context shows as "<> " in the key, apart from the pair without a context.
        QCOMPARE(ours.value(QStringLiteral("<> digit after control \u0002" "1")), QStringLiteral("in "));
        // The file from msgunfmt must give the very same map.
        QCOMPARE(readPairs(dir.filePath(QStringLiteral("back.po"))), ours);
    }

    void newHeaderPassesMsgfmt()
    {
        const QString msgfmt = findTool("msgfmt");
        QVERIFY2(!msgfmt.isEmpty(), "GNU msgfmt is needed");
        QTemporaryDir dir;
        const QString po = dir.filePath(QStringLiteral("new.po"));
        {
            QFile f(po);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A project name with a quote and a backslash must be escaped in the header for msgfmt
            // to accept it and for it to parse back unchanged.
            WriteNewPoHeader(f, QStringLiteral("lexdesk 1.0.0"), QStringLiteral("My \"Best\" App \\ 2"));
            makeEntry(QStringLiteral("Hello"), QString()).WriteToStream(f, true);
        }
        int code = -1;
        // The output goes to /dev/null; only the exit code and the error text matter.
        const QString err = runTool(msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), po}, &code);
        QVERIFY2(code == 0, qPrintable(err));
        TextFileReader reader;
        reader.open(po);
        TPoParser parser;
        const TPoEntry *header = parser.ReadNextEntry(reader);
        // The new header is the first entry and is marked fuzzy.
        QVERIFY(header && header->Fuzzy);
        TPoHeader fields;
        ParseHeaderText(fields, header->MsgStr);
        QCOMPARE(GetHeaderItem(fields, hiProjectId), QStringLiteral("My \"Best\" App \\ 2"));
        QCOMPARE(GetHeaderItem(fields, hiXGenerator), QStringLiteral("lexdesk 1.0.0"));
    }
};

QTEST_GUILESS_MAIN(TestPoWriter)
#include "tst_powriter.moc"
