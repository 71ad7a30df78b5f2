#pragma once
// Bringing an existing translation up to date with a new template.
//
// The old translation is loaded whole into a catalogue; the template is read one entry
// at a time and each entry is written to the result as soon as it is complete, so the
// template is never held in memory. Each template entry costs one exact lookup and at
// most one similarity lookup.
//
// The result is saved as every file the suite replaces (platform/SaveFile.h): written
// beside the file it replaces and renamed to its name only when complete, so a merge
// that fails on the way never leaves a partial result behind, and an older file of that
// name stays as it was. The result may be the old translation itself, kept under a
// backup name first when asked.

#include "platform/CodePage.h"
#include "platform/SaveFile.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

namespace lexmint {

// The similarity measure (the length of the similarity key) the windows offer.
inline constexpr int MinSimMeasure = 4;
inline constexpr int MaxSimMeasure = 12;
inline constexpr int DefaultSimMeasure = 5;

// How "similar strings" are found.
enum class SimilarityMethod {
    Text,         // the whole texts compared (TextSimilarity.h), at least SimilarTextThreshold alike
    SoundAlike,   // the same sound-alike key of SimMeasure characters
};
// The measure (merge/TextSimilarity.h) from which a text counts as similar.
inline constexpr double SimilarTextThreshold = 0.8;
// The names settings files and the command line use.
QString SimilarityMethodName(SimilarityMethod method);
std::optional<SimilarityMethod> SimilarityMethodFromName(QStringView name);

struct MergeOptions {
    bool MergeSimilar = false;          // look for a similar msgid when there is no exact one
    int SimMeasure = DefaultSimMeasure; // length of the similarity key, MinSimMeasure to MaxSimMeasure
    bool MergeAutoComments = false;     // keep the template's automatic comments on merged entries
    bool ObsoleteTranslations = false;  // append the unused old entries as obsolete entries
    SimilarityMethod Method = SimilarityMethod::Text;
};

// What one merge gave the template's entries (the header left out), and how many old
// entries the template no longer has.
struct MergeCounts {
    int kept = 0;           // the old translation of the same context and msgid
    int otherContext = 0;   // the same msgid under another context, or singular for plural (fuzzy)
    int revived = 0;        // from an obsolete entry of the old file (fuzzy)
    int similar = 0;        // from a similar msgid (fuzzy)
    int compendium = 0;     // from a compendium
    int untranslated = 0;   // without a translation
    int obsolete = 0;       // old entries the template no longer has
    // One line: "1200 kept, 3 from another context, ..." (translated).
    QString summary() const;
};

// What the workbench puts into the result's header besides the dates and the
// generator. The merge tool leaves these fields as the old header has them.
struct WorkbenchHeaderFields {
    QString ProjectName;    // replaces the "PACKAGE VERSION" placeholder when not empty
    QString LanguageCode;   // written into the "Language:" field
};

// The old translation does not load: its line and its path, and the reader's own
// description of what is wrong with the line.
struct MergeLoadError {
    int line = 0;
    QString fileName;
    QString detail;
    // "Error in line %u of file "%s"", translated and filled in.
    QString message() const;
};
using MergeLoadErrorChannel = std::function<void(const MergeLoadError &)>;

struct MergeRequest {
    QString translationFile;      // the old translation, read as UTF-8
    QString templateFile;         // the new template
    QString resultFile;           // created or replaced (may be translationFile)
    QString backupFile;           // set: a replaced result file is kept under this name
    QString staleBackupFile;      // set: a file under this name is deleted (SaveFile::setStaleBackup)
    SaveStepCheck saveStepCheck;  // tests make a step of saving the result fail
    int templateCodePage = CP_UTF8;
    MergeOptions options;
    std::optional<WorkbenchHeaderFields> workbench;   // none: the merge tool's variant
    QString generator;            // "X-Generator:" value: program name and version
    bool processEndsAfter = false;   // a command-line run: the catalogue read is not freed
    // Other catalogues whose translations fill entries the old translation has no
    // translation for, in the order given.
    QStringList compendiumFiles;
    MergeCounts *counts = nullptr;   // set: receives what the merge did
};

// True when the result was written completely. False when the old translation has a
// syntax error: that is reported through reportLoadError and no result is written. A
// compendium with a syntax error leaves as an exception naming its file and line.
// Every other failure (a duplicate msgid in the old translation, a file that cannot be
// opened, an illegal line in the template, a write error) leaves as an exception with
// its message; the result file is then not written either.
bool MergeTranslation(const MergeRequest &request, const MergeLoadErrorChannel &reportLoadError);

// A "Content-Type:" value with "UTF-8" as its charset ("text/plain; charset=CHARSET"
// becomes "text/plain; charset=UTF-8"); a value without a charset stays as it is.
QString WithUtf8Charset(QStringView contentType);
// A header entry's text whose "Content-Type:" lines declare UTF-8; nothing else changes.
QString HeaderTextWithUtf8Charset(QStringView headerText);

// What identifies the entry that an obsolete entry's "#~" lines hold.
struct ObsoleteEntryId {
    QString MsgCtxt;   // null: no context
    QString MsgId;
};
// The context and msgid that an obsolete entry's "#~" lines hold, read by the reader's
// rules (msgctxt, msgid, msgid_plural, continuation lines and escapes), so that they
// compare with those of live entries. Nothing when the lines hold no msgid.
std::optional<ObsoleteEntryId> ObsoleteEntryIdentity(const QStringList &histLines);
// The context and msgid that a fuzzy entry's "#|" lines (among its automatic comments)
// say its translation was made for. Nothing when there are none, or they do not read.
std::optional<ObsoleteEntryId> PreviousEntryIdentity(const QStringList &autoComments);

} // namespace lexmint
