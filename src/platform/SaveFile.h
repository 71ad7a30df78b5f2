#pragma once
// The one way the suite replaces a user's file. The new contents go to a new file in
// the folder of the file they replace; only when that file is complete and on the disk
// does it take the name, in one rename. Until then the old file is untouched, and a
// save that fails on the way removes what it wrote.
//
// What the replaced file was stays what it is:
//   - the new file gets the replaced file's permission bits and, where the process may
//     set them, its owner and group (a file owned by someone else keeps that owner when
//     saved by root, and its group when saved by a member of the group);
//   - a name that is a symbolic link stays a link: the file it points to is replaced,
//     in that file's own folder;
//   - with a backup, the file exists under its name at every moment: the backup is made
//     first (a hard link to the old file where the file system allows one, else a
//     copy), then the new file is renamed over the old one;
//   - an existing name that is not a regular file (a terminal, a pipe, /dev/null) is
//     written to directly: replacing a device by a plain file would break the system.
//
// A new name holding U+FFFD, the character that stands for bytes that are not valid
// UTF-8, is refused: such a name comes from a file name that could not be decoded, and
// creating it would make a second file beside the one meant.
//
// Where the file system allows it, the new file has no name until it is complete, so a
// process killed while writing leaves nothing; elsewhere it is a hidden file beside the
// target, locked while it is written, and a later save of the same target removes such
// files that a killed save left behind.
//
// The disk starts on the data while the rest is still being produced (large results
// are written in steps of half a megabyte), so the final flush has little left to wait
// for. Writes reach the file in blocks of 64 KiB.

#include <QIODevice>
#include <QString>
#include <functional>
#include <optional>

namespace lexmint {

// The steps of a save, in the order they happen.
enum class SaveStep {
    Create,       // the new file beside the one it replaces
    Write,        // the contents
    Times,        // the modification time, when one was set
    Permissions,  // permission bits, owner and group
    Sync,         // the data brought to the device
    Backup,       // the replaced file kept under the backup name, or a stale one deleted
    Replace,      // the new file takes the name
};

// Called before each step that happens. A non-zero result is a system error code that
// makes the step fail as though the system had refused it: tests fail every step in
// turn this way, and look at the files while a step is about to happen.
using SaveStepCheck = std::function<int(SaveStep)>;

class SaveFile : public QIODevice {
public:
    explicit SaveFile(const QString &name);
    ~SaveFile() override;   // an uncommitted new file is removed
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // Settings, before open():
    // Keeps the file that is replaced under this name; an older backup is replaced.
    // Nothing is kept when there is no file to replace.
    void setBackup(const QString &backupName) { m_backupName = backupName; }
    // The other choice: a backup an earlier save left under this name is deleted before
    // the new file takes the name, so none outlives a save that was asked for none. The
    // save fails (step Backup) when it cannot be deleted.
    void setStaleBackup(const QString &backupName) { m_staleBackupName = backupName; }
    // The new file gets these bits even when it replaces a file with others.
    void setPermissions(int bits) { m_permissions = bits & 0777; }
    // The bits of a file that replaces none (else the system's default for new files).
    void setNewFilePermissions(int bits) { m_newFilePermissions = bits & 0777; }
    void setModificationTime(qint64 ns) { m_modifiedNs = ns; }
    // Off: the new file takes the name only while no file has it; commit() fails with
    // SysError::FileExists (step Replace) when one appeared, and that file stays as it is.
    void setReplaceExisting(bool replace) { m_replaceExisting = replace; }
    void setStepCheck(SaveStepCheck check) { m_stepCheck = std::move(check); }

    // Only QIODevice::WriteOnly (with Truncate or Text ignored).
    bool open(OpenMode mode) override;
    // Brings the new file to the disk and gives it the name. False when any step
    // failed; the old file (and an old backup) are then as they were, unless the step
    // that failed was the rename itself after the backup was made, which leaves the
    // backup new and the file as it was.
    bool commit();
    // Drops what was written; the old file stays.
    void cancelWriting();
    // Not a way to save: the same as cancelWriting().
    void close() override;
    bool isSequential() const override { return true; }

    QString fileName() const { return m_name; }
    // The file that is really replaced: the name with its symbolic links followed.
    QString targetName() const { return m_target; }

    // After a failure: the step, the system's error code, and a message naming the file
    // concerned and giving the system's reason. errorString() is the reason alone.
    SaveStep failedStep() const { return m_failedStep; }
    int systemError() const { return m_error; }
    QString errorMessage() const;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool fail(SaveStep step, int error);
    bool check(SaveStep step);
    bool writeOut(const char *data, qint64 len);
    bool flushBuffer();
    bool applyAttributes();
    bool makeBackup();
    bool takeName();
    bool giveName();
    void removeNewFile();

    QString m_name;
    QString m_target;
    QString m_newPath;            // the new file until it takes the name
    QString m_backupName;
    QString m_staleBackupName;
    std::optional<int> m_permissions;
    std::optional<int> m_newFilePermissions;
    std::optional<qint64> m_modifiedNs;
    bool m_replaceExisting = true;
    SaveStepCheck m_stepCheck;

    int m_fd = -1;
    bool m_direct = false;        // writing into an existing special file
    bool m_unnamed = false;       // the new file has no name yet
    bool m_replacing = false;     // a regular file is there to be replaced
    quint32 m_oldOwner = 0;
    quint32 m_oldGroup = 0;
    int m_oldPermissions = 0;

    QByteArray m_buffer;
    qint64 m_written = 0;
    qint64 m_handedOver = 0;      // bytes the disk was asked to start on
    SaveStep m_failedStep = SaveStep::Create;
    int m_error = 0;
};

// For a catch handler around writing to file: an error of the writer (which knows
// neither the file nor the system's reason) becomes EInOutError with the file's
// errorMessage() when the file failed; any other error is rethrown as it is.
[[noreturn]] void rethrowWithFile(const SaveFile &file);

// The name a symbolic link at path leads to, following a chain of links; path itself
// when it is no link. A link to a missing file gives that file's name.
QString followedLinks(const QString &path);

} // namespace lexmint
