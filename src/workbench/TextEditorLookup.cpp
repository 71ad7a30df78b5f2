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

} // namespace lexmint
