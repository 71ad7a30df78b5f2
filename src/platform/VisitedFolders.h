#pragma once
// Remembers the folders a directory walk has entered, by their identity on the device,
// so that a symbolic link back to a parent folder (or a second link to a tree already
// walked) is not walked again. A linked tree is still followed the first time it is met.

#include "platform/FileSystem.h"

#include <QSet>
#include <QString>

namespace lexmint {

class VisitedFolders {
public:
    // Marks the folder as walked. False when the same folder, reached by whatever path,
    // was entered before: the walk skips it. A folder that cannot be examined gives
    // true, so that the walk meets and reports the problem itself.
    bool enter(const QString &folder);
    bool contains(const QString &folder) const;
    void clear() { m_ids.clear(); }

private:
    QSet<FileId> m_ids;
};

} // namespace lexmint
