// lexkit pseudo TEMPLATE -o TRANSLATION [--expand PERCENT] [--language CODE]: a
// pseudo-translation of a template, compiled and copied like any language.

#include "catalog/PoEntryList.h"
#include "check/PseudoTranslation.h"
#include "cli/CliIo.h"
#include "cli/Commands.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileInfo>

namespace lexmint::cli {

namespace {

// Prints the command's help to standard output; runPseudo returns 0 right after it.
void printPseudoHelp()
{
    printOut(_("Usage: lexkit pseudo TEMPLATE -o TRANSLATION [--expand PERCENT] [--language CODE]"));
    printOut(_("Writes a pseudo-translation of the template: every text with accented letters, in"));
    printOut(_("brackets and longer by a share of its length, so that the running program shows"));
    printOut(_("texts that are cut off or not translated. Format() and C directives, accelerators,"));
    printOut(_("the short|long parts of hints, the masks of dialog filters, markup, leading and"));
    printOut(_("trailing line feeds and blanks, and plural forms stay usable."));
    printOut(QString());
    printOut(_("  -o, --output FILE   the translation to write (replaced when it exists)"));
    printOut(_("  --expand PERCENT    growth of each text, default 35"));
    printOut(_("  --language CODE     the header's language, default qps"));
    printOut(_("  --help              show this text"));
    printOut(QString());
    printOut(_("Exit code 0 when the translation was written, 2 when the template cannot be read or"));
    printOut(_("the translation cannot be written, or for wrong arguments."));
}

// Puts a message into the command's usage-error form on standard error; every caller then returns
// 2.
void usageError(const QString &message)
{
    printErr(fmt(_("lexkit pseudo: %s; see \"lexkit pseudo --help\"."), {message}));
}

} // namespace

int runPseudo(const QStringList &args)
{
    QString templatePath, output;
    PseudoOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printPseudoHelp();
            return 0;
        }
        // For long options the name is the part before "=", so "--expand=50" is recognised as
        // --expand. "-o" never takes an attached value.
        const QString name = a.startsWith(QLatin1String("--")) ? a.section(QLatin1Char('='), 0, 0) : a;
        if (name == QLatin1String("-o") || name == QLatin1String("--output") || name == QLatin1String("--expand")
            || name == QLatin1String("--language")) {
            QString value;
            // The value comes from after "=" on a long option, else from the next argument. That
            // argument is consumed even when it begins with "-", so "-o --help" names the output
            // file "--help".
            if (a.startsWith(QLatin1String("--")) && a.contains(QLatin1Char('=')))
                value = a.section(QLatin1Char('='), 1);
            else if (i + 1 < args.size())
                value = args.at(++i);
            else {
                usageError(fmt(_("%s needs a value"), {name}));
                return 2;
            }
            if (name == QLatin1String("--expand")) {
                bool ok = false;
                // toInt fails on text such as "35%", and the result must lie from 0 to 1000;
                // "--expand 50" sets 50.
                options.expandPercent = value.toInt(&ok);
                if (!ok || options.expandPercent < 0 || options.expandPercent > 1000) {
                    usageError(fmt(_("--expand takes a percentage from 0 to 1000, not \"%s\""), {value}));
                    return 2;
                }
            } else if (name == QLatin1String("--language")) {
                options.language = value;
            } else {
                // Both -o and --output end up here; when the option is repeated, the later value
                // replaces the earlier one.
                output = value;
            }
        } else if (a.startsWith(QLatin1Char('-'))) {
            usageError(fmt(_("unknown option \"%s\""), {a}));
            return 2;
        } else if (templatePath.isEmpty()) {
            templatePath = a;
        } else {
            usageError(fmt(_("more than one template given (\"%s\")"), {a}));
            return 2;
        }
    }
    // When both are missing, only the missing template is reported.
    if (templatePath.isEmpty() || output.isEmpty()) {
        usageError(templatePath.isEmpty() ? _("no template given") : _("no translation given (-o)"));
        return 2;
    }
    const QString shown = QDir::toNativeSeparators(templatePath);
    // Only an existing regular file is accepted; a folder is reported as not found.
    if (!QFileInfo(templatePath).isFile()) {
        printErr(fmt(_("File not found: %s"), {shown}));
        return 2;
    }
    TPoEntryList catalogue;
    try {
        // A positive result is the line of a parse error, reported together with LoadError();
        // nothing is written then.
        const int line = catalogue.LoadFromFile(templatePath);
        if (line > 0) {
            printErr(shown + QStringLiteral(": ") + fmt(_("Error in line %u of po file!"), {line}) + QLatin1Char(' ')
                     + catalogue.LoadError());
            return 2;
        }
        // The catalogue is changed in place and then saved to output. An Exception from loading,
        // translating or saving ends the run with 2.
        PseudoTranslate(catalogue, options);
        catalogue.SaveToFile(output, true);
    } catch (const Exception &e) {
        printErr(e.message());
        return 2;
    }
    // The success line is printed only after the save returned without throwing.
    printOut(fmt(_("Pseudo-translation written: %s"), {QDir::toNativeSeparators(output)}));
    return 0;
}

} // namespace lexmint::cli
