/*
 * Sets a QFileDialog up for opening files, starting in the nearest folder at or above the
 * requested one that exists.
 */
#include "frame/FileDialogs.h"

#include <QDir>
#include <QFileInfo>

namespace lexmint {

namespace {

QString nearestExistingFolder(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    QDir dir(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    // Climbs one level at a time; when nothing up to the root exists, the empty result leaves the
    // dialog's own start folder.
    while (!dir.exists() && !dir.isRoot())
        if (!dir.cdUp())
            break;
    return dir.exists() ? dir.absolutePath() : QString();
}

} // namespace

void PrepareOpenFileDialog(QFileDialog &dialog, QFileDialog::FileMode mode, const QString &folder,
                           const QString &fileName)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    if (const QString start = nearestExistingFolder(folder); !start.isEmpty())
        dialog.setDirectory(start);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
}

} // namespace lexmint
