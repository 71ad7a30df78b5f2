#pragma once
// The arguments shared by the commands that work on a project directory and its
// languages: "PROJECTDIR [--lang CODES]", and the project's settings loaded from there.

#include "workbench/ProjectSettings.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace lexmint::cli {

struct ProjectArgs {
    QString projectDir;        // absolute
    QStringList codes;         // from --lang; empty: every language of the project
    QSet<QString> switches;    // the extra switches given, of those the command accepts
};

enum class ParseResult { Run, Help, Error };

// Parses the arguments of `command`; `extraSwitches` are the flags it accepts besides
// --lang and --help. Usage errors are printed.
ParseResult parseProjectArgs(const QString &command, const QStringList &args, const QStringList &extraSwitches,
                             ProjectArgs &out);

struct LoadedProject {
    SelectableLanguages languages;
    ProjectSettings settings;
    QList<int> selected;       // positions in settings.languages
};

// Reads the project's lexkit.ini and picks the languages named by --lang (each code
// may name several entries). False, with the reason printed, when the file cannot be
// read or a code is not one of the project's languages.
bool loadProject(const QString &command, const ProjectArgs &args, LoadedProject &out);

} // namespace lexmint::cli
