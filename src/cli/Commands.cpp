#include "cli/Commands.h"

#include <iterator>

namespace lexmint::cli {

// One line per subcommand; each lives in its own <Name>Command.cpp.
static const Command table[] = {
    {"help", "describe lexkit and its commands", nullptr},
    {"embed", "embed MO catalogues into the executables of a folder", runEmbed},
};

const Command *commands() { return table; }
int commandCount() { return static_cast<int>(std::size(table)); }

} // namespace lexmint::cli
