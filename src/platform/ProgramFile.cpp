/*
 * Finds the path of the running program and gives a program name its Windows executable suffix.
 */
#include "platform/ProgramFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lexmint {

QString runningExecutablePath()
{
    // Without an application object, Linux resolves the /proc link instead; other systems give
    // empty.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#if defined(Q_OS_LINUX)
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#else
    return {};
#endif
}

QString executableFileName(const QString &name)
{
#ifdef Q_OS_WIN
    if (!name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return name + QLatin1String(".exe");
#endif
    return name;
}

} // namespace lexmint
