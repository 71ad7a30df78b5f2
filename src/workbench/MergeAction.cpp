/*
 * Merges the translations of the chosen project languages with the project's current template, one
 * language at a time in list order, stopping at the first failure or a cancel. run filters and
 * sorts the positions. mergeLanguage then builds each translation's path and starts a missing
 * translation from the template. After that it either regenerates the pseudo-language's file or,
 * holding the translation's lock, hands a MergeRequest to MergeTranslation. After each success the
 * entry's incomplete bit is recomputed from the file and languageChanged is called, and callers
 * read the marks back through settings().
 */
#include "workbench/MergeAction.h"

#include "actions/ActionReporter.h"
#include "actions/CopyFile.h"
#include "actions/GeneratorText.h"
#include "catalog/PoEntryList.h"
#include "check/PseudoTranslation.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/ShellOpen.h"
#include "stats/PoStatistics.h"
#include "uitranslate/UiText.h"
#include "workbench/TemplateAction.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace lexmint {

MergeAction::MergeAction(QString projectDir, ProjectSettings settings, SelectableLanguages languages,
                         ActionReporter &reporter, MergeRunOptions options)
    : m_projectDir(includeTrailingDelimiter(normalizeDelimiters(projectDir))),
      m_settings(std::move(settings)),
      m_languages(std::move(languages)),
      m_reporter(reporter),
      m_errors(reporter, 0),
      m_options(std::move(options))
{
    // An empty generator and an empty editor callback are filled in here, so later code calls both
    // without checks.
    if (m_options.generator.isEmpty())
        m_options.generator = DefaultGeneratorText();
    if (!m_options.openInEditor)
        m_options.openInEditor = [this](const QString &translation) {
            // The default editor wait ends early once the reporter reports a cancel.
            return ShellOpenAndWait(translation, QString(), [this] { return m_reporter.isCancelled(); });
        };
}

bool MergeAction::run(const QList<int> &selected)
{
    m_merged = 0;
    m_errors.startRun();
    QList<int> order;
    // Out-of-range and repeated positions are dropped and the rest sorted; with four languages,
    // {3, 1, 3, 9} becomes {1, 3}. An empty result returns false with no status set.
    for (const int i : selected)
        if (i >= 0 && i < m_settings.languages.size() && !order.contains(i))
            order.append(i);
    std::sort(order.begin(), order.end());
    if (order.isEmpty())
        return false;

    m_reporter.setStatus(_("The former translations are merged with the current template"));
    m_reporter.processEvents();

    bool ok = true;
    bool cancelled = false;
    for (const int index : std::as_const(order)) {
        // A window that is closing lets the language at work finish, editor included,
        // and starts no other.
        if (m_reporter.isCancelled()) {
            cancelled = true;
            break;
        }
        // The first language that fails ends the run, and the languages after it are not tried.
        // m_merged counts only the languages merged before it.
        if (mergeLanguage(index) != Outcome::Merged) {
            ok = false;
            break;
        }
        ++m_merged;
    }
    // A cancel returns false with its own log and status, instead of the failure status below.
    if (cancelled) {
        m_reporter.appendLog(_("Canceled by user"));
        m_reporter.appendLog(QString());
        m_reporter.setStatus(_("Canceled by user"));
        return false;
    }
    if (!ok)
        m_reporter.setStatus(_("Merging with template failed"));
    else if (order.size() == 1)
        m_reporter.setStatus(_("Merging with template was successful"));
    else
        m_reporter.setStatus(fmt(_("%u translations were successfully merged with template"), {m_merged}));
    return ok;
}

// The pseudo-language's translation is made anew from the template each time: it has
// nothing a translator wrote that a merge would have to keep.
MergeAction::Outcome MergeAction::writePseudoTranslation(int index, const QString &templateFile,
                                                         const QString &translation)
{
    m_reporter.appendLog(fmt(_("Writing the pseudo-translation of %s"), {templateFile}));
    Outcome outcome = Outcome::Failed;
    try {
        FileLock lock;
        // The lock lives until the end of the try block, so it covers reading the template and
        // saving the result.
        LockTranslationForMerge(lock, translation, m_options.lockWait);
        TPoEntryList catalogue;
        // LoadFromFile returns a positive line number on error, and the message adds the loader's
        // own text to it.
        if (const int line = catalogue.LoadFromFile(templateFile); line > 0)
            throw Exception(fmt(_("Error in line %u of file \"%s\""), {line, templateFile}) + QLatin1Char('\n')
                               + catalogue.LoadError());
        PseudoOptions options;
        options.language = QLatin1String(PseudoLanguageCode);
        PseudoTranslate(catalogue, options);
        catalogue.SaveToFile(translation, true);
        // Completeness is read from the saved file, not from the catalogue in memory.
        markIncomplete(index, translation);
        m_reporter.appendLog(fmt(_("Pseudo-translation written: %s"), {translation}));
        outcome = Outcome::Merged;
    } catch (const Exception &e) {
        reportError(e.message());
    }
    // An empty log line follows each language, merged or not.
    m_reporter.appendLog(QString());
    return outcome;
}

MergeAction::Outcome MergeAction::mergeLanguage(int index)
{
    LanguageEntry &entry = m_settings.languages[index];
    const QString code = m_languages.code(entry.listPosition());
    const QString domain = m_settings.domain();
    const QString templateFile = TemplatePath(m_projectDir, domain);
    const QString translation = TranslationPath(m_projectDir, m_settings.LanguageDir, code, domain);

    // Folders first: a failure shows in the copy of the template below.
    QDir().mkpath(extractFilePath(translation));
    // A language's first translation starts as a copy of the template.
    try {
        // A failed copy ends this language before the pseudo-language check.
        StartTranslationFromTemplate(templateFile, translation);
    } catch (const Exception &e) {
        reportError(e.message());
        return Outcome::Failed;
    }

    // The pseudo-language, matched without regard to case, is regenerated rather than merged, but
    // only after the template copy above.
    if (code.compare(QLatin1String(PseudoLanguageCode), Qt::CaseInsensitive) == 0)
        return writePseudoTranslation(index, templateFile, translation);

    m_reporter.appendLog(fmt(_("Merging with %s template"), {m_languages.name(entry.listPosition())}));
    Outcome outcome = Outcome::Failed;
    try {
        FileLock lock;
        LockTranslationForMerge(lock, translation, m_options.lockWait);
        MergeRequest request;
        request.translationFile = translation;
        request.templateFile = templateFile;
        // The result is written over the same translation it is read from.
        request.resultFile = translation;
        (entry.createBackup() ? request.backupFile : request.staleBackupFile) = MergeBackupFileName(translation);
        request.saveStepCheck = m_options.saveStepCheck;
        request.templateCodePage = CP_UTF8;
        request.options = {m_settings.MergeSimilar, m_settings.SimMeasure, entry.keepAutoComments(),
                           entry.keepObsolete(), m_settings.SimilarMethod};
        for (const QString &file : m_settings.Compendia)
            request.compendiumFiles.append(expandFileName(file, m_projectDir));
        MergeCounts counts;
        // MergeTranslation fills counts, whose summary is logged on success.
        request.counts = &counts;
        request.workbench = WorkbenchHeaderFields{m_settings.ProjectName, code};
        request.generator = m_options.generator;
        // Load errors reach the run's error list through the callback. A false return leaves the
        // outcome Failed without any exception.
        if (MergeTranslation(request, [this](const MergeLoadError &error) { reportError(error.message()); })) {
            markIncomplete(index, translation);
            WriteMergeSettings(translation, entry);
            m_reporter.appendLog(counts.summary());
            outcome = Outcome::Merged;
        }
    } catch (const Exception &e) {
        // An unreadable template, a duplicate msgid, a full disk: T is as it was.
        reportError(e.message());
    }
    if (outcome == Outcome::Merged && m_options.editAfterMerge) {
        // The editor is opened after the try block, so the merge lock has already been released;
        // the editor's return value is ignored.
        m_options.openInEditor(translation);
        // The mark is read again because the editor may have changed the file.
        markIncomplete(index, translation);
    }
    m_reporter.appendLog(QString());
    return outcome;
}


void MergeAction::markIncomplete(int index, const QString &translation)
{
    // The bit is set from the file on disk, and then the caller is told which index changed.
    m_settings.languages[index].setIncomplete(IsTranslationIncomplete(translation));
    if (m_options.languageChanged)
        m_options.languageChanged(index);
}

} // namespace lexmint
