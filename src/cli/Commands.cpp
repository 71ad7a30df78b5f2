/*
 * Holds the subcommand table: each row pairs a name with a function giving its summary, its entry
 * point and whether it needs the application object. Summaries are lambdas, so _() looks up their
 * text when they are listed, not when the static table is built. "help" has a null entry point and
 * must be handled by the caller instead of through run.
 */
#include "cli/Commands.h"

#include "uitranslate/UiText.h"

#include <iterator>

namespace lexmint::cli {

// One line per subcommand, in the order of the localisation cycle; each lives in its
// own <Name>Command.cpp.
static const Command table[] = {
    {"help", [] { return _("describe lexkit and its commands"); }, nullptr, false},
    {"extract", [] { return _("create a project's templates from its sources"); }, runExtract, true},
    {"format", [] { return _("read a PO file and write it back in the suite's layout"); }, runFormat, false},
    {"merge", [] { return _("bring a translation up to date with a new template"); }, runMerge, false},
    {"update", [] { return _("merge a project's translations with its current template"); }, runUpdate, true},
    {"stats", [] { return _("show how far translations have got"); }, runStats, false},
    {"check", [] { return _("check translations: formats, accelerators, line ends, plurals, completeness"); }, runCheck, true},
    {"pseudo", [] { return _("make a pseudo-translation of a template to test a program's layout"); }, runPseudo, false},
    {"compile", [] { return _("compile a project's translations to MO files and copy them"); }, runCompile, true},
    {"embed", [] { return _("embed MO catalogues into the executables of a folder"); }, runEmbed, true},
    {"compare", [] { return _("list or take over the translations in which two PO files differ"); }, runCompare, false},
};

// The pointer gives the rows in the order written, and std::size keeps the count in step with the
// table when a row is added.
const Command *commands() { return table; }
int commandCount() { return static_cast<int>(std::size(table)); }

} // namespace lexmint::cli
