#pragma once
// Creating a project's templates from its sources: the extraction engine configured
// from the project settings, its progress and warnings turned into log lines, its
// overwrite question into a yes/no question, reported through an ActionReporter so
// that the workbench window and lexkit share it.

#include "workbench/ProjectSettings.h"

#include <QString>
#include <mutex>
#include <optional>

namespace lexmint {

class ActionReporter;
class TXGetText;

struct TemplateRunOptions {
    QString generator;        // header's X-Generator; empty: the running program's name and version
    QString programFolder;    // looked in first for xgettext; empty: the running program's folder
    QString outputDir;        // receives the templates and ignore.po; empty: the project directory
    std::optional<QString> mask;    // file masks for this run instead of the project's choice
    std::optional<bool> recurse;    // scan subdirectories for this run, or not
    bool overwrite = false;   // replace existing templates without asking
    std::optional<bool> keepCr;     // keep carriage returns for this run, or not
    std::optional<QString> compilerOutput;   // the compiler's unit output folder for this run
    std::optional<bool> lazarusCompatible;   // Lazarus-compatible references and contexts, or not
    int jobs = 0;             // threads that scan the files; 0: one per processor
};

enum class TemplateResult {
    Created,       // every template was written
    Declined,      // an overwrite was declined; later templates were not written
    Incomplete,    // the templates were written, but the C and C++ files could not be added
    Cancelled,
    Failed,        // an error ended the run (shown through showError)
};

// The file masks of a mask text: pieces between characters up to the blank.
QStringList SplitMaskText(const QString &text);
// The items of a comma text: an item ends at a comma or a blank, unless it stands in
// double quotes (two of which stand for one inside); empty items are dropped.
QStringList SplitCommaText(const QString &text);

class TemplateAction {
public:
    TemplateAction(QString projectDir, ProjectSettings settings, ActionReporter &reporter,
                   TemplateRunOptions options = {});
    ~TemplateAction();
    TemplateAction(const TemplateAction &) = delete;
    TemplateAction &operator=(const TemplateAction &) = delete;

    TemplateResult run();
    // Asks a running extraction to stop (the second click on the button that started it);
    // may be called from another thread than the one that runs it.
    void cancel();
    bool isRunning() const;
    int warningCount() const { return m_warnCount; }

private:
    void configure(TXGetText &engine);
    void reportFailure(const QString &message);

    QString m_projectDir;
    ProjectSettings m_settings;
    ActionReporter &m_reporter;
    TemplateRunOptions m_options;
    void setEngine(TXGetText *engine);

    mutable std::mutex m_engineMutex;
    TXGetText *m_engine = nullptr;
    bool m_cancelRequested = false;   // also before the engine is there
    int m_warnCount = 0;
};

} // namespace lexmint
