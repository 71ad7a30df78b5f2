#pragma once
// The one value the suite reads from a program's configuration file: the user-interface
// language, section "Language", key "LangID". None of the programs writes that file; an
// installer or the user prepares it.

#include <QString>

namespace lexmint {

// The language code, or empty when the file, the section or the key is missing or the
// file cannot be read.
QString readConfigLanguage(const QString &cfgName);

} // namespace lexmint
