/*
 * Tests MoCatalog on binary MO files that the msgfmt tool builds from a fixture catalogue, in both
 * byte orders and with or without a hash table. It also covers charset conversion, refusal of
 * truncated and damaged data through EMoFormatError messages, and acceptance of revision 1.
 * compile() runs msgfmt in a temporary directory and returns the bytes; an empty array means
 * failure, which the tests check first. The damage cases patch single little-endian words with
 * put32 and compare the start of the error message.
 */
#include "uitranslate/MoCatalog.h"

#include <QTest>
#include <QProcess>

using namespace lexmint;

namespace {

// Compiles a PO file with the real msgfmt; extra arguments choose byte order and hash.
QByteArray compile(const QString &po, const QStringList &options = {})
{
    // The directory is removed when compile returns, after the file has already been read into
    // memory.
    QTemporaryDir dir;
    const QString mo = dir.filePath(QStringLiteral("out.mo"));
    QProcess p;
    p.start(QStringLiteral("msgfmt"), QStringList(options) << QStringLiteral("-o") << mo << po);
    // A run that takes longer than 60 seconds or exits with a nonzero code yields an empty array.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("msgfmt failed: %s", p.readAllStandardError().constData());
        return {};
    }
    QFile f(mo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// LEXMINT_TEST_DIR and "/" are joined as adjacent string literals at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(LEXMINT_TEST_DIR "/") + QString::fromLatin1(name);
}

// Stores v low byte first, so 0x00020000 at position 4 writes 00 00 02 00; pos + 3 must lie inside
// b.
void put32(QByteArray &b, qsizetype pos, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[pos + i] = char((v >> (8 * i)) & 0xff);
}

// Returns an empty string when fromData accepts the data and the EMoFormatError message otherwise;
// any other exception type passes through.
QString errorOf(const QByteArray &data)
{
    try {
        MoCatalog::fromData(data);
    } catch (const EMoFormatError &e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestMoCatalog : public QObject {
    Q_OBJECT

private slots:
    void readsWhatMsgfmtWrites_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("native byte order") << QStringList();
        QTest::newRow("little-endian") << QStringList{QStringLiteral("--endianness=little")};
        QTest::newRow("big-endian") << QStringList{QStringLiteral("--endianness=big")};
        QTest::newRow("without hash table") << QStringList{QStringLiteral("--no-hash")};
        QTest::newRow("big-endian without hash table")
            << QStringList{QStringLiteral("--endianness=big"), QStringLiteral("--no-hash")};
    }

    void readsWhatMsgfmtWrites()
    {
        QFETCH(QStringList, options);
        const QByteArray data = compile(fixture("de.po"), options);
        QVERIFY(!data.isEmpty());
        const MoCatalog c = MoCatalog::fromData(data);
        QCOMPARE(c.translate(QStringLiteral("File")), QStringLiteral("Datei"));
        QCOMPARE(c.translate(QStringLiteral("Size of %s")), QString::fromUtf8("Größe von %s"));
        QCOMPARE(c.translate(QStringLiteral("Two\nlines")), QStringLiteral("Zwei\nZeilen"));
        // A plural entry is found under its singular and gives its first form.
        QCOMPARE(c.translate(QStringLiteral("%u file")), QStringLiteral("%u Datei"));
        // Only the singular is a key, so the plural msgid itself finds nothing, and a missing
        // translation comes back as a null string.
        QVERIFY(c.translate(QStringLiteral("%u files")).isNull());
        // No translation: untranslated, fuzzy (left out by msgfmt), unknown, the header,
        // and an entry only known in a context.
        QVERIFY(c.translate(QStringLiteral("Not yet translated")).isNull());
        QVERIFY(c.translate(QStringLiteral("Unsure")).isNull());
        QVERIFY(c.translate(QStringLiteral("Something else")).isNull());
        QVERIFY(c.translate(QString()).isNull());
        QVERIFY(c.translate(QStringLiteral("Open")).isNull());
    }

    void charsetOfTheHeaderIsUsed()
    {
        QTemporaryDir dir;
        const QString po = dir.filePath(QStringLiteral("latin1.po"));
        QFile f(po);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The literal is split after \xdf so that the following "e" is not read as another hex
        // digit of that escape. The bytes are Latin-1, and the reader must decode them through the
        // header charset.
        f.write("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
                "msgid \"Size\"\nmsgstr \"Gr\xf6\xdf" "e\"\n\n"
                "msgid \"Caf\xe9\"\nmsgstr \"Kaffee\"\n");
        f.close();
        const MoCatalog c = MoCatalog::fromData(compile(po));
        QCOMPARE(c.translate(QStringLiteral("Size")), QString::fromUtf8("Größe"));
        QCOMPARE(c.translate(QString::fromUtf8("Café")), QStringLiteral("Kaffee"));
    }

    // Every cut of a well-formed file is refused: msgfmt puts the strings last, so a
    // cut always loses the terminating zero of the last string or more.
    void everyTruncationIsRefused()
    {
        const QByteArray data = compile(fixture("de.po"));
        QVERIFY(!data.isEmpty());
        // Tries every proper prefix, from empty up to one byte short of the full file.
        for (qsizetype n = 0; n < data.size(); ++n)
            QVERIFY2(!errorOf(data.first(n)).isEmpty(), qPrintable(QString::number(n)));
        QVERIFY(errorOf(data).isEmpty());
    }

    // The header words are magic at 0, revision at 4, count at 8, the original-table offset at 12
    // and the translation-table offset at 16. Each table entry is a length followed by an offset,
    // which is why 28 is the first length and 28 + 4 the first offset.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("error");
        // Positions in a little-endian file: header words, then the first entries of
        // the two tables at the offsets the header gives (28 and 28 + 8 * count).
        QTest::newRow("magic") << 0 << 0x12345678u << QStringLiteral("the magic number is missing");
        // The revision rows and revisionOneIsRead show that the upper 16 bits carry the major
        // revision, which decides whether the file is accepted.
        QTest::newRow("revision 2") << 4 << 0x00020000u << QStringLiteral("unknown revision 2");
        QTest::newRow("count too large") << 8 << 0x40000000u << QStringLiteral("its string tables lie outside the file");
        QTest::newRow("count at the limit") << 8 << 0xffffffffu << QStringLiteral("its string tables lie outside the file");
        QTest::newRow("original table beyond the end") << 12 << 0xfffffff0u << QStringLiteral("its string tables lie outside the file");
        QTest::newRow("translation table beyond the end") << 16 << 0x7ffffff0u << QStringLiteral("its string tables lie outside the file");
        QTest::newRow("string offset beyond the end") << 28 + 4 << 0xfffffff0u << QStringLiteral("a string at offset");
        QTest::newRow("string length beyond the end") << 28 << 0xffffffffu << QStringLiteral("a string at offset");
        QTest::newRow("string without its zero") << 28 << 1u << QStringLiteral("a string at offset");
        QTest::newRow("translation beyond the end") << -1 << 0xfffffff0u << QStringLiteral("a string at offset");
    }

    void damagedFilesAreRefused()
    {
        QFETCH(int, pos);
        QFETCH(quint32, value);
        QFETCH(QString, error);
        QByteArray data = compile(fixture("de.po"), {QStringLiteral("--endianness=little")});
        QVERIFY(!data.isEmpty());
        // Reads the low two bytes of the translation-table offset, and adding 4 lands on the
        // offset field of the first translation.
        if (pos < 0) {   // the offset of the first translation
            const quint32 translations = quint32(uchar(data[16])) | quint32(uchar(data[17])) << 8;
            pos = int(translations) + 4;
        }
        put32(data, pos, value);
        QVERIFY2(errorOf(data).startsWith(QStringLiteral("Not a valid MO file: ") + error), qPrintable(errorOf(data)));
    }

    // 0x00010001 means major revision 1 with minor 1, and such a file must still be read.
    void revisionOneIsRead()
    {
        QByteArray data = compile(fixture("de.po"), {QStringLiteral("--endianness=little")});
        put32(data, 4, 0x00010001u);
        QCOMPARE(MoCatalog::fromData(data).translate(QStringLiteral("File")), QStringLiteral("Datei"));
    }
};

QTEST_GUILESS_MAIN(TestMoCatalog)
#include "tst_mocatalog.moc"
