/*
 * Both functions use the configured program when it names an existing file, else the desktop's
 * defaults.
 */
#include "workbench/TextEditorLookup.h"

#include "platform/ShellOpen.h"

#include <QFileInfo>

namespace lexmint {

QString findTextEditor(const QString &configured)
{
    if (!configured.isEmpty() && QFileInfo(configured).isFile())
        return configured;
    return defaultTextEditor();
}

QStringList textEditorCommand(const QString &configured, const QString &file)
{
    if (!configured.isEmpty() && QFileInfo(configured).isFile())
        return {configured, file};
    // Here the file goes into the desktop's own command.
    return openCommandForType(QStringLiteral("text/plain"), file);
}

} // namespace lexmint
