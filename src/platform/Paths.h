#pragma once
// Path helpers. Paths read from settings, exclusion and list files may use "\" or "/";
// paths the suite builds use the platform's delimiter ("/" here).

#include <QString>
#include <QStringView>

namespace lexmint {

inline constexpr QChar PathDelim = QLatin1Char('/');

inline bool isPathDelimiter(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

// "\" becomes "/", so that a path written on Windows names the same place here.
QString normalizeDelimiters(QStringView path);
QString includeTrailingDelimiter(QStringView path);   // empty stays empty
QString excludeTrailingDelimiter(QStringView path);
QString extractFileName(QStringView path);            // after the last delimiter
QString extractFilePath(QStringView path);            // up to and including the last delimiter
QString extractFileExt(QStringView path);             // ".po", or empty; dots in folders ignored
QString changeFileExt(QStringView path, QStringView ext); // ext with its dot, or empty to remove
QString fileNameWithoutExt(QStringView path);
// Absolute, cleaned path ("." and ".." resolved) against base, or the current directory.
QString expandFileName(QStringView path, QStringView base = {});
bool isAbsolutePath(QStringView path);

} // namespace lexmint
