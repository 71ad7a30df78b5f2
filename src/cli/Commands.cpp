#include "cli/Commands.h"

#include <iterator>

namespace lexmint::cli {

// One line per subcommand, in the order of the localisation cycle; each lives in its
// own <Name>Command.cpp.
static const Command table[] = {
    {"help", "describe lexkit and its commands", nullptr},
    {"extract", "create a project's templates from its sources", runExtract},
    {"format", "read a PO file and write it back in the suite's layout", runFormat},
    {"merge", "bring a translation up to date with a new template", runMerge},
    {"update", "merge a project's translations with its current template", runUpdate},
    {"stats", "show how far translations have got", runStats},
    {"compile", "compile a project's translations to MO files and copy them", runCompile},
    {"embed", "embed MO catalogues into the executables of a folder", runEmbed},
};

const Command *commands() { return table; }
int commandCount() { return static_cast<int>(std::size(table)); }

} // namespace lexmint::cli
