// lexkit: the suite's actions without a window, for scripts and CI.

#include "cli/CliIo.h"
#include "cli/Commands.h"
#include "platform/Format.h"
#include "platform/HeapTuning.h"
#include "uitranslate/UiText.h"

#include <QCoreApplication>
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
    printOut(_("\"lexkit COMMAND --help\" describes a command's arguments."));
}

int main(int argc, char *argv[])
{
    // A command loads a catalogue or two and ends; see HeapTuning.h.
    lexmint::PreferLargePageHeap(std::size_t(64) << 20);
    QStringList args;   // decoded as the application object would
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")
        || args.first() == QLatin1String("help")) {
        printUsage();
        return args.isEmpty() ? 2 : 0;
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
            return c.run(args);
        }
    }
    printErr(lexmint::fmt(_("lexkit: unknown command \"%s\"; see \"lexkit --help\"."), {name}));
    return 2;
}
