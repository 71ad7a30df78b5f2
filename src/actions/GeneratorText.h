#pragma once
// The generator the catalogues a program writes name in their header.

#include <QString>

namespace lexmint {

// "<program file name without extension> <major.minor.release>".
QString DefaultGeneratorText();

} // namespace lexmint
