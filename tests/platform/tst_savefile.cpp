/*
 * Tests SaveFile, which writes new contents to a separate new file and puts it in place of the
 * target only on commit(). It keeps the old file's permission bits, owner, symbolic links and
 * special-file nature, and can keep the old file as a backup. The save helpers run the open, write
 * and commit sequence and return the error message, with an empty message on success. Other
 * helpers read modes and folder listings to prove that nothing is left behind. A step-check
 * callback lets a test fail any SaveStep with a chosen errno and check the target at each step.
 * The file also tests FileLock, waiting and following a replaced file, and the check for
 * command-line arguments that are not UTF-8.
 */
#include "platform/Arguments.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/SaveFile.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using namespace lexmint;
using namespace std::chrono_literals;

// Lets SaveStep serve as a column type in the data-driven tests.
Q_DECLARE_METATYPE(lexmint::SaveStep)

namespace {

const QByteArray Old = "the old contents\n";
// The new contents are longer than the old, so a file that is only partly replaced matches
// neither.
const QByteArray New = "the new contents, a little longer\n";

struct stat statOf(const QString &path)
{
    // Zero-initialised, so a failed lstat yields zeros. lstat does not follow links, so for a link
    // it reports the link itself.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

int modeOf(const QString &path)
{
    // Masks off the file type so that only the nine permission bits are compared.
    return int(statOf(path).st_mode & 0777);
}

QStringList entriesOf(const QString &folder)
{
    // Hidden and system entries are listed too, so leftovers whose names start with a dot are
    // caught. Sorting by name gives a stable order to compare.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Saves bytes to name; the error message when that failed.
QString save(SaveFile &file, const QByteArray &bytes)
{
    // Every failure path returns the SaveFile's own message, so tests can compare the exact text.
    if (!file.open(QIODevice::WriteOnly))
        return file.errorMessage();
    if (file.write(bytes) != bytes.size()) {
        // A short write is cancelled and commit is never called, so the target stays untouched.
        file.cancelWriting();
        return file.errorMessage();
    }
    return file.commit() ? QString() : file.errorMessage();
}

QString save(const QString &name, const QByteArray &bytes)
{
    SaveFile file(name);
    return save(file, bytes);
}

// The mode bits a new file gets from the process's umask.
int defaultNewFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and put straight back. With
    // umask 022, 0666 & ~022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return int(0666 & ~mask);
}

// While alive, the calling thread lacks the capabilities that let root give files away,
// so it is treated as a user who may not (its permitted set keeps them for afterwards).
class WithoutChown {
public:
    WithoutChown()
    {
        // Version 3 takes two data structs, one for capabilities 0 to 31 and one for 32 to 63.
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        // If the capabilities cannot be read, nothing is changed and changed() stays false.
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // Only the effective set loses CAP_CHOWN and CAP_FOWNER; both are below 32, so their bits
        // are in the first struct. The permitted set keeps them, which lets the destructor restore
        // them.
        reduced[0].effective &= ~((1u << CAP_CHOWN) | (1u << CAP_FOWNER));
        m_changed = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutChown()
    {
        // Puts the saved sets back only if the constructor managed to change them.
        if (m_changed)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    bool changed() const { return m_changed; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT
private slots:
    void keepsPermissionBits_data()
    {
        QTest::addColumn<int>("before");      // -1: no file yet
        QTest::addColumn<int>("explicitBits"); // -1: none
        QTest::addColumn<int>("newFileBits");  // -1: none
        QTest::addColumn<int>("after");        // -1: the system's default for a new file
        QTest::newRow("group-readable translation") << 0640 << -1 << -1 << 0640;
        QTest::newRow("private file") << 0600 << -1 << -1 << 0600;
        QTest::newRow("executable") << 0755 << -1 << -1 << 0755;
        QTest::newRow("read-only file") << 0444 << -1 << -1 << 0444;
        // Bits for new files apply only when no file exists yet, so the replaced file's 0640 wins
        // here.
        QTest::newRow("bits for new files do not touch a replaced one") << 0640 << -1 << 0644 << 0640;
        // Explicit bits replace whatever the old file had.
        QTest::newRow("explicit bits win") << 0640 << 0604 << -1 << 0604;
        QTest::newRow("new file") << -1 << -1 << -1 << -1;
        QTest::newRow("new file with its own bits") << -1 << -1 << 0751 << 0751;
    }
    void keepsPermissionBits()
    {
        QFETCH(int, before);
        QFETCH(int, explicitBits);
        QFETCH(int, newFileBits);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        if (before >= 0) {
            writeFile(name, Old);
            // chmod sets the exact bits, whatever the umask left when writeFile created the file.
            QCOMPARE(::chmod(QFile::encodeName(name).constData(), mode_t(before)), 0);
        }
        SaveFile file(name);
        if (explicitBits >= 0)
            file.setPermissions(explicitBits);
        if (newFileBits >= 0)
            file.setNewFilePermissions(newFileBits);
        QCOMPARE(save(file, New), QString());
        QCOMPARE(readFile(name), New);
        // Rows with -1 expect what the current umask gives a new file.
        QCOMPARE(modeOf(name), after >= 0 ? after : defaultNewFileMode());
        // Only the target may remain, so no temporary new file is left beside it.
        QCOMPARE(entriesOf(dir.path()), QStringList{"de.po"});
    }

    void keepsOwnerAndGroup()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another owner to begin with");
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        // The numbers need not name existing users; root may give a file to any uid and gid.
        QCOMPARE(::chown(QFile::encodeName(name).constData(), 4321, 4322), 0);
        QCOMPARE(::chmod(QFile::encodeName(name).constData(), 0640), 0);
        QCOMPARE(save(name, New), QString());
        // The replacement must carry over the old owner and group as well as the mode.
        const struct stat st = statOf(name);
        QCOMPARE(st.st_uid, uid_t(4321));
        QCOMPARE(st.st_gid, gid_t(4322));
        QCOMPARE(int(st.st_mode & 0777), 0640);
    }

    // A user who may not give the file away still saves it; it becomes theirs.
    void saveSucceedsWhenTheOwnerCannotBeKept()
    {
        if (::geteuid() != 0)
            QSKIP("needs a file owned by someone else, which only root can make");
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        QCOMPARE(::chown(QFile::encodeName(name).constData(), 4321, 4322), 0);
        QCOMPARE(::chmod(QFile::encodeName(name).constData(), 0640), 0);
        {
            // The guard restores the capabilities when the block ends, before the checks below.
            const WithoutChown guard;
            if (!guard.changed())
                QSKIP("the capabilities of this process cannot be reduced");
            QCOMPARE(save(name, New), QString());
        }
        QCOMPARE(readFile(name), New);
        // The file now belongs to the user who saved it, yet the 0640 mode is still carried over.
        QCOMPARE(statOf(name).st_uid, ::geteuid());
        QCOMPARE(modeOf(name), 0640);
    }

    void linkStaysALink_data()
    {
        QTest::addColumn<QStringList>("links");   // link name, its target; in chain order
        QTest::addColumn<QString>("realFile");    // "" when missing at first
        QTest::newRow("relative link into another folder")
            << QStringList{"lang/de.po", "../store/de.po"} << "store/de.po";
        // The @ is replaced by the temporary folder's path, which makes the target absolute.
        QTest::newRow("absolute link") << QStringList{"lang/de.po", "@/store/de.po"} << "store/de.po";
        // lang/de.po points to mid.po beside it, which points on to store/real.po.
        QTest::newRow("chain of two links")
            << QStringList{"lang/de.po", "mid.po", "lang/mid.po", "../store/real.po"} << "store/real.po";
        // The link points to a file that does not exist, so the save has to create the file the
        // link points to.
        QTest::newRow("link to a missing file") << QStringList{"lang/de.po", "../store/de.po"} << "";
    }
    void linkStaysALink()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, realFile);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("lang"));
        QDir(dir.path()).mkpath(QStringLiteral("store"));
        for (qsizetype i = 0; i < links.size(); i += 2) {
            QString target = links.at(i + 1);
            target.replace(QLatin1Char('@'), dir.path());
            // The target string is used as given, so relative targets stay relative to the link's
            // folder.
            QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath(links.at(i))).constData()) == 0);
        }
        // With no real file, the expected path is the one the dangling link points to.
        const QString real = dir.filePath(realFile.isEmpty() ? QStringLiteral("store/de.po") : realFile);
        if (!realFile.isEmpty()) {
            writeFile(real, Old);
            QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
        }
        const QString name = dir.filePath(links.first());
        // The link's text is recorded to check afterwards that the save did not rewrite the link.
        const QString linkTarget = QFile::symLinkTarget(name);
        SaveFile file(name);
        file.setBackup(dir.filePath(QStringLiteral("lang/de.~po")));
        QCOMPARE(save(file, New), QString());
        // targetName() reports the file actually written, the one at the end of the links, not the
        // link name that was given.
        QCOMPARE(QFileInfo(file.targetName()).canonicalFilePath(), QFileInfo(real).canonicalFilePath());

        QVERIFY(QFileInfo(name).isSymLink());
        QCOMPARE(QFile::symLinkTarget(name), linkTarget);
        QCOMPARE(QFileInfo(name).canonicalFilePath(), QFileInfo(real).canonicalFilePath());
        QCOMPARE(readFile(real), New);
        if (!realFile.isEmpty()) {
            QCOMPARE(modeOf(real), 0640);
            // A backup exists only when there was an old file to keep.
            QCOMPARE(readFile(dir.filePath(QStringLiteral("lang/de.~po"))), Old);
        }
        QStringList lang = entriesOf(dir.filePath(QStringLiteral("lang")));
        // The backup and the chain's middle link may stay in lang; the only other entry allowed is
        // the link de.po.
        lang.removeAll(QStringLiteral("de.~po"));
        lang.removeAll(QStringLiteral("mid.po"));
        QCOMPARE(lang, QStringList{"de.po"});
        // store must hold only the real file, with nothing else of the save left beside it.
        QCOMPARE(entriesOf(dir.filePath(QStringLiteral("store"))), QStringList{QFileInfo(real).fileName()});
    }

    void backupIsTheOldFileItself()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        const QString backup = dir.filePath(QStringLiteral("de.~po"));
        writeFile(name, Old);
        writeFile(backup, "an older backup");
        // The inode proves that the backup is the old file itself, linked or renamed, not a copy.
        const ino_t oldInode = statOf(name).st_ino;
        SaveFile file(name);
        file.setBackup(backup);
        QCOMPARE(save(file, New), QString());
        QCOMPARE(readFile(name), New);
        QCOMPARE(readFile(backup), Old);
        QCOMPARE(statOf(backup).st_ino, oldInode);
        QCOMPARE(entriesOf(dir.path()), (QStringList{"de.po", "de.~po"}));
    }

    // A save stopped after its backup and before its rename leaves the backup as a
    // second name of the file; the next save must not leave its own link behind.
    void backupThatIsAlreadyTheFile()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        const QString backup = dir.filePath(QStringLiteral("de.~po"));
        writeFile(name, Old);
        // A hard link makes the backup a second name of the same file, the state that a save
        // stopped before its rename leaves.
        QVERIFY(::link(QFile::encodeName(name).constData(), QFile::encodeName(backup).constData()) == 0);
        SaveFile file(name);
        file.setBackup(backup);
        QCOMPARE(save(file, New), QString());
        QCOMPARE(readFile(name), New);
        QCOMPARE(readFile(backup), Old);
        // Exactly the two names remain, with no extra link or temporary name.
        QCOMPARE(entriesOf(dir.path()), (QStringList{"de.po", "de.~po"}));
    }

    // Asked for no backup, the save leaves none, not even an older one; one that cannot
    // be deleted stops the save before the file is replaced.
    void staleBackupIsDeleted_data()
    {
        QTest::addColumn<bool>("folderInTheWay");
        QTest::newRow("older backup") << false;
        QTest::newRow("a folder at the backup's name") << true;
    }
    void staleBackupIsDeleted()
    {
        QFETCH(bool, folderInTheWay);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        const QString backup = dir.filePath(QStringLiteral("de.~po"));
        writeFile(name, Old);
        if (folderInTheWay)
            writeFile(backup + QStringLiteral("/inside"), "x");
        else
            writeFile(backup, "an older backup");
        SaveFile file(name);
        // setStaleBackup asks that no file remain at that name after the save.
        file.setStaleBackup(backup);
        const QString message = save(file, New);
        if (folderInTheWay) {
            // A folder at the backup's name cannot be deleted. The message gives the backup path
            // and the system's reason, and the target keeps its old contents.
            QCOMPARE(message, QStringLiteral("Cannot delete %1. Is a directory").arg(backup));
            QCOMPARE(readFile(name), Old);
            QCOMPARE(entriesOf(dir.path()), (QStringList{"de.po", "de.~po"}));
        } else {
            QCOMPARE(message, QString());
            QCOMPARE(readFile(name), New);
            QCOMPARE(entriesOf(dir.path()), QStringList{"de.po"});
        }
    }

    // Where no hard link can be made (the backup on another file system), the backup is
    // a copy with the old file's bits and time.
    void backupCopiedAcrossFileSystems()
    {
        QTemporaryDir dir;
        // st_dev tells whether /dev/shm is on another device than the temporary folder; the test
        // is skipped when there is no such folder or it is on the same device.
        QTemporaryDir other(QStringLiteral("/dev/shm/lexmint-XXXXXX"));
        if (!other.isValid() || statOf(dir.path()).st_dev == statOf(other.path()).st_dev)
            QSKIP("no second file system to put the backup on");
        const QString name = dir.filePath(QStringLiteral("de.po"));
        const QString backup = dir.filePath(QStringLiteral("de.~po"));
        writeFile(name, Old);
        QCOMPARE(::chmod(QFile::encodeName(name).constData(), 0640), 0);
        // The time is given in nanoseconds: 1234567890 seconds times 10^9.
        QVERIFY(setFileModificationTime(name, qint64(1234567890) * 1000000000) == 0);
        // The backup name is a link into the other file system, so no hard link to it can be made
        // and the old contents must be copied there.
        QVERIFY(QFile::link(other.filePath(QStringLiteral("de.~po")), backup));
        SaveFile file(name);
        file.setBackup(backup);
        QCOMPARE(save(file, New), QString());
        QCOMPARE(readFile(name), New);
        QVERIFY(QFileInfo(backup).isSymLink());
        QCOMPARE(readFile(backup), Old);
        FileStatus status;
        QCOMPARE(statFile(backup, status), 0);
        QCOMPARE(status.permissions, 0640);
        // The copy keeps the old file's modification time to the nanosecond.
        QCOMPARE(status.modifiedNs, qint64(1234567890) * 1000000000);
        QCOMPARE(entriesOf(other.path()), QStringList{"de.~po"});
    }

    // At every step the file holds its old contents, complete, under its name; a step
    // that fails leaves it so, and an older backup too unless the backup was made.
    void everyStepKeepsTheFile_data()
    {
        QTest::addColumn<SaveStep>("step");
        QTest::newRow("create") << SaveStep::Create;
        QTest::newRow("write") << SaveStep::Write;
        QTest::newRow("times") << SaveStep::Times;
        QTest::newRow("permissions") << SaveStep::Permissions;
        QTest::newRow("sync") << SaveStep::Sync;
        QTest::newRow("backup") << SaveStep::Backup;
        QTest::newRow("replace") << SaveStep::Replace;
    }
    void everyStepKeepsTheFile()
    {
        QFETCH(SaveStep, step);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        const QString backup = dir.filePath(QStringLiteral("de.~po"));
        writeFile(name, Old);
        writeFile(backup, "an older backup");

        QList<SaveStep> seen;
        // Runs before each step. It records the step and fails it with EFAULT if the target no
        // longer holds the old contents. It injects the given error only at the chosen step.
        const auto checked = [&](SaveStep s, int error) {
            seen.append(s);
            if (readFile(name) != Old)
                return EFAULT;   // fails the save, and the comparison below shows it
            // By the Replace step the backup must already hold the old contents.
            if (s == SaveStep::Replace && readFile(backup) != Old)
                return EFAULT;
            return s == step ? error : 0;
        };
        // A run where nothing fails sees every step, with the file whole at each.
        {
            QTemporaryDir clean;
            const QString cleanName = clean.filePath(QStringLiteral("de.po"));
            writeFile(cleanName, Old);
            SaveFile file(cleanName);
            file.setBackup(clean.filePath(QStringLiteral("de.~po")));
            file.setModificationTime(qint64(1600000000) * 1000000000);
            QStringList stepsSeen;
            file.setStepCheck([&](SaveStep s) {
                stepsSeen << QString::number(int(s));
                return readFile(cleanName) == Old ? 0 : EFAULT;
            });
            QCOMPARE(save(file, New), QString());
            // Steps may be reported more than once; only the order of their first appearance is
            // compared.
            stepsSeen.removeDuplicates();
            // Seven distinct step numbers must appear, in rising order.
            QCOMPARE(stepsSeen, (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
            QCOMPARE(readFile(cleanName), New);
        }

        SaveFile file(name);
        file.setBackup(backup);
        file.setModificationTime(qint64(1600000000) * 1000000000);
        file.setStepCheck([&](SaveStep s) { return checked(s, EIO); });
        const QString message = save(file, New);
        QVERIFY(seen.contains(step));
        // failedStep and systemError report the step and the errno that were injected.
        QCOMPARE(file.failedStep(), step);
        QCOMPARE(file.systemError(), EIO);
        // The message holds the system's text for EIO. It names the backup when the backup step
        // failed, and the target otherwise.
        QVERIFY2(message.contains(QStringLiteral("Input/output error")), qPrintable(message));
        QVERIFY2(message.contains(step == SaveStep::Backup ? backup : name), qPrintable(message));
        QCOMPARE(readFile(name), Old);
        // Only Replace comes after the backup was made, so only a failure there leaves the old
        // contents in the backup.
        QCOMPARE(readFile(backup), step == SaveStep::Replace ? Old : QByteArray("an older backup"));
        QCOMPARE(entriesOf(dir.path()), (QStringList{"de.po", "de.~po"}));
    }

    void writesWhatItIsGiven_data()
    {
        QTest::addColumn<int>("piece");
        QTest::newRow("single bytes") << 1;
        QTest::newRow("small pieces") << 7;
        QTest::newRow("just below the block") << 65535;
        QTest::newRow("one block") << 65536;
        QTest::newRow("large pieces") << 200000;
    }
    void writesWhatItIsGiven()
    {
        QFETCH(int, piece);
        // 1<<20 | 12345 is 1048576 + 12345 = 1060921 bytes. With pieces of 65536 the last one is
        // 12345 bytes, with 200000 it is 60921.
        QByteArray bytes(1 << 20 | 12345, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7919 % 251);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("big.po"));
        SaveFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            QCOMPARE(file.write(bytes.mid(at, piece)), qMin<qsizetype>(piece, bytes.size() - at));
        QVERIFY(file.commit());
        QVERIFY(readFile(name) == bytes);
    }

    void errorsNameTheFileAndTheReason_data()
    {
        QTest::addColumn<QString>("name");     // in the temporary folder
        QTest::addColumn<int>("writeError");   // injected at the first write, 0: none
        QTest::addColumn<QString>("message");  // %1: the temporary folder
        QTest::newRow("missing folder") << "no/such/de.po" << 0
                                        << "Cannot create file \"%1/no/such/de.po\". No such file or directory";
        QTest::newRow("a folder at the name") << "folder" << 0 << "Cannot create file \"%1/folder\". Is a directory";
        QTest::newRow("disk full") << "de.po" << ENOSPC
                                   << "Cannot write file \"%1/de.po\". No space left on device";
        // A name that holds U+FFFD and does not exist is taken as one whose bytes were not UTF-8,
        // and is refused.
        QTest::newRow("name that was not UTF-8") << "lat\uFFFDn.po" << 0
                                                 << "Cannot create file \"%1/lat\uFFFDn.po\". Its name is not valid UTF-8.";
    }
    void errorsNameTheFileAndTheReason()
    {
        QFETCH(QString, name);
        QFETCH(int, writeError);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The folder exists in every row, so the final listing expects only it. In the row named
        // folder it is also the target.
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        SaveFile file(dir.filePath(name));
        // An error is injected only at the Write step; 0 lets every other step run normally.
        file.setStepCheck([&](SaveStep s) { return s == SaveStep::Write ? writeError : 0; });
        QCOMPARE(save(file, New), message.arg(dir.path()));
        // A failed save leaves nothing new in the folder.
        QCOMPARE(entriesOf(dir.path()), QStringList{"folder"});
    }

    // A name that holds the replacement character and exists is a real name.
    void existingNameWithReplacementCharacter()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("lat\uFFFDn.po"));
        writeFile(name, Old);
        QCOMPARE(save(name, New), QString());
        QCOMPARE(readFile(name), New);
    }

    // A pipe (or a terminal, or /dev/null) at the name is written to, never replaced.
    void specialFileIsWrittenTo()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        QByteArray received;
        // Opening a FIFO to write blocks until a reader opens it, so the reader runs on its own
        // thread before the save starts.
        std::thread reader([&] {
            QFile in(name);
            if (in.open(QIODevice::ReadOnly))
                received = in.readAll();
        });
        SaveFile file(name);
        file.setBackup(dir.filePath(QStringLiteral("pipe.bak")));
        const QString message = save(file, New);
        reader.join();
        QCOMPARE(message, QString());
        QCOMPARE(received, New);
        // The name still holds a FIFO, and no backup or temporary file was made despite setBackup.
        QVERIFY(S_ISFIFO(statOf(name).st_mode));
        QCOMPARE(entriesOf(dir.path()), QStringList{"pipe"});
    }

    void createOnlyKeepsAFileThatAppeared()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        SaveFile file(name);
        // Create-only saving must fail, rather than overwrite, if a file appears at the name
        // before commit.
        file.setReplaceExisting(false);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(New), New.size());
        writeFile(name, Old);   // another program was quicker
        QVERIFY(!file.commit());
        QCOMPARE(file.failedStep(), SaveStep::Replace);
        // The clash is reported as EEXIST at Replace, and the other program's file stays as it
        // was.
        QCOMPARE(file.systemError(), EEXIST);
        QCOMPARE(readFile(name), Old);
        QCOMPARE(entriesOf(dir.path()), QStringList{"de.po"});

        // With no file at the name, a create-only save succeeds.
        SaveFile second(dir.filePath(QStringLiteral("fr.po")));
        second.setReplaceExisting(false);
        QCOMPARE(save(second, New), QString());
        QCOMPARE(readFile(dir.filePath(QStringLiteral("fr.po"))), New);
    }

    void cancelledOrDroppedLeavesNothing()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        {
            SaveFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(New), New.size());
        }
        SaveFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(New), New.size());
        // After cancelWriting, commit must fail and change nothing.
        file.cancelWriting();
        QVERIFY(!file.commit());
        QCOMPARE(readFile(name), Old);
        QCOMPARE(entriesOf(dir.path()), QStringList{"de.po"});
    }

    // A killed save leaves its new file beside the target; the next save of that target
    // removes such files, but none that a running save still writes, none that only
    // looks alike, and no empty one a save may have just created.
    void staleNewFilesOfTheTargetAreRemoved_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::addColumn<QByteArray>("contents");   // "<folder>": a folder of that name
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<bool>("lockedByASave");
        QTest::addColumn<bool>("removed");
        // A leftover is the target's name hidden by a leading dot, then a dot and eight lower-case
        // letters or digits. Each later row changes one of these features and must be kept.
        QTest::newRow("half written") << ".de.po.k3x9q0ab" << QByteArray("msgid \"half") << 5 << false << true;
        QTest::newRow("empty and old") << ".de.po.k3x9q0ab" << QByteArray() << 3600 << false << true;
        // An empty file is removed only when it is old; a fresh empty one may be a save's own new
        // file.
        QTest::newRow("empty and just made") << ".de.po.k3x9q0ab" << QByteArray() << 0 << false << false;
        // An exclusive flock marks a file that a running save still writes, so it is kept whatever
        // its age.
        QTest::newRow("being written") << ".de.po.k3x9q0ab" << QByteArray("msgid \"half") << 3600 << true << false;
        QTest::newRow("another target's") << ".fr.po.k3x9q0ab" << QByteArray("x") << 3600 << false << false;
        QTest::newRow("a shorter suffix") << ".de.po.k3x9q0a" << QByteArray("x") << 3600 << false << false;
        QTest::newRow("capital letters") << ".de.po.K3X9Q0AB" << QByteArray("x") << 3600 << false << false;
        QTest::newRow("not hidden") << "de.po.k3x9q0ab" << QByteArray("x") << 3600 << false << false;
        QTest::newRow("a folder") << ".de.po.k3x9q0ab" << QByteArray("<folder>") << 3600 << false << false;
    }
    void staleNewFilesOfTheTargetAreRemoved()
    {
        QFETCH(QString, leftover);
        QFETCH(QByteArray, contents);
        QFETCH(int, ageSeconds);
        QFETCH(bool, lockedByASave);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        const QString path = dir.filePath(leftover);
        if (contents == "<folder>")
            QVERIFY(QDir().mkdir(path));
        else
            writeFile(path, contents);
        const QByteArray encodedPath = QFile::encodeName(path);
        // Access and modification times are both set back by ageSeconds.
        const struct timespec times[2] = {{::time(nullptr) - ageSeconds, 0}, {::time(nullptr) - ageSeconds, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, encodedPath.constData(), times, 0), 0);
        // A running save holds its new file locked; here the test is that save.
        const int held = ::open(encodedPath.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        if (lockedByASave)
            QCOMPARE(::flock(held, LOCK_EX), 0);
        QCOMPARE(save(name, New), QString());
        ::close(held);
        QCOMPARE(readFile(name), New);
        QStringList expected{QStringLiteral("de.po")};
        if (!removed)
            expected << leftover;
        expected.sort();
        QStringList left = entriesOf(dir.path());
        left.sort();
        QCOMPARE(left, expected);
    }

    // While a save writes, a process killed then would leave as little as possible: where
    // the file system can hold a file without a name, nothing beside the target.
    void theNewFileHasNoNameWhileItIsWritten()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        QStringList whileWriting;
        SaveFile file(name);
        file.setStepCheck([&](SaveStep s) {
            if (s == SaveStep::Write)
                whileWriting = entriesOf(dir.path());
            return 0;
        });
        QCOMPARE(save(file, New), QString());
        QCOMPARE(readFile(name), New);
        QCOMPARE(entriesOf(dir.path()), QStringList{"de.po"});
#ifdef O_TMPFILE
        // With O_TMPFILE the new file has no name while it is written, so only de.po is listed.
        // Without it a second, named file shows up.
        QCOMPARE(whileWriting, QStringList{"de.po"});
#else
        QCOMPARE(whileWriting.size(), 2);
#endif
    }

    // --- the lock ---

    void secondLockWaitsThenGivesUp()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        FileLock first;
        // A timeout of 0 tries once and does not wait.
        QCOMPARE(first.lock(name, 0ms), 0);
        FileLock second;
        const auto started = std::chrono::steady_clock::now();
        // The second lock on the same file waits out the whole timeout and then gives up with
        // EWOULDBLOCK.
        QCOMPARE(second.lock(name, 150ms), EWOULDBLOCK);
        QVERIFY(std::chrono::steady_clock::now() - started >= 150ms);
        QVERIFY(!second.isLocked());
        first.unlock();
        QCOMPARE(second.lock(name, 0ms), 0);
        // A missing file gives ENOENT; the lock does not create it.
        QCOMPARE(FileLock().lock(dir.filePath(QStringLiteral("missing.po")), 0ms), ENOENT);
    }

    // The holder replaces the file and ends; the waiter ends up holding the new file.
    void waiterFollowsTheReplacedFile()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        FileLock holder;
        QCOMPARE(holder.lock(name, 0ms), 0);
        std::thread other([&] {
            std::this_thread::sleep_for(100ms);
            // The save puts a new file under the name, so the file the holder locked is no longer
            // the one the name refers to.
            save(name, New);
            holder.unlock();
        });
        FileLock waiter;
        // The waiter must end up locking the file now under the name, once the holder lets go.
        const int result = waiter.lock(name, 10s);
        other.join();
        QCOMPARE(result, 0);
        // A further lock fails, which shows that the waiter holds the current file and not the
        // replaced one.
        QCOMPARE(FileLock().lock(name, 0ms), EWOULDBLOCK);
    }

    // --- arguments ---

    void argumentsThatAreNotUtf8_data()
    {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QString>("shown");   // empty: valid
        QTest::newRow("ASCII") << QByteArray("de.po") << "";
        QTest::newRow("UTF-8") << QByteArray("lat\xc3\xa9n.po") << "";
        // Each invalid byte is shown as \x and two upper-case hex digits; valid sequences are
        // shown as their characters.
        QTest::newRow("Latin-1") << QByteArray("lat\xe9n.po") << "lat\\xE9n.po";
        QTest::newRow("cut sequence at the end") << QByteArray("x\xe2\x82") << "x\\xE2\\x82";
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf") << "a\\xC0\\xAF";
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80z") << "\\xED\\xA0\\x80z";
        QTest::newRow("valid around invalid") << QByteArray("\xc3\xa9\xff\xe2\x82\xac") << "\u00e9\\xFF\u20ac";
    }
    void argumentsThatAreNotUtf8()
    {
        QFETCH(QByteArray, argument);
        QFETCH(QString, shown);
        const char *argv[] = {"program", "--flag", argument.constData(), nullptr};
        // argc is 3 with argv[0] the program name. The first argument that is not UTF-8 comes back
        // in its shown form, and nullopt when all are valid.
        const std::optional<QString> found = firstArgumentNotUtf8(3, argv);
        QCOMPARE(found.value_or(QString()), shown);
        if (shown.isEmpty())
            QCOMPARE(shownBytes(argument), QString::fromUtf8(argument));
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
