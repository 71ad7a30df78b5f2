/*
 * Names the running executable without its extension, or "lexkit" when that is empty, followed by
 * its version resource, or the built-in version when that cannot be read, given as three
 * components.
 */
#include "actions/GeneratorText.h"

#include "frame/VersionInfo.h"
#include "lexmint_version.h"
#include "platform/Paths.h"
#include "platform/ProgramFile.h"

namespace lexmint {

QString DefaultGeneratorText()
{
    const QString program = runningExecutablePath();
    TFileVersionInfo info;
    const QString version = ReadVersionInfo(program, info) ? info.Version : QStringLiteral(LEXMINT_VERSION_STRING);
    QString name = fileNameWithoutExt(extractFileName(program));
    if (name.isEmpty())
        name = QStringLiteral("lexkit");
    return name + u' ' + versionWithComponents(version, 3);
}

} // namespace lexmint
