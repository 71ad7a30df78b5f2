// lexkit compile PROJECTDIR [--lang CODES]: the workbench's "Copy MO files to binary
// folder of project" for the project's languages, printing the log the workbench shows.

#include "cli/CliIo.h"
#include "cli/Commands.h"
#include "cli/ProjectArgs.h"
#include "platform/Paths.h"
#include "uitranslate/UiText.h"
#include "workbench/CompileAction.h"

namespace lexmint::cli {

namespace {

void printCompileHelp()
{
    printOut(_("Usage: lexkit compile PROJECTDIR [--lang CODES]"));
    printOut(_("Compiles the translations of a project's languages to MO files with GNU msgfmt"));
    printOut(_("(where the MO file beside a translation is missing or older than it) and copies"));
    printOut(_("them to locale/<code>/LC_MESSAGES/ of the project's folder of executables: the"));
    printOut(_("CopyPath of PROJECTDIR/lexkit.ini (a relative path counts from PROJECTDIR; default"));
    printOut(_("PROJECTDIR itself). With MultiCopy=1 in lexkit.ini, every such folder that exists"));
    printOut(_("below CopyPath gets a copy instead. The project's settings are saved afterwards, as"));
    printOut(_("the workbench does. msgfmt is looked for beside lexkit, then on PATH."));
    printOut(QString());
    printOut(_("  --lang CODES   only these languages: codes separated by commas (de,fr);"));
    printOut(_("                 default: every language of the project"));
    printOut(_("  --help         show this text"));
    printOut(QString());
    printOut(_("A failed language does not stop the others; msgfmt's own messages are shown,"));
    printOut(_("indented, when it fails. Exit code 0 when every language was compiled and copied,"));
    printOut(_("1 when one failed, 2 for wrong arguments or an unreadable lexkit.ini."));
}

} // namespace

// Parses the arguments, loads the project, works out the folder that receives the MO files and
// runs the compile over the selected languages. It returns 0 when the action reports success, 1
// when it does not, and 2 when the arguments or the project cannot be used.
int runCompile(const QStringList &args)
{
    ProjectArgs parsed;
    switch (parseProjectArgs(QStringLiteral("compile"), args, {}, parsed)) {
    case ParseResult::Help:
        printCompileHelp();
        return 0;
    case ParseResult::Error:
        return 2;
    case ParseResult::Run:
        break;
    }
    LoadedProject project;
    // A project that cannot be loaded ends the command with exit code 2, the same code as an
    // argument error.
    if (!loadProject(QStringLiteral("compile"), parsed, project))
        return 2;

    ConsoleReporter reporter;
    CompileRunOptions options;
    const QString copyPath = project.settings.CopyPath;
    // An empty CopyPath means the project folder itself. Otherwise the path is expanded against
    // the project folder, so CopyPath "bin" for project "/p" targets "/p/bin".
    options.targetDir = copyPath.isEmpty() ? parsed.projectDir : expandFileName(copyPath, parsed.projectDir);
    // The compiler's own lines are printed only when it returned a nonzero result. They go to
    // standard error, each indented by four spaces, so successful languages add nothing to the
    // log.
    options.toolOutput = [](int result, const QStringList &lines) {
        if (result != 0)
            for (const QString &line : lines)
                printErr(QStringLiteral("    ") + line);
    };
    CompileAction action(parsed.projectDir, project.settings, project.languages, reporter, options);
    const bool ok = action.run(project.selected);
    // The last status goes to standard output after success and to standard error after failure.
    // Nothing is printed when no status was set.
    if (!reporter.lastStatus().isEmpty())
        (ok ? printOut : printErr)(reporter.lastStatus());
    return ok ? 0 : 1;
}

} // namespace lexmint::cli
