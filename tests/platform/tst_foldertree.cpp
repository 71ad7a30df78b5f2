/*
 * Checks DeleteFolderTree and CreateFolderPath against real layouts built in a temporary folder.
 * build turns short layout lines into folders, files and symbolic links, and contents lists what
 * remains without following links. The comparison of that list against the expected rest shows
 * that links are removed but not followed. A permission-locked folder stops the deletion partway,
 * and the test then checks the error count, the failing path, the error code and the counts of
 * folders and files removed. CreateFolderPath must make missing parents and return ENOTDIR when a
 * file is in the way.
 */
#include "platform/FolderTree.h"

#include "PermissionChecks.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace lexmint;

namespace {

// Builds a layout below root from lines "folder/", "file" or "link -> target" (the
// target as the link holds it).
void build(const QString &root, const QStringList &layout)
{
    for (const QString &line : layout) {
        // For "alias -> real" the arrow is at 5, so the path is root/alias and mid(5 + 4) skips
        // the four characters " -> ", leaving the target "real".
        const qsizetype arrow = line.indexOf(QLatin1String(" -> "));
        const QString path = root + QLatin1Char('/') + (arrow < 0 ? line : line.left(arrow));
        if (arrow >= 0) {
            // Parent folders are made first, so a link may sit in a folder that no other line
            // names.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QVERIFY2(QFile::link(line.mid(arrow + 4), path), qPrintable(line));
        } else if (line.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
        } else {
            writeFile(path, "x");
        }
    }
}

// Everything below root as the layout names it, without following links.
QStringList contents(const QString &root)
{
    QStringList found;
    // Without the FollowSymlinks flag the iterator lists links but does not descend through them,
    // so nothing outside the deleted tree is reached twice.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // Drops root and the separator after it, leaving the path relative to root.
        QString name = path.mid(root.size() + 1);
        if (info.isSymLink())
            name += QLatin1String(" -> ") + info.symLinkTarget().mid(root.size() + 1);
        else if (info.isDir())
            name += QLatin1Char('/');
        found << name;
    }
    // Sorted so the comparison does not depend on the order the iterator happens to return.
    found.sort();
    return found;
}

} // namespace

class TestFolderTree : public QObject {
    Q_OBJECT
private slots:
    void deleteTree_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<int>("folders");
        QTest::addColumn<int>("files");

        // The 3 folders are doomed, sub and empty; the 5 files are a.txt, b.txt and .hidden plus
        // the two links, which count as files.
        QTest::newRow("links to a folder and a file outside are removed, not followed")
            << QStringList{"outside/keep.txt", "outside/deep/keep2.txt", "lonely.txt", "doomed/sub/a.txt",
                           "doomed/b.txt", "doomed/.hidden", "doomed/empty/", "doomed/sub/out -> ../../outside",
                           "doomed/file -> ../lonely.txt"}
            << "doomed"
            << QStringList{"lonely.txt", "outside/", "outside/deep/", "outside/deep/keep2.txt", "outside/keep.txt"}
            << 3 << 5;
        // Removing the link counts as one file and no folder, and "real" stays whole.
        QTest::newRow("a folder given as a link is only unlinked")
            << QStringList{"real/a.txt", "real/sub/b.txt", "alias -> real"} << "alias"
            << QStringList{"real/", "real/a.txt", "real/sub/", "real/sub/b.txt"} << 0 << 1;
        QTest::newRow("a trailing delimiter does not lead through the link")
            << QStringList{"real/a.txt", "alias -> real"} << "alias/" << QStringList{"real/", "real/a.txt"} << 0 << 1;
        // Nothing to delete counts as success with both counts at zero.
        QTest::newRow("a missing folder changes nothing")
            << QStringList{"here/a.txt"} << "gone" << QStringList{"here/", "here/a.txt"} << 0 << 0;
        QTest::newRow("read-only files go as well")
            << QStringList{"doomed/ro.txt"} << "doomed" << QStringList{} << 1 << 1;
    }
    void deleteTree()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, folder);
        QFETCH(QStringList, remaining);
        QFETCH(int, folders);
        QFETCH(int, files);
#ifdef Q_OS_WIN
        // Only rows with links are skipped, so the other rows still run on Windows.
        if (layout.join(u' ').contains(QLatin1String(" -> ")))
            QSKIP("Windows makes symbolic links only with privileges; QFile::link makes shortcuts, which are files");
#endif

        QTemporaryDir tmp;
        const QString root = tmp.path();
        build(root, layout);
        // This runs for every row; where the layout has no ro.txt the call simply fails and
        // changes nothing.
        QFile::setPermissions(root + QStringLiteral("/doomed/ro.txt"), QFile::ReadOwner);

        const DeleteTreeResult result = DeleteFolderTree(root + QLatin1Char('/') + folder);
        QCOMPARE(contents(root), remaining);
        QCOMPARE(result.errors, 0);
        QVERIFY(result.succeeded());
        QCOMPARE(result.folders, folders);
        QCOMPARE(result.files, files);
    }

    // A file that cannot go keeps its folder and every folder above it; the rest goes.
    void lockedFileKeepsItsFolders()
    {
        REQUIRE_ENFORCED_PERMISSIONS(permissions);
        QTemporaryDir tmp;
        const QString root = tmp.path();
        build(root, {"doomed/a.txt", "doomed/other/b.txt", "doomed/kept/locked/in.txt", "doomed/kept/c.txt"});
        const QString locked = root + QStringLiteral("/doomed/kept/locked");
        // Without write permission on the folder, nothing inside it can be removed; read and
        // execute keep it listable, so the walk still reaches in.txt.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));

        const DeleteTreeResult result = DeleteFolderTree(root + QStringLiteral("/doomed"));
        // Write permission is restored so the temporary folder can be cleaned up afterwards.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // kept/c.txt is gone even though its folder stays, since removal does not stop at the
        // first failure.
        QCOMPARE(contents(root),
                 (QStringList{"doomed/", "doomed/kept/", "doomed/kept/locked/", "doomed/kept/locked/in.txt"}));
        QVERIFY(!result.succeeded());
        // Only the failed file counts as an error; the folders left standing above it add none.
        QCOMPARE(result.errors, 1);
        QCOMPARE(result.failedPath, locked + QStringLiteral("/in.txt"));
        QCOMPARE(result.errorCode, EACCES);
        QCOMPARE(result.folders, 1);   // "other"
        QCOMPARE(result.files, 3);     // a.txt, b.txt, c.txt
    }

    void createFolderPath_data()
    {
        QTest::addColumn<QStringList>("layout");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("error");

        QTest::newRow("missing parents are made") << QStringList{} << "a/b/c" << 0;
        QTest::newRow("an existing folder is fine") << QStringList{"a/"} << "a" << 0;
        // Both a file at the path and a file as a parent give ENOTDIR.
        QTest::newRow("a file in the way") << QStringList{"a"} << "a" << ENOTDIR;
        QTest::newRow("a file as a parent") << QStringList{"a"} << "a/b" << ENOTDIR;
    }
    void createFolderPath()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, folder);
        QFETCH(int, error);

        QTemporaryDir tmp;
        build(tmp.path(), layout);
        const QString path = tmp.filePath(folder);
        QCOMPARE(CreateFolderPath(path), error);
        // The folder exists exactly when the call returned 0.
        QCOMPARE(QFileInfo(path).isDir(), error == 0);
    }
};

QTEST_GUILESS_MAIN(TestFolderTree)
#include "tst_foldertree.moc"
