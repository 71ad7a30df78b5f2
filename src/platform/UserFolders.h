#pragma once
// The system's folders for a user's settings and documents, and for programs.

#include <QString>

namespace lexmint {

// Where programs keep a user's settings that travel with the user: %APPDATA% on
// Windows, the configuration folder (~/.config) elsewhere.
QString roamingAppDataFolder();
QString documentsFolder();
// Where programs are installed: "Program Files" on Windows, /usr/bin elsewhere.
QString programFilesFolder();
// A writable per-user folder for settings when the roaming one cannot be used.
QString fallbackSettingsFolder();

} // namespace lexmint
