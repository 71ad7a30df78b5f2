// lexkit merge TRANSLATION [TEMPLATE] [options]: the merge of Lexfuse's Merge button,
// without a window.

#include "actions/GeneratorText.h"
#include "cli/CliIo.h"
#include "mergetool/MergeSettings.h"
#include "mergetool/MergeToolAction.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "uitranslate/UiText.h"
#include "workbench/TemplateAction.h"

#include <QFile>
#include <QTemporaryFile>
#include <QDir>

namespace lexmint::cli {

namespace {

void printMergeHelp()
{
    printOut(_("Usage: lexkit merge TRANSLATION [TEMPLATE] [options]"));
    printOut(_("Brings the translation TRANSLATION up to date with the template TEMPLATE. A missing"));
    printOut(_("translation starts as a copy of the template. The result is written beside the"));
    printOut(_("translation first and replaces it only when complete; the old translation is kept"));
    printOut(_("as a backup with the extension \".~po\"."));
    printOut(QString());
    printOut(_("  --similar         accept similar strings and mark them fuzzy"));
    printOut(_("  --method NAME     how similar strings are found: \"text\" (the whole texts compared,"));
    printOut(_("                    the default) or \"soundalike\" (the same sound-alike key)"));
    printOut(_("  --measure N       length of the sound-alike key, 4 to 12 (default 5)"));
    printOut(_("  --auto-comments   retain the template's automatic comments on translated entries"));
    printOut(_("  --obsolete        retain obsolete translations at the end"));
    printOut(_("  --no-backup       do not keep the old translation as backup"));
    printOut(_("  --codepage N      code page of the template (default 65001, UTF-8)"));
    printOut(_("  --project NAME    put NAME into a \"PACKAGE VERSION\" project field of the header"));
    printOut(_("  --language CODE   put CODE into the language field of the header"));
    printOut(_("  --compendium FILE take translations the old translation lacks from FILE (may be"));
    printOut(_("                    given more than once): an exact match that is not fuzzy as it is,"));
    printOut(_("                    others marked fuzzy"));
    printOut(_("  --remember        save the options in the merge settings file beside the translation"));
    printOut(QString());
    printOut(_("An entry whose text the old translation holds under another context, or as a"));
    printOut(_("plural for a singular, or in an obsolete entry, gets that translation, marked fuzzy."));
    printOut(_("Fuzzy entries show the text their translation was made for in \"#|\" lines."));
    printOut(QString());
    printOut(_("Without any of the first seven options, the options come from the merge settings file"));
    printOut(_("beside the translation (de.ini for de.po) when there is one, as in Lexfuse; so does"));
    printOut(_("the template when TEMPLATE is not given."));
    printOut(QString());
    printOut(_("Exit code 0 on success, 1 when the merge failed (the translation is then unchanged),"));
    printOut(_("2 for wrong arguments."));
}

// Prints the message with the command prefix and the pointer to --help. It always returns 2, so
// callers can return its result directly.
int usageError(const QString &message)
{
    printErr(fmt(_("lexkit merge: %s; see \"lexkit merge --help\"."), {message}));
    return 2;
}

// Consumes the next argument and advances i even when that argument is not a number. It returns
// false when no argument follows or when toInt fails. The value is then whatever toInt left.
bool readNumber(const QStringList &args, qsizetype &i, int &value)
{
    if (i + 1 >= args.size())
        return false;
    bool ok = false;
    value = args.at(++i).toInt(&ok);
    return ok;
}

} // namespace

// Collects the merge options, positional files, compendia and header fields. It chooses between
// the command-line and stored settings and resolves the template, copying standard input into a
// temporary file when needed. Then it runs the merge and prints a summary of the counts.
int runMerge(const QStringList &args)
{
    QStringList files;
    MergeToolSettings chosen;
    // Set only by the seven merge options. --compendium, --project, --language and --remember
    // leave it false, so they never displace the stored settings.
    bool optionGiven = false;
    bool remember = false;
    QStringList compendia;
    WorkbenchHeaderFields header;
    bool headerGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printMergeHelp();
            return 0;
        }
        if (a == QLatin1String("--similar")) {
            // The chained assignment sets both the option and optionGiven to true.
            chosen.MergeSimilar = optionGiven = true;
        } else if (a == QLatin1String("--auto-comments")) {
            chosen.MergeAutoComments = optionGiven = true;
        } else if (a == QLatin1String("--obsolete")) {
            chosen.ObsoleteTranslations = optionGiven = true;
        } else if (a == QLatin1String("--no-backup")) {
            chosen.createbackup = false;
            optionGiven = true;
        } else if (a == QLatin1String("--method")) {
            // A missing value gives no method, as does any name for which SimilarityMethodFromName
            // returns no value. Both end with exit code 2.
            const std::optional<SimilarityMethod> method =
                i + 1 < args.size() ? SimilarityMethodFromName(args.at(++i)) : std::nullopt;
            if (!method)
                return usageError(_("--method needs \"text\" or \"soundalike\""));
            chosen.Method = *method;
            optionGiven = true;
        } else if (a == QLatin1String("--compendium")) {
            if (i + 1 >= args.size())
                return usageError(fmt(_("%s needs a value"), {a}));
            // Compendia are expanded at once and kept in command-line order. Each use of the
            // option adds one more.
            compendia.append(expandFileName(args.at(++i)));
        } else if (a == QLatin1String("--measure")) {
            // The measure must lie between MinSimMeasure and MaxSimMeasure. The message states
            // this as 4 to 12.
            if (!readNumber(args, i, chosen.SimMeasure) || chosen.SimMeasure < MinSimMeasure
                || chosen.SimMeasure > MaxSimMeasure)
                return usageError(_("--measure needs a number from 4 to 12"));
            optionGiven = true;
        } else if (a == QLatin1String("--codepage")) {
            if (!readNumber(args, i, chosen.CodePage))
                return usageError(_("--codepage needs a code page number"));
            if (!IsOfferedCodePage(chosen.CodePage))
                return usageError(fmt(_("code page %d is not available"), {chosen.CodePage}));
            optionGiven = true;
        } else if (a == QLatin1String("--project") || a == QLatin1String("--language")) {
            if (i + 1 >= args.size())
                return usageError(fmt(_("%s needs a value"), {a}));
            (a == QLatin1String("--project") ? header.ProjectName : header.LanguageCode) = args.at(++i);
            headerGiven = true;
        } else if (a == QLatin1String("--remember")) {
            remember = true;
        } else if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            return usageError(fmt(_("unknown option \"%s\""), {a}));
        } else {
            files.append(a);
        }
    }
    // One or two positional files are accepted: the translation, and optionally the template.
    if (files.isEmpty() || files.size() > 2)
        return usageError(_("give the translation and the template"));
    // The translation is both read and replaced, so it must be a real file.
    if (isStandardInput(files.at(0)))
        return usageError(_("the translation is written back, so it cannot come from standard input (\"-\"); "
                            "give its file"));
    const bool templateFromInput = files.size() > 1 && isStandardInput(files.at(1));
    // A remembered template would be the name of a temporary file that is gone after this run.
    if (templateFromInput && remember)
        return usageError(_("--remember cannot keep standard input (\"-\") as the template; give the template's file"));

    const QString translation = expandFileName(files.at(0));
    const auto warn = [](const QString &message) { printErr(fmt(_("lexkit merge: %s"), {message})); };
    MergeToolSettings stored;
    bool haveStored = false;
    try {
        // Returns whether a merge settings file beside the translation was found. Problems it
        // tolerates are printed through warn; a thrown error ends the command with exit code 1.
        haveStored = ReadMergeSettings(translation, stored, warn);
    } catch (const Exception &e) {
        printErr(fmt(_("lexkit merge: %s"), {e.message()}));
        return 1;
    }
    // The settings come wholly from the command line or wholly from the file, never mixed. For
    // example, if the file holds --similar and only --obsolete is given, the merge runs without
    // similar matching.
    MergeToolSettings settings = optionGiven || !haveStored ? chosen : stored;
    // The stored Position is carried over in both cases, so it survives a --remember.
    settings.Position = stored.Position;
    // The merge reads its template as a file (a missing translation starts as a copy of
    // it): standard input is kept in a temporary one first.
    QTemporaryFile templateCopy;
    if (templateFromInput) {
        QFile in;
        // Standard input is copied in 1 MiB blocks until read returns 0 (end) or -1 (error), or
        // until a write comes up short.
        QByteArray block(1 << 20, Qt::Uninitialized);
        qint64 got = 0;
        bool copied = templateCopy.open() && in.open(stdin, QIODevice::ReadOnly);
        while (copied && (got = in.read(block.data(), block.size())) > 0)
            copied = templateCopy.write(block.constData(), got) == got;
        // A negative read count names the input's error; any other failure names the temporary
        // file's error.
        if (!copied || got < 0 || !templateCopy.flush()) {
            printErr(fmt(_("lexkit merge: cannot read the template from standard input. %s"),
                         {got < 0 ? in.errorString() : templateCopy.errorString()}));
            return 1;
        }
    }
    // The template comes from the standard-input copy first, then from the second argument, and
    // otherwise from the template named in the stored settings.
    settings.Template = templateFromInput ? templateCopy.fileName()
                        : files.size() > 1 ? expandFileName(files.at(1))
                                           : stored.Template;
    // Messages name standard input, not the copy.
    const auto named = [&](QString message) {
        if (templateFromInput)
            message.replace(QDir::toNativeSeparators(templateCopy.fileName()), shownName(files.at(1)))
                .replace(templateCopy.fileName(), shownName(files.at(1)));
        return message;
    };
    // With no second argument and no stored template, there is nothing to merge against, and the
    // command ends with exit code 2.
    if (settings.Template.isEmpty())
        return usageError(_("give the template; the translation has no merge settings file naming one"));

    MergeToolRequest request;
    request.translation = translation;
    request.templateFile = settings.Template;
    request.codePage = settings.CodePage;
    request.options = {settings.MergeSimilar, settings.SimMeasure, settings.MergeAutoComments,
                       settings.ObsoleteTranslations, settings.Method};
    request.compendiumFiles = compendia;
    MergeCounts counts;
    // The merge fills these counts; they become the summary printed after a successful run.
    request.counts = &counts;
    request.createBackup = settings.createbackup;
    // The header fields are passed only when --project or --language was given.
    if (headerGiven)
        request.workbench = header;
    request.generator = DefaultGeneratorText();
    request.processEndsAfter = true;

    bool merged = false;
    try {
        // Each load error prints its message, then its detail on one line indented by two spaces.
        // CR LF pairs in the detail are turned into blanks.
        merged = RunMergeTool(request, [&named](const MergeLoadError &error) {
            printErr(named(error.message()));
            QString detail = error.detail;
            detail.replace(QLatin1String("\r\n"), QLatin1String(" "));
            printErr(QStringLiteral("  ") + named(detail));
        });
        // The settings are saved once RunMergeTool returns without throwing, even when it reports
        // no merge.
        if (remember)
            WriteMergeSettings(translation, settings);
    } catch (const Exception &e) {
        printErr(named(e.message()));
        return 1;
    }
    // A merge that did not complete returns 1. The help text states that the translation is then
    // unchanged.
    if (!merged)
        return 1;
    printOut(fmt(_("Merged \"%s\" into \"%s\"."),
                 {templateFromInput ? shownName(files.at(1)) : QDir::toNativeSeparators(settings.Template),
                  QDir::toNativeSeparators(translation)}));
    printOut(counts.summary());
    return 0;
}

} // namespace lexmint::cli
