// lexkit stats FILE...: the statistics of each translation as the statistics dialog
// shows them: the header fields, then the counts.

#include "catalog/PoEntryList.h"
#include "cli/CliIo.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "stats/PoStatistics.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileInfo>

namespace lexmint::cli {

namespace {

// Prints the command's help to standard output; runStats returns 0 right after it.
void printStatsHelp()
{
    printOut(_("Usage: lexkit stats [--check] FILE..."));
    printOut(_("Shows the header fields of each PO file and how many of its entries are translated,"));
    printOut(_("not translated and in need of revision (fuzzy), with the number of characters on"));
    printOut(_("both sides. The header entry and obsolete entries are not counted."));
    printOut(QString());
    printOut(_("  --check   exit with code 1 when any file is incomplete (has untranslated,"));
    printOut(_("            partly translated or fuzzy entries)"));
    printOut(QString());
    printOut(_("Exit code 0 when every file was read (and, with --check, is complete), 1 when a file"));
    printOut(_("is incomplete under --check, 2 when a file is missing or cannot be read, or for"));
    printOut(_("wrong arguments."));
}

// Formats a count with its share of total. If RoundedPercent(3, 4) gives 75, then 3 of 4 entries
// shows as "3 (75%)"; the "%%" prints a literal percent sign.
QString countWithPercent(int count, int total)
{
    return fmt(u"%d (%d%%)", {count, RoundedPercent(count, total)});
}

// Prints one file's statistics; false when it could not be read.
bool printStatistics(const QString &path, bool &incomplete)
{
    // The name is printed first, even when the file then fails, so each error follows the name it
    // belongs to.
    const QString shown = shownName(path);
    printOut(shown);
    // An argument isStandardInput accepts is not checked on disk; any other path must be an
    // existing regular file before it is read.
    if (!isStandardInput(path) && !QFileInfo(path).isFile()) {
        printErr(fmt(_("File not found: %s"), {shown}));
        return false;
    }
    TPoEntryList catalogue;
    try {
        // Loading uses readableName(path), while every message uses shownName(path).
        const int line = catalogue.LoadFromFile(readableName(path));
        if (line > 0) {
            printErr(shown + QStringLiteral(": ") + fmt(_("Error in line %u of po file!"), {line}));
            return false;
        }
    } catch (const EDuplicateMsgId &e) {
        printErr(shown + QStringLiteral(": ") + fmt(_("Error in line %u of po file!"), {e.lineNumber()})
                 + QLatin1Char(' ') + e.message());
        return false;
    } catch (const Exception &e) {
        printErr(shown + QStringLiteral(": ") + _("Error reading po file!") + QLatin1Char(' ') + e.message());
        return false;
    }

    const PoStatistics s = PoStatistics::of(catalogue);
    // incomplete is only ever set, never cleared, so one incomplete file makes the whole run
    // incomplete.
    incomplete = incomplete || s.InComplete;
    printOut(_("Header:"));
    for (const auto &[name, value] : HeaderRows(catalogue))
        printOut(QStringLiteral("  ") + name + QLatin1Char(' ') + value);
    printOut(_("Statistics:"));
    printOut(QStringLiteral("  ") + _("Number of entries:") + QLatin1Char(' ') + QString::number(s.Entries));
    // Translated and Not translated are shown as shares of Entries; Needs revision is a plain
    // count.
    printOut(QStringLiteral("  ") + _("Translated:") + QLatin1Char(' ') + countWithPercent(s.Translated, s.Entries));
    printOut(QStringLiteral("  ") + _("Not translated:") + QLatin1Char(' ')
             + countWithPercent(s.NotTranslated, s.Entries));
    printOut(QStringLiteral("  ") + _("Needs revision:") + QLatin1Char(' ') + QString::number(s.Fuzzy));
    printOut(QStringLiteral("  ") + _("Number of characters:") + QLatin1Char(' ') + _("Template = ")
             + QString::number(s.MsgIdChars) + QStringLiteral(", ") + _("Translation = ")
             + QString::number(s.MsgStrChars));
    // The partly translated line appears only when at least one plural entry has untranslated
    // forms.
    if (s.PartlyTranslated > 0)
        printOut(QStringLiteral("  ") + fmt(_("%d plural entries have untranslated forms"), {s.PartlyTranslated}));
    printOut(s.InComplete ? _("Incomplete") : _("Complete"));
    return true;
}

} // namespace

int runStats(const QStringList &args)
{
    bool check = false;
    QStringList files;
    for (const QString &a : args) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printStatsHelp();
            return 0;
        }
        // --check may stand anywhere among the files.
        if (a == QLatin1String("--check"))
            check = true;
        else if (a.startsWith(QLatin1Char('-')) && !isStandardInput(a)) {
            printErr(fmt(_("lexkit stats: unknown option \"%s\"; see \"lexkit stats --help\"."), {a}));
            return 2;
        } else
            files.append(a);
    }
    if (files.isEmpty()) {
        printErr(_("lexkit stats: no file given; see \"lexkit stats --help\"."));
        return 2;
    }
    // Standard input can be read once only, so a second "-" is refused before any file is read.
    if (files.count(QStringLiteral("-")) > 1) {
        printErr(_("lexkit stats: standard input (\"-\") can be read once only; see \"lexkit stats --help\"."));
        return 2;
    }
    bool incomplete = false;
    bool allRead = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // A blank line separates the reports of consecutive files.
        if (i > 0)
            printOut(QString());
        // printStatistics comes first in the && so every file is still shown after one fails;
        // allRead keeps any failure.
        allRead = printStatistics(files.at(i), incomplete) && allRead;
    }
    if (!allRead)
        return 2;
    // A read failure (2) outranks incompleteness (1). Without --check, an incomplete file still
    // exits with 0.
    return check && incomplete ? 1 : 0;
}

} // namespace lexmint::cli
