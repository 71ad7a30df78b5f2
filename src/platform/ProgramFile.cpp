#include "platform/ProgramFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lexmint {

QString runningExecutablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
#if defined(Q_OS_LINUX)
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#else
    return {};
#endif
}

} // namespace lexmint
