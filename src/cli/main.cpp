// lexkit: the suite's actions without a window, for scripts and CI.

#include "cli/CliIo.h"
#include "cli/Commands.h"
#include "platform/Arguments.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/HeapTuning.h"
#include "uitranslate/UiText.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace lexmint::cli;
using lexmint::_;

static void printUsage()
{
    printOut(_("Usage: lexkit COMMAND [ARGS...]"));
    printOut(_("Localise Delphi, Lazarus and C++Builder projects with GNU gettext catalogues."));
    printOut(QString());
    printOut(_("Commands:"));
    for (int i = 0; i < commandCount(); ++i)
        printOut(QStringLiteral("  %1%2").arg(QString::fromLatin1(commands()[i].name), -10)
                     .arg(commands()[i].summary()));
    printOut(QString());
    printOut(_("A PO file that a command reads may be given as \"-\": standard input. \"--\" ends the"));
    printOut(_("options: the arguments after it are names, even those that begin with \"-\"."));
    printOut(_("\"lexkit COMMAND --help\" describes a command's arguments."));
}

// A command's result stands only when what it printed reached standard output (a
// full disk, a closed pipe): a report that was lost is a failure.
static int withOutputChecked(int exitCode)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return exitCode;
    const QString reason = lexmint::libraryErrorMessage(errno);
    printErr(reason.isEmpty() ? _("lexkit: cannot write to standard output.")
                              : lexmint::fmt(_("lexkit: cannot write to standard output: %s"), {reason}));
    return exitCode == 0 ? 1 : exitCode;
}

int main(int argc, char *argv[])
{
    // A name whose bytes are not UTF-8 would be read as another name, and a file
    // written under it would be a second file beside the user's.
    if (const std::optional<QString> bad = lexmint::firstArgumentNotUtf8(argc, argv)) {
        printErr(lexmint::fmt(_("lexkit: the argument \"%s\" is not valid UTF-8; names in another encoding cannot be used."),
                              {*bad}));
        return 2;
    }
    // A command loads a catalogue or two and ends; see HeapTuning.h.
    lexmint::PreferLargePageHeap(std::size_t(64) << 20);
    QStringList args;   // decoded as the application object would
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printUsage();
        return withOutputChecked(args.isEmpty() ? 2 : 0);
    }
    const QString name = args.takeFirst();
    for (int i = 0; i < commandCount(); ++i) {
        const Command &c = commands()[i];
        if (c.run && name == QLatin1String(c.name)) {
            std::optional<QCoreApplication> app;
            if (c.needsApplication) {
                app.emplace(argc, argv);
                QCoreApplication::setApplicationName(QStringLiteral("lexkit"));
            }
            return withOutputChecked(c.run(withEndOfOptions(args)));
        }
    }
    printErr(lexmint::fmt(_("lexkit: unknown command \"%s\"; see \"lexkit --help\"."), {name}));
    return 2;
}
