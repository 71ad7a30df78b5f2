#pragma once
// The folder triple a main window keeps (its settings folder, the user's documents, the
// system's folder of installed programs) and the naming of its settings file.

#include <QString>
#include <QStringView>

namespace lexmint {

struct AppPaths {
    QString AppPath;   // settings folder: roaming folder + AppSubDir, trailing delimiter
    QString UserPath;  // the user's documents folder, trailing delimiter
    QString ProgPath;  // the system's folder of installed programs, trailing delimiter
};

// The folders the system reports; a failed lookup is an empty text.
struct KnownFolders {
    QString roamingAppData;
    QString documents;
    QString programFiles;
    // Used when the roaming folder is unknown or the settings folder cannot be created
    // there: a folder the user can write to (the program folder is read-only here).
    QString fallback;

    static KnownFolders fromSystem();
};

AppPaths GetAppPaths(const KnownFolders &folders, const QString &appSubDir, bool createSettingsFolder);
// With the system's folders and the AppSubDir of the start-up values.
AppPaths GetAppPaths(bool createSettingsFolder);

// Folder + name, with the default extension appended when the name has none. A name that
// is already a full path is returned as it is; see the .cpp for the exact rules.
QString MakeFileName(QStringView folder, QStringView name, QStringView defaultExt);

} // namespace lexmint
