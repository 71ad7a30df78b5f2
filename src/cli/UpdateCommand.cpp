// lexkit update PROJECTDIR [--lang CODES] [--edit]: the workbench's "Merge translations
// with template" for the project's languages, printing the log the workbench shows.

#include "cli/CliIo.h"
#include "cli/Commands.h"
#include "cli/ProjectArgs.h"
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
    printOut(_("  --help         show this text"));
    printOut(QString());
    printOut(_("The first language that fails ends the run. Exit code 0 when every language was"));
    printOut(_("merged, 1 when one failed (its translation is then as it was), 2 for wrong arguments"));
    printOut(_("or an unreadable lexkit.ini."));
}

} // namespace

int runUpdate(const QStringList &args)
{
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
