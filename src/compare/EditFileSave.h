#pragma once
// Writing the edited catalogue back to its file, keeping the file as it was as a backup.
//
// The edited file exists under its name at every moment: the catalogue is first written
// completely to "<file>.tmp", the backup "<file>.bak" is a second name of the file (a
// copy where the file system has no second names), and the new file then takes the
// file's name in one rename. A step that fails stops the save with the system's reason;
// the file is then as it was, and no ".tmp" file is left behind.

#include <QString>
#include <functional>
#include <system_error>

namespace lexmint {

class TPoEntryList;

QString EditTempFileName(const QString &editFile);     // "de.po" -> "de.po.tmp"
QString EditBackupFileName(const QString &editFile);   // "de.po" -> "de.po.bak"

// The file-system steps after the new file is written; tests replace one to make it fail.
struct EditFileSteps {
    // Removes a file; a file that does not exist is no error.
    std::function<std::error_code(const QString &file)> remove;
    // Gives the file `from` the second name `to`, or copies it there.
    std::function<std::error_code(const QString &from, const QString &to)> backup;
    std::function<std::error_code(const QString &from, const QString &to)> rename;

    static EditFileSteps system();
};

// Writes list to editFile in the order of the file it was read from, with the backup
// when makeBackup is set. Throws Exception (EInOutError for the writing) with a message
// naming the step, the file and the system's reason.
void SaveEditedCatalogue(TPoEntryList &list, const QString &editFile, bool makeBackup,
                         const EditFileSteps &steps = EditFileSteps::system());

} // namespace lexmint
