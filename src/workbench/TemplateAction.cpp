/*
 * Runs one template extraction: run builds a TXGetText engine on its stack, configure fills it
 * from the project settings (a TemplateRunOptions value, when set, wins over the setting) and
 * routes its progress, warning and overwrite callbacks to the reporter, then run executes it and
 * maps the outcome to a TemplateResult with log and status lines. setEngine publishes the engine's
 * address under m_engineMutex, so cancel can reach it from another thread. m_cancelRequested keeps
 * a cancel that arrives before the engine exists.
 */
#include "workbench/TemplateAction.h"

#include "actions/ActionReporter.h"
#include "actions/GeneratorText.h"
#include "extract/XGetText.h"
#include "frame/VersionInfo.h"
#include "lexmint_version.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/ProgramFile.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileInfo>

namespace lexmint {

// Every character with code 32 or below separates masks, and a run of them yields no empty pieces;
// e.g. " *.pas  *.dfm" gives "*.pas" and "*.dfm".
QStringList SplitMaskText(const QString &text)
{
    QStringList masks;
    qsizetype start = 0;
    // Running one past the end lets the last piece be flushed like the others.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i).unicode() <= 32) {
            if (i > start)
                masks.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    return masks;
}

// Trace: `a, "b ""c""" d,,"x"y` gives a, b "c", d, xy; a blank alone also ends an item, ",,"
// yields an empty item that is dropped, and text glued after a closing quote joins it.
QStringList SplitCommaText(const QString &text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && text.at(i).unicode() <= 32)
            ++i;
        if (i >= n)
            break;
        QString item;
        // An unterminated quote takes the rest of the text into the item.
        if (text.at(i) == u'"') {
            for (++i; i < n; ++i) {
                if (text.at(i) == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i);
            }
            // Anything glued to the closing quote belongs to the same item.
            while (i < n && text.at(i).unicode() > 32 && text.at(i) != u',')
                item += text.at(i++);
        } else {
            while (i < n && text.at(i).unicode() > 32 && text.at(i) != u',')
                item += text.at(i++);
        }
        if (!item.isEmpty())
            items.append(item);
        while (i < n && text.at(i).unicode() <= 32)
            ++i;
        if (i < n && text.at(i) == u',')
            ++i;
    }
    return items;
}

// A normalized directory with a trailing delimiter lets configure form paths by appending a file
// name.
TemplateAction::TemplateAction(QString projectDir, ProjectSettings settings, ActionReporter &reporter,
                               TemplateRunOptions options)
    : m_projectDir(includeTrailingDelimiter(normalizeDelimiters(projectDir))),
      m_settings(std::move(settings)),
      m_reporter(reporter),
      m_options(std::move(options))
{
}

TemplateAction::~TemplateAction() = default;

// The lock keeps run from clearing the engine between the check and Cancel.
void TemplateAction::cancel()
{
    const std::lock_guard lock(m_engineMutex);
    m_cancelRequested = true;
    if (m_engine)
        m_engine->Cancel();
}

bool TemplateAction::isRunning() const
{
    const std::lock_guard lock(m_engineMutex);
    return m_engine != nullptr;
}

// A cancel requested before the engine was set is applied as soon as it appears.
void TemplateAction::setEngine(TXGetText *engine)
{
    const std::lock_guard lock(m_engineMutex);
    m_engine = engine;
    if (engine && m_cancelRequested)
        engine->Cancel();
}

void TemplateAction::configure(TXGetText &engine)
{
    const ProjectSettings &s = m_settings;
    const QString destination =
        m_options.outputDir.isEmpty() ? m_projectDir : includeTrailingDelimiter(normalizeDelimiters(m_options.outputDir));
    const QString programFolder = m_options.programFolder.isEmpty() ? extractFilePath(runningExecutablePath())
                                                                    : includeTrailingDelimiter(m_options.programFolder);

    engine.ProjectId = s.ProjectName;
    engine.Jobs = m_options.jobs;
    engine.ExePath = programFolder;
    engine.Recurse = m_options.recurse.value_or(s.recurse);
    engine.OrderbyMsgid = s.sort;
    engine.SetExcludeDirs(s.exclude);
    engine.UpdateIgnore = s.updateignore;
    engine.UseIgnoreFile = s.useignore;
    engine.DestinationPath = destination;
    engine.Generator = m_options.generator.isEmpty() ? DefaultGeneratorText() : m_options.generator;
    engine.AddBaseDirectory(m_projectDir);
    engine.KeepCarriageReturns = m_options.keepCr.value_or(s.keepcr);
    engine.LazarusCompatible = m_options.lazarusCompatible.value_or(s.lazaruscompatible);
    // A relative folder such as "lib" is taken below the project directory, then expanded.
    if (const QString folder = trimmed(m_options.compilerOutput.value_or(s.compileroutput)); !folder.isEmpty())
        engine.CompilerOutputPath = expandFileName(isAbsolutePath(normalizeDelimiters(folder))
                                                       ? normalizeDelimiters(folder)
                                                       : m_projectDir + normalizeDelimiters(folder));
    // Either of the two non-ASCII choices allows non-ASCII sources.
    engine.AllowNonAscii = s.CodePage != SourceEncoding::UsAscii;
    engine.CodePage = CodePageOf(s.CodePage);
    // Only a chosen domain is handed on, matching ProjectSettings::domain().
    if (s.nodefault)
        engine.defaultDomain = s.output;
    // The file list is used only when neither a run mask nor usemask asks for masks; e.g. usemask
    // false and files `main.pas, "my unit.pas"` give two names.
    engine.NoWildcards = !m_options.mask && !s.usemask;
    const QStringList masks = engine.NoWildcards ? SplitCommaText(s.files) : SplitMaskText(m_options.mask.value_or(s.mask));
    for (const QString &mask : masks)
        engine.filemasks.add(mask);
    // The project's own lists stay the ones in force when the templates go elsewhere.
    engine.setIgnoreListFile(m_projectDir + QStringLiteral("IgnoreObjects.txt"));
    // Templates written elsewhere still start from the project's own ignore catalogue.
    if (destination != m_projectDir)
        engine.IgnoreCatalogueSource = m_projectDir + QStringLiteral("ignore.po");

    // Each non-empty task goes to both status and log, and a cancel from the reporter reaches the
    // engine during the scan.
    engine.OnProgress = [this, &engine](const QString &task, const QString &, int lineNumber) {
        if (!task.isEmpty()) {
            m_reporter.setStatus(task);
            m_reporter.appendLog(task);
        }
        if (lineNumber > 0)
            m_reporter.setLineNumber(lineNumber);
        m_reporter.processEvents();
        if (m_reporter.isCancelled())
            engine.Cancel();
    };
    // Line ends are unified first, so "a\r\nb" logs as "* a" and "  b"; each call counts one
    // warning.
    engine.OnWarning = [this](TWarningType, const QString &msg, const QString &line, const QString &, int lineNumber) {
        QString text = msg;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        const QStringList lines = text.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            m_reporter.appendLog((i == 0 ? QStringLiteral("* ") : QStringLiteral("  ")) + lines.at(i));
        if (lineNumber > 0)
            m_reporter.appendLog(QStringLiteral("  ") + fmt(_("Line: %u"), {lineNumber}));
        if (!line.isEmpty())
            m_reporter.appendLog(QStringLiteral("  ") + fmt(_("Last line read: %s"), {line}));
        ++m_warnCount;
    };
    // The question is asked only when neither the run option nor the setting allows overwriting.
    engine.OnOverwrite = [this](TXGetText &, const QString &fileName, bool &overwrite) {
        overwrite = m_options.overwrite || m_settings.overwrite
                    || m_reporter.askYesNo(fmt(_("Do you want to overwrite the file named %s?"), {fileName}));
    };
}

// The log and the status line keep the failure after its message box has gone.
void TemplateAction::reportFailure(const QString &message)
{
    // Unlike warnings, empty lines are dropped here.
    QString text = message;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_reporter.appendLog((i == 0 ? QStringLiteral("*** ") : QStringLiteral("    ")) + lines.at(i));
    // An empty line ends the failure's block in the log.
    m_reporter.appendLog(QString());
    m_reporter.setStatus(_("Template creation failed"));
    // The message box comes last, after log and status already show the failure.
    m_reporter.showError(message);
}

TemplateResult TemplateAction::run()
{
    // The count starts again for each run, so warningCount reports this run only.
    m_warnCount = 0;
    TemplateResult result = TemplateResult::Failed;
    try {
        TXGetText engine(DefaultGeneratorText());
        configure(engine);
        setEngine(&engine);
        m_reporter.processEvents();
        // A cancel made before this point keeps Execute from starting at all.
        if (m_reporter.isCancelled())
            engine.Cancel();
        bool ok = false;
        try {
            ok = !engine.cancelled() && engine.Execute();
        } catch (...) {
            // The pointer is cleared before the exception leaves, so cancel never reaches an
            // engine that is being destroyed.
            setEngine(nullptr);
            throw;
        }
        setEngine(nullptr);

        // Cancellation outranks ok.
        if (engine.cancelled()) {
            // The status line would otherwise still name the file being read.
            m_reporter.appendLog(_("Canceled by user"));
            m_reporter.setStatus(_("Canceled by user"));
            result = TemplateResult::Cancelled;
        } else {
            // A declined overwrite and a failed C/C++ step have said why in the log already.
            if (m_warnCount > 0)
                m_reporter.appendLog(QStringLiteral("==> ") + fmt(_("%u warnings or errors"), {m_warnCount}));
            // The detector's proposals wait in the ignore catalogue for the user's review.
            if (const std::optional<int> proposed = engine.proposedIgnores()) {
                const QString catalogue = QDir::toNativeSeparators(engine.DestinationPath + QStringLiteral("ignore.po"));
                // Three texts cover zero, one and more proposals.
                const QString text = *proposed == 0   ? fmt(_("No new strings proposed for %s"), {catalogue})
                                     : *proposed == 1 ? fmt(_("1 new string proposed for %s"), {catalogue})
                                                      : fmt(_("%u new strings proposed for %s"), {*proposed, catalogue});
                m_reporter.appendLog(QStringLiteral("==> ") + text);
            }
            m_reporter.appendLog(QString());
            if (ok) {
                m_reporter.setStatus(_("Template was created"));
                result = TemplateResult::Created;
            } else if (engine.failure() == TXGetText::Failure::OverwriteDeclined) {
                result = TemplateResult::Declined;
            } else {
                m_reporter.setStatus(_("Template was created without the strings of the C/C++ files"));
                result = TemplateResult::Incomplete;
            }
        }
    } catch (const Exception &e) {
        reportFailure(e.message());
    } catch (const std::exception &e) {
        reportFailure(QString::fromLocal8Bit(e.what()));
    }
    // Caught failures reach this too, so the line number is reset after them as well.
    m_reporter.setLineNumber(0);
    return result;
}

} // namespace lexmint
