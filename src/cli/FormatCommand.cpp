// lexkit format FILE [-o OUT]: reads a catalogue and writes it back in the suite's own
// layout (the same the merge and extraction write), in the order of the file.

#include "catalog/PoEntryList.h"
#include "cli/CliIo.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/HeapTuning.h"
#include "platform/ProcessEnd.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace lexmint::cli {

namespace {

void printFormatHelp()
{
    printOut(_("Usage: lexkit format FILE [-o OUT]"));
    printOut(_("Reads the PO file FILE (\"-\": standard input) into a catalogue and writes it again"));
    printOut(_("in the suite's layout:"));
    printOut(_("entries in the order of the file, strings escaped and split at 70 characters,"));
    printOut(_("UTF-8 with CR LF line ends. Contexts, flags, comments and header fields are kept."));
    printOut(QString());
    printOut(_("  -o OUT    write to OUT (replaced only when it was written completely);"));
    printOut(_("            without -o the result goes to standard output"));
    printOut(QString());
    printOut(_("Exit code 0 on success, 1 when FILE is missing, has a syntax error or a duplicate"));
    printOut(_("msgid (reported as FILE:LINE: message on standard error), or OUT cannot be written,"));
    printOut(_("2 for wrong arguments."));
}

} // namespace

int runFormat(const QStringList &args)
{
    QString input;
    QString output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printFormatHelp();
            return 0;
        }
        if (a == QLatin1String("-o") || a == QLatin1String("--output")) {
            if (i + 1 >= args.size() || !output.isEmpty()) {
                printErr(_("lexkit format: -o needs one file name; see \"lexkit format --help\"."));
                return 2;
            }
            output = args.at(++i);
        } else if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            printErr(fmt(_("lexkit format: unknown option \"%s\"; see \"lexkit format --help\"."), {a}));
            return 2;
        } else if (input.isEmpty()) {
            input = a;
        } else {
            printErr(_("lexkit format: one input file only; see \"lexkit format --help\"."));
            return 2;
        }
    }
    if (input.isEmpty()) {
        printErr(_("lexkit format: no input file; see \"lexkit format --help\"."));
        return 2;
    }
    const QString shownInput = shownName(input);
    const QFileInfo info(input);
    if (!isStandardInput(input) && !info.exists()) {
        printErr(fmt(_("lexkit format: file \"%s\" does not exist."), {shownInput}));
        return 1;
    }
    if (!isStandardInput(input) && !info.isFile()) {
        printErr(fmt(_("lexkit format: \"%s\" is not a file."), {shownInput}));
        return 1;
    }

    // Loading and writing a catalogue take about three and a half times its file's size
    // of heap (measured on real catalogues); that much is made ready while the file is
    // read.
    const HeapPrefault prefault(static_cast<std::size_t>(info.size()) * 7 / 2);
    try {
        auto list = std::make_unique<TPoEntryList>();
        const int line = list->LoadFromFile(readableName(input));
        if (line > 0) {
            // One line for the terminal and for tools that jump to FILE:LINE.
            QString message = list->LoadError();
            message.replace(QLatin1String("\r\n"), QLatin1String(" "));
            printErr(fmt(u"%s:%d: %s", {shownInput, line, message}));
            return 1;
        }
        if (!output.isEmpty()) {
            try {
                list->SaveToFile(output, true);
            } catch (const EInOutError &e) {
                // The message names OUT, which is the file that failed.
                printErr(e.message());
                return 1;
            }
        } else {
            QFile out;
            if (!out.open(stdout, QIODevice::WriteOnly)) {
                printErr(fmt(_("lexkit format: cannot write to standard output. %s"), {out.errorString()}));
                return 1;
            }
            list->SaveToStream(out, true);
            if (!out.flush()) {
                printErr(fmt(_("lexkit format: cannot write to standard output. %s"), {out.errorString()}));
                return 1;
            }
        }
        leaveToProcessEnd(std::move(list));
    } catch (const EDuplicateMsgId &e) {
        printErr(fmt(u"%s:%d: %s", {shownInput, e.lineNumber(), e.message()}));
        return 1;
    } catch (const Exception &e) {
        printErr(fmt(u"%s: %s", {shownInput, e.message()}));
        return 1;
    }
    return 0;
}

} // namespace lexmint::cli
