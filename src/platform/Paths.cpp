/*
 * Splits, joins and completes paths as text, taking both "\" and "/" as delimiters when looking
 * for the last one, so paths written on Windows split the same way. Only normalizeDelimiters and
 * expandFileName rewrite "\" to "/".
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace lexmint {

QString normalizeDelimiters(QStringView path)
{
    QString r = path.toString();
    r.replace(QLatin1Char('\\'), PathDelim);
    return r;
}

QString includeTrailingDelimiter(QStringView path)
{
    if (path.isEmpty() || isPathDelimiter(path.back()))
        return path.toString();
    return path.toString() + PathDelim;
}

QString excludeTrailingDelimiter(QStringView path)
{
    QStringView p = path;
    // The size check keeps a lone "/" as the root instead of turning it into an empty path.
    if (p.size() > 1 && isPathDelimiter(p.back()))
        p.chop(1);
    return p.toString();
}

static qsizetype lastDelimiter(QStringView path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isPathDelimiter(path[i]))
            return i;
    return -1;
}

QString extractFileName(QStringView path)
{
    // With no delimiter lastDelimiter gives -1, so the whole path is the name and extractFilePath
    // gives an empty string.
    return path.mid(lastDelimiter(path) + 1).toString();
}

QString extractFilePath(QStringView path)
{
    return path.left(lastDelimiter(path) + 1).toString();
}

QString extractFileExt(QStringView path)
{
    const qsizetype slash = lastDelimiter(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // True when there is no dot (-1 against -1) or the last dot lies in a folder name, as in
    // "a.b/c".
    if (dot <= slash)
        return {};
    return path.mid(dot).toString();
}

QString changeFileExt(QStringView path, QStringView ext)
{
    const qsizetype slash = lastDelimiter(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // "dir.v2/file" has its dot at 3 and slash at 6, so the whole path is the stem and ext is
    // appended.
    const QStringView stem = dot > slash ? path.left(dot) : path;
    return stem.toString() + ext.toString();
}

QString fileNameWithoutExt(QStringView path)
{
    return changeFileExt(extractFileName(path), {});
}

bool isAbsolutePath(QStringView path)
{
    return QDir::isAbsolutePath(normalizeDelimiters(path));
}

QString expandFileName(QStringView path, QStringView base)
{
    const QString p = normalizeDelimiters(path);
    QString full;
    if (QDir::isAbsolutePath(p))
        full = p;
    else {
        const QString b = base.isEmpty() ? QDir::currentPath() : normalizeDelimiters(base);
        full = includeTrailingDelimiter(b) + p;
    }
    // cleanPath drops a trailing delimiter, so it is noted here and added back: "/a/./b/" stays
    // "/a/b/".
    const bool trailing = full.size() > 1 && full.endsWith(PathDelim);
    QString clean = QDir::cleanPath(full);
    if (trailing && !clean.endsWith(PathDelim))
        clean += PathDelim;
    return clean;
}

} // namespace lexmint
