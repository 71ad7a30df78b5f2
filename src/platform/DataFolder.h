#pragma once
// Where the suite's shared files lie: the help pages, the manual, the language lists and
// the catalogues of its own user interface.
//
// In the build tree, and in a copy of the programs that carries everything with it, they
// lie beside the programs. An installation keeps the programs in <prefix>/bin and the
// rest in <prefix>/share/lexmint (the path between the two comes from the build's
// install layout, so an installation can be moved to another prefix as a whole).
// A file beside the program wins, so that a local copy overrides the installed one.

#include <QString>
#include <QStringList>

namespace lexmint {

// The folders looked in, each with a trailing delimiter: the program folder first, then
// the installed data folder that belongs to it. programFolder empty: the running
// program's folder.
QStringList dataFolders(const QString &programFolder = {});

// The first existing file or folder of that relative name in dataFolders(); when there is
// none, the name below the program folder, so that a message names where the suite
// looked first.
QString findDataPath(const QString &relative, const QString &programFolder = {});

} // namespace lexmint
