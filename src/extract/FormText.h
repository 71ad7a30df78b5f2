#pragma once
// The lines of a form file as the form scanner reads them (and as the likely-ignore
// detector reads them again).

#include <QString>
#include <QStringList>

namespace lexmint {

// A binary form (first byte 0xFF, or the signature "TPF0") becomes its text form. A text
// form is UTF-8 when it begins with a byte-order mark (the mark is dropped) or when it is
// an ".lfm" file that is valid UTF-8 throughout; any other is in the ANSI code page.
// Lines end at line feeds; carriage returns are dropped; a last line without a line
// feed is not part of the result. Throws EFOpenError or EInOutError when the file cannot
// be read, EReadError for a malformed binary form, EConvertError for a file that declares
// UTF-8 with a byte-order mark but is not, unless fallbackLine is given: then such a file
// is read in the ANSI code page and fallbackLine is set to its first line that is not
// UTF-8 (it stays as it was for any other file).
QStringList ReadFormLines(const QString &fileName, int *fallbackLine = nullptr);

} // namespace lexmint
