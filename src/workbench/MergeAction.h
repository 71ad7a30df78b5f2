#pragma once
// Bringing the translations of the selected languages up to date with the project's
// current template, one language after the other, each with its own options, reported
// through an ActionReporter so that the workbench window and lexkit share it.
//
// A translation is saved as every file the suite replaces (platform/SaveFile.h): the
// result is renamed over it only when complete, after the backup (when asked for) has
// been made, so whatever fails, the translation file exists under its name, old or new.
// A merge holds the translation's merge lock while it reads and replaces it, so that a
// merge of the same translation elsewhere (Lexfuse, lexkit) waits for it.

#include "actions/ActionReporter.h"
#include "mergetool/MergeToolAction.h"
#include "workbench/ProjectSettings.h"

#include <QList>
#include <QString>
#include <functional>

namespace lexmint {

class ActionReporter;

struct MergeRunOptions {
    QString generator;            // header's X-Generator; empty: the running program's name and version
    bool editAfterMerge = false;  // open each merged translation in the PO editor and wait for it
    // Opens a translation in the PO editor and returns when the editor has ended.
    // Empty: the desktop's application for PO files, the wait ending early when the
    // reporter reports a cancel (the application is closing).
    std::function<bool(const QString &translation)> openInEditor;
    // Called when a language's incomplete mark has been set anew (the list repaints).
    std::function<void(int languageIndex)> languageChanged;
    std::chrono::milliseconds lockWait = MergeLockWait;
    SaveStepCheck saveStepCheck;   // tests make a step of saving a result fail
};

class MergeAction {
public:
    MergeAction(QString projectDir, ProjectSettings settings, SelectableLanguages languages, ActionReporter &reporter,
                MergeRunOptions options = {});

    // Merges the language entries at the given positions of the project's list, in
    // list order, stopping at the first failure. True when every one was merged.
    bool run(const QList<int> &selected);

    // The project's settings with the incomplete marks found by the run.
    const ProjectSettings &settings() const { return m_settings; }
    int mergedCount() const { return m_merged; }

private:
    enum class Outcome { Merged, Failed };
    Outcome mergeLanguage(int index);
    Outcome writePseudoTranslation(int index, const QString &templateFile, const QString &translation);
    void reportError(const QString &message) { m_errors.report(message); }
    void markIncomplete(int index, const QString &translation);

    QString m_projectDir;
    ProjectSettings m_settings;
    SelectableLanguages m_languages;
    ActionReporter &m_reporter;
    RunErrors m_errors;
    MergeRunOptions m_options;
    int m_merged = 0;
};

} // namespace lexmint
