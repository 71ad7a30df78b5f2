/*
 * Checks how folder walks cope with symbolic links and how files are matched by identity. The
 * local walk enters every folder, links included, and relies on VisitedFolders to turn back from a
 * folder it has already entered under any name. The test then checks which files the walk reached
 * and which folders count as visited. isSameFile must match two names of one file, or paths that
 * differ only by "." and "..", and must reject different files and missing ones.
 */
#include "platform/FileSystem.h"
#include "platform/VisitedFolders.h"

#include <QTest>

#include <filesystem>

using namespace lexmint;

namespace {

// Missing parent folders are made first; opening for writing creates an empty file, which is
// closed when f goes out of scope.
void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

void link(const QString &target, const QString &linkPath)
{
    QVERIFY2(QFile::link(target, linkPath), qPrintable(linkPath));
}

// A walk as the extraction and the MO copy do it: into every folder, links included,
// with the visited set keeping it from going round in circles. Returns the files met,
// relative to root as the walk reached them.
void walk(const QString &folder, const QString &relative, VisitedFolders &visited, QStringList &files, int depth = 0)
{
    // A loop that VisitedFolders failed to catch becomes a failed check instead of endless
    // recursion; 20 levels is far deeper than the layout.
    QVERIFY2(depth < 20, "the walk runs in circles");
    // enter refuses a folder reached before: here "a/b/up" leads back to the project and "a/self"
    // back to "a".
    if (!visited.enter(folder))
        return;
    const QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        // Paths stay as the walk spelled them, so a file reached through a link is named by the
        // link.
        const QString rel = relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            walk(entry.filePath(), rel, visited, files, depth + 1);
        else
            files << rel;
    }
}

} // namespace

class TestFileSystem : public QObject {
    Q_OBJECT
private slots:
    void linkLoopsAreWalkedOnceAndLinkedTreesFollowed()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows makes symbolic links only with privileges; QFile::link makes shortcuts, which are files");
#endif
        QTemporaryDir tmp;
        const QString root = tmp.filePath(QStringLiteral("project"));
        makeFile(root + QStringLiteral("/main.pas"));
        makeFile(root + QStringLiteral("/a/b/unit.pas"));
        link(QStringLiteral("../.."), root + QStringLiteral("/a/b/up"));   // back to the project
        link(QStringLiteral("."), root + QStringLiteral("/a/self"));
        makeFile(tmp.filePath(QStringLiteral("shared/lib.pas")));
        link(QStringLiteral("../shared"), root + QStringLiteral("/shared"));   // a tree elsewhere

        VisitedFolders visited;
        QStringList files;
        walk(root, QString(), visited, files);
        files.sort();
        // Each file appears once despite the two loops, and lib.pas appears under the link name
        // "shared".
        QCOMPARE(files, (QStringList{"a/b/unit.pas", "main.pas", "shared/lib.pas"}));
        QVERIFY(visited.contains(tmp.filePath(QStringLiteral("shared"))));
        // contains matches the folder a path leads to, not its spelling: this path runs through
        // "up" to the project's "a", which was entered.
        QVERIFY(visited.contains(root + QStringLiteral("/a/b/up/a")));
        // The walk never left the project, because entering "up" was refused before it could go
        // further.
        QVERIFY(!visited.contains(tmp.path()));
    }

    void sameFileByIdentity()
    {
        QTemporaryDir tmp;
        const QString file = tmp.filePath(QStringLiteral("sub/de.po"));
        makeFile(file);
#ifdef Q_OS_WIN
        // A second name of the file; symbolic links need privileges there.
        std::filesystem::create_hard_link(file.toStdWString(), tmp.filePath(QStringLiteral("alias.po")).toStdWString());
#else
        link(file, tmp.filePath(QStringLiteral("alias.po")));
#endif
        QVERIFY(isSameFile(file, tmp.filePath(QStringLiteral("alias.po"))));
        QVERIFY(isSameFile(file, tmp.path() + QStringLiteral("/./sub/../sub/de.po")));
        makeFile(tmp.filePath(QStringLiteral("other.po")));
        QVERIFY(!isSameFile(file, tmp.filePath(QStringLiteral("other.po"))));
        // A path that does not exist is not the same file as itself, so a missing file always
        // gives false here.
        QVERIFY(!isSameFile(tmp.filePath(QStringLiteral("missing")), tmp.filePath(QStringLiteral("missing"))));
    }
};

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
