/*
 * Finds per-user and program folders. On Windows it asks the shell for known folders by id, and
 * falls back to Qt's standard locations, or a fixed path, elsewhere or when that call yields
 * nothing.
 */
#include "platform/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#endif

namespace lexmint {

#ifdef Q_OS_WIN
namespace {

QString knownFolder(REFKNOWNFOLDERID id)
{
    wchar_t *path = nullptr;
    QString result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        result = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    // The buffer is freed whether or not the call succeeded. An empty result sends the caller to
    // its fallback.
    CoTaskMemFree(path);
    return result;
}

} // namespace
#endif

QString roamingAppDataFolder()
{
#ifdef Q_OS_WIN
    // Qt's configuration folder on Windows is the local one, which stays on the machine.
    const QString roaming = knownFolder(FOLDERID_RoamingAppData);
    if (!roaming.isEmpty())
        return roaming;
#endif
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString programFilesFolder()
{
#ifdef Q_OS_WIN
    const QString programs = knownFolder(FOLDERID_ProgramFiles);
    if (!programs.isEmpty())
        return programs;
#endif
    // This fixed path is used outside Windows, and on Windows when the known-folder lookup fails.
    return QStringLiteral("/usr/bin");
}

QString fallbackSettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

} // namespace lexmint
