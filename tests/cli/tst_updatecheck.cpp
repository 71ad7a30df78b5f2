// lexkit update --check on a copy of the example project: it names what an extraction
// and a merge would change, exits 1 when something would, and changes no file.

#include "ProgramRun.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// No working directory is set, so every argument is an absolute path.
ProgramRun lexkit(const QStringList &args) { return runProgram(QStringLiteral(LEXKIT_PATH), args); }

// Every file below dir with its contents' hash.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    // Hidden files are included, so a dot-file that update --check might leave would show up. The
    // SHA-1 of each file's contents makes any changed byte, or any added or removed file, change
    // the map.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1));
    }
    return files;
}

void copyTree(const QString &from, const QString &to)
{
    // Only non-hidden files are copied; path.mid(from.size()) keeps the part below the source
    // root, leading slash included.
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        writeFile(to + path.mid(from.size()), readFile(path));
    }
}

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT

private slots:
    void namesWhatWouldChangeAndChangesNothing()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("example"));
        copyTree(QStringLiteral(LEXMINT_TEST_DIR "/../../examples"), dir);
        // extract and update run first, so the copy is up to date before the first check.
        QCOMPARE(lexkit({QStringLiteral("extract"), dir}).exitCode, 0);
        QCOMPARE(lexkit({QStringLiteral("update"), dir}).exitCode, 0);

        // The snapshot covers the whole temporary folder, not just the project.
        QMap<QString, QByteArray> before = snapshot(tmp.path());
        ProgramRun r = lexkit({QStringLiteral("update"), QStringLiteral("--check"), dir});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QCOMPARE(r.out, QStringLiteral("Templates and translations are up to date\n"));
        QCOMPARE(snapshot(tmp.path()), before);

        // The sources move on.
        const QString unit = dir + QStringLiteral("/src/main.pas");
        QByteArray source = readFile(unit);
        QVERIFY(source.contains("resourcestring\n"));
        // A new resourcestring in main.pas is a change that both the template and the German
        // translation would pick up.
        source.replace("resourcestring\n", "resourcestring\n  SNewText = 'A text the translations lack';\n");
        writeFile(unit, source);
        before = snapshot(tmp.path());
        r = lexkit({QStringLiteral("update"), QStringLiteral("--check"), dir});
        // Exit code 1 means something would change; the snapshot below shows that nothing did.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.contains(QStringLiteral("Template would change: ") + dir + QStringLiteral("/default.po\n")),
                 qPrintable(r.out));
        QVERIFY2(r.out.contains(QStringLiteral("Translation would change: ") + dir
                                + QStringLiteral("/languages/de/default.po\n")),
                 qPrintable(r.out));
        QCOMPARE(snapshot(tmp.path()), before);
    }

    void checkAndEditExcludeEachOther()
    {
        QTemporaryDir tmp;
        // The two options together are a usage error and exit 2.
        QCOMPARE(lexkit({QStringLiteral("update"), QStringLiteral("--check"), QStringLiteral("--edit"), tmp.path()}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
