/*
 * Runs the compile-and-copy workflow for the chosen languages. run() filters and sorts the
 * selected list positions and hands each language code to processLanguage. processLanguage applies
 * the release gate, calls compile() only when the MO file is older than its translation, and then
 * copies the file with copySingle or copyMultiple as MultiCopy says. All steps share m_counts,
 * m_skipped, m_errors and the reporter, and run() resets them at its start so that each run
 * reports only itself. The settings are saved at the end of every run, even when the target folder
 * was not found.
 */
#include "workbench/CompileAction.h"

#include "stats/ReleaseGate.h"

#include "actions/ActionReporter.h"
#include "actions/CopyFile.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/Text.h"
#include "platform/VisitedFolders.h"
#include "stats/ReleaseGate.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>

namespace lexmint {

namespace {

// One name serves both the FindTool lookup and the error messages, so a message names msgfmt even
// when toolPath points to another file.
const QString ToolName = QStringLiteral("msgfmt");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A missing file counts as time zero.
qint64 modificationTime(const QString &path)
{
    FileStatus status;
    // A failing status call of any kind gives zero. When both files are missing, 0 >= 0 skips the
    // compile, and copySingle then reports the MO file as not found.
    return statFile(path, status) == 0 ? status.modifiedNs : 0;
}

// A count pattern ("%u files") filled in; above 9999 with the locale's thousands
// separator.
QString countText(const QString &pattern, int n)
{
    // For 12345 and "%u files", the %u is swapped for %s because the grouped number is text,
    // giving "12,345 files" in an English locale.
    if (n <= 9999)
        return fmt(pattern, {n});
    QLocale locale;
    // Clearing OmitGroupSeparator makes toString group the digits even when the default locale was
    // set to omit separators.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return fmt(QString(pattern).replace(QLatin1String("%u"), QLatin1String("%s")), {locale.toString(n)});
}

} // namespace

QString CopySummaryText(const CopyCounts &counts)
{
    // A count of zero or below gives the fixed text without the copy and error parts.
    if (counts.files <= 0)
        return _("No files processed");
    // A count of one has its own text rather than the count pattern. For example, 3 files, 1 copy
    // and 2 errors give "3 files processed (1 copy - 2 errors)".
    const QString files = counts.files == 1 ? _("1 file") : countText(_("%u files"), counts.files);
    const QString copies = counts.copies == 0   ? _("No copy")
                           : counts.copies == 1 ? _("1 copy")
                                                : countText(_("%u copies"), counts.copies);
    const QString errors = counts.errors == 0   ? _("No error")
                           : counts.errors == 1 ? _("1 error")
                                                : countText(_("%u errors"), counts.errors);
    return fmt(_("%s processed (%s - %s)"), {files, copies, errors});
}

QString LocaleFolderPart(const QString &code)
{
    // This is the same relative layout the translation runtime searches below a program folder, so
    // copied catalogues are found there.
    return fmt(u"locale/%s/LC_MESSAGES/", {code});
}

CompileAction::CompileAction(QString projectDir, ProjectSettings settings, SelectableLanguages languages,
                             ActionReporter &reporter, CompileRunOptions options)
    : m_projectDir(includeTrailingDelimiter(normalizeDelimiters(projectDir))),
      m_settings(std::move(settings)),
      m_languages(std::move(languages)),
      m_reporter(reporter),
      m_errors(reporter, 2),
      m_options(std::move(options))
{
    // An empty option falls back to the project's CopyPath. The result may still be empty, which
    // run() reports as a folder not found.
    m_targetDir = normalizeDelimiters(m_options.targetDir.isEmpty() ? m_settings.CopyPath : m_options.targetDir);
}

EmbedGate ProjectReleaseGate(const QString &projectDir, const ProjectSettings &settings)
{
    // The lambda captures its own copies of the folder, language folder and domain, so the gate
    // stays usable after the settings object is gone.
    return [projectDir, languageDir = settings.LanguageDir, domain = settings.domain()](const QString &catalogue) {
        const QString code = LanguageOfCatalogue(catalogue);
        // An empty reason means the catalogue passes. This happens when it has no language code,
        // when its language has no thresholds set, or when there is no translation file in the
        // project.
        if (code.isEmpty())
            return QString();
        const ReleaseThresholds thresholds = ReadReleaseThresholds(projectDir, code);
        if (!thresholds.isSet())
            return QString();
        const QString translation = TranslationPath(projectDir, languageDir, code, domain);
        if (!QFileInfo(translation).isFile())
            return QString();
        return ReleaseGateReason(translation, thresholds);
    };
}

bool CompileAction::run(const QList<int> &selected)
{
    // These resets make a second run of the same action report only its own counts, skips and
    // errors.
    m_counts = {};
    m_skipped.clear();
    m_errors.startRun();
    QList<int> order;
    // Out-of-range and repeated positions are dropped, and sorting makes the work follow list
    // order whatever order the caller used. With four languages, {3, 1, 3, 9} becomes {1, 3}.
    for (const int i : selected)
        if (i >= 0 && i < m_settings.languages.size() && !order.contains(i))
            order.append(i);
    std::sort(order.begin(), order.end());
    const auto codeAt = [this](int index) {
        // The entry's list position is mapped to a code through the selectable languages, not
        // through the entry's index in the settings.
        return m_languages.code(m_settings.languages.at(index).listPosition());
    };

    bool ok = true;
    if (m_targetDir.isEmpty() || !QFileInfo(m_targetDir).isDir()) {
        reportError(_("Folder for executables not found: ") + shown(m_targetDir));
        ok = false;
    } else {
        // A single language takes a shorter path with no cancel check, no progress status and no
        // event processing.
        if (order.size() == 1) {
            m_counts.files = 1;
            ok = processLanguage(codeAt(order.first()));
        } else {
            for (const int index : std::as_const(order)) {
                if (m_reporter.isCancelled()) {
                    m_reporter.appendLog(_("Canceled by user"));
                    ok = false;
                    break;
                }
                ++m_counts.files;
                m_reporter.setStatus(fmt(_("Copying mo file (%u)"), {m_counts.files}));
                m_reporter.processEvents();
                // processLanguage is called before the && so that an earlier failure does not stop
                // the later languages.
                ok = processLanguage(codeAt(index)) && ok;
                m_reporter.processEvents();
            }
        }
        // The summary replaces the last per-language status once all languages are done, also
        // after a cancel.
        m_reporter.setStatus(CopySummaryText(m_counts));
    }
    m_reporter.appendLog(QString());
    try {
        // A saver given by the caller takes precedence. If either saver throws Exception, the run
        // fails even though everything was copied.
        if (m_options.saveSettings)
            m_options.saveSettings();
        else
            SaveProjectSettings(m_projectDir, m_settings, m_languages);
    } catch (const Exception &e) {
        reportError(e.message());
        ok = false;
    }
    return ok;
}


bool CompileAction::processLanguage(const QString &code)
{
    const QString translation = TranslationPath(m_projectDir, m_settings.LanguageDir, code, m_settings.domain());
    const QString moFile = changeFileExt(translation, u".mo");

    // A language below the project's release thresholds stays out, and its older MO
    // file is not copied either.
    if (const QString why = ReleaseGateReason(translation, ReadReleaseThresholds(m_projectDir, code)); !why.isEmpty()) {
        // A skipped language returns true and changes neither copies nor errors, so the run still
        // counts as a success.
        m_reporter.appendLog(fmt(_("Language %s skipped: %s"), {code, why}));
        m_reporter.setStatus(_("MO file was not copied"));
        m_skipped.append(code);
        return true;
    }

    // The compile runs only when the translation is newer. A translation edited after the last
    // compile has the later time and gets compiled, while equal times count as current.
    bool ok = modificationTime(moFile) >= modificationTime(translation) || compile(translation, moFile);
    // A language whose MO file could not be made counts as failed, so a run in which
    // every compile failed does not end as one without errors.
    if (!ok)
        ++m_counts.errors;
    if (ok) {
        m_reporter.appendLog(fmt(_("Copying MO file %s"), {shown(moFile)}));
        // With MultiCopy the file goes to every matching folder below the target folder; otherwise
        // it goes to the one target folder.
        ok = m_settings.MultiCopy ? copyMultiple(moFile, code) : copySingle(moFile, code);
    }
    m_reporter.setStatus(ok ? _("MO file was copied") : _("Copying of MO file failed"));
    return ok;
}

bool CompileAction::compile(const QString &translation, const QString &moFile)
{
    // Each failure path reports its own cause first, then logs this common line and returns false.
    const auto failed = [&] {
        m_reporter.appendLog(fmt(_("  *** Error compiling to MO file: %s"), {shown(translation)}));
        return false;
    };
    const QString languageFolder = extractFilePath(translation);

    // The tool writes here; its output takes the MO file's name only on success.
    QTemporaryDir work(languageFolder + QStringLiteral(".msgfmt-XXXXXX"));
    // The temporary folder lies beside the translation with a ".msgfmt-" prefix. By default
    // QTemporaryDir removes it with its contents when work goes out of scope.
    if (!work.isValid()) {
        reportError(fmt(_("Cannot create file \"%s\". %s"), {shown(moFile), work.errorString()}));
        return failed();
    }

    // msgfmt does not accept a byte-order mark: it gets a copy without one, and the
    // translation stays as it is.
    QString input = translation;
    QFile in(translation);
    // Only the three bytes of a UTF-8 byte-order mark are checked for. A translation that cannot
    // be opened or has no mark is passed to the tool under its own path.
    if (in.open(QIODevice::ReadOnly) && in.peek(3) == QByteArrayLiteral("\xEF\xBB\xBF")) {
        in.skip(3);
        // The copy keeps the translation's file name and sits inside the temporary folder.
        input = work.filePath(extractFileName(translation));
        QFile copy(input);
        const QByteArray text = in.readAll();
        if (in.error() != QFileDevice::NoError || !copy.open(QIODevice::WriteOnly) || copy.write(text) != text.size()
            || !copy.flush()) {
            reportError(fmt(_("Cannot write file \"%s\". %s"),
                                     {shown(input), in.error() != QFileDevice::NoError ? in.errorString()
                                                                                        : copy.errorString()}));
            return failed();
        }
    }
    in.close();

    // The tool writes under the MO file's name inside the temporary folder. The real MO file is
    // written only after the result has been checked.
    const QString output = work.filePath(extractFileName(moFile));
    QStringList arguments{QStringLiteral("-o"), output};
    appendFileArguments(arguments, {input});
    const QString tool = m_options.toolPath.isEmpty() ? FindTool(ToolName) : m_options.toolPath;
    QStringList errorOutput;
    // A missing tool is folded into the negative-result convention as FileNotFound. Negative
    // results are system errors, and positive ones are the tool's exit code.
    const int result = tool.isEmpty() ? -SysError::FileNotFound
                                      : RunConsoleTool(tool, arguments, languageFolder, &errorOutput, m_options.toolWait);
    // The callback sees every outcome, including a tool that was not found, where the error output
    // stays empty.
    if (m_options.toolOutput)
        m_options.toolOutput(result, errorOutput);

    if (result < 0) {
        reportError(fmt(_("Execution of \"%s\" failed:"), {ToolName}) + QLatin1Char('\n') + SystemErrorText(-result));
        return failed();
    }
    if (result > 0) {
        reportError(
            // The message uses the platform's line break.
            fmt(_("Compiling to MO file failed:\n\"%s\" reports exitcode %u"), {ToolName, result}));
        return failed();
    }
    // The tool's file is saved as the MO file as every file the suite replaces is: one
    // that is there keeps its bits, owner and group, and a link keeps its target.
    QFile compiled(output);
    // A file that cannot be opened leaves bytes empty and its error set, which the check below
    // catches.
    const QByteArray bytes = compiled.open(QIODevice::ReadOnly) ? compiled.readAll() : QByteArray();
    if (compiled.error() != QFileDevice::NoError) {
        reportError(fmt(_("Cannot open file \"%s\". %s"), {shown(output), compiled.errorString()}));
        return failed();
    }
    SaveFile out(moFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        reportError(out.errorMessage());
        return failed();
    }
    m_reporter.appendLog(fmt(_("Compiled to MO file: %s"), {shown(translation)}));
    return true;
}

bool CompileAction::copySingle(const QString &moFile, const QString &code)
{
    // The locale folder is created before the existence check, so it is there even when the MO
    // file is missing.
    const QString folder = includeTrailingDelimiter(m_targetDir) + LocaleFolderPart(code);
    QDir().mkpath(folder);
    // An MO file still missing here, for example when neither it nor the translation exists, adds
    // one error.
    if (!QFileInfo::exists(moFile)) {
        m_reporter.appendLog(_("  *** Error file not found:"));
        m_reporter.appendLog(QStringLiteral("      ") + shown(moFile));
        ++m_counts.errors;
        return false;
    }
    const QString target = folder + extractFileName(moFile);
    m_reporter.appendLog(QStringLiteral("  ==> ") + shown(target));
    try {
        CopyFileKeepTimes(moFile, target, SourceAttributes, CopyBufferSize);
    } catch (const Exception &e) {
        m_reporter.appendLog(_("  *** Error copying file:"));
        m_reporter.appendLog(QStringLiteral("  ") + e.message());
        ++m_counts.errors;
        return false;
    }
    ++m_counts.copies;
    return true;
}

bool CompileAction::copyMultiple(const QString &moFile, const QString &code)
{
    const QString part = LocaleFolderPart(code);
    const QString fileName = extractFileName(moFile);
    // visited refuses a folder entered before, which keeps a link cycle from recursing without
    // end.
    VisitedFolders visited;
    bool ok = true;

    // Depth first, every entry of a folder (hidden ones too) in the order the file
    // system lists them, the subfolders before the folder itself; a link back up the
    // tree is not walked again.
    const auto walk = [&](const auto &self, const QString &folder) -> void {
        if (!visited.enter(folder))
            return;
        const QString withDelimiter = includeTrailingDelimiter(folder);
        // Only folders are listed, hidden and system ones included, and they are unsorted, so the
        // copy order follows the file system.
        const QStringList subfolders =
            QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString &name : subfolders)
            self(self, withDelimiter + name);
        // The comparison ignores ASCII case. With code de, a folder
        // ".../app/locale/DE/lc_messages/" matches.
        if (!endsWithAsciiCI(withDelimiter, part))
            return;
        const QString target = withDelimiter + fileName;
        m_reporter.appendLog(QStringLiteral("  ==> ") + shown(withDelimiter));
        try {
            CopyFileKeepTimes(moFile, target, SourceAttributes, CopyBufferSize);
            ++m_counts.copies;
        } catch (const Exception &) {
            // Unlike in copySingle, only the target path is logged, not the exception's message.
            m_reporter.appendLog(_("  *** Error copying file:"));
            m_reporter.appendLog(QStringLiteral("      ") + shown(target));
            ++m_counts.errors;
            ok = false;
        }
        // Events are let through after each matching folder, not while walking folders that do not
        // match.
        m_reporter.processEvents();
    };
    // cleanPath removes a trailing separator and "." or ".." parts, so the start folder has the
    // same form as the paths built for its subfolders.
    walk(walk, QDir::cleanPath(m_targetDir));
    // ok is false when any single copy failed, though the other folders still got their copies. A
    // tree without a matching folder copies nothing and still returns true.
    return ok;
}

} // namespace lexmint
