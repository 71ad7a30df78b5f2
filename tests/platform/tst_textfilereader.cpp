/*
 * Tests how TextFileReader turns raw bytes into lines: line ends, control-Z, invalid encodings,
 * other code pages, and reading by path. readAll drives a reader over any QIODevice until atEnd
 * and records every line with one fault letter, so a whole file's outcome is compared as two
 * values. The same bytes can come through a QBuffer in whole reads or through TrickleDevice five
 * bytes at a time. Comparing the two shows that buffer refills falling inside a line or a line end
 * do not change the result.
 */
#include "platform/Errors.h"
#include "platform/TextFileReader.h"

#include "TestFiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>

using namespace lexmint;
using Fault = TextFileReader::LineFault;

namespace {

// Every line of bytes as the reader returns it, and one letter per line for its fault:
// "." none, "z" stray control-Z, "u" not valid in the code page.
struct ReadResult {
    // One entry per readLine call, in reading order.
    QStringList lines;
    // Always as long as lines; the letter at index i belongs to line i.
    QString faults;
};

// Hands its bytes out a few at a time, so that the reader's buffer rarely holds a whole line.
class TrickleDevice : public QIODevice {
public:
    // Opens itself at construction, so it can be handed straight to setDevice.
    explicit TrickleDevice(QByteArray bytes) : m_bytes(std::move(bytes)) { open(ReadOnly); }
    // As a sequential device it offers no size and no seeking, so the reader only learns of the
    // end by reads that return nothing.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // At most 5 bytes per call, and 0 once m_pos reaches the end. For example, 12 bytes arrive
        // as reads of 5, 5 and 2.
        const qint64 n = std::min<qint64>({maxSize, 5, m_bytes.size() - m_pos});
        std::memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

ReadResult readAll(QIODevice &device, int codePage = CP_UTF8,
                   TextFileReader::ControlZ controlZ = TextFileReader::ControlZ::EndsFile, bool oldMac = false)
{
    // Every setting goes on before the device is attached and before anything is read.
    TextFileReader reader(codePage, controlZ);
    reader.setOldMacLineEnds(oldMac);
    reader.setDevice(&device);
    ReadResult r;
    // atEnd is checked before each readLine. An empty device therefore yields no lines, and a
    // final line end adds no empty line.
    while (!reader.atEnd()) {
        r.lines.append(reader.readLine());
        // lineFault describes the line just returned, so it is taken before the next readLine.
        switch (reader.lineFault()) {
        case Fault::None: r.faults += QLatin1Char('.'); break;
        case Fault::StrayControlZ: r.faults += QLatin1Char('z'); break;
        case Fault::InvalidEncoding: r.faults += QLatin1Char('u'); break;
        }
    }
    return r;
}

// Wraps the bytes in a read-only QBuffer, which hands out large reads, unlike TrickleDevice.
ReadResult readAll(const QByteArray &bytes, int codePage = CP_UTF8,
                   TextFileReader::ControlZ controlZ = TextFileReader::ControlZ::EndsFile)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readAll(buffer, codePage, controlZ);
}

} // namespace

class TestTextFileReader : public QObject {
    Q_OBJECT
private slots:
    void lineRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("faults");
        // Builds the array with an explicit length so that embedded NUL bytes survive; the
        // char-pointer constructor stops at the first NUL.
        const auto b = [](const char *s, qsizetype n) { return QByteArray(s, n); };

        QTest::newRow("empty file") << QByteArray() << QStringList() << "";
        QTest::newRow("last line without end") << QByteArray("a\nb") << QStringList{"a", "b"} << "..";
        QTest::newRow("final line feed adds no line") << QByteArray("a\n") << QStringList{"a"} << ".";
        QTest::newRow("empty lines count") << QByteArray("\n\na\n\n") << QStringList{"", "", "a", ""} << "....";
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << "..";
        // A lone CR is removed, not treated as a line end. "a\rb" joins to "ab", and the CR at the
        // very end vanishes.
        QTest::newRow("lone CR is dropped, not a line end") << QByteArray("a\rb\nc\r") << QStringList{"ab", "c"} << "..";
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "b"} << "..";
        QTest::newRow("NUL byte stays") << b("a\0b\n", 4) << QStringList{QString::fromUtf16(u"a\0b", 3)} << ".";
        // The UTF-8 byte order mark is decoded to U+FEFF and left at the start of the first line.
        QTest::newRow("BOM is left to the caller") << QByteArray("\xEF\xBB\xBFx\n") << QStringList{QStringLiteral("\uFEFFx")} << ".";

        QTest::newRow("control-Z at the end")
            << QByteArray("a\n\x1A") << QStringList{"a"} << ".";
        QTest::newRow("control-Z ends an unfinished line")
            << QByteArray("a\x1A") << QStringList{"a"} << ".";
        // Control-Z ends the file when only line ends and more control-Z bytes follow it. Nothing
        // after it, not even empty lines, is returned.
        QTest::newRow("control-Z followed by line ends and control-Z")
            << QByteArray("a\x1A\r\n\x1A\x1A\n\n") << QStringList{"a"} << ".";
        // Here text follows on the same line, so the control-Z stays in the text and the line is
        // marked as stray.
        QTest::newRow("control-Z inside a line")
            << QByteArray("a\x1A" "b\nc") << QStringList{"a\x1A" "b", "c"} << "z.";
        // Here the control-Z has a line of its own, but more text follows, so the line is kept and
        // marked.
        QTest::newRow("control-Z line before more text")
            << QByteArray("a\n\x1A\nb\n") << QStringList{"a", "\x1A", "b"} << ".z.";

        // The bad byte becomes U+FFFD. Only the line holding it is marked; the lines around it
        // read clean.
        QTest::newRow("invalid UTF-8 marks its line")
            << QByteArray("ok\n\xC3(\nnext") << QStringList{"ok", QStringLiteral("\uFFFD("), "next"} << ".u.";
        // The overlong form gives one replacement character per byte, two in all.
        QTest::newRow("overlong NUL is invalid")
            << QByteArray("\xC0\x80\n") << QStringList{QStringLiteral("\uFFFD\uFFFD")} << "u";
        QTest::newRow("encoded surrogate is invalid")
            << QByteArray("\xED\xA0\x80") << QStringList{QStringLiteral("\uFFFD\uFFFD\uFFFD")} << "u";
        // A sequence cut short by the end of the file also counts as invalid, and it ends the last
        // line.
        QTest::newRow("truncated sequence at the end")
            << QByteArray("ab\xE2\x82") << QStringList{QStringLiteral("ab\uFFFD\uFFFD")} << "u";
        QTest::newRow("valid multi-byte text")
            << QByteArray("\xC3\xA4\xF0\x9F\x98\x80\n") << QStringList{QStringLiteral("\u00e4\U0001F600")} << ".";
    }
    void lineRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QString, faults);
        const ReadResult r = readAll(bytes);
        QCOMPARE(r.lines, lines);
        QCOMPARE(r.faults, faults);
    }

    // Files of old Mac systems end their lines with a carriage return alone; a reader that
    // accepts them tells them by their first line end, read whole or a few bytes at a time.
    void oldMacLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("faults");
        // With the old Mac setting, a lone CR ends a line instead of being dropped.
        QTest::newRow("CR ends lines") << QByteArray("a\rbc\rd") << QStringList{"a", "bc", "d"} << "...";
        QTest::newRow("final CR adds no line") << QByteArray("a\rb\r") << QStringList{"a", "b"} << "..";
        QTest::newRow("empty lines count") << QByteArray("a\r\r\rb") << QStringList{"a", "", "", "b"} << "....";
        // Once CR has been seen as the first line end, CR LF and LF end lines too, and a CR LF
        // pair gives one line end, not an empty line.
        QTest::newRow("CR LF and LF later end lines too") << QByteArray("a\rb\r\nc\nd") << QStringList{"a", "b", "c", "d"} << "....";
        // Read five bytes at a time, "a\rbc\r" fills the first read and "\n" starts the next. The
        // CR LF pair therefore straddles a refill and must still count as one line end.
        QTest::newRow("CR LF split by a refill") << QByteArray("a\rbc\r\nd") << QStringList{"a", "bc", "d"} << "...";
        // When the first line end is CR LF or LF, the file is not taken as old Mac, and a later
        // lone CR is dropped as in lineRules.
        QTest::newRow("first line end CR LF: lone CR dropped") << QByteArray("a\r\nb\rc\n") << QStringList{"a", "bc"} << "..";
        QTest::newRow("first line end LF: lone CR dropped") << QByteArray("a\nb\rc") << QStringList{"a", "bc"} << "..";
        QTest::newRow("one line without an end") << QByteArray("abc") << QStringList{"abc"} << ".";
        QTest::newRow("control-Z at the end") << QByteArray("a\rb\r\x1A") << QStringList{"a", "b"} << "..";
        QTest::newRow("invalid UTF-8 marks its line")
            << QByteArray("a\r\xC3(\rb") << QStringList{"a", QStringLiteral("\uFFFD("), "b"} << ".u.";
    }
    void oldMacLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(QString, faults);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // The same bytes are read twice, first in whole reads from the QBuffer and then through
        // TrickleDevice, and both readings must match the row.
        const ReadResult whole = readAll(buffer, CP_UTF8, TextFileReader::ControlZ::EndsFile, true);
        QCOMPARE(whole.lines, lines);
        QCOMPARE(whole.faults, faults);
        TrickleDevice trickle(bytes);
        const ReadResult single = readAll(trickle, CP_UTF8, TextFileReader::ControlZ::EndsFile, true);
        QCOMPARE(single.lines, lines);
        QCOMPARE(single.faults, faults);
    }

    void controlZAsText()
    {
        // In IsText mode a control-Z is plain text: it stays in the line and is not marked, even
        // as the file's last byte.
        const ReadResult r = readAll(QByteArray("a\x1A\n\x1A"), CP_UTF8, TextFileReader::ControlZ::IsText);
        QCOMPARE(r.lines, (QStringList{"a\x1A", "\x1A"}));
        QCOMPARE(r.faults, QStringLiteral(".."));
    }

    // The look-ahead behind a control-Z and the line search cross buffer refills.
    void chunkBoundaries()
    {
        // 200000 line feeds after the control-Z span several buffer refills. The reader must look
        // past each refill before it can tell that only line ends follow.
        const QByteArray newlines(200000, '\n');
        QCOMPARE(readAll(QByteArray("a\x1A") + newlines).lines, QStringList{"a"});
        // The single "b" at the very end makes the same control-Z stray. That gives "a\x1A", then
        // 199999 empty lines, then "b": 200001 lines in all.
        const ReadResult stray = readAll(QByteArray("a\x1A") + newlines + "b");
        QCOMPARE(stray.lines.size(), 200001);
        QCOMPARE(stray.faults.left(1), QStringLiteral("z"));
        QCOMPARE(stray.lines.last(), QStringLiteral("b"));

        // CR and LF on either side of the 64 KiB refill point.
        const QByteArray first(65535, 'x');
        // The x's fill bytes 0 to 65534, the CR is byte 65535, and the LF is byte 65536, the first
        // byte after the refill point. The pair must still end one line.
        const ReadResult split = readAll(first + "\r\nsecond\r\n");
        QCOMPARE(split.lines, (QStringList{QString::fromLatin1(first), "second"}));
    }

    // Whole runs of lines are decoded at once where nothing but line feeds matter; the
    // lines, faults and their order must be those of reading one line at a time, which is
    // what a device that hands out a few bytes per read forces.
    void blocksAgreeWithSingleLines()
    {
        QByteArray bytes;
        for (int i = 0; i < 30000; ++i) {
            // Every line carries two-, three- and four-byte UTF-8 sequences, so the decoding of
            // whole runs is exercised on multi-byte text.
            QByteArray line = "msgid \"line " + QByteArray::number(i) + " \xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\"";
            if (i % 997 == 0)
                line.insert(3, '\r');               // a lone CR is dropped
            if (i == 20000)
                line += "\xC3";                     // not UTF-8
            if (i == 25000)
                line += "\x1A";                     // a control-Z before more text
            if (i == 26000)
                line += QByteArray(100000, 'y');    // longer than the buffer
            // A nonzero i % 3 gives CR LF, so two lines in three end in CR LF and the rest in LF.
            bytes += line + (i % 3 ? "\r\n" : "\n");
        }
        bytes += "last line without end";

        const ReadResult whole = readAll(bytes);
        TrickleDevice trickle(bytes);
        const ReadResult single = readAll(trickle);
        QCOMPARE(whole.lines.size(), 30001);
        QCOMPARE(single.lines, whole.lines);
        QCOMPARE(single.faults, whole.faults);
        QCOMPARE(whole.faults.count(QLatin1Char('.')), 29999);
        QCOMPARE(whole.faults[20000], QLatin1Char('u'));
        QCOMPARE(whole.faults[25000], QLatin1Char('z'));
        QCOMPARE(whole.lines[1], QStringLiteral("msgid \"line 1 \u00e4\u20ac\U0001F600\""));
        // Dropping the CR inserted after "msg" restores the prefix "msgid ".
        QCOMPARE(whole.lines[997].left(6), QStringLiteral("msgid "));
        QCOMPARE(whole.lines[26000].size(), 100000 + whole.lines[26001].size());
        QCOMPARE(whole.lines.last(), QStringLiteral("last line without end"));
    }

    void longLines()
    {
        // A 5 MiB line with a lone CR at 3 MiB: the CR is dropped, and the line must come back
        // whole, one character shorter.
        QByteArray line(5 * 1024 * 1024, 'a');
        line[3 * 1024 * 1024] = '\r';
        const ReadResult r = readAll(line + "\nend");
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines[0].size(), line.size() - 1);
        QCOMPARE(r.lines[1], QStringLiteral("end"));
    }

    void otherCodePages_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("1252") << 1252 << QByteArray("\xE4\r\n\x80\n") << QStringList{QStringLiteral("\u00e4"), QStringLiteral("\u20ac")};
        QTest::newRow("ANSI code page") << 0 << QByteArray("\xE4") << QStringList{QStringLiteral("\u00e4")};
        QTest::newRow("932 double-byte") << 932 << QByteArray("\x82\xA0\n\x82\xA2") << QStringList{QStringLiteral("\u3042"), QStringLiteral("\u3044")};
        // In UTF-16LE the CR, the LF and the control-Z are whole 16-bit units, and the final
        // control-Z ends the file.
        QTest::newRow("UTF-16LE") << 1200 << QByteArray("a\0\r\0\n\0\x1A\0", 8) << QStringList{"a"};
        // The bytes "\x0A\0" form the unit U+0A00, which holds a 0x0A byte but is no line feed.
        // The whole input is one line.
        QTest::newRow("UTF-16BE line feed is not byte 10")
            << 1201 << QByteArray("\0a\x0A\0\0b", 6) << QStringList{QStringLiteral("a\u0A00b")};
    }
    void otherCodePages()
    {
        QFETCH(int, codePage);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(readAll(bytes, codePage).lines, lines);
    }

    void filesAndErrors()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        writeFile(path, "one\r\ntwo");

        TextFileReader reader;
        reader.open(path);
        QCOMPARE(reader.readLine(), QStringLiteral("one"));
        // The count stands at 1 after the first line has been read.
        QCOMPARE(reader.lineNumber(), 1);
        QString line;
        // The overload that fills a QString given by the caller.
        reader.readLine(line);
        QCOMPARE(line, QStringLiteral("two"));
        QVERIFY(reader.atEnd());
        // Reading past the end gives a null QString rather than an error.
        QCOMPARE(reader.readLine(), QString());

        TextFileReader missing;
        // Opening a missing file throws EFOpenError, and its message must name the file.
        try {
            missing.open(dir.filePath(QStringLiteral("nope.txt")));
            QFAIL("a missing file opened");
        } catch (const EFOpenError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("nope.txt")), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestTextFileReader)
#include "tst_textfilereader.moc"
