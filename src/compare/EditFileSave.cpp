/*
 * Saves a catalogue through SaveFile in three steps: open, with the optional backup and the step
 * check; stream the list; commit. A failed open throws EFCreateError, and a failed commit throws
 * EInOutError with the SaveFile's message.
 */
#include "compare/EditFileSave.h"

#include "catalog/PoEntryList.h"
#include "platform/Errors.h"

namespace lexmint {

QString EditBackupFileName(const QString &editFile)
{
    return editFile + QStringLiteral(".bak");
}

void SaveEditedCatalogue(TPoEntryList &list, const QString &editFile, bool makeBackup, const EditFileSteps &steps)
{
    SaveFile file(editFile);
    if (makeBackup)
        file.setBackup(EditBackupFileName(editFile));
    file.setStepCheck(steps.check);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(file.errorMessage());
    try {
        list.SaveToStream(file, true);
    } catch (const EInOutError &) {
        rethrowWithFile(file);
    }
    if (!file.commit())
        throw EInOutError(file.errorMessage());
}

} // namespace lexmint
