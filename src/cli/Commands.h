#pragma once
// The subcommands of lexkit. Each takes its own arguments (without the program and
// command names) and returns the process exit code.

#include <QStringList>

namespace lexmint::cli {

struct Command {
    const char *name;
    QString (*summary)(); // in the user's language
    int (*run)(const QStringList &args);
    // Commands that start other programs run with the application object (it serves
    // their process notifications); the others are spared its set-up.
    bool needsApplication;
};

// The subcommands' entry points, one per <Name>Command.cpp.
int runCheck(const QStringList &args);
int runCompare(const QStringList &args);
int runCompile(const QStringList &args);
int runEmbed(const QStringList &args);
int runExtract(const QStringList &args);
int runFormat(const QStringList &args);
int runMerge(const QStringList &args);
int runPseudo(const QStringList &args);
int runStats(const QStringList &args);
int runUpdate(const QStringList &args);

// All subcommands, in the order "lexkit --help" lists them.
const Command *commands();
int commandCount();

} // namespace lexmint::cli
