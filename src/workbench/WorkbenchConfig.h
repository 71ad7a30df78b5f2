#pragma once
// The workbench's program-wide settings (section "Config" of its settings file) and the
// rules of its start-up and project changes that need no window: which entry of the
// "Available languages" box a stored value names, which project directory a run starts
// in, and whether the project directory box still names the loaded project.

#include <QString>
#include <QStringList>
#include <optional>

namespace lexmint {

class IniFile;
class SelectableLanguages;

inline constexpr const char *WorkbenchConfigSection = "Config";
inline constexpr const char *DirectoriesHistorySection = "Directories";
inline constexpr const char *FilesHistorySection = "Files";
inline constexpr const char *StatisticsDialogSection = "PoStat";
inline constexpr int DirectoriesHistoryMax = 20;
inline constexpr int FilesHistoryMax = 8;

struct WorkbenchConfig {
    // The translations subdirectory pattern in effect until a project's own replaces it.
    QString LanguageDir = QStringLiteral("languages");
    // What the "Available languages" box showed at the last exit: a code, or an older
    // position number (see ConfigLanguagePosition).
    QString Language;
    QString LastDir;
    std::optional<int> Top;
    std::optional<int> Left;
    // The window's client size; without one the window takes its designed size.
    std::optional<int> Width;
    std::optional<int> Height;
    QString Editor;     // full path of the text editor program
};

WorkbenchConfig ReadWorkbenchConfig(const IniFile &ini);
// Writes every key of the section; the caller saves the file.
void WriteWorkbenchConfig(IniFile &ini, const WorkbenchConfig &config);

// The position in the selectable-language list that a stored Language value names: a
// number from 0 to 28 is a position in the built-in code table; anything else is a code.
// The first entry (0) when the value is empty or names no entry of the list.
int ConfigLanguagePosition(const QString &value, const SelectableLanguages &languages);

// The project directory a run starts in: lastDir when it is an existing directory, else
// the first existing directory of the history, else empty (the user is asked).
QString StartupProjectDirectory(const QString &lastDir, const QStringList &history);

// Whether two texts of the project directory box name the same directory: both made
// absolute and clean, "\" read as "/", a trailing delimiter ignored. Empty texts name
// no directory and match nothing.
bool SameProjectDirectory(const QString &a, const QString &b);

} // namespace lexmint
