/*
 * Builds version texts from a version block compiled into the program: ReadVersionInfo hands out
 * that block only for the running executable, recognised by comparing canonical paths, and
 * otherwise leaves its output cleared. VersionText and ProgVersionText fall back to caller-given
 * defaults when no block is found, and cut the version to the requested count of dot-separated
 * components before putting the translated word "Version" in front.
 */
#include "frame/VersionInfo.h"

#include "lexmint_version.h"
#include "platform/ProgramFile.h"
#include "uitranslate/UiText.h"

#include <QFileInfo>
#include <QLocale>

namespace lexmint {

namespace {

bool isRunningExecutable(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    // Canonical paths resolve links and relative parts, so two names of one file compare equal; a
    // path that does not exist gives an empty string, hence the check on running.
    const QString running = QFileInfo(runningExecutablePath()).canonicalFilePath();
    return !running.isEmpty() && QFileInfo(fileName).canonicalFilePath() == running;
}

// The version block every program of the suite carries. The internal name is left to
// the program's own title.
TFileVersionInfo compiledVersionBlock()
{
    TFileVersionInfo v;
    v.Company = QStringLiteral("Lexmint developers");
    v.Description = QStringLiteral("Lexmint localisation suite");
    v.Version = QStringLiteral(LEXMINT_VERSION_STRING);
    v.Copyright = QStringLiteral("Copyright (C) the Lexmint developers");
    v.ProductName = QStringLiteral("Lexmint");
    v.ProductVersion = QStringLiteral(LEXMINT_VERSION_STRING);
    return v;
}

QString withoutLastNumber(const QString &version)
{
    const qsizetype dot = version.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? version.left(dot) : version;
}

} // namespace

bool ReadVersionInfo(const QString &fileName, TFileVersionInfo &info)
{
    info = TFileVersionInfo{};
    if (!isRunningExecutable(fileName))
        return false;
    info = compiledVersionBlock();
    return true;
}

QString versionWithComponents(QString version, int components)
{
    for (;;) {
        const qsizetype dot = version.lastIndexOf(QLatin1Char('.'));
        if (dot < 0 || version.count(QLatin1Char('.')) < components)
            return version;
        version.truncate(dot);
    }
}

QString VersionText(int components, QStringView defaultVersion, const TFileVersionInfo *programInfo)
{
    QString version = programInfo ? programInfo->Version : QString();
    if (version.isEmpty()) {
        TFileVersionInfo block;
        version = ReadVersionInfo(runningExecutablePath(), block)
                      ? withoutLastNumber(block.Version)
                      : defaultVersion.toString();
    }
    return _("Version") + QLatin1Char(' ') + versionWithComponents(version, components);
}

ProgramVersion ProgVersionText(const QString &appTitle, const QString &defaultVersion,
                               const QString &defaultCopyright, int components, const QString &executable)
{
    const QString exe = executable.isEmpty() ? runningExecutablePath() : executable;
    ProgramVersion p;
    if (ReadVersionInfo(exe, p.info)) {
        if (p.info.InternalName.isEmpty())
            p.info.InternalName = appTitle;
    } else {
        p.info.InternalName = appTitle;
        p.info.Version = defaultVersion;
        p.info.Copyright = defaultCopyright;
    }
    p.info.Comments = VersionText(components, u"0.0.0.0", &p.info);
    p.ProgVersName = p.info.InternalName + QStringLiteral(" (") + p.info.Comments + QLatin1Char(')');
    const QDateTime modified = QFileInfo(exe).lastModified();
    if (modified.isValid())
        p.ProgVersDate = QLocale::system().toString(modified.date(), QLocale::ShortFormat);
    return p;
}

} // namespace lexmint
