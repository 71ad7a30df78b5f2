#pragma once
// Creating a folder with its missing parents, and deleting a folder with everything in
// it, counting what went.
//
// When deleting, a symbolic link inside the tree is removed as the link it is and never
// entered, so files outside the folder survive even when a link points to a folder
// elsewhere; a folder given as a link is likewise only unlinked. A folder that keeps an
// entry which could not be removed stays in place, and so do the folders above it;
// everything else is removed.

#include <QString>

namespace lexmint {

struct DeleteTreeResult {
    int folders = 0;     // folders removed
    int files = 0;       // files and links removed
    int errors = 0;      // entries that could not be listed or removed
    QString failedPath;  // the first of them
    int errorCode = 0;   // and its system error code
    bool succeeded() const { return errors == 0; }
};

// Nothing happens when folder does not exist. The root of the file system is refused.
DeleteTreeResult DeleteFolderTree(const QString &folder);

// Creates the folder and every missing folder above it. Returns 0 (also when it exists
// already) or the system error code.
int CreateFolderPath(const QString &folder);

} // namespace lexmint
