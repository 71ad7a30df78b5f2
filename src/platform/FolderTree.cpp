#include "platform/FolderTree.h"

#include <QFile>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace lexmint {

namespace {

namespace fs = std::filesystem;

// Native names: bytes on POSIX systems, UTF-16 on Windows.
fs::path toPath(const QString &path)
{
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

QString fromPath(const fs::path &path)
{
#ifdef Q_OS_WIN
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

void recordError(DeleteTreeResult &result, const fs::path &path, const std::error_code &error)
{
    if (result.errors++ == 0) {
        result.failedPath = fromPath(path);
        result.errorCode = error.value();
    }
}

bool removeEntry(const fs::path &path, DeleteTreeResult &result, int &counter)
{
    std::error_code error;
    if (fs::remove(path, error)) {
        ++counter;
        return true;
    }
#ifdef Q_OS_WIN
    // Windows keeps a read-only file from being deleted; the POSIX systems, whose rule
    // the tree follows, look at the folder only.
    std::error_code ignored;
    const fs::perms perms = fs::status(path, ignored).permissions();
    if (!ignored && (perms & fs::perms::owner_write) == fs::perms::none) {
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
        if (!ignored && fs::remove(path, error)) {
            ++counter;
            return true;
        }
    }
#endif
    recordError(result, path, error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
    return false;
}

// Returns whether the folder is gone.
bool deleteFolder(const fs::path &folder, DeleteTreeResult &result)
{
    std::vector<fs::path> subfolders;
    std::vector<fs::path> files;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        // The entry's own type: a link to a folder is a link, not a folder.
        const fs::file_status status = it->symlink_status(statusError);
        if (!statusError && fs::is_directory(status))
            subfolders.push_back(it->path());
        else
            files.push_back(it->path());
    }
    if (error) {
        recordError(result, folder, error);
        return false;
    }

    bool everythingGone = true;
    for (const fs::path &sub : subfolders)
        everythingGone = deleteFolder(sub, result) && everythingGone;
    for (const fs::path &file : files)
        everythingGone = removeEntry(file, result, result.files) && everythingGone;
    // A folder that still holds something is left; its failure is already counted.
    return everythingGone && removeEntry(folder, result, result.folders);
}

} // namespace

DeleteTreeResult DeleteFolderTree(const QString &folder)
{
    DeleteTreeResult result;
    // "link/" would name the folder behind the link, not the link.
    QString name = folder;
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (name.isEmpty())
        return result;
    const fs::path root = toPath(name);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(root, error);
    if (error || !fs::exists(status))
        return result;
    if (fs::is_symlink(status)) {
        // Only a link that stands for a folder is a folder to delete here.
        if (fs::is_directory(fs::status(root, error)))
            removeEntry(root, result, result.files);
        return result;
    }
    if (!fs::is_directory(status))
        return result;
    if (const fs::path normal = root.lexically_normal(); normal == normal.root_path()) {
        // The whole file system is never a folder to delete.
        recordError(result, root, std::make_error_code(std::errc::operation_not_permitted));
        return result;
    }
    deleteFolder(root, result);
    return result;
}

int CreateFolderPath(const QString &folder)
{
    const fs::path path = toPath(folder);
    std::error_code error;
    fs::create_directories(path, error);
    if (error)
        return error.value();
    // A file of that name is no folder.
    return fs::is_directory(path, error) ? 0 : ENOTDIR;
}

} // namespace lexmint
