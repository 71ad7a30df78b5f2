#pragma once
// The merge settings file beside a translation: the options last used to merge it.
// Lexfuse reads and writes it, the workbench writes some of its keys after each merge,
// and "lexkit merge" reads it. It lies beside the translation with the extension ".ini"
// (de.po has de.ini), section "Lexfuse"; keys that are not ours stay as they are.

#include "merge/MergeTranslation.h"
#include "platform/CodePage.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

namespace lexmint {

struct MergeToolSettings {
    std::optional<QPoint> Position;   // "Left", "Top": where the window was; none without a window
    QString Template;                 // absolute path of the template, or empty
    bool createbackup = true;
    int SimMeasure = DefaultSimMeasure;
    bool MergeSimilar = false;
    SimilarityMethod Method = SimilarityMethod::Text;   // "SimilarityMethod": "text" or "soundalike"
    bool MergeAutoComments = false;
    bool ObsoleteTranslations = false;
    int CodePage = CP_UTF8;
};

QString MergeSettingsFileName(const QString &translation);
bool MergeSettingsFileExists(const QString &translation);

// Tells about a value of the file that could not be used as it stands.
using SettingsWarning = std::function<void(const QString &message)>;

// What becomes of a code page in the file that this system does not offer: the command
// line reads the template as UTF-8 and says so; the window keeps the number, shows no
// entry of its list chosen and asks the user to choose one.
enum class UnknownCodePage { ReadAsUtf8, Keep };

// Reads the settings file of translation into settings and returns true; false, with
// settings unchanged, when there is no such file. A key missing from the file leaves
// the position and the backup choice as settings holds them and gives the other values
// their defaults. The template is stored relative to the translation's folder; a path
// that names no file there is taken relative to the current directory, as older files
// have it. Values are made usable: the measure is kept within 4 to 12, and a code page
// this system does not offer becomes UTF-8 with a warning (or stays, see above). The
// position is stored as written; the window moves it into the work area.
bool ReadMergeSettings(const QString &translation, MergeToolSettings &settings, const SettingsWarning &warn = {},
                       UnknownCodePage unknown = UnknownCodePage::ReadAsUtf8);

// Writes every key of settings into the settings file of translation (the position
// only when there is one), the template relative to the translation's folder.
// Throws EInOutError when the file cannot be written.
void WriteMergeSettings(const QString &translation, const MergeToolSettings &settings);

// Whether the code page is one a template can be read in here: UTF-8 or one of the
// installed code pages.
bool IsOfferedCodePage(int codePage);

} // namespace lexmint
