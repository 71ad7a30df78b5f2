// What Windows does with files that POSIX systems do not: the read-only attribute, a
// file another program holds open without sharing it, and locks that exclude readers.
#include "platform/FileLock.h"
#include "platform/FileSystem.h"
#include "platform/SaveFile.h"
#include "platform/ShellOpen.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <windows.h>

using namespace lexmint;
using namespace std::chrono_literals;

namespace {

// New is longer than Old, so a save that left part of the old bytes in place would fail the
// comparison.
const QByteArray Old = "the old contents\n";
const QByteArray New = "the new contents, a little longer\n";

QStringList entriesOf(const QString &folder)
{
    // Hidden and system entries are listed too, so a temporary or backup file left behind by a
    // save shows up in the comparison.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Returns an empty string on success and otherwise SaveFile's message for the failed step. A short
// write cancels the save, so commit is never reached.
QString save(SaveFile &file, const QByteArray &bytes)
{
    if (!file.open(QIODevice::WriteOnly))
        return file.errorMessage();
    if (file.write(bytes) != bytes.size()) {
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

bool isReadOnly(const QString &path)
{
    // Reads the attribute straight from Windows rather than through the suite's permission
    // helpers. INVALID_FILE_ATTRIBUTES, as for a missing file, counts as not read-only.
    const DWORD attributes = GetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// A file held open the way another program may hold it: `share` says what others may do.
class OpenElsewhere {
public:
    // The handle reads only, and share says what others may do while it is open. FILE_SHARE_READ,
    // for instance, lets others read but not write, delete or rename. The handle may be
    // INVALID_HANDLE_VALUE, which callers check with isOpen.
    OpenElsewhere(const QString &path, DWORD share)
        : m_handle(CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ, share, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~OpenElsewhere()
    {
        if (isOpen())
            CloseHandle(m_handle);
    }
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// A ".txt" association of the test's own for as long as it lives: the user's own
// classes (which take precedence in the classes root), or where the system does not
// merge those (Wine) and no association exists yet, the classes root itself.
class TextAssociation {
public:
    // Touches nothing when the user already has a ".txt" key; usable then stays false. Otherwise
    // it writes under the user's classes and checks what the classes root shows. If the entry is
    // not visible there, it removes it again and writes into the classes root, but only if no
    // ".txt" key exists there yet.
    explicit TextAssociation(const std::wstring &command)
    {
        if (exists(HKEY_CURRENT_USER, L"Software\\Classes\\.txt"))
            return;
        write(HKEY_CURRENT_USER, L"Software\\Classes\\", command);
        if (!visible()) {
            remove();
            if (exists(HKEY_CLASSES_ROOT, L".txt"))
                return;
            write(HKEY_CLASSES_ROOT, L"", command);
        }
        // Usable only when the classes root finally reports the test's own class.
        m_usable = visible();
    }
    // Undoes whichever root was written. m_written makes this a no-op when nothing was written, or
    // when it was already removed.
    ~TextAssociation() { remove(); }
    TextAssociation(const TextAssociation &) = delete;
    TextAssociation &operator=(const TextAssociation &) = delete;
    bool usable() const { return m_usable; }

private:
    static bool exists(HKEY root, const wchar_t *key)
    {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(root, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return false;
        RegCloseKey(handle);
        return true;
    }
    // Sets the key's default value, in bytes including the terminating NUL. A key that cannot be
    // created is skipped silently; visible() later shows the result.
    static void set(HKEY root, const std::wstring &key, const std::wstring &value)
    {
        HKEY handle = nullptr;
        if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                       DWORD((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }
    // Root and prefix are recorded before anything is set, so remove can undo even a partly
    // written association.
    void write(HKEY root, const std::wstring &prefix, const std::wstring &command)
    {
        m_root = root;
        m_prefix = prefix;
        m_written = true;
        set(root, prefix + L".txt", L"LexmintTestText");
        set(root, prefix + L"LexmintTestText\\shell\\open\\Command", command);
    }
    void remove()
    {
        if (!m_written)
            return;
        // Each tree goes with all its subkeys, including the shell\open\Command key under the
        // class.
        RegDeleteTreeW(m_root, (m_prefix + L"LexmintTestText").c_str());
        RegDeleteTreeW(m_root, (m_prefix + L".txt").c_str());
        m_written = false;
    }
    // Reads the default value of ".txt" as the classes root presents it, with size in bytes. A
    // missing value, or one too long for the 64-character buffer, counts as not visible.
    static bool visible()
    {
        wchar_t type[64] = {};
        LONG size = sizeof type;
        return RegQueryValueW(HKEY_CLASSES_ROOT, L".txt", type, &size) == ERROR_SUCCESS
            && std::wstring(type) == L"LexmintTestText";
    }

    HKEY m_root = nullptr;
    std::wstring m_prefix;
    bool m_written = false;
    bool m_usable = false;
};

} // namespace

class TestWindowsFiles : public QObject {
    Q_OBJECT

private slots:
    void replacesAndKeepsABackup()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        const QString backup = dir.filePath(QStringLiteral("de.~po"));
        writeFile(name, Old);
        // An older backup is overwritten with the contents the file had before the save.
        writeFile(backup, "an older backup");
        SaveFile file(name);
        file.setBackup(backup);
        QCOMPARE(save(file, New), QString());
        QCOMPARE(readFile(name), New);
        QCOMPARE(readFile(backup), Old);
        // Exactly the file and its backup remain, with no temporary file left beside them.
        QCOMPARE(entriesOf(dir.path()), (QStringList{"de.po", "de.~po"}));
    }

    void modificationTimeIsKept()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        // Nanoseconds: 1600000000 s plus 1234500 ns. Since 1234500 % 100 == 0, the stored value
        // should come back unchanged.
        const qint64 when = qint64(1600000000) * 1000000000 + 1234500;
        SaveFile file(name);
        file.setModificationTime(when);
        QCOMPARE(save(file, New), QString());
        FileStatus status;
        QCOMPARE(statFile(name, status), 0);
        // NTFS keeps steps of 100 ns.
        QCOMPARE(status.modifiedNs, when - when % 100);
        // Changing the time of an existing file moves it by exactly 1000000000 ns, one second.
        QCOMPARE(setFileModificationTime(name, when + 1000000000), 0);
        QCOMPARE(statFile(name, status), 0);
        QCOMPARE(status.modifiedNs, when + 1000000000 - when % 100);
    }

    // A read-only file is not replaced behind the attribute's back: the save fails with
    // the system's reason and leaves the file and the folder as they were.
    void readOnlyFileIsNotReplaced()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        // 0444 sets the Windows read-only attribute, and statFile reports it back as 0444.
        QCOMPARE(setFilePermissions(name, 0444), 0);
        QVERIFY(isReadOnly(name));
        FileStatus status;
        QCOMPARE(statFile(name, status), 0);
        QCOMPARE(status.permissions, 0444);

        SaveFile file(name);
        const QString message = save(file, New);
        // The failure is reported at the replace step, with access denied as the system's reason.
        QCOMPARE(file.failedStep(), SaveStep::Replace);
        QCOMPARE(file.systemError(), SysError::AccessDenied);
        // The message names the file by its native path.
        QVERIFY2(message.contains(QDir::toNativeSeparators(name)), qPrintable(message));
        QCOMPARE(readFile(name), Old);
        QCOMPARE(entriesOf(dir.path()), QStringList{"de.po"});

        // 0666 clears the attribute, after which an ordinary save succeeds.
        QCOMPARE(setFilePermissions(name, 0666), 0);
        QVERIFY(!isReadOnly(name));
        QCOMPARE(save(name, New), QString());
        QCOMPARE(readFile(name), New);
    }

    // Asked for no write bits, the new file is read-only.
    void newFileWithoutWriteBitsIsReadOnly()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.mo"));
        SaveFile file(name);
        // No write bits are given, so the new file gets the read-only attribute.
        file.setNewFilePermissions(0444);
        QCOMPARE(save(file, New), QString());
        QVERIFY(isReadOnly(name));
        QCOMPARE(readFile(name), New);
    }

    // Another program holds the file open and shares it with readers only: it cannot be
    // replaced now, and nothing of the attempt stays behind.
    void fileInUseIsNotReplaced()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        {
            // The scope closes this handle before the save below, which must then succeed.
            const OpenElsewhere editor(name, FILE_SHARE_READ);
            QVERIFY(editor.isOpen());
            SaveFile file(name);
            const QString message = save(file, New);
            QCOMPARE(file.failedStep(), SaveStep::Replace);
            // Either code is accepted for the held file.
            QVERIFY2(file.systemError() == ERROR_SHARING_VIOLATION || file.systemError() == ERROR_ACCESS_DENIED,
                     qPrintable(message));
            QVERIFY2(message.contains(QDir::toNativeSeparators(name)), qPrintable(message));
            QCOMPARE(readFile(name), Old);
            // Joined into one string, so that a failure shows every entry that stayed behind.
            QCOMPARE(entriesOf(dir.path()).join(u','), QStringLiteral("de.po"));
        }
        QCOMPARE(save(name, New), QString());
        QCOMPARE(readFile(name), New);
    }

    // A reader that shares the file fully (as the suite's own readers do) is no obstacle.
    void fullySharedReaderDoesNotStopTheSave()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        // The reader stays open for the whole save.
        ReadableFile reader;
        QCOMPARE(reader.open(name), 0);
        QCOMPARE(save(name, New), QString());
        QCOMPARE(readFile(name), New);
    }

    void createOnlyKeepsAFileThatAppeared()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.mo"));
        SaveFile file(name);
        // With replacing turned off, commit must not overwrite a file that exists by then.
        file.setReplaceExisting(false);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(New), New.size());
        // The file appears between open and commit, as if written by someone else.
        writeFile(name, Old);
        QVERIFY(!file.commit());
        QCOMPARE(file.failedStep(), SaveStep::Replace);
        QCOMPARE(file.systemError(), SysError::FileExists);
        QCOMPARE(readFile(name), Old);
        QCOMPARE(entriesOf(dir.path()), QStringList{"de.mo"});
    }

    // --- the lock ---

    // Windows locks exclude readers; the suite's lock must not keep the holder itself,
    // or anyone else, from reading and replacing the file.
    void lockedFileCanBeReadAndReplaced()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        FileLock lock;
        // A timeout of 0 ms tries once without waiting.
        QCOMPARE(lock.lock(name, 0ms), 0);
        QCOMPARE(readFile(name), Old);
        ReadableFile reader;
        QCOMPARE(reader.open(name), 0);
        QByteArray buffer(100, '\0');
        qint64 got = 0;
        // Read through an open handle while the lock is held by this process.
        QCOMPARE(reader.read(buffer.data(), buffer.size(), &got), 0);
        QCOMPARE(buffer.left(got), Old);
        reader.close();
        QCOMPARE(save(name, New), QString());
        QCOMPARE(readFile(name), New);
    }

    void secondLockWaitsThenGivesUp()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        FileLock first;
        QCOMPARE(first.lock(name, 0ms), 0);
        FileLock second;
        // The second lock waits about 150 ms, then gives up with LockHeld and leaves its object
        // unlocked.
        QCOMPARE(second.lock(name, 150ms), SysError::LockHeld);
        QVERIFY(!second.isLocked());
        first.unlock();
        QCOMPARE(second.lock(name, 0ms), 0);
        // Locking a missing file reports FileNotFound rather than creating the file.
        QCOMPARE(FileLock().lock(dir.filePath(QStringLiteral("missing.po")), 0ms), SysError::FileNotFound);
    }

    void waiterFollowsTheReplacedFile()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("de.po"));
        writeFile(name, Old);
        FileLock holder;
        QCOMPARE(holder.lock(name, 0ms), 0);
        // After 100 ms the other thread replaces the file and then releases the lock. The waiter,
        // allowed 10 s, must end up holding a lock on the replacement.
        std::thread other([&] {
            std::this_thread::sleep_for(100ms);
            save(name, New);
            holder.unlock();
        });
        FileLock waiter;
        const int result = waiter.lock(name, 10s);
        other.join();
        QCOMPARE(result, 0);
        QCOMPARE(readFile(name), New);
        // A fresh lock on the name fails, so the waiter's lock covers the file that is now at that
        // name.
        QCOMPARE(FileLock().lock(name, 0ms), SysError::LockHeld);
    }

    // --- the text editor from the registry ---

    void textEditorFromTheTxtAssociation_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("found");
        // %E stands for the editor's path.
        QTest::newRow("quoted path with a blank, and a placeholder") << QStringLiteral("\"%E\" \"%1\"") << true;
        // The variable is expected to be undefined, so no file lies at the expanded path and no
        // editor is found.
        QTest::newRow("environment variable in the path") << QStringLiteral("%LEXMINT_NO_SUCH%\\ed.exe %1") << false;
        // Appending ".gone" names a file that was never written.
        QTest::newRow("program that does not exist") << QStringLiteral("\"%E.gone\" %1") << false;
    }
    void textEditorFromTheTxtAssociation()
    {
        QFETCH(QString, command);
        QFETCH(bool, found);
        QTemporaryDir dir;
        const QString editor = dir.filePath(QStringLiteral("my editor/edit.exe"));
        // A file must exist at the editor's path; its content is just two bytes.
        writeFile(editor, "MZ");
        const TextAssociation association(
            command.replace(QLatin1String("%E"), QDir::toNativeSeparators(editor)).toStdWString());
        // Skipped when an existing ".txt" association would answer instead of the test's own.
        if (!association.usable())
            QSKIP("a \".txt\" association of the user's own is in the way");
        QCOMPARE(defaultTextEditor(), found ? editor : QString());
    }

    void errorCodesHaveTheSystemsText()
    {
        QVERIFY(!systemErrorMessage(SysError::FileNotFound).isEmpty());
        QVERIFY(!systemErrorMessage(SysError::AccessDenied).isEmpty());
        // The system's text comes without a trailing period.
        QVERIFY(!systemErrorMessage(SysError::FileNotFound).endsWith(QLatin1Char('.')));
        FileStatus status;
        QTemporaryDir dir;
        // statFile reports a missing path with the same FileNotFound code.
        QCOMPARE(statFile(dir.filePath(QStringLiteral("missing")), status), SysError::FileNotFound);
    }
};

QTEST_GUILESS_MAIN(TestWindowsFiles)
#include "tst_windowsfiles.moc"
