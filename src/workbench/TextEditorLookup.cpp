#include "workbench/TextEditorLookup.h"

#include "platform/Process.h"
#include "platform/ShellOpen.h"

#include <QDir>
#include <QFileInfo>

namespace lexmint {

QString findTextEditor(const QString &configured)
{
    if (!configured.isEmpty() && QFileInfo(configured).isFile())
        return configured;
    const QStringList command = desktopEntryCommand(defaultApplicationEntry(QStringLiteral("text/plain")));
    if (command.isEmpty())
        return {};
    const QString program = command.first();
    if (!QDir::isAbsolutePath(program))
        return findExecutableOnPath(program);
    return QFileInfo(program).isFile() ? program : QString();
}

QStringList textEditorCommand(const QString &configured, const QString &file)
{
    if (!configured.isEmpty() && QFileInfo(configured).isFile())
        return {configured, file};
    return openCommandForType(QStringLiteral("text/plain"), file);
}

} // namespace lexmint
