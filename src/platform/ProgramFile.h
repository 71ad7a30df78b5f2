#pragma once
// Where the running program lies.

#include <QString>

namespace lexmint {

// Full path of the running executable, or empty when the system does not tell it.
// Works before the application object exists (start-up code may need it that early).
QString runningExecutablePath();

} // namespace lexmint
