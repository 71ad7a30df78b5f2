#include "platform/SaveFile.h"

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/WindowsFiles.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace lexmint {

using namespace windows;

namespace {

constexpr qsizetype BufferSize = qsizetype(64) << 10;

// A name beside `path` that no file has yet, after the file it stands for, so that one
// left behind by a killed process shows what it was.
QString companionName(const QString &path)
{
    static constexpr char Digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix(8, QLatin1Char('a'));
    for (QChar &c : suffix)
        c = QLatin1Char(Digits[QRandomGenerator::global()->bounded(int(sizeof Digits - 1))]);
    const QFileInfo info(path);
    return info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1Char('.') + suffix;
}

QString reasonText(int code)
{
    const QString text = systemErrorMessage(code);
    return text.isEmpty() ? _("Error code") + QLatin1Char(' ') + QString::number(code) : text;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isNamedFile(DWORD error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

} // namespace

// Links are followed by the system itself when a file is opened or replaced through
// them; the name is the file.
QString followedLinks(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

void rethrowWithFile(const SaveFile &file)
{
    if (file.systemError() != 0)
        throw EInOutError(file.errorMessage());
    throw;
}

SaveFile::SaveFile(const QString &name) : m_name(name) {}

SaveFile::~SaveFile()
{
    if (isOpen())
        cancelWriting();
}

bool SaveFile::fail(SaveStep step, int error)
{
    m_failedStep = step;
    m_error = error ? error : ERROR_GEN_FAILURE;
    setErrorString(reasonText(m_error));
    return false;
}

bool SaveFile::check(SaveStep step)
{
    if (!m_stepCheck)
        return true;
    const int error = m_stepCheck(step);
    return error == 0 || fail(step, error);
}

QString SaveFile::errorMessage() const
{
    if (m_error == 0)
        return {};
    switch (m_failedStep) {
    case SaveStep::Create:
        return fmt(_("Cannot create file \"%s\". %s"), {shown(m_name), errorString()});
    case SaveStep::Backup:
        if (!m_staleBackupName.isEmpty())
            return fmt(_("Cannot delete %s"), {shown(m_staleBackupName)}) + QStringLiteral(". ") + errorString();
        return fmt(_("Cannot create the backup \"%s\". %s"), {shown(m_backupName), errorString()});
    case SaveStep::Replace:
        return fmt(_("Cannot replace file \"%s\". %s"), {shown(m_name), errorString()});
    case SaveStep::Write:
    case SaveStep::Times:
    case SaveStep::Permissions:
    case SaveStep::Sync:
        break;
    }
    return fmt(_("Cannot write file \"%s\". %s"), {shown(m_name), errorString()});
}

bool SaveFile::open(OpenMode mode)
{
    if (isOpen() || !(mode & WriteOnly) || (mode & (ReadOnly | Append))) {
        fail(SaveStep::Create, ERROR_INVALID_PARAMETER);
        return false;
    }
    m_error = 0;
    m_written = m_handedOver = 0;
    m_target = followedLinks(m_name);
    if (!check(SaveStep::Create))
        return false;

    const DWORD attributes = GetFileAttributesW(nativePath(m_target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // What the system says to opening a folder as a file.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return fail(SaveStep::Create, ERROR_ACCESS_DENIED);
        m_replacing = true;
        m_oldPermissions = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return fail(SaveStep::Create, lastError());
    }

    for (int attempt = 0; m_fd < 0; ++attempt) {
        const QString path = companionName(m_target);
        // Shared for reading only, so no one writes into it before it is complete; DELETE
        // so that it can be removed when the save fails.
        const HANDLE h = CreateFileW(nativePath(path).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            m_fd = toDescriptor(h);
            if (m_fd < 0) {
                DeleteFileW(nativePath(path).c_str());
                return fail(SaveStep::Create, ERROR_TOO_MANY_OPEN_FILES);
            }
            m_newPath = path;
        } else if (!isNamedFile(GetLastError()) || attempt > 100) {
            return fail(SaveStep::Create, lastError());
        }
    }
    m_buffer.reserve(BufferSize);
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 SaveFile::writeData(const char *data, qint64 len)
{
    if (m_error || m_fd < 0)
        return -1;
    if (m_buffer.size() + len > BufferSize && !flushBuffer())
        return -1;
    if (len >= BufferSize)
        return writeOut(data, len) ? len : -1;
    m_buffer.append(data, len);
    return len;
}

bool SaveFile::flushBuffer()
{
    if (m_buffer.isEmpty())
        return true;
    const bool ok = writeOut(m_buffer.constData(), m_buffer.size());
    m_buffer.resize(0);
    return ok;
}

bool SaveFile::writeOut(const char *data, qint64 len)
{
    if (!check(SaveStep::Write))
        return false;
    const HANDLE h = handleOf(m_fd);
    qint64 done = 0;
    while (done < len) {
        DWORD n = 0;
        const DWORD step = DWORD(std::min<qint64>(len - done, qint64(1) << 30));
        if (!WriteFile(h, data + done, step, &n, nullptr))
            return fail(SaveStep::Write, lastError());
        if (n == 0)
            return fail(SaveStep::Write, ERROR_DISK_FULL);
        done += n;
    }
    m_written += len;
    return true;
}

bool SaveFile::applyAttributes()
{
    const HANDLE h = handleOf(m_fd);
    if (m_modifiedNs) {
        if (!check(SaveStep::Times))
            return false;
        const FILETIME written = toFileTime(*m_modifiedNs);
        if (!SetFileTime(h, nullptr, nullptr, &written))
            return fail(SaveStep::Times, lastError());
    }

    // Of the bits only the write ones mean something here: none of them makes the file
    // read-only. A replaced file's own attributes go over to the new one with the name.
    std::optional<int> bits = m_permissions;
    if (!m_replacing && !bits)
        bits = m_newFilePermissions;
    if (!m_replacing && !bits)
        return true;
    if (!check(SaveStep::Permissions))
        return false;
    if (bits && !(*bits & 0222)) {
        FILE_BASIC_INFO info {};
        if (!GetFileInformationByHandleEx(h, FileBasicInfo, &info, sizeof info))
            return fail(SaveStep::Permissions, lastError());
        info.FileAttributes |= FILE_ATTRIBUTE_READONLY;
        if (!SetFileInformationByHandle(h, FileBasicInfo, &info, sizeof info))
            return fail(SaveStep::Permissions, lastError());
    }
    return true;
}

bool SaveFile::makeBackup()
{
    if (!m_staleBackupName.isEmpty()) {
        if (!check(SaveStep::Backup))
            return false;
        if (!DeleteFileW(nativePath(m_staleBackupName).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
            return fail(SaveStep::Backup, lastError());
    }
    if (m_backupName.isEmpty() || !m_replacing)
        return true;
    if (!check(SaveStep::Backup))
        return false;
    const QString backup = followedLinks(m_backupName);

    // A hard link is the old file itself under a second name (NTFS has them): nothing to
    // copy, and nothing that can be half done. It goes in under a name of its own and
    // then replaces the older backup in one rename.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString linkPath = companionName(backup);
        if (!CreateHardLinkW(nativePath(linkPath).c_str(), nativePath(m_target).c_str(), nullptr)) {
            if (isNamedFile(GetLastError()))
                continue;
            break;   // no hard links here: a copy below
        }
        if (!MoveFileExW(nativePath(linkPath).c_str(), nativePath(backup).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const int error = lastError();
            DeleteFileW(nativePath(linkPath).c_str());
            return fail(SaveStep::Backup, error);
        }
        return true;
    }

    ReadableFile in;
    SaveFile copy(m_backupName);
    FileStatus status;
    if (const int error = statFile(m_target, status))
        return fail(SaveStep::Backup, error);
    copy.setModificationTime(status.modifiedNs);
    if (const int error = in.open(m_target))
        return fail(SaveStep::Backup, error);
    if (!copy.open(WriteOnly))
        return fail(SaveStep::Backup, copy.systemError());
    QByteArray block(BufferSize * 4, Qt::Uninitialized);
    for (;;) {
        qint64 got = 0;
        if (const int error = in.read(block.data(), block.size(), &got))
            return fail(SaveStep::Backup, error);
        if (got > 0 && copy.write(block.constData(), got) != got)
            return fail(SaveStep::Backup, copy.systemError());
        if (got < block.size())
            break;
    }
    return copy.commit() || fail(SaveStep::Backup, copy.systemError());
}

bool SaveFile::takeName()
{
    if (!check(SaveStep::Replace))
        return false;
    const std::wstring from = nativePath(m_newPath);
    const std::wstring to = nativePath(m_target);
    if (!m_replaceExisting) {
        if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
            return fail(SaveStep::Replace, isNamedFile(GetLastError()) ? SysError::FileExists : lastError());
    } else if (m_replacing) {
        // A file another program holds without sharing its deletion cannot be replaced;
        // asked first, so that the system's replacement leaves no files of its own
        // behind when it gives up half way.
        const HANDLE probe = CreateFileW(to.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND)
            return fail(SaveStep::Replace, lastError());
        if (probe != INVALID_HANDLE_VALUE)
            CloseHandle(probe);
        // ReplaceFileW keeps what the old file was (attributes, security, creation time,
        // its short name) on the new contents. A read-only file refuses, as the system
        // refuses writing it.
        if (!ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            const DWORD error = GetLastError();
            // Gone meanwhile, or a file system that cannot replace in place: a plain rename.
            if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
                || !MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return fail(SaveStep::Replace, error == ERROR_FILE_NOT_FOUND || error == ERROR_UNABLE_TO_REMOVE_REPLACED
                                                   ? lastError() : int(error));
        }
    } else if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail(SaveStep::Replace, lastError());
    }
    m_newPath.clear();
    return true;
}

bool SaveFile::commit()
{
    if (!isOpen())
        return m_error == 0 ? fail(SaveStep::Write, ERROR_INVALID_HANDLE) : false;
    bool ok = m_error == 0 && flushBuffer();
    if (ok) {
        ok = applyAttributes()
            && (check(SaveStep::Sync) && (FlushFileBuffers(handleOf(m_fd)) || fail(SaveStep::Sync, lastError())));
    }
    if (ok) {
        const int closed = _close(m_fd);
        m_fd = -1;
        ok = closed == 0 || fail(SaveStep::Write, ERROR_WRITE_FAULT);
    }
    ok = ok && makeBackup() && takeName();
    removeNewFile();
    QIODevice::close();
    return ok;
}

void SaveFile::removeNewFile()
{
    if (m_fd >= 0)
        _close(m_fd);
    m_fd = -1;
    if (!m_newPath.isEmpty())
        DeleteFileW(nativePath(m_newPath).c_str());
    m_newPath.clear();
    m_buffer.clear();
    m_direct = false;
    m_replacing = false;
}

void SaveFile::cancelWriting()
{
    removeNewFile();
    QIODevice::close();
}

void SaveFile::close()
{
    cancelWriting();
}

} // namespace lexmint
