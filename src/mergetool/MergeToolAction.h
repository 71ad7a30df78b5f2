#pragma once
// The merge of one translation with one template as Lexfuse's Merge button and
// "lexkit merge" do it: start a missing translation from the template, merge, and put
// the result in the translation's place, keeping the old file as the backup ".~po" when
// asked to.
//
// The result is saved as every file the suite replaces (platform/SaveFile.h): the
// translation exists under its name, complete, at every moment; the backup is made
// before the result takes the name. Whenever the merge does not complete, the
// translation is where and as it was. Merges of one translation take turns: each
// holds a lock on it from before it is read until its result has taken its place.

#include "merge/MergeTranslation.h"
#include "platform/FileLock.h"
#include "platform/SaveFile.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace lexmint {

// How long a merge waits for another merge of the same translation to end.
inline constexpr std::chrono::milliseconds MergeLockWait{5000};

struct MergeToolRequest {
    QString translation;    // relative paths are taken against the current directory
    QString templateFile;
    int codePage = CP_UTF8;
    MergeOptions options;
    bool createBackup = true;
    std::optional<WorkbenchHeaderFields> workbench;   // lexkit's --project and --language
    QString generator;
    bool processEndsAfter = false;   // see MergeRequest
    std::chrono::milliseconds lockWait = MergeLockWait;
    SaveStepCheck saveStepCheck;     // tests make a step of saving the result fail
    QStringList compendiumFiles;     // see MergeRequest
    MergeCounts *counts = nullptr;   // set: receives what the merge did
};

QString MergeBackupFileName(const QString &translation);   // ".~po"

// A missing translation starts as a copy of the template (CopyFileKeepTimes); one that
// another program created meanwhile is kept. Throws ECopyError.
void StartTranslationFromTemplate(const QString &templateFile, const QString &translation);

// Takes the merge lock of the translation, waiting up to `wait` for another merge of
// it to end. Throws with a message naming the file when the wait runs out ("%s is
// being merged by another program; try again when that has ended.") or the file
// cannot be opened.
void LockTranslationForMerge(FileLock &lock, const QString &translation, std::chrono::milliseconds wait);

// Runs the merge. True when the translation now holds the merged catalogue; false when
// the old translation has a syntax error, which is reported through reportLoadError and
// changes nothing. Throws with the message for a missing template ("The specified
// template file does not exist."), a failed copy of the template to a missing
// translation (ECopyError), another merge of the translation that does not end in
// time, an error of the merge itself, and a failed save of the result (the message
// names the file and the system's reason).
bool RunMergeTool(const MergeToolRequest &request, const MergeLoadErrorChannel &reportLoadError);

// Lexfuse's command line: the translation (the last argument that is not a switch,
// made absolute against currentDir) and whether it may offer to open the result. A
// switch begins with "-" or "--" (a leading "/" begins a path here); any beginning of
// the word "noedit", in any letter case, selects it.
struct MergeToolCommandLine {
    QString translation;
    bool noedit = false;
};
MergeToolCommandLine ParseMergeToolCommandLine(const QStringList &arguments, const QString &currentDir);

// The entries of the code-page list: "%s - (%u)" with the code page's name and number,
// sorted by their text.
struct CodePageListEntry {
    QString text;
    int number = 0;
};
QList<CodePageListEntry> CodePageListEntries();

} // namespace lexmint
