// lexkit check FILE... | --project DIR [--lang CODES]: the checks of translations a
// release can rely on, as lines editors and CI read, as JUnit XML or as SARIF.

#include "catalog/PoEntryList.h"
#include "check/CheckReport.h"
#include "check/TranslationChecks.h"
#include "cli/CliIo.h"
#include "cli/Commands.h"
#include "cli/ProjectArgs.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "stats/ReleaseGate.h"
#include "uitranslate/UiText.h"
#include "workbench/ProjectSettings.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace lexmint::cli {

namespace {

// Lists each check id with a line of its own, then the options, all on standard output; each line
// goes through _() so it appears in the user's language.
void printCheckHelp()
{
    printOut(_("Usage: lexkit check [OPTIONS] FILE..."));
    printOut(_("       lexkit check [OPTIONS] --project PROJECTDIR [--lang CODES]"));
    printOut(_("Checks translations and reports each finding with the file and line of its entry:"));
    printOut(_("  FILE:LINE: error|warning: [CHECK] text"));
    printOut(_("Fuzzy entries are checked too; their findings are warnings. The checks:"));
    printOut(_("  pascal-format       Free Pascal Format() directives (entries flagged object-pascal-format,"));
    printOut(_("                      and unflagged texts with directives): the same arguments of the same"));
    printOut(_("                      kinds as Format() reads them; a reorder (%1:s %0:d) is fine"));
    printOut(_("  c-format            C and other formats, by GNU msgfmt's own check"));
    printOut(_("  accelerator         an & of the original kept exactly once, none added (&& is text)"));
    printOut(_("  accelerator-letter  two captions of one form with one accelerator letter (warning)"));
    printOut(_("  hint-pipe           the short|long \"|\" of a hint kept"));
    printOut(_("  line-ends           a leading or trailing line feed kept"));
    printOut(_("  line-count          as many line feeds as the original (warning)"));
    printOut(_("  blanks              leading and trailing blanks kept (warning)"));
    printOut(_("  punctuation         an ending \":\", \"...\" or \"?\" kept (warning)"));
    printOut(_("  plural-forms        every plural entry has the header's nplurals forms"));
    printOut(_("  plural-rules        nplurals is the number of the language's plural forms (warning)"));
    printOut(_("  completeness        untranslated and fuzzy entries against the thresholds"));
    printOut(QString());
    printOut(_("  --project DIR         check the translations of a project's languages"));
    printOut(_("  --lang CODES          with --project: only these languages (de,fr)"));
    printOut(_("  --format FORMAT       text (default), junit or sarif (SARIF 2.1.0)"));
    printOut(_("  --fail-on SEVERITY    error (default) or warning: the findings that make the exit code 1"));
    printOut(_("  --baseline FILE       accept the findings listed in FILE (the text output of an earlier run);"));
    printOut(_("                        line numbers are not compared"));
    printOut(_("  --disable CHECKS      leave these checks out (ids separated by commas)"));
    printOut(_("  --min-translated PERCENT  completeness: an error below this share of translated entries"));
    printOut(_("  --max-fuzzy COUNT     completeness: an error above this number of fuzzy entries"));
    printOut(_("                        (without either, the thresholds of the project's lexkit.ini, section"));
    printOut(_("                        [release], hold for --project; without any, an incomplete"));
    printOut(_("                        catalogue is a warning)"));
    printOut(QString());
    printOut(_("Exit code 0 when nothing at or above --fail-on was found, 1 when something was, 2 when a"));
    printOut(_("file is missing or cannot be read, or for wrong arguments."));
}

// Writes to standard error with the command's name and a pointer to --help; every caller returns
// exit code 2 right after it.
void usageError(const QString &message)
{
    printErr(fmt(_("lexkit check: %s; see \"lexkit check --help\"."), {message}));
}

// True only for a whole number from 0 to max: "100" with max 100 is taken, while "101", "-1", "5%"
// and an empty text are refused; on refusal out keeps its old value.
bool readNumber(const QString &text, int max, int &out)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 0 || n > max)
        return false;
    out = n;
    return true;
}

} // namespace

// Reads the options and gathers the files, either operands or a project's catalogues. It checks
// each file with its own options, drops the findings the baseline accepts and reports the rest.
// Exit code is 2 for bad arguments or an unreadable file, else 1 when a finding reaches --fail-on,
// else 0.
int runCheck(const QStringList &args)
{
    enum class Output { Text, JUnit, Sarif } output = Output::Text;
    CheckSeverity failOn = CheckSeverity::Error;
    CheckOptions options;
    QString baselinePath;
    QString projectDir;
    QStringList langArgs;
    QStringList files;
    QHash<QString, ReleaseThresholds> projectThresholds;   // by file, from the project's lexkit.ini
    bool optionsEnd = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // After "--", anything not starting with "-", and a lone "-" are files, so options and
        // files may be mixed in any order.
        if (optionsEnd || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            files.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        // Returns at once: options after it are not read, though an error in one before it has
        // already returned 2.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printCheckHelp();
            return 0;
        }
        // Options with a value: "--name VALUE" or "--name=VALUE".
        static const QStringList withValue{QStringLiteral("--format"),         QStringLiteral("--fail-on"),
                                           QStringLiteral("--baseline"),       QStringLiteral("--disable"),
                                           QStringLiteral("--project"),        QStringLiteral("--lang"),
                                           QStringLiteral("--min-translated"), QStringLiteral("--max-fuzzy")};
        // The option name is the part before the first "=": "--format=junit" gives "--format", and
        // a plain "--format" is its own name; every other name, including short options other than
        // -h, is refused.
        const QString name = a.section(QLatin1Char('='), 0, 0);
        if (!withValue.contains(name)) {
            usageError(fmt(_("unknown option \"%s\""), {a}));
            return 2;
        }
        QString value;
        // With "=", the value is everything after the first one ("--baseline=a=b.txt" gives
        // "a=b.txt", "--format=" an empty value); without it, the next argument is taken even when
        // it begins with "-".
        if (a.contains(QLatin1Char('=')))
            value = a.section(QLatin1Char('='), 1);
        else if (i + 1 < args.size())
            value = args.at(++i);
        else {
            usageError(fmt(_("%s needs a value"), {name}));
            return 2;
        }
        // An option given twice keeps its last value, except --disable and --lang, whose values
        // collect.
        if (name == QLatin1String("--format")) {
            if (value == QLatin1String("text"))
                output = Output::Text;
            else if (value == QLatin1String("junit"))
                output = Output::JUnit;
            else if (value == QLatin1String("sarif"))
                output = Output::Sarif;
            else {
                usageError(fmt(_("unknown format \"%s\" (text, junit or sarif)"), {value}));
                return 2;
            }
        } else if (name == QLatin1String("--fail-on")) {
            if (value == QLatin1String("error"))
                failOn = CheckSeverity::Error;
            else if (value == QLatin1String("warning"))
                failOn = CheckSeverity::Warning;
            else {
                usageError(fmt(_("--fail-on takes error or warning, not \"%s\""), {value}));
                return 2;
            }
        } else if (name == QLatin1String("--baseline")) {
            baselinePath = value;
        } else if (name == QLatin1String("--disable")) {
            const QStringList known = CheckIds();
            // Ids are split at commas, empty parts skipped and blanks trimmed: "accelerator,
            // ,blanks" disables two checks; any id outside CheckIds() stops the command.
            for (const QString &id : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString t = trimmed(id);
                if (!known.contains(t)) {
                    usageError(fmt(_("unknown check \"%s\""), {t}));
                    return 2;
                }
                options.disabled.insert(t);
            }
        } else if (name == QLatin1String("--project")) {
            projectDir = value;
        } else if (name == QLatin1String("--lang")) {
            // Kept as an argument pair for parseProjectArgs below, which reads it together with
            // the project directory.
            langArgs << QStringLiteral("--lang") << value;
        } else if (name == QLatin1String("--min-translated")) {
            if (!readNumber(value, 100, options.minTranslatedPercent)) {
                usageError(fmt(_("--min-translated takes a percentage from 0 to 100, not \"%s\""), {value}));
                return 2;
            }
        } else if (name == QLatin1String("--max-fuzzy")) {
            if (!readNumber(value, std::numeric_limits<int>::max(), options.maxFuzzy)) {
                usageError(fmt(_("--max-fuzzy takes a number of entries, not \"%s\""), {value}));
                return 2;
            }
        }
    }

    // In project mode the file list is built from the project, so operands given as well are
    // refused rather than mixed in.
    if (!projectDir.isEmpty()) {
        if (!files.isEmpty()) {
            usageError(_("give either files or --project, not both"));
            return 2;
        }
        ProjectArgs parsed;
        // Any outcome of parseProjectArgs other than Run, and a failed load, ends with exit code 2
        // and no message of this command's own.
        if (parseProjectArgs(QStringLiteral("check"), QStringList{projectDir} + langArgs, {}, parsed) != ParseResult::Run)
            return 2;
        LoadedProject project;
        if (!loadProject(QStringLiteral("check"), parsed, project))
            return 2;
        // One catalogue per selected language. The language's code comes from its position in the
        // project's language list. Its path comes from the project directory, LanguageDir, that
        // code and the domain, and the release thresholds are read for the same code.
        for (const int i : project.selected) {
            const QString code = project.languages.code(project.settings.languages.at(i).listPosition());
            const QString file =
                TranslationPath(parsed.projectDir, project.settings.LanguageDir, code, project.settings.domain());
            files.append(file);
            // Keyed by the same path string that goes into files, so the lookup in the loop below
            // finds it.
            projectThresholds.insert(file, ReadReleaseThresholds(parsed.projectDir, code));
        }
    } else if (!langArgs.isEmpty()) {
        usageError(_("--lang needs --project"));
        return 2;
    }
    if (files.isEmpty()) {
        usageError(_("no file given"));
        return 2;
    }

    // The baseline is read once, before any file is checked; a load failure ends the run with 2
    // and no findings.
    CheckBaseline baseline;
    if (!baselinePath.isEmpty()) {
        QString error;
        if (!baseline.load(baselinePath, error)) {
            printErr(QStringLiteral("lexkit check: ") + error);
            return 2;
        }
    }

    QList<CheckedFile> checked;
    // anyError marks a file that could not be checked; errors and warnings count only findings the
    // baseline did not accept; failed notes any finding at or above failOn.
    bool anyError = false;
    int errors = 0, warnings = 0, accepted = 0;
    bool failed = false;
    for (const QString &file : files) {
        CheckOptions fileOptions = options;
        // The command line's thresholds stand; otherwise those of the project's release gate.
        if (options.minTranslatedPercent < 0 && options.maxFuzzy < 0 && projectThresholds.contains(file)) {
            fileOptions.minTranslatedPercent = projectThresholds.value(file).minTranslatedPercent;
            fileOptions.maxFuzzy = projectThresholds.value(file).maxFuzzy;
        }
        CheckedFile c = CheckTranslationFile(file, fileOptions);
        // The error is printed, but whatever findings the file has are still counted and reported.
        if (!c.error.isEmpty()) {
            anyError = true;
            printErr(c.error);
        }
        QList<CheckFinding> kept;
        for (const CheckFinding &f : c.findings) {
            // Accepted findings are counted apart: they raise neither count, do not fail the run
            // and are left out of every output.
            if (!baselinePath.isEmpty() && baseline.accept(f)) {
                ++accepted;
                continue;
            }
            (f.severity == CheckSeverity::Error ? errors : warnings)++;
            // Relies on Warning ordering before Error: with failOn Warning every finding fails the
            // run, with Error only errors do.
            failed = failed || f.severity >= failOn;
            // Text lines go out file by file as they are found, while JUnit and SARIF are written
            // once, after all files.
            if (output == Output::Text)
                printOut(FindingLine(f));
            kept.append(f);
        }
        // The reports below get only the findings that were not accepted.
        c.findings = kept;
        checked.append(c);
    }
    if (output != Output::Text) {
        // Written as raw bytes to standard output; only JUnit is given failOn and the disabled
        // ids.
        const QByteArray report = output == Output::JUnit ? JUnitReport(checked, failOn, options.disabled) : SarifReport(checked);
        std::fwrite(report.constData(), 1, size_t(report.size()), stdout);
    }
    // The summary goes to standard error, so standard output holds nothing but findings or the
    // report; the file count includes files that could not be read.
    QString summary = fmt(_("%d errors, %d warnings in %d files"), {errors, warnings, int(files.size())});
    if (accepted > 0)
        summary += QStringLiteral("; ") + fmt(_("%d known findings of the baseline left out"), {accepted});
    printErr(QStringLiteral("lexkit check: ") + summary);
    // An unreadable file outweighs findings: exit code 2 even when something at --fail-on was
    // found.
    if (anyError)
        return 2;
    return failed ? 1 : 0;
}

} // namespace lexmint::cli
