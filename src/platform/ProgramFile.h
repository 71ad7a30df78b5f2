#pragma once
// Where the running program lies.

#include <QString>

namespace lexmint {

// Full path of the running executable, or empty when the system does not tell it.
// Works before the application object exists (start-up code may need it that early).
QString runningExecutablePath();

// The file name of the program called name on this system: "msgfmt.exe" on Windows
// (a name that already ends in ".exe" stays), "msgfmt" elsewhere.
QString executableFileName(const QString &name);

} // namespace lexmint
