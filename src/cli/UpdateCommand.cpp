// lexkit update PROJECTDIR [--lang CODES] [--edit]: the workbench's "Merge translations
// with template" for the project's languages, printing the log the workbench shows.

#include "cli/CliIo.h"
#include "cli/Commands.h"
#include "cli/ProjectArgs.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "uitranslate/UiText.h"
#include "workbench/MergeAction.h"

namespace lexmint::cli {

namespace {

void printUpdateHelp()
{
    printOut(_("Usage: lexkit update PROJECTDIR [--lang CODES] [--edit]"));
    printOut(_("Brings the translations of a project's languages up to date with the project's"));
    printOut(_("current template (the text domain's .po file in PROJECTDIR), each language with its"));
    printOut(_("own options from PROJECTDIR/lexkit.ini and the project's similarity settings. A"));
    printOut(_("language without a translation starts with a copy of the template; the merge"));
    printOut(_("settings file beside each translation is written after its merge."));
    printOut(QString());
    printOut(_("  --lang CODES   merge only these languages: codes separated by commas (de,fr);"));
    printOut(_("                 default: every language of the project, in the project's order"));
    printOut(_("  --edit         open each merged translation in the desktop's PO editor and wait"));
    printOut(_("                 until the editor ends before the next language"));
    printOut(_("  --compendium FILE"));
    printOut(_("                 take translations a language lacks from FILE as well (may be"));
    printOut(_("                 given more than once), after the compendia named in lexkit.ini"));
    printOut(_("  --help         show this text"));
    printOut(QString());
    printOut(_("The first language that fails ends the run. Exit code 0 when every language was"));
    printOut(_("merged, 1 when one failed (its translation is then as it was), 2 for wrong arguments"));
    printOut(_("or an unreadable lexkit.ini."));
}

} // namespace

int runUpdate(const QStringList &givenArgs)
{
    // Compendia of this run only, taken out before the project's arguments are read.
    QStringList args;
    QStringList compendia;
    for (qsizetype i = 0; i < givenArgs.size(); ++i) {
        if (givenArgs.at(i) != QLatin1String("--compendium")) {
            args.append(givenArgs.at(i));
            continue;
        }
        if (i + 1 >= givenArgs.size()) {
            const QString command = QStringLiteral("update");
            printErr(fmt(_("lexkit %s: %s; see \"lexkit %s --help\"."),
                         {command, fmt(_("%s needs a value"), {givenArgs.at(i)}), command}));
            return 2;
        }
        compendia.append(expandFileName(givenArgs.at(++i)));
    }
    ProjectArgs parsed;
    switch (parseProjectArgs(QStringLiteral("update"), args, {QStringLiteral("--edit")}, parsed)) {
    case ParseResult::Help:
        printUpdateHelp();
        return 0;
    case ParseResult::Error:
        return 2;
    case ParseResult::Run:
        break;
    }
    LoadedProject project;
    if (!loadProject(QStringLiteral("update"), parsed, project))
        return 2;

    project.settings.Compendia += compendia;
    ConsoleReporter reporter;
    MergeRunOptions options;
    // A headless run opens no editor unless asked to.
    options.editAfterMerge = parsed.switches.contains(QStringLiteral("--edit"));
    MergeAction action(parsed.projectDir, project.settings, project.languages, reporter, options);
    const bool ok = action.run(project.selected);
    (ok ? printOut : printErr)(reporter.lastStatus());
    return ok ? 0 : 1;
}

} // namespace lexmint::cli
