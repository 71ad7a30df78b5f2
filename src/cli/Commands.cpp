#include "cli/Commands.h"

#include "uitranslate/UiText.h"

#include <iterator>

namespace lexmint::cli {

// One line per subcommand, in the order of the localisation cycle; each lives in its
// own <Name>Command.cpp.
static const Command table[] = {
    {"help", [] { return _("describe lexkit and its commands"); }, nullptr},
    {"extract", [] { return _("create a project's templates from its sources"); }, runExtract},
    {"format", [] { return _("read a PO file and write it back in the suite's layout"); }, runFormat},
    {"merge", [] { return _("bring a translation up to date with a new template"); }, runMerge},
    {"update", [] { return _("merge a project's translations with its current template"); }, runUpdate},
    {"stats", [] { return _("show how far translations have got"); }, runStats},
    {"compile", [] { return _("compile a project's translations to MO files and copy them"); }, runCompile},
    {"embed", [] { return _("embed MO catalogues into the executables of a folder"); }, runEmbed},
};

const Command *commands() { return table; }
int commandCount() { return static_cast<int>(std::size(table)); }

} // namespace lexmint::cli
