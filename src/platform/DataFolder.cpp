/*
 * Lists the folders to search: the program folder, normalised and ending in a delimiter, then the
 * folder that LEXMINT_DATA_FROM_BIN leads to from it. findDataPath returns the first of these that
 * holds the relative name.
 */
#include "platform/DataFolder.h"

#include "lexmint_install.h"
#include "platform/Paths.h"
#include "platform/ProgramFile.h"

#include <QDir>
#include <QFileInfo>

namespace lexmint {

QStringList dataFolders(const QString &programFolder)
{
    QString program = programFolder;
    if (program.isEmpty())
        program = extractFilePath(runningExecutablePath());
    if (program.isEmpty())
        return {};
    program = includeTrailingDelimiter(normalizeDelimiters(program));
    const QString installed =
        includeTrailingDelimiter(QDir::cleanPath(program + QStringLiteral(LEXMINT_DATA_FROM_BIN)));
    // If the install path resolves back to the program folder itself, that folder is listed only
    // once.
    return installed == program ? QStringList{program} : QStringList{program, installed};
}

QString findDataPath(const QString &relative, const QString &programFolder)
{
    const QStringList folders = dataFolders(programFolder);
    for (const QString &folder : folders)
        if (QFileInfo::exists(folder + relative))
            return folder + relative;
    // When no folder holds the name, the result falls back to the first folder. When there is no
    // folder at all, the bare relative name is returned.
    return folders.isEmpty() ? relative : folders.first() + relative;
}

} // namespace lexmint
