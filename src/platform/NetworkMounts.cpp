/*
 * Recognises file systems mounted from other machines by the type name the mount table gives,
 * lists where such volumes are mounted, and finds the deepest folder shared by the parents of
 * several folders. The type test is the one check that both networkMountPoints and
 * isOnNetworkFileSystem apply to the volumes QStorageInfo reports, while commonParentFolder works
 * on the path text alone and touches no file system.
 */
#include "platform/NetworkMounts.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>
#include <array>

namespace lexmint {

bool isNetworkFileSystemType(QByteArrayView type)
{
    static constexpr std::array<const char *, 19> networkTypes = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "smb2", "9p", "afs", "ceph", "ncpfs", "coda", "davfs",
        "glusterfs", "lustre", "beegfs", "gpfs", "orangefs", "pvfs2", "sshfs"};
    // FUSE clients carry the name of their tool after "fuse." ("fuse.sshfs").
    static constexpr std::array<const char *, 9> fuseClients = {
        "sshfs", "glusterfs", "davfs", "rclone", "smbnetfs", "curlftpfs", "s3fs", "cephfs", "ceph"};

    // Lowered first, so "NFS4" or "Fuse.SSHFS" match the lower-case tables.
    const QByteArray name = type.toByteArray().toLower();
    if (std::any_of(networkTypes.begin(), networkTypes.end(), [&](const char *t) { return name == t; }))
        return true;
    if (name.startsWith("fuse.")) {
        // "fuse." has five characters, so mid(5) leaves the client name; a FUSE type whose client
        // is not listed, such as "fuse.portal", gives false.
        const QByteArray client = name.mid(5);
        return std::any_of(fuseClients.begin(), fuseClients.end(), [&](const char *t) { return client == t; });
    }
    return false;
}

QStringList networkMountPoints()
{
    QStringList mounts;
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &volume : volumes)
        if (volume.isValid() && isNetworkFileSystemType(volume.fileSystemType()))
            mounts.append(QDir::cleanPath(volume.rootPath()));
    // A volume mounted at the same place twice gives one entry, and the list comes out sorted.
    mounts.sort();
    mounts.removeDuplicates();
    return mounts;
}

bool isOnNetworkFileSystem(const QString &folder)
{
    const QStorageInfo volume(folder);
    return volume.isValid() && isNetworkFileSystemType(volume.fileSystemType());
}

namespace {

QString parentFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    // "/a/b/c" gives "/a/b"; "/a" (slash at 0) and a name without any slash (-1) both give "/".
    return slash <= 0 ? QStringLiteral("/") : clean.left(slash);
}

} // namespace

QString commonParentFolder(const QStringList &folders)
{
    if (folders.isEmpty())
        return {};
    // Starts from the first folder's parent and cuts it down to the leading parts each folder
    // shares: "/home/u/p1/x" and "/home/u/p2" have parents "/home/u/p1" and "/home/u", leaving
    // ["home", "u"], so "/home/u".
    QStringList common = parentFolder(folders.first()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        const QStringList parts = parentFolder(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        qsizetype same = 0;
        while (same < common.size() && same < parts.size() && common[same] == parts[same])
            ++same;
        common.resize(same);
    }
    // When nothing is shared the join is empty and the result is "/".
    return QLatin1Char('/') + common.join(QLatin1Char('/'));
}

} // namespace lexmint
