#pragma once
// Writing the edited catalogue back to its file, keeping the file as it was as a backup.
//
// The catalogue is saved as every file the suite replaces (platform/SaveFile.h): the
// edited file exists under its name, complete, at every moment; the backup
// "<file>.bak" is the old file under a second name (a copy where the file system has no
// second names), made before the new file takes the name in one rename; the file keeps
// its bits, owner and group, and a link keeps pointing to it. A step that fails stops
// the save with the system's reason; the file is then as it was, and nothing of the
// new file is left behind.

#include "platform/SaveFile.h"

#include <QString>

namespace lexmint {

class TPoEntryList;

QString EditBackupFileName(const QString &editFile);   // "de.po" -> "de.po.bak"

// The steps of the save; tests make one of them fail.
struct EditFileSteps {
    SaveStepCheck check;

    static EditFileSteps system() { return {}; }
};

// Writes list to editFile in the order of the file it was read from, with the backup
// when makeBackup is set. Throws EInOutError with a message naming the file and the
// system's reason.
void SaveEditedCatalogue(TPoEntryList &list, const QString &editFile, bool makeBackup,
                         const EditFileSteps &steps = EditFileSteps::system());

} // namespace lexmint
