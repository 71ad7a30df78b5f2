/*
 * Tests TAssembleEngine, which appends every catalogue under a base folder to an executable and
 * records where the appended table starts. The expected layout is the original bytes, the file
 * contents in sorted order, zeros up to a multiple of 256, a chain of entries, and an 8-byte zero
 * end marker. Each entry holds the next entry's offset, the content offset, the size and the name,
 * padded with spaces to a multiple of 256. The table offset is written little-endian into the 8
 * bytes after every copy of the patch code. Other tests cover refusals before writing, failures
 * mid-write that must leave the file untouched, and the order in which the folder is walked.
 */
#include "assemble/AssembleEngine.h"
#include "platform/Errors.h"
#include "uitranslate/EmbeddedFiles.h"
#include "uitranslate/PatchCode.h"

#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace lexmint;

namespace {

QByteArray marker()
{
    // The patch code is 36 characters (see the regular expression below). The tests read the
    // offset field right after it, at +36, and treat code plus field as 44 bytes.
    return lexmintPatchCode() + QByteArray(PatchOffsetLength, '\0');
}

// Bytes that never contain the patch code: a repeating pattern of lower-case letters
// and a few control bytes.
QByteArray filler(qint64 size, int seed = 0)
{
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[i] = char("abcdefghij\x01\x02\xfe"[(i + seed) % 13]);
    return b;
}

QByteArray exeWithMarkersAt(qint64 size, const QList<qint64> &places)
{
    QByteArray b = filler(size);
    for (const qint64 p : places)
        b.replace(p, marker().size(), marker());
    return b;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates parent folders so that nested names such as "sub/deeper/c.mo" can be written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

qint64 le64(const QByteArray &b, qint64 pos)
{
    quint64 v = 0;
    // Reads the 8 bytes little-endian by starting at the highest byte and shifting left. Bytes 00
    // 1B 00 00 00 00 00 00 give 0x1B00 = 6912.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[pos + i]);
    return qint64(v);
}

QString errorOf(TAssembleEngine &engine)
{
    try {
        engine.Execute();
    } catch (const Exception &e) {
        return e.message();
    }
    // The fixed text makes a missing error show up as a mismatch against the expected message.
    return QStringLiteral("(no error)");
}

} // namespace

class TestAssembleEngine : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // A separate folder per test function and data row, so runs never see each other's catalogues.
    QString m_base;
    // The executable lies next to the base folders, not inside them, so the walk never picks it
    // up.
    QString m_exe;

private slots:
    void init()
    {
        QVERIFY(m_tmp.isValid());
        // QtTest calls init before every test function and every data row. Spaces in the row tag
        // become underscores so each row gets its own paths.
        m_base = m_tmp.path() + QStringLiteral("/base-") + QString::fromLatin1(QTest::currentTestFunction())
            + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(m_base));
        m_exe = m_tmp.path() + QStringLiteral("/program-") + QString::fromLatin1(QTest::currentTestFunction())
            + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    }

    void theMarkerIsTheCodeFollowedByZeros()
    {
        const QByteArray code = lexmintPatchCode();
        // Thirty-two upper-case hex digits in 8-4-4-4-12 groups, 36 characters with the dashes.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(QString::fromLatin1(code))
                    .hasMatch());
        QCOMPARE(embeddedTableOffset(), quint64(0));   // this test program is not embedded
    }

    // Two files with relative paths of 33 and 300 characters: entries at the table
    // offset and 256 after it, the end of the chain 512 after the second.
    void layoutOfTwoFiles()
    {
        const QString shortName = QStringLiteral("locale/de/LC_MESSAGES/delphi10.mo");   // 33
        const QString longName = QString(100, QLatin1Char('m')) + QLatin1Char('/') + QString(100, QLatin1Char('n'))
            + QLatin1Char('/') + QString(95, QLatin1Char('o')) + QStringLiteral(".mo");   // 300
        QCOMPARE(shortName.size(), 33);
        QCOMPARE(longName.size(), 300);
        const QByteArray first = filler(1000, 3), second = filler(777, 5);
        writeFile(m_base + shortName, first);
        writeFile(m_base + longName, second);
        const QByteArray original = exeWithMarkersAt(5000, {1234});
        writeFile(m_exe, original);

        TAssembleEngine engine(m_base);
        engine.SetLexmintPatchCode();
        engine.exefilename = m_exe;
        engine.Execute();

        const QByteArray b = readFile(m_exe);
        const qint64 table = 6912;   // 5000 + 1000 + 777 = 6777, rounded up to 27 * 256
        // Two entries of 256 (24 + 33 = 57 bytes) and 512 (24 + 300 = 324 bytes), then the 8-byte
        // end marker.
        QCOMPARE(b.size(), table + 256 + 512 + 8);
        QCOMPARE(b.first(1234 + 36), original.first(1234 + 36));
        QCOMPARE(le64(b, 1234 + 36), table);
        // Everything after the 44-byte marker, from 1278 to the old end at 5000, is unchanged.
        QCOMPARE(b.sliced(1234 + 44, 5000 - 1278), original.sliced(1278));
        // Contents in the order of the sorted list, then zeros up to the table.
        QCOMPARE(b.sliced(5000, 1000), first);
        QCOMPARE(b.sliced(6000, 777), second);
        QCOMPARE(b.sliced(6777, table - 6777), QByteArray(table - 6777, '\0'));

        // Each entry starts with the absolute offset of the next one, then the content offset, the
        // size and the name, with spaces filling the rest.
        QCOMPARE(le64(b, table), table + 256);
        QCOMPARE(le64(b, table + 8), 5000);
        QCOMPARE(le64(b, table + 16), 1000);
        QCOMPARE(b.sliced(table + 24, 33), shortName.toLatin1());
        QCOMPARE(b.sliced(table + 57, 256 - 57), QByteArray(256 - 57, ' '));
        QCOMPARE(le64(b, table + 256), table + 256 + 512);
        QCOMPARE(le64(b, table + 256 + 8), 6000);
        QCOMPARE(le64(b, table + 256 + 16), 777);
        QCOMPARE(b.sliced(table + 256 + 24, 300), longName.toLatin1());
        QCOMPARE(b.sliced(table + 256 + 324, 512 - 324), QByteArray(512 - 324, ' '));
        // The chain ends at table + 768 with eight zero bytes.
        QCOMPARE(b.sliced(table + 256 + 512), QByteArray(8, '\0'));

        // The runtime's reader sees the same table.
        QFile exe(m_exe);
        QVERIFY(exe.open(QIODevice::ReadOnly));
        // Reading back through EmbeddedFileTable checks that the writer and the reader agree on
        // the format, not just on the bytes.
        const EmbeddedFileTable read = EmbeddedFileTable::read(exe, quint64(table));
        QCOMPARE(read.files().size(), 2);
        // The long name is second because the list is sorted.
        QCOMPARE(read.files()[1].name, longName);
        QCOMPARE(EmbeddedFileTable::contents(exe, *read.find(shortName)), first);
        QCOMPARE(EmbeddedFileTable::contents(exe, *read.find(longName)), second);
    }

    void contentsEndingOnAMultipleOf256GetNoPadding()
    {
        writeFile(m_base + QStringLiteral("a.mo"), filler(24));
        writeFile(m_exe, exeWithMarkersAt(1000, {10}));
        TAssembleEngine engine(m_base);
        engine.SetLexmintPatchCode();
        engine.exefilename = m_exe;
        engine.Execute();
        const QByteArray b = readFile(m_exe);
        // 1000 + 24 = 1024 is already a multiple of 256, so the table follows the contents
        // directly. Its single entry is 256 bytes, so the end marker is at 1280 and the file is
        // 1288 bytes.
        QCOMPARE(le64(b, 10 + 36), 1024);
        QCOMPARE(b.sliced(1000, 24), filler(24));
        QCOMPARE(le64(b, 1024), 1280);
        QCOMPARE(le64(b, 1024 + 8), 1000);
        QCOMPARE(b.size(), 1280 + 8);
    }

    void noFilesGiveTheEndMarkerAlone()
    {
        writeFile(m_exe, exeWithMarkersAt(300, {0}));
        TAssembleEngine engine(m_base);
        engine.SetLexmintPatchCode();
        engine.exefilename = m_exe;
        engine.Execute();
        const QByteArray b = readFile(m_exe);
        // 300 bytes round up to 512, where the end marker alone forms the table; the offset after
        // the code points at it.
        QCOMPARE(b.size(), 512 + 8);
        QCOMPARE(b.sliced(300, 212), QByteArray(212, '\0'));
        QCOMPARE(b.sliced(512), QByteArray(8, '\0'));
        QCOMPARE(le64(b, 36), 512);
    }

    // Where the patch code lies relative to the 100000-byte blocks of the search.
    void patchCodeAnywhere_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QList<qint64>>("places");
        QTest::newRow("at the start") << qint64(1000) << QList<qint64>{0};
        // 250000 - 44 makes the offset field end exactly at the file's end. 99990 makes the code
        // straddle the 100000 border, 99964 ends it on the border with the field in the next
        // block, and 199970 straddles the second border.
        QTest::newRow("at the very end") << qint64(250000) << QList<qint64>{250000 - 44};
        QTest::newRow("in the last 100000 bytes") << qint64(250000) << QList<qint64>{170000};
        QTest::newRow("across the first block border") << qint64(250000) << QList<qint64>{99990};
        QTest::newRow("ending on the block border") << qint64(250000) << QList<qint64>{100000 - 36};
        QTest::newRow("starting on the block border") << qint64(250000) << QList<qint64>{100000};
        QTest::newRow("across the second block border") << qint64(250000) << QList<qint64>{199970};
        QTest::newRow("twice") << qint64(250000) << QList<qint64>{500, 150000};
        QTest::newRow("twice, both across borders") << qint64(300000) << QList<qint64>{99999, 200001};
        QTest::newRow("small file, twice") << qint64(120) << QList<qint64>{0, 60};
    }

    void patchCodeAnywhere()
    {
        QFETCH(qint64, size);
        QFETCH(QList<qint64>, places);
        writeFile(m_base + QStringLiteral("x.mo"), filler(10));
        const QByteArray original = exeWithMarkersAt(size, places);
        writeFile(m_exe, original);
        TAssembleEngine engine(m_base);
        engine.SetLexmintPatchCode();
        engine.exefilename = m_exe;
        engine.Execute();

        QByteArray b = readFile(m_exe);
        // The executable plus the 10-byte catalogue, rounded up to 256: size 1000 gives 1265 / 256
        // = 4 blocks, so the table is at 1024.
        const qint64 table = (size + 10 + 255) / 256 * 256;
        QCOMPARE(b.size(), table + 256 + 8);
        for (const qint64 p : places) {
            QCOMPARE(le64(b, p + 36), table);
            // Zeroing each patched field brings back the original bytes, so the comparison below
            // proves nothing else in the executable changed.
            b.replace(p + 36, 8, QByteArray(8, '\0'));
        }
        QCOMPARE(b.first(size), original);
    }

    void refusedBeforeWriting_data()
    {
        QTest::addColumn<QByteArray>("exe");
        QTest::addColumn<bool>("withCode");
        QTest::addColumn<QString>("error");
        const QString modified = QStringLiteral("This file has already been modified. Please recompile this .exe file");
        QByteArray first = exeWithMarkersAt(3000, {100, 2000});
        // Any non-zero byte in an offset field marks the file as already modified.
        first[100 + 36 + 3] = 1;
        QTest::newRow("first occurrence modified") << first << true << modified;
        QByteArray second = exeWithMarkersAt(250000, {100, 150000});
        // The only changed field is in the second 100000-byte block, so every occurrence must be
        // checked, not just the first.
        second[150000 + 36 + 7] = 1;
        QTest::newRow("only a later occurrence modified") << second << true << modified;
        QTest::newRow("no patch code")
            << filler(5000) << true
            << QStringLiteral("Patch code \"%1\" was not found in .exe file.\r\nAre you sure the .exe file has been "
                              "compiled with the correct libraries?")
                   .arg(QString::fromLatin1(lexmintPatchCode()));
        // The code sits 4 bytes before the end of the file, leaving no room for the 8-byte field,
        // so it counts as not found.
        QTest::newRow("code without room for an offset")
            << (filler(100) + lexmintPatchCode() + QByteArray(4, '\0')) << true
            << QStringLiteral("Patch code \"%1\" was not found in .exe file.\r\nAre you sure the .exe file has been "
                              "compiled with the correct libraries?")
                   .arg(QString::fromLatin1(lexmintPatchCode()));
        QTest::newRow("patch code not set") << exeWithMarkersAt(500, {0}) << false
                                            << QStringLiteral("No patch code has been specified");
    }

    void refusedBeforeWriting()
    {
        QFETCH(QByteArray, exe);
        QFETCH(bool, withCode);
        QFETCH(QString, error);
        writeFile(m_base + QStringLiteral("a.mo"), filler(10));
        writeFile(m_exe, exe);
        TAssembleEngine engine(m_base);
        if (withCode)
            engine.SetLexmintPatchCode();
        engine.exefilename = m_exe;
        QCOMPARE(errorOf(engine), error);
        // Every refusal leaves the executable byte for byte as it was.
        QCOMPARE(readFile(m_exe), exe);
    }

    void secondRunIsRefusedAndChangesNothing()
    {
        writeFile(m_base + QStringLiteral("a.mo"), filler(10));
        writeFile(m_exe, exeWithMarkersAt(1000, {0, 500}));
        TAssembleEngine engine(m_base);
        engine.SetLexmintPatchCode();
        engine.exefilename = m_exe;
        engine.Execute();
        const QByteArray once = readFile(m_exe);
        // The first run filled the offset fields, so the second sees a modified file.
        QCOMPARE(errorOf(engine), QStringLiteral("This file has already been modified. Please recompile this .exe file"));
        QCOMPARE(readFile(m_exe), once);
    }

    void noExecutableNamed()
    {
        TAssembleEngine engine(m_base);
        engine.SetLexmintPatchCode();
        QCOMPARE(errorOf(engine), QStringLiteral("No .exe filename specified"));
    }

    void missingExecutableIsNotCreated()
    {
        TAssembleEngine engine(m_base);
        engine.SetLexmintPatchCode();
        engine.exefilename = m_exe;
        QVERIFY(errorOf(engine).startsWith(QStringLiteral("Cannot open file \"%1\".").arg(m_exe)));
        // The executable is opened without creating it.
        QVERIFY(!QFile::exists(m_exe));
    }

    // Whatever fails once writing has begun (a catalogue that cannot be read, a full
    // disk, a failing step of putting the new file in place), the executable stays
    // byte for byte as it was, executable, nothing else is left in its folder, and a
    // later run is not refused. The message names the file and keeps the reason.
    void failureWhileAppendingLeavesTheProgramAsItWas_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");   // %1: the executable, %2: the base folder
        QTest::newRow("a catalogue vanished") << "vanished" << "Cannot open file \"%2b.mo\". No such file or directory";
        QTest::newRow("a catalogue became a folder") << "folder" << "Cannot open file \"%2b.mo\". file to open is a directory";
        QTest::newRow("disk full while copying") << "full in contents" << "Cannot write file \"%1\". File too large";
        QTest::newRow("disk full while writing the table") << "full in table"
                                                           << "Cannot write file \"%1\". File too large";
        QTest::newRow("disk full at the flush") << "sync" << "Cannot write file \"%1\". No space left on device";
        QTest::newRow("rename refused") << "replace" << "Cannot replace file \"%1\". Permission denied";
    }

    void failureWhileAppendingLeavesTheProgramAsItWas()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        writeFile(m_base + QStringLiteral("a.mo"), filler(3000));
        writeFile(m_base + QStringLiteral("b.mo"), filler(3000, 1));
        const QByteArray original = exeWithMarkersAt(4000, {0, 2000});
        writeFile(m_exe, original);
        // The owner and group execute bits must still be set after a failed or repeated run.
        QVERIFY(QFile::setPermissions(m_exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                 | QFile::ExeGroup));
        TAssembleEngine engine(m_base);
        engine.SetLexmintPatchCode();
        engine.exefilename = m_exe;
        // The list is built before the catalogue is damaged, so Execute keeps it (see
        // fileListIsWalkedBreadthFirst) and fails only when it reads the contents.
        QVERIFY(engine.PrepareFileList());
        QCOMPARE(engine.filelist.size(), size_t(2));

        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        if (failure == QLatin1String("vanished")) {
            QVERIFY(QFile::remove(m_base + QStringLiteral("b.mo")));
        } else if (failure == QLatin1String("folder")) {
            QVERIFY(QFile::remove(m_base + QStringLiteral("b.mo")));
            QVERIFY(QDir().mkdir(m_base + QStringLiteral("b.mo")));
        } else if (failure == QLatin1String("sync")) {
            // saveStepCheck returns an errno to fail the named save step; 0 lets the step run.
            engine.saveStepCheck = [](SaveStep step) { return step == SaveStep::Sync ? ENOSPC : 0; };
        } else if (failure == QLatin1String("replace")) {
            engine.saveStepCheck = [](SaveStep step) { return step == SaveStep::Replace ? EACCES : 0; };
        } else {
            // Writes beyond the limit fail with EFBIG, as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            // SIGXFSZ is ignored just above because, by default, going past the limit kills the
            // process instead of failing the write. Only the soft limit is lowered.
            rlimit limited = saved;
            // 4000 + 4500 falls inside the 6000 bytes of contents. 4000 + 6000 + 100 = 10100 falls
            // after the contents end at 10000 but before the table starts at 10240.
            limited.rlim_cur = failure == QLatin1String("full in contents") ? 4000 + 4500 : 4000 + 6000 + 100;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        const QString error = errorOf(engine);
        // The limit is restored before any check, since a failing QCOMPARE returns at once.
        setrlimit(RLIMIT_FSIZE, &saved);
        QCOMPARE(error, message.replace(QLatin1String("%1"), m_exe).replace(QLatin1String("%2"), m_base));
        QCOMPARE(readFile(m_exe), original);
        QVERIFY(QFileInfo(m_exe).isExecutable());
        const QString folder = QFileInfo(m_exe).path();
        // Matches every file whose name contains the executable's name, so any leftover from the
        // save shows up here.
        QCOMPARE(QDir(folder).entryList(QStringList{QLatin1Char('*') + QFileInfo(m_exe).fileName() + QLatin1Char('*')},
                                       QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(m_exe).fileName()});

        // After the two catalogue failures the catalogue is still broken, so a second run would
        // fail again.
        if (failure != QLatin1String("vanished") && failure != QLatin1String("folder")) {
            engine.saveStepCheck = {};
            engine.Execute();   // nothing refuses a later run
            // 10000 rounded up to 256 is 10240. Finding that offset after the code proves the
            // failed run left the field zero.
            QCOMPARE(le64(readFile(m_exe), 36), 4000 + 6000 + 240);
            QVERIFY(QFileInfo(m_exe).isExecutable());
        }
    }

    void fileListIsWalkedBreadthFirst()
    {
        for (const char *name : {"a.mo", ".hidden/h.mo", "sub/b.MO", "sub/deeper/c.mo", "sub/x.txt", "z/d.mo", "\xc3\xbc.mo"})
            writeFile(m_base + QString::fromUtf8(name), "x");
        TAssembleEngine engine(m_base);
        engine.filemask = QStringLiteral("*.mo");
        QVERIFY(engine.PrepareFileList());
        QStringList names;
        for (const TFileListItem &item : engine.filelist)
            names.append(item.name);
        // Breadth first: the base folder's own files, then each first-level folder's (.hidden,
        // sub, z), then sub/deeper. The mask matches "b.MO" regardless of case, skips x.txt, and
        // includes hidden folders.
        QCOMPARE(names, (QStringList{QStringLiteral("a.mo"), QString::fromUtf8("\xc3\xbc.mo"), QStringLiteral(".hidden/h.mo"),
                                     QStringLiteral("sub/b.MO"), QStringLiteral("z/d.mo"), QStringLiteral("sub/deeper/c.mo")}));
        // Names are kept in the ANSI code page (Windows-1252 in the tests).
        QCOMPARE(engine.filelist[1].info.filename, QByteArray("\xfc.mo"));

        // A filled list is kept as it is.
        writeFile(m_base + QStringLiteral("later.mo"), "x");
        // An already filled list is not scanned again, so later.mo is not added.
        QVERIFY(engine.PrepareFileList());
        QCOMPARE(engine.filelist.size(), size_t(6));
    }

    void nameBeyondLatin1StopsTheWalk()
    {
        for (const char *name : {"a.mo", "b/\xce\xa9.mo", "c/c.mo"})
            writeFile(m_base + QString::fromUtf8(name), "x");
        TAssembleEngine engine(m_base);
        // The walk stops at the name it cannot store, in folder b. Only a.mo, found earlier in the
        // base folder, stays in the list, and c is never reached.
        QVERIFY(!engine.PrepareFileList());
        QCOMPARE(engine.filelist.size(), size_t(1));
        QCOMPARE(engine.filelist[0].name, QStringLiteral("a.mo"));
    }

    void symbolicLinkLoopsEnd()
    {
        writeFile(m_base + QStringLiteral("sub/a.mo"), "x");
        QVERIFY(QFile::link(m_base, m_base + QStringLiteral("sub/up")));
        QVERIFY(QFile::link(m_base + QStringLiteral("sub"), m_base + QStringLiteral("zz")));
        TAssembleEngine engine(m_base);
        // One link points back to the base and another duplicates "sub", yet the walk ends with
        // one entry.
        QVERIFY(engine.PrepareFileList());
        QCOMPARE(engine.filelist.size(), size_t(1));
        QCOMPARE(engine.filelist[0].name, QStringLiteral("sub/a.mo"));
    }

    void skipFile()
    {
        writeFile(m_base + QStringLiteral("a.mo"), "x");
        writeFile(m_base + QStringLiteral("b.mo"), "x");
        TAssembleEngine engine(m_base);
        QVERIFY(engine.PrepareFileList());
        engine.SkipFile(QStringLiteral("a.mo"));
        QCOMPARE(engine.filelist.size(), size_t(1));
        try {
            // Removing a name that is no longer in the list raises an error rather than doing
            // nothing.
            engine.SkipFile(QStringLiteral("a.mo"));
            QFAIL("no error");
        } catch (const Exception &e) {
            QCOMPARE(e.message(), QStringLiteral("Internal error. Filename not found in list: a.mo"));
        }
    }

    void listIsSortedWithoutRegardToCase()
    {
        for (const char *name : {"B.mo", "c.mo", "a.mo", "A/z.mo"})
            writeFile(m_base + QString::fromUtf8(name), name);
        writeFile(m_exe, exeWithMarkersAt(100, {0}));
        TAssembleEngine engine(m_base);
        engine.SetLexmintPatchCode();
        engine.exefilename = m_exe;
        engine.Execute();
        QStringList names;
        for (const TFileListItem &item : engine.filelist)
            names.append(item.name);
        // Case is ignored, so "a.mo" and "A/z.mo" tie on the first letter. Then '.' (0x2E) sorts
        // before '/' (0x2F), which puts "a.mo" first.
        QCOMPARE(names, (QStringList{QStringLiteral("a.mo"), QStringLiteral("A/z.mo"), QStringLiteral("B.mo"), QStringLiteral("c.mo")}));
        // Each file holds its own name, so a.mo is 4 bytes and A/z.mo is 6. The third file, B.mo,
        // therefore starts at 100 + 4 + 6 = 110.
        QCOMPARE(engine.filelist[2].info.offset, 100 + 4 + 6);
        QCOMPARE(engine.filelist[2].info.size, 4);
    }
};

QTEST_GUILESS_MAIN(TestAssembleEngine)
#include "tst_assembleengine.moc"
