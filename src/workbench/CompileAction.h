#pragma once
// Making the selected translations available to the project's executables: each is
// compiled to an MO catalogue with GNU msgfmt when its MO file is missing or older, and
// the MO file is copied into "locale/<code>/LC_MESSAGES/" of one folder of executables,
// or of every such folder below a parent folder. Reported through an ActionReporter so
// that the workbench window and lexkit share it.
//
// msgfmt writes into a temporary folder beside the MO file, which takes the MO file's
// name only when the tool has succeeded: a failed or stopped compile leaves an older MO
// file as it was. The translation itself is only read.

#include "actions/ActionReporter.h"
#include "assemble/EmbedAction.h"
#include "extract/ConsoleTool.h"
#include "workbench/ProjectSettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace lexmint {

class ActionReporter;

struct CompileRunOptions {
    // The folder of executables, or their parent folder; empty: the project's CopyPath.
    QString targetDir;
    // The msgfmt program; empty: looked up as FindTool does (program folder, then PATH).
    QString toolPath;
    std::chrono::milliseconds toolWait = ConsoleToolWait;
    // The tool's result and error output after each run (the window keeps the output).
    std::function<void(int result, const QStringList &errorOutput)> toolOutput;
    // Saves the project's settings when the copying is done; throws Exception on a
    // failure. Empty: SaveProjectSettings into the project directory. The workbench
    // saves the settings its window shows, into the project it loaded them from.
    std::function<void()> saveSettings;
};

struct CopyCounts {
    int files = 0;    // languages processed
    int copies = 0;   // MO files copied
    int errors = 0;   // languages whose MO file could not be made or found, and copies that failed
};

// "No files processed", or "%s processed (%s - %s)" with the three count texts; a count
// above 9999 is written with the thousands separator of the default locale.
QString CopySummaryText(const CopyCounts &counts);

// "locale/<code>/LC_MESSAGES/".
QString LocaleFolderPart(const QString &code);

// The release gate of a project for the embed action: a catalogue's language (see
// LanguageOfCatalogue) is held to the thresholds of the project's lexkit.ini, measured
// on its translation in the project. Catalogues of no language of the project pass.
EmbedGate ProjectReleaseGate(const QString &projectDir, const ProjectSettings &settings);

class CompileAction {
public:
    CompileAction(QString projectDir, ProjectSettings settings, SelectableLanguages languages, ActionReporter &reporter,
                  CompileRunOptions options = {});

    // Processes the language entries at the given positions of the project's list, in
    // list order; a failed language does not stop the others. Ends by saving the
    // project's settings. True when every language was compiled where needed and copied
    // and the settings were saved. A language below the release thresholds of the
    // project's lexkit.ini is skipped with a log line saying why; that is no failure.
    bool run(const QList<int> &selected);

    const CopyCounts &counts() const { return m_counts; }
    // The codes of the languages the release thresholds kept out, in order.
    const QStringList &skippedLanguages() const { return m_skipped; }

private:
    bool processLanguage(const QString &code);
    bool compile(const QString &translation, const QString &moFile);
    void reportError(const QString &message) { m_errors.report(message); }
    bool copySingle(const QString &moFile, const QString &code);
    bool copyMultiple(const QString &moFile, const QString &code);

    QString m_projectDir;
    ProjectSettings m_settings;
    SelectableLanguages m_languages;
    ActionReporter &m_reporter;
    RunErrors m_errors;
    CompileRunOptions m_options;
    QString m_targetDir;
    CopyCounts m_counts;
    QStringList m_skipped;
};

} // namespace lexmint
