// lexkit embed: appends MO catalogues found below a folder of executables to the
// executables in it, so the programs find their translations without a locale folder.

#include "assemble/EmbedAction.h"
#include "cli/CliIo.h"
#include "cli/Commands.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/ProgramFile.h"
#include "uitranslate/UiText.h"
#include "workbench/CompileAction.h"

namespace lexmint::cli {

namespace {

void printHelp()
{
    printOut(_("Usage: lexkit embed DIR [--mo RELPATH ...] [--exe NAME ...] [--project PROJECTDIR]"));
    printOut(QString());
    printOut(_("Embeds MO catalogues found below DIR (usually in its locale/<lang>/LC_MESSAGES"));
    printOut(_("folders) into the programs and libraries directly in DIR."));
    printOut(QString());
    printOut(_("  --mo RELPATH   embed this catalogue (path relative to DIR); repeatable;"));
    printOut(_("                 default: every .mo file below DIR"));
    printOut(_("  --exe NAME     embed into this executable in DIR; repeatable; default: every"));
    printOut(_("                 .exe, .dll and .so file and every executable file without extension"));
    printOut(_("  --project PROJECTDIR  hold the catalogues to the release thresholds of the"));
    printOut(_("                 project's lexkit.ini (section [release]): a language below them is"));
    printOut(_("                 skipped, and the log says why"));
    printOut(_("  --help         show this text"));
    printOut(QString());
    printOut(_("Exit code 0 when every chosen executable was embedded, 1 otherwise, 2 for wrong"));
    printOut(_("arguments."));
}

// The choices of the command line: the named items, or all offered when none is named.
class ListChooser : public EmbedChooser {
public:
    // An empty list means that nothing was named for that kind, and choose() then ticks everything
    // offered.
    ListChooser(QStringList translations, QStringList executables)
        : m_translations(std::move(translations)), m_executables(std::move(executables))
    {
    }

    // Answers the action's question for one kind of item: translations or executables. With
    // nothing named, every offered item is ticked. Otherwise every named item must be among those
    // offered, or the choice fails. The ticked items keep the order of items, not the command-line
    // order. For example, wanted {b, a} and items {a, b, c} give {a, b}.
    bool choose(EmbedChoice kind, const QString & /*title*/, const QString &folder, const QString & /*prompt*/,
                const QStringList &items, QStringList &ticked) override
    {
        const QStringList &wanted = kind == EmbedChoice::Translations ? m_translations : m_executables;
        if (wanted.isEmpty()) {
            ticked = items;
            return true;
        }
        for (const QString &name : wanted) {
            if (!items.contains(name)) {
                printErr(fmt(kind == EmbedChoice::Translations ? _("lexkit embed: no catalogue \"%s\" below %s")
                                                               : _("lexkit embed: no executable \"%s\" in %s"),
                             {name, folder}));
                // The failure is remembered so that runEmbed returns 1 even though the action
                // itself only sees a refused choice.
                m_failed = true;
                return false;
            }
        }
        ticked.clear();
        for (const QString &item : items)
            if (wanted.contains(item))
                ticked.append(item);
        return true;
    }

    bool failed() const { return m_failed; }

private:
    QStringList m_translations;
    QStringList m_executables;
    bool m_failed = false;
};

// Prints the status line when it is set, where the window would show it.
class EmbedReporter : public ConsoleReporter {
public:
    // The base class still records the text, and the text is also printed at once. Each step of
    // the embed therefore shows in the log as it happens.
    void setStatus(const QString &text) override
    {
        ConsoleReporter::setStatus(text);
        printOut(text);
    }
};

} // namespace

// Parses DIR and the repeatable --mo, --exe and --project options. It optionally holds the
// catalogues to a project's release gate, runs the embed and turns its counts into the exit code.
int runEmbed(const QStringList &args)
{
    QString folder;
    QStringList translations, executables, projects;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printHelp();
            return 0;
        }
        QStringList *list = nullptr;
        QString value;
        // Each argument is compared with all three options, in both the "--mo VALUE" and the
        // "--mo=VALUE" forms. The matching pair selects the list that receives the value.
        for (const auto &[option, target] : {std::pair{QStringLiteral("--mo"), &translations},
                                             std::pair{QStringLiteral("--exe"), &executables},
                                             std::pair{QStringLiteral("--project"), &projects}}) {
            if (a == option) {
                // The separate form needs a following argument. When the option is last, the
                // command ends with exit code 2.
                if (i + 1 >= args.size()) {
                    printErr(fmt(_("lexkit embed: %s needs a value"), {option}));
                    return 2;
                }
                list = target;
                // The value is consumed here so that the next loop pass does not take it for the
                // folder or for another option.
                value = args[++i];
            } else if (a.startsWith(option + QLatin1Char('='))) {
                list = target;
                value = a.mid(option.size() + 1);
            }
        }
        if (list) {
            list->append(normalizeDelimiters(value));
        } else if (a.startsWith(QLatin1Char('-'))) {
            printErr(fmt(_("lexkit embed: unknown option \"%s\"; see \"lexkit embed --help\"."), {a}));
            return 2;
        } else if (folder.isEmpty()) {
            folder = a;
        } else {
            printErr(fmt(_("lexkit embed: more than one folder given (\"%s\")"), {a}));
            return 2;
        }
    }
    if (folder.isEmpty()) {
        printErr(_("lexkit embed: no folder given; see \"lexkit embed --help\"."));
        return 2;
    }

    EmbedGate gate;
    if (!projects.isEmpty()) {
        // Only the last --project counts when the option is repeated.
        const QString projectDir = expandFileName(projects.last());
        const SelectableLanguages languages =
            SelectableLanguages::load(extractFilePath(runningExecutablePath()), QString());
        try {
            // Without --project the default-constructed gate stays in place. A lexkit.ini that
            // cannot be read ends the command with exit code 2.
            gate = ProjectReleaseGate(projectDir, LoadProjectSettings(projectDir, languages));
        } catch (const Exception &e) {
            printErr(e.message());
            return 2;
        }
    }

    ListChooser chooser(translations, executables);
    EmbedReporter reporter;
    const EmbedResult result = runEmbedAction(folder, chooser, reporter, gate);
    // Success needs three things: no refused name, at least one chosen executable, and every
    // chosen one processed. For example, 3 chosen with 2 processed gives 1, and 0 chosen also
    // gives 1.
    const bool ok = !chooser.failed() && result.chosen > 0 && result.processed == result.chosen;
    return ok ? 0 : 1;
}

} // namespace lexmint::cli
