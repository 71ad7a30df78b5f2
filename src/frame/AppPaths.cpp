#include "frame/AppPaths.h"

#include "frame/InitProg.h"
#include "platform/Paths.h"
#include "platform/UserFolders.h"

#include <QDir>

namespace lexmint {

KnownFolders KnownFolders::fromSystem()
{
    KnownFolders f;
    f.roamingAppData = roamingAppDataFolder();
    f.documents = documentsFolder();
    f.programFiles = programFilesFolder();
    f.fallback = fallbackSettingsFolder();
    return f;
}

AppPaths GetAppPaths(const KnownFolders &folders, const QString &appSubDir, bool createSettingsFolder)
{
    const auto settingsFolderBelow = [&](const QString &base) {
        return includeTrailingDelimiter(includeTrailingDelimiter(normalizeDelimiters(base))
                                        + normalizeDelimiters(appSubDir));
    };
    const auto usable = [&](const QString &folder) {
        return !createSettingsFolder || QDir().mkpath(folder);
    };

    AppPaths p;
    if (!folders.roamingAppData.isEmpty()) {
        p.AppPath = settingsFolderBelow(folders.roamingAppData);
        if (!usable(p.AppPath))
            p.AppPath.clear();
    }
    if (p.AppPath.isEmpty() && !folders.fallback.isEmpty()) {
        // The settings then live in the fallback folder, below the same sub-folder. When
        // that cannot be created either, writing the settings reports the failure.
        p.AppPath = settingsFolderBelow(folders.fallback);
        usable(p.AppPath);
    }
    p.UserPath = includeTrailingDelimiter(normalizeDelimiters(folders.documents));
    p.ProgPath = includeTrailingDelimiter(normalizeDelimiters(folders.programFiles));
    return p;
}

AppPaths GetAppPaths(bool createSettingsFolder)
{
    return GetAppPaths(KnownFolders::fromSystem(), startupValues().AppSubDir, createSettingsFolder);
}

QString MakeFileName(QStringView folder, QStringView name, QStringView defaultExt)
{
    QStringView ext = defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext = ext.mid(1);
    QString result = name.toString();
    // A name with a full stop anywhere keeps it as its extension ("my.tool").
    if (!name.contains(QLatin1Char('.')) && !ext.isEmpty())
        result += QLatin1Char('.') + ext.toString();
    // A full path, or a name that begins with a delimiter, needs no folder.
    if (isAbsolutePath(result) || (!result.isEmpty() && isPathDelimiter(result.front())) || folder.isEmpty())
        return result;
    return includeTrailingDelimiter(folder) + result;
}

} // namespace lexmint
