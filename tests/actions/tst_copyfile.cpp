/*
 * Tests for CopyFileKeepTimes, run against real files in temporary folders. The copy carries over
 * content, the modification time to the nanosecond, and either the source's permission bits or the
 * ones it is given. It writes a new file and renames it over the target, and leaves a file alone
 * when source and target are the same file. Failures surface as ECopyError with a message and an
 * errno-style code. The helpers create each source with a fixed past time and chosen bits, so
 * every check compares against known values.
 */
#include "actions/CopyFile.h"
#include "platform/FileSystem.h"

#include "PermissionChecks.h"

#include <QDateTime>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace lexmint;

namespace {

constexpr qint64 NsPerSecond = 1000000000;
// 2020-05-01 12:34:56.123456789 UTC
constexpr qint64 PastNs = qint64(1588336496) * NsPerSecond + 123456789;

// Byte i is (7*i + i/251) mod 256: i = 1 gives 7, and i = 251 gives 1758 mod 256 = 222. The i/251
// term shifts the sequence so it does not simply repeat every 256 bytes, and a block written at
// the wrong place or twice shows up in the comparison.
QByteArray pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes, int permissions = 0644, qint64 modifiedNs = PastNs)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    // The time is set after close so that the write cannot overwrite it. The bits are set last so
    // that a read-only or 0000 mode cannot block the write.
    QCOMPARE(setFileModificationTime(path, modifiedNs), 0);
    QCOMPARE(setFilePermissions(path, permissions), 0);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // Returns a marker instead of an empty array: with the size-0 row, a missing target would
    // otherwise read back as the expected empty content and pass.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

FileStatus status(const QString &path)
{
    FileStatus s;
    // The result of statFile is not checked; a failed stat yields whatever a default FileStatus
    // holds.
    statFile(path, s);
    return s;
}

qint64 nowNs()
{
    // Only millisecond resolution, scaled to nanoseconds; the callers allow a one-second margin
    // around it.
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

// The copy error a call raises, or a failed check when it raises none.
template <typename F>
std::optional<ECopyError> copyError(F call)
{
    // Only ECopyError is caught; any other exception leaves the test function.
    try {
        call();
    } catch (const ECopyError &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace

class TestCopyFile : public QObject {
    Q_OBJECT
private slots:
    void copiesContentTimeAndPermissions_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("bufferSize");
        QTest::addColumn<int>("permissions");
        // With a 7-byte buffer: 0 bytes copies nothing, 100 bytes is 14 full blocks (98) plus a
        // rest of 2, and 14 bytes is exactly two blocks. The last row copies a read-only source
        // with the library's own buffer size.
        QTest::newRow("empty") << qint64(0) << qint64(7) << 0644;
        QTest::newRow("several blocks and a rest") << qint64(100) << qint64(7) << 0640;
        QTest::newRow("whole blocks") << qint64(14) << qint64(7) << 0755;
        QTest::newRow("read-only, default buffer") << qint64(300000) << CopyBufferSize << 0444;
    }
    void copiesContentTimeAndPermissions()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, bufferSize);
        QFETCH(int, permissions);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("default.po"));
        const QString target = dir.filePath(QStringLiteral("de/default.po"));
        // The target's folder is created here, before the copy runs.
        QDir().mkdir(dir.filePath(QStringLiteral("de")));
        writeFile(source, pattern(size), permissions);

        CopyFileKeepTimes(source, target, SourceAttributes, bufferSize);
        QCOMPARE(readFile(target), pattern(size));
        QCOMPARE(status(target).modifiedNs, PastNs);
        QCOMPARE(status(target).permissions, permissions);
        // Lists hidden files too, so a temporary file left next to the target would make this
        // fail.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("de"))).entryList(QDir::Files | QDir::Hidden), QStringList{"default.po"});
    }

    void givenAttributesAreSet()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a.mo"));
        writeFile(source, "mo", 0755);
        // An explicit mode replaces the source's 0755 instead of being combined with it.
        CopyFileKeepTimes(source, dir.filePath(QStringLiteral("b.mo")), 0600);
        QCOMPARE(status(dir.filePath(QStringLiteral("b.mo"))).permissions, 0600);
    }

    void modificationTimeInTheFuture_data()
    {
        QTest::addColumn<qint64>("ahead");
        QTest::addColumn<bool>("kept");
        // A source time two days ahead is replaced by the time of the copy, while twelve hours
        // ahead is kept. The cut-off therefore lies somewhere between the two.
        QTest::newRow("two days ahead: now") << 2 * 24 * 3600 * NsPerSecond << false;
        QTest::newRow("twelve hours ahead: kept") << 12 * 3600 * NsPerSecond << true;
    }
    void modificationTimeInTheFuture()
    {
        QFETCH(qint64, ahead);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a.po"));
        const qint64 sourceTime = nowNs() + ahead;
        writeFile(source, "x", 0644, sourceTime);
        // One second of margin on each side covers the millisecond clock and the time the copy
        // takes.
        const qint64 before = nowNs() - NsPerSecond;
        CopyFileKeepTimes(source, dir.filePath(QStringLiteral("b.po")));
        const qint64 after = nowNs() + NsPerSecond;
        const qint64 copied = status(dir.filePath(QStringLiteral("b.po"))).modifiedNs;
        if (kept)
            QCOMPARE(copied, sourceTime);
        else
            QVERIFY(copied >= before && copied <= after);
    }

    void sameFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("otherName");
        // Every row names the same regular file, through path spelling, a symbolic link to the
        // file, a linked folder or a second hard link.
        QTest::newRow("same spelling") << "sub/de.po";
        QTest::newRow("dot folder") << "sub/./de.po";
        QTest::newRow("parent folder") << "sub/../sub/de.po";
        QTest::newRow("link to the file") << "alias.po";
        QTest::newRow("through a linked folder") << "linked/de.po";
        QTest::newRow("hard link") << "hard.po";
    }
    void sameFileIsLeftAlone()
    {
        QFETCH(QString, otherName);
        QTemporaryDir dir;
        QDir().mkdir(dir.filePath(QStringLiteral("sub")));
        const QString file = dir.filePath(QStringLiteral("sub/de.po"));
        writeFile(file, pattern(5000), 0640);
        QVERIFY(QFile::link(file, dir.filePath(QStringLiteral("alias.po"))));
        // The link target "sub" is relative, so it resolves inside the temporary folder to the
        // real "sub".
        QVERIFY(QFile::link(QStringLiteral("sub"), dir.filePath(QStringLiteral("linked"))));
        const QByteArray hard = QFile::encodeName(dir.filePath(QStringLiteral("hard.po")));
        // QFile::link makes only symbolic links, so the hard link uses POSIX link directly.
        QVERIFY(::link(QFile::encodeName(file).constData(), hard.constData()) == 0);

        // Both directions are tried with a 7-byte buffer, and the second call also asks for 0600.
        // Content and the 0640 bits must survive both, which only holds if nothing is truncated or
        // rewritten.
        CopyFileKeepTimes(file, dir.filePath(otherName), SourceAttributes, 7);
        CopyFileKeepTimes(dir.filePath(otherName), file, 0600, 7);
        QCOMPARE(readFile(file), pattern(5000));
        QCOMPARE(status(file).permissions, 0640);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("alias.po"))).isSymLink());
    }

    void missingSourceOrTarget_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("targetName");
        // Every row expects the same message naming the source, with code 2, whether the source is
        // missing, the target is empty or the source is a link to a file that is never created.
        QTest::newRow("missing source") << "missing.po" << "t.po";
        QTest::newRow("empty target") << "present.po" << "";
        QTest::newRow("dangling link") << "dangling.po" << "t.po";
    }
    void missingSourceOrTarget()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, targetName);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("present.po")), "x");
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.po")), dir.filePath(QStringLiteral("dangling.po"))));
        const QString source = dir.filePath(sourceName);
        const QString target = targetName.isEmpty() ? QString() : dir.filePath(targetName);
        const auto error = copyError([&] { CopyFileKeepTimes(source, target); });
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("File not found: \"%1\"").arg(source));
        QCOMPARE(error->errorCode(), 2);
        QCOMPARE(error->className(), QStringLiteral("ECopyError"));
        // A failed copy creates no target.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("t.po"))));
    }

    void errorIsAnInputOutputError()
    {
        // The same thrown error must be catchable both as EExtFileStreamError and as EInOutError.
        QVERIFY_THROWS_EXCEPTION(EExtFileStreamError, CopyFileKeepTimes(QStringLiteral("/nonexistent/a"), QStringLiteral("/tmp/b")));
        QVERIFY_THROWS_EXCEPTION(EInOutError, CopyFileKeepTimes(QStringLiteral("/nonexistent/a"), QStringLiteral("/tmp/b")));
    }

    void sourceThatIsAFolder()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("folder"));
        QDir().mkdir(source);
        const auto error = copyError([&] { CopyFileKeepTimes(source, dir.filePath(QStringLiteral("t.po"))); });
        QVERIFY(error);
        // The message ends with the system's text for EISDIR, and the code is that errno value.
        QCOMPARE(error->message(), QStringLiteral("Error opening \"%1\": Is a directory").arg(source));
        QCOMPARE(error->errorCode(), EISDIR);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("t.po"))));
    }

    void targetThatIsALinkKeepsTheLink()
    {
        QTemporaryDir dir;
        QDir().mkdir(dir.filePath(QStringLiteral("real")));
        const QString real = dir.filePath(QStringLiteral("real/de.mo"));
        writeFile(real, "old");
        const QString link = dir.filePath(QStringLiteral("de.mo"));
        QVERIFY(QFile::link(real, link));
        const QString source = dir.filePath(QStringLiteral("new.mo"));
        writeFile(source, "new content");

        // The copy writes through the link: the link stays a link and the file it points at gets
        // the new content.
        CopyFileKeepTimes(source, link);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray("new content"));
    }

    // The target is written as a new file and renamed over the old one: a second hard
    // link to the old target keeps the old content.
    void targetIsReplacedByANewFile()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a.mo"));
        const QString target = dir.filePath(QStringLiteral("b.mo"));
        const QString held = dir.filePath(QStringLiteral("held.mo"));
        writeFile(source, pattern(1000));
        writeFile(target, "older MO");
        QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(held).constData()) == 0);
        CopyFileKeepTimes(source, target);
        QCOMPARE(readFile(target), pattern(1000));
        QCOMPARE(readFile(held), QByteArray("older MO"));
        // Only the three names remain, so no temporary file from the rename is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.mo", "b.mo", "held.mo"}));
    }

    // A target that is there keeps what it was: its bits (a read-only one too) and, where
    // the process may keep them, its owner and group; a new one gets the source's bits.
    void replacedTargetKeepsItsBits_data()
    {
        QTest::addColumn<int>("targetBits");   // -1: no target yet
        QTest::addColumn<int>("expected");
        QTest::newRow("read-only target") << 0444 << 0444;
        QTest::newRow("group-readable target") << 0640 << 0640;
        // A target that did not exist gets the source's 0604.
        QTest::newRow("new target") << -1 << 0604;
    }
    void replacedTargetKeepsItsBits()
    {
        QFETCH(int, targetBits);
        QFETCH(int, expected);
        REQUIRE_ENFORCED_PERMISSIONS(guard);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a.mo"));
        const QString target = dir.filePath(QStringLiteral("b.mo"));
        writeFile(source, "new", 0604);
        if (targetBits >= 0)
            writeFile(target, "old", targetBits);
        CopyFileKeepTimes(source, target);
        QCOMPARE(readFile(target), QByteArray("new"));
        QCOMPARE(status(target).permissions, expected);
    }

    void replacedTargetKeepsItsOwner()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another owner to begin with");
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a.mo"));
        const QString target = dir.filePath(QStringLiteral("b.mo"));
        writeFile(source, "new");
        writeFile(target, "old", 0640);
        // The ids need not belong to real accounts; only root may hand the file to them.
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 4321, 4322), 0);
        CopyFileKeepTimes(source, target);
        QCOMPARE(readFile(target), QByteArray("new"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(4321));
        QCOMPARE(st.st_gid, gid_t(4322));
        // A root copy keeps the target's bits as well as its owner and group.
        QCOMPARE(int(st.st_mode & 0777), 0640);
    }

    void targetFolderNotWritableLeavesEverythingAsItWas()
    {
        REQUIRE_ENFORCED_PERMISSIONS(guard);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a.po"));
        writeFile(source, pattern(1000));
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QDir().mkdir(folder);
        const QString target = folder + QStringLiteral("/b.po");
        writeFile(target, "old translation", 0666);
        // The target itself stays writable (0666) while its folder becomes 0555. An in-place
        // rewrite would succeed, so this failure shows the copy needs to create a new file in the
        // folder.
        setFilePermissions(folder, 0555);

        const auto error = copyError([&] { CopyFileKeepTimes(source, target); });
        // The folder is made writable again before any check, because a failing QCOMPARE returns
        // at once and QTemporaryDir could not then clean up.
        setFilePermissions(folder, 0755);
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Error creating \"%1\": Permission denied").arg(target));
        QCOMPARE(error->errorCode(), SysError::AccessDenied);
        QCOMPARE(readFile(target), QByteArray("old translation"));
        // Neither the target's content nor the folder's listing changes, so no partial new file
        // remains.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"b.po"});
    }

    void unreadableSource()
    {
        REQUIRE_ENFORCED_PERMISSIONS(guard);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("a.po"));
        // Mode 0000 makes the source unreadable, so the open fails before any target is created.
        writeFile(source, "secret", 0000);
        const auto error = copyError([&] { CopyFileKeepTimes(source, dir.filePath(QStringLiteral("b.po"))); });
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Error opening \"%1\": Permission denied").arg(source));
        QCOMPARE(error->errorCode(), SysError::AccessDenied);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("b.po"))));
    }
};

QTEST_GUILESS_MAIN(TestCopyFile)
#include "tst_copyfile.moc"
