#pragma once
// The "network" of the folder chooser: the file systems mounted from other machines.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace lexmint {

// Whether a file-system type as the mount table names it ("nfs4", "cifs",
// "fuse.sshfs", ...) reaches another machine.
bool isNetworkFileSystemType(QByteArrayView type);

// The mount points of the network file systems mounted now, sorted.
QStringList networkMountPoints();

// Whether the folder lies on a network file system.
bool isOnNetworkFileSystem(const QString &folder);

// The deepest folder that holds every given folder's parent, so that the folders are
// found right below it or a few levels down; "/" when they share nothing but the root,
// empty for an empty list. Paths are absolute and use "/".
QString commonParentFolder(const QStringList &folders);

} // namespace lexmint
