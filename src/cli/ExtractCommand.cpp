// lexkit extract: creates a project's templates from its sources with the project's
// lexkit.ini, printing the log the workbench would show.

#include "cli/CliIo.h"
#include "cli/Commands.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "uitranslate/UiText.h"
#include "workbench/TemplateAction.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>

namespace lexmint::cli {

namespace {

// Set by the interrupt signal; read between units of work.
volatile std::sig_atomic_t interrupted = 0;

// Only sets the flag. Storing to a volatile sig_atomic_t is what a signal handler may do; the
// action notices the flag through isCancelled between units of work.
extern "C" void onInterrupt(int)
{
    interrupted = 1;
}

void printHelp()
{
    printOut(_("Usage: lexkit extract PROJECTDIR [--overwrite] [--mask MASKS] [--recurse | --no-recurse]"));
    printOut(_("                     [--keep-cr] [--compiler-output DIR] [--lazarus-compatible]"));
    printOut(_("                     [--output DIR] [--jobs N]"));
    printOut(QString());
    printOut(_("Creates the PO templates of a project from its sources (Pascal units, resource"));
    printOut(_("scripts, and C/C++ files through GNU xgettext), with the settings of the project's"));
    printOut(_("lexkit.ini; one template per text domain, named after the domain (default.po)."));
    printOut(QString());
    printOut(_("  --overwrite      replace existing templates without asking (otherwise the"));
    printOut(_("                   project's \"overwrite\" setting decides; without it an existing"));
    printOut(_("                   template is kept and the run ends with exit code 1)"));
    printOut(_("  --mask MASKS     scan the files matching these blank-separated masks instead of"));
    printOut(_("                   the project's choice, e.g. --mask \"*.pas *.inc\""));
    printOut(_("  --recurse        also scan the subdirectories (--no-recurse: only the project"));
    printOut(_("                   directory itself)"));
    printOut(_("  --keep-cr        keep carriage returns in the msgids (written as \\r), for programs"));
    printOut(_("                   that look their strings up byte for byte (the project's"));
    printOut(_("                   \"Keep carriage returns\" setting); otherwise each CR LF and"));
    printOut(_("                   each lone CR becomes a line feed"));
    printOut(_("  --compiler-output DIR"));
    printOut(_("                   the Free Pascal compiler's unit output folder: a unit's resource"));
    printOut(_("                   strings are taken from its .rsj file there when that is newer"));
    printOut(_("                   than the unit (the project's \"compileroutput\" setting)"));
    printOut(_("  --lazarus-compatible"));
    printOut(_("                   references and contexts as the Lazarus tools write them:"));
    printOut(_("                   unit.identifier for resource strings, the form path for form"));
    printOut(_("                   strings, a msgctxt for a text found under several names (the"));
    printOut(_("                   project's \"lazaruscompatible\" setting)"));
    printOut(_("  --output DIR     write the templates and ignore.po to DIR instead of the project"));
    printOut(_("                   directory (the sources are only read)"));
    printOut(_("  --jobs N         scan the files on N threads (default: one per processor; 1 scans"));
    printOut(_("                   them one after the other); the templates are the same either way"));
    printOut(_("  --help           show this text"));
    printOut(QString());
    printOut(_("Exit code 0 when the templates were written, 1 when an overwrite was declined or"));
    printOut(_("the run was interrupted, 2 on an error."));
}

class ExtractReporter : public ConsoleReporter {
public:
    // Polled by the template action to stop early once Ctrl+C has set the flag.
    bool isCancelled() const override { return interrupted != 0; }
    // An extraction asks only whether to replace an existing template. A command takes
    // no answers: it says what it does and how to have it otherwise.
    bool askYesNo(const QString &) override
    {
        // Answering no keeps the existing template, so without --overwrite a run never replaces
        // one through this question.
        printOut(_("The existing template is kept; \"--overwrite\" replaces it."));
        return false;
    }
};

} // namespace

// Parses PROJECTDIR and the options into TemplateRunOptions. It checks or creates the folders,
// loads lexkit.ini, runs the extraction with Ctrl+C hooked, and maps the result to exit codes 0, 1
// or 2.
int runExtract(const QStringList &args)
{
    QString projectDir;
    TemplateRunOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Reads an option's value in either form. It is only called when the argument equals the
        // option or starts with "option=". The "=" form strips the prefix: "--jobs=4" gives "4".
        // The separate form consumes the next argument and returns false only when none follows.
        const auto value = [&](const QString &option, QString &target) -> bool {
            if (a == option) {
                if (i + 1 >= args.size()) {
                    printErr(fmt(_("lexkit extract: %s needs a value"), {option}));
                    return false;
                }
                target = args[++i];
                return true;
            }
            target = a.mid(option.size() + 1);
            return true;
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printHelp();
            return 0;
        } else if (a == QLatin1String("--overwrite")) {
            options.overwrite = true;
        } else if (a == QLatin1String("--recurse")) {
            options.recurse = true;
        } else if (a == QLatin1String("--no-recurse")) {
            options.recurse = false;
        } else if (a == QLatin1String("--keep-cr")) {
            options.keepCr = true;
        } else if (a == QLatin1String("--lazarus-compatible")) {
            options.lazarusCompatible = true;
        } else if (a == QLatin1String("--mask") || a.startsWith(QLatin1String("--mask="))) {
            QString mask;
            if (!value(QStringLiteral("--mask"), mask))
                return 2;
            options.mask = mask;
        } else if (a == QLatin1String("--compiler-output") || a.startsWith(QLatin1String("--compiler-output="))) {
            QString folder;
            if (!value(QStringLiteral("--compiler-output"), folder))
                return 2;
            // The folder is made absolute against the current directory while parsing, so a
            // relative path does not depend on the project folder.
            options.compilerOutput = QFileInfo(folder).absoluteFilePath();
        } else if (a == QLatin1String("--output") || a.startsWith(QLatin1String("--output="))) {
            if (!value(QStringLiteral("--output"), options.outputDir))
                return 2;
        } else if (a == QLatin1String("--jobs") || a.startsWith(QLatin1String("--jobs="))) {
            QString jobs;
            if (!value(QStringLiteral("--jobs"), jobs))
                return 2;
            bool ok = false;
            // A non-number fails toInt, and a number below 1 is refused as well. "--jobs=0" and
            // "--jobs=x" both end with exit code 2.
            options.jobs = jobs.toInt(&ok);
            if (!ok || options.jobs < 1) {
                printErr(fmt(_("lexkit extract: --jobs needs a number of threads of at least 1, not \"%s\""), {jobs}));
                return 2;
            }
        } else if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            printErr(fmt(_("lexkit extract: unknown option \"%s\"; see \"lexkit extract --help\"."), {a}));
            return 2;
        } else if (projectDir.isEmpty()) {
            projectDir = a;
        } else {
            printErr(fmt(_("lexkit extract: more than one project directory given (\"%s\")"), {a}));
            return 2;
        }
    }
    if (projectDir.isEmpty()) {
        printErr(_("lexkit extract: no project directory given; see \"lexkit extract --help\"."));
        return 2;
    }
    // The project directory must already exist; only the output folder is created on demand.
    if (!QFileInfo(projectDir).isDir()) {
        printErr(fmt(_("lexkit extract: the project directory %s does not exist"), {projectDir}));
        return 2;
    }
    if (!options.outputDir.isEmpty() && !QFileInfo(options.outputDir).isDir()) {
        // mkpath also creates missing parent folders. A folder that cannot be created ends the
        // command before any source is read.
        if (!QDir().mkpath(options.outputDir)) {
            printErr(fmt(_("lexkit extract: cannot create the output directory %s"), {options.outputDir}));
            return 2;
        }
    }

    ProjectSettings settings;
    try {
        settings = LoadProjectSettings(projectDir, SelectableLanguages());
    } catch (const Exception &e) {
        printErr(e.message());
        return 2;
    }

    ExtractReporter reporter;
    // The flag is cleared before the handler is installed, so an earlier interrupt cannot cancel
    // this run.
    interrupted = 0;
    // The handler is active only around the action, and the previous handler is put back
    // afterwards whatever the result.
    const auto previous = std::signal(SIGINT, onInterrupt);
    TemplateAction action(QFileInfo(projectDir).absoluteFilePath(), settings, reporter, options);
    const TemplateResult result = action.run();
    std::signal(SIGINT, previous);

    // Created prints the final status to standard output and returns 0. Declined and Cancelled
    // return 1 with nothing more printed. Incomplete prints the status to standard error and
    // returns 2. Failed, and any other value, falls through to 2 without printing here.
    switch (result) {
    case TemplateResult::Created:
        printOut(reporter.lastStatus());
        return 0;
    case TemplateResult::Declined:
    case TemplateResult::Cancelled:
        return 1;
    case TemplateResult::Incomplete:
        printErr(reporter.lastStatus());
        return 2;
    case TemplateResult::Failed:
        break;
    }
    return 2;
}

} // namespace lexmint::cli
