#pragma once
// Directives of the Object Pascal Format() function in a text.

#include <QString>

namespace lexmint {

// True when text holds at least one Format() directive: "%" [index ":"] ["-"] [width]
// ["." precision] type, where index, width and precision are digits or "*" and the type
// is one of d u e f g n m p s x in either case. "%%" stands for a percent sign and is
// no directive. A text with a percent sign that begins no directive ("100% sure") is no
// format string, so it holds none.
bool HasPascalFormatDirectives(const QString &text);

} // namespace lexmint
