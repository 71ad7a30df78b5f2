#pragma once
// A list of names as one line of text, as the workbench keeps its list of files to scan:
// names separated by commas or blanks, a name holding a blank, a comma or a double quote
// put in double quotes, with the double quotes inside doubled.
//
//     a.pas,"my unit.pas","say ""hi"".pas"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace lexmint {

// Splits the text into names. Commas and the characters 0..32 separate names. A double
// quote at the start of a name opens a quoted part that runs to the next lone double
// quote ("" inside stands for one double quote) and may hold separators; what follows
// the closing quote up to the next separator belongs to the same name. A quote left open
// runs to the end of the text. Empty names are dropped: a list of files holds none.
QStringList splitCommaText(QStringView text);

// The names joined with commas; a name holding a character 0..32, a comma or a double
// quote is quoted as described above, and so is an empty name, so that splitting the
// result gives the names back (empty ones aside).
QString joinCommaText(const QStringList &names);

} // namespace lexmint
