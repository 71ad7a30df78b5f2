#pragma once
// The merge of one translation with one template as Lexfuse's Merge button and
// "lexkit merge" do it: start a missing translation from the template, merge into a
// ".pox" file beside the translation, and put the result in the translation's place,
// keeping the old file as the backup ".~po" when asked to.
//
// The translation is replaced only by renames of completely written files. Whenever the
// merge does not complete, the translation is where and as it was.

#include "merge/MergeTranslation.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lexmint {

struct MergeToolRequest {
    QString translation;    // relative paths are taken against the current directory
    QString templateFile;
    int codePage = CP_UTF8;
    MergeOptions options;
    bool createBackup = true;
    std::optional<WorkbenchHeaderFields> workbench;   // lexkit's --project and --language
    QString generator;
    bool processEndsAfter = false;   // see MergeRequest
};

// The renames and deletions that put the result in place; tests replace them to make
// one step fail.
struct MergeFileOps {
    std::function<bool(const QString &from, const QString &to)> rename;
    std::function<bool(const QString &file)> remove;

    static MergeFileOps system();
};

QString MergeResultFileName(const QString &translation);   // ".pox"
QString MergeBackupFileName(const QString &translation);   // ".~po"

// Runs the merge. True when the translation now holds the merged catalogue; false when
// the old translation has a syntax error, which is reported through reportLoadError and
// changes nothing. Throws with the message for a missing template ("The specified
// template file does not exist."), a failed copy of the template to a missing
// translation (ECopyError), an error of the merge itself, and a failed rename ("Cannot
// rename %s to %s").
bool RunMergeTool(const MergeToolRequest &request, const MergeLoadErrorChannel &reportLoadError,
                  const MergeFileOps &ops = MergeFileOps::system());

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
