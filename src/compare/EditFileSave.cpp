#include "compare/EditFileSave.h"

#include "catalog/PoEntryList.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace lexmint {

namespace {

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

QString reason(const std::error_code &ec)
{
    const QString text = ec.category() == std::generic_category() || ec.category() == std::system_category()
                             ? systemErrorMessage(ec.value())
                             : QString();
    return text.isEmpty() ? QString::fromStdString(ec.message()) : text;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A link keeps pointing where it pointed: the file it names is the one replaced.
QString fileBehind(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

// Removes the temporary file when the save stops before the file took its place.
class TempFileGuard {
public:
    explicit TempFileGuard(QString file) : m_file(std::move(file)) {}
    ~TempFileGuard()
    {
        if (!m_file.isEmpty())
            QFile::remove(m_file);
    }
    void release() { m_file.clear(); }

private:
    QString m_file;
};

} // namespace

QString EditTempFileName(const QString &editFile)
{
    return editFile + QStringLiteral(".tmp");
}

QString EditBackupFileName(const QString &editFile)
{
    return editFile + QStringLiteral(".bak");
}

EditFileSteps EditFileSteps::system()
{
    EditFileSteps steps;
    steps.remove = [](const QString &file) {
        std::error_code ec;
        std::filesystem::remove(fsPath(file), ec);
        return ec;
    };
    steps.backup = [](const QString &from, const QString &to) {
        std::error_code ec;
        std::filesystem::create_hard_link(fsPath(from), fsPath(to), ec);
        if (ec && ec != std::errc::file_exists) {
            // Another device, or a file system without second names.
            ec.clear();
            std::filesystem::copy_file(fsPath(from), fsPath(to), std::filesystem::copy_options::overwrite_existing,
                                       ec);
        }
        return ec;
    };
    steps.rename = [](const QString &from, const QString &to) {
        std::error_code ec;
        std::filesystem::rename(fsPath(from), fsPath(to), ec);
        return ec;
    };
    return steps;
}

void SaveEditedCatalogue(TPoEntryList &list, const QString &editFile, bool makeBackup, const EditFileSteps &steps)
{
    const QString target = fileBehind(editFile);
    const QString temp = EditTempFileName(target);
    TempFileGuard guard(temp);
    list.SaveToFile(temp, true);
    // The new file gets the access rights the user gave the old one.
    if (const QFileInfo old(target); old.exists())
        QFile::setPermissions(temp, old.permissions());

    if (makeBackup && QFileInfo::exists(target)) {
        const QString backup = EditBackupFileName(editFile);
        if (const std::error_code ec = steps.remove(backup))
            throw EInOutError(fmt(_("Cannot delete file \"%s\". %s"), {shown(backup), reason(ec)}));
        if (const std::error_code ec = steps.backup(target, backup))
            throw EInOutError(fmt(_("Cannot create backup file \"%s\". %s"), {shown(backup), reason(ec)}));
    }
    if (const std::error_code ec = steps.rename(temp, target))
        throw EInOutError(fmt(_("Cannot rename \"%s\" to \"%s\". %s"), {shown(temp), shown(target), reason(ec)}));
    guard.release();
}

} // namespace lexmint
