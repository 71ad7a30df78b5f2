/*
 * Tests the helpers that find network mounts. One sorts a mount type name into network or not. One
 * finds the deepest folder above a list of mount points. One lists the network mounts of this
 * machine. The last test runs all three on whatever the machine mounts, so it checks rules that
 * must hold rather than fixed values.
 */
#include "platform/NetworkMounts.h"

#include <QTest>

using namespace lexmint;

class TestNetworkMounts : public QObject {
    Q_OBJECT
private slots:
    void networkTypes_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("network");

        // Case is ignored, as NFS4 shows, and a fuse type counts only when its subtype names a
        // network one, as in fuse.sshfs.
        for (const char *type : {"nfs", "nfs4", "cifs", "smb3", "9p", "fuse.sshfs", "sshfs", "ceph", "NFS4"})
            QTest::newRow(type) << QByteArray(type) << true;
        // Near names such as nfsd, fuse.portal and fuseblk must not match by their prefix.
        for (const char *type : {"ext4", "btrfs", "tmpfs", "overlay", "fuse", "fuse.portal", "fuseblk", "vfat", "nfsd", ""})
            QTest::newRow(type[0] ? type : "empty") << QByteArray(type) << false;
    }
    void networkTypes()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, network);
        QCOMPARE(isNetworkFileSystemType(type), network);
    }

    void commonParent_data()
    {
        QTest::addColumn<QStringList>("mounts");
        QTest::addColumn<QString>("parent");

        QTest::newRow("none") << QStringList{} << "";
        // For a single mount the result is the folder above it, not the mount itself.
        QTest::newRow("one mount: its parent") << QStringList{"/mnt/share"} << "/mnt";
        QTest::newRow("siblings") << QStringList{"/mnt/a", "/mnt/b"} << "/mnt";
        QTest::newRow("different branches") << QStringList{"/mnt/a", "/media/me/b"} << "/";
        QTest::newRow("one deeper") << QStringList{"/net/srv/a", "/net/srv/b/c"} << "/net/srv";
        // Paths are compared by whole components, so /mnt/ab and /mnt/a share only /mnt.
        QTest::newRow("a name is no prefix") << QStringList{"/mnt/ab/x", "/mnt/a/y"} << "/mnt";
        QTest::newRow("right below the root") << QStringList{"/share"} << "/";
        // A trailing slash is ignored, so the result is the same as without it.
        QTest::newRow("trailing delimiter") << QStringList{"/mnt/share/"} << "/mnt";
    }
    void commonParent()
    {
        QFETCH(QStringList, mounts);
        QFETCH(QString, parent);
        QCOMPARE(commonParentFolder(mounts), parent);
    }

    // Whatever this machine mounts: every mount point listed is absolute and of a
    // network type, and lies below the common parent.
    void mountedVolumesAreNetworkOnes()
    {
        const QStringList mounts = networkMountPoints();
        const QString parent = commonParentFolder(mounts);
        for (const QString &mount : mounts) {
            QVERIFY2(mount.startsWith(QLatin1Char('/')), qPrintable(mount));
            QVERIFY2(isOnNetworkFileSystem(mount), qPrintable(mount));
            // With no mounts the loop does not run and the empty parent is never checked.
            QVERIFY2(mount.startsWith(parent), qPrintable(mount));
        }
    }
};

QTEST_GUILESS_MAIN(TestNetworkMounts)
#include "tst_networkmounts.moc"
