/*
 * Drives the built lexkit tool's "embed" command and a sample program as separate processes, then
 * compares their standard output, error text and exit codes. makeBinFolder copies the sample
 * program into a fresh folder with two German catalogues compiled by msgfmt. runAlone then copies
 * a program on its own into another fresh folder and runs it there, so German output can only come
 * from catalogues embedded in the file. When embedding is refused or the arguments are wrong, the
 * program file is checked to be byte-identical to what it was before.
 */
#include "ProgramRun.h"

#include <QTest>

namespace {

// One line from default.mo and one from dialogs.mo; German is what both catalogues give.
const QString English = QStringLiteral("The catalogue travels inside the program\nCancel\n");
const QString German = QStringLiteral("Der Katalog reist im Programm mit\nAbbrechen\n");

ProgramRun run(const QString &program, const QStringList &args, const QString &workingDir = {})
{
    return runProgram(program, args, {.workDir = workingDir});
}

// Writes a .po with a UTF-8 header and a single entry, compiles it with msgfmt and deletes the
// .po; returns true only when msgfmt exits with 0. id and str are written into the .po as they
// are.
bool writeMo(const QString &path, const char *id, const char *str)
{
    QDir().mkpath(QFileInfo(path).path());
    const QString po = path + QStringLiteral(".po");
    QFile f(po);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgid \"") + id
            + "\"\nmsgstr \"" + str + "\"\n");
    f.close();
    const bool ok = run(QStringLiteral("msgfmt"), {QStringLiteral("-o"), path, po}).exitCode == 0;
    QFile::remove(po);
    return ok;
}

} // namespace

class TestEmbedCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Counts every folder made, so data rows that share a name still get separate folders, e.g.
    // "bin-1", "bin-2".
    int m_folders = 0;

    // A folder of executables with a copy of the localised program and its German
    // catalogues in the locale layout.
    QString makeBinFolder(const QString &name)
    {
        const QString bin = m_tmp.filePath(QStringLiteral("%1-%2").arg(name).arg(++m_folders)) + QLatin1Char('/');
        // A failing QVERIFY returns from the lambda, not from makeBinFolder, which must still
        // return a QString.
        [&] {
            QVERIFY(QDir().mkpath(bin));
            QVERIFY(QFile::copy(QStringLiteral(SAY_TEXTS_PATH), bin + QStringLiteral("prog")));
            const QString de = bin + QStringLiteral("locale/de/LC_MESSAGES/");
            QVERIFY(writeMo(de + QStringLiteral("default.mo"), "The catalogue travels inside the program",
                            "Der Katalog reist im Programm mit"));
            QVERIFY(writeMo(de + QStringLiteral("dialogs.mo"), "Cancel", "Abbrechen"));
        }();
        return bin;
    }

    // The program copied alone into a fresh folder and run there.
    ProgramRun runAlone(const QString &exe, const QStringList &args)
    {
        QTemporaryDir elsewhere(m_tmp.filePath(QStringLiteral("alone-XXXXXX")));
        // The copy stays after this function returns; it lies inside m_tmp and goes when m_tmp is
        // removed.
        elsewhere.setAutoRemove(false);
        const QString copy = elsewhere.filePath(QStringLiteral("prog"));
        // If the copy fails, a default ProgramRun is returned and nothing is run.
        if (!QFile::copy(exe, copy))
            return {};
        // The working folder holds only the copy, so no locale folder can sit beside it.
        return run(copy, args, elsewhere.path());
    }

private slots:
    void embeddedProgramSpeaksGermanAnywhere_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("de") << QStringList{QStringLiteral("--lang=de")};
        QTest::newRow("de-DE, falling back to de") << QStringList{QStringLiteral("--lang=de-DE")};
        QTest::newRow("de, with the application object") << QStringList{QStringLiteral("--app"), QStringLiteral("--lang=de")};
    }

    void embeddedProgramSpeaksGermanAnywhere()
    {
        QFETCH(QStringList, args);
        const QString bin = makeBinFolder(QStringLiteral("bin"));
        // Before embedding, the program alone has no catalogues.
        QCOMPARE(runAlone(bin + QStringLiteral("prog"), args).out, English);

        const ProgramRun embed = run(QStringLiteral(LEXKIT_PATH), {QStringLiteral("embed"), bin});
        QCOMPARE(embed.err, QString());
        // One header line per executable, the status line, then the closing empty line.
        QCOMPARE(embed.out, QStringLiteral("Embedding translation in prog\n1 files processed\n\n"));
        QCOMPARE(embed.exitCode, 0);

        QCOMPARE(runAlone(bin + QStringLiteral("prog"), args).out, German);
        // Without a language, or in another one, it stays English; the original too.
        QCOMPARE(runAlone(bin + QStringLiteral("prog"), {}).out, English);
        QCOMPARE(runAlone(bin + QStringLiteral("prog"), {QStringLiteral("--lang=fr")}).out, English);
        // The program the copies were made from stays unchanged.
        QCOMPARE(runAlone(QStringLiteral(SAY_TEXTS_PATH), args).out, English);
    }

    void embeddingTwiceIsRefused()
    {
        const QString bin = makeBinFolder(QStringLiteral("twice"));
        QCOMPARE(run(QStringLiteral(LEXKIT_PATH), {QStringLiteral("embed"), bin}).exitCode, 0);
        QFile f(bin + QStringLiteral("prog"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray once = f.readAll();
        f.close();

        const ProgramRun again = run(QStringLiteral(LEXKIT_PATH), {QStringLiteral("embed"), bin});
        // A second embed into the same program fails with exit code 1 and reports that the file
        // was already modified.
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(again.out, QStringLiteral("Embedding translation in prog\n"
                                           "  *** Error on embedding translations:\n"
                                           "      This file has already been modified. Please recompile this .exe file\n"
                                           "No files processed\n\n"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), once);
    }

    void chosenCataloguesOnly()
    {
        const QString bin = makeBinFolder(QStringLiteral("chosen"));
        // other.so is an extra executable candidate; --exe=prog must keep it untouched.
        QVERIFY(QFile::copy(bin + QStringLiteral("prog"), bin + QStringLiteral("other.so")));
        // The catalogue is named with backslashes and is still accepted as
        // locale/de/LC_MESSAGES/dialogs.mo.
        const ProgramRun embed = run(QStringLiteral(LEXKIT_PATH),
                              {QStringLiteral("embed"), bin, QStringLiteral("--mo"), QStringLiteral("locale\\de\\LC_MESSAGES\\dialogs.mo"),
                               QStringLiteral("--exe=prog")});
        QCOMPARE(embed.exitCode, 0);
        // Only dialogs.mo went in, so the first line stays English and the second turns German.
        QCOMPARE(runAlone(bin + QStringLiteral("prog"), {QStringLiteral("--lang=de")}).out,
                 QStringLiteral("The catalogue travels inside the program\nAbbrechen\n"));
        QCOMPARE(runAlone(bin + QStringLiteral("other.so"), {QStringLiteral("--lang=de")}).out, English);
    }

    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        // Unknown names end with exit code 1; an unknown option or an option without its value
        // ends with 2.
        QTest::newRow("unknown executable") << QStringList{QStringLiteral("--exe"), QStringLiteral("nothere.exe")} << 1
                                            << QStringLiteral("lexkit embed: no executable \"nothere.exe\" in ");
        QTest::newRow("unknown catalogue") << QStringList{QStringLiteral("--mo"), QStringLiteral("x.mo")} << 1
                                           << QStringLiteral("lexkit embed: no catalogue \"x.mo\" below ");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--force")} << 2
                                        << QStringLiteral("lexkit embed: unknown option \"--force\"");
        QTest::newRow("option without value") << QStringList{QStringLiteral("--mo")} << 2
                                               << QStringLiteral("lexkit embed: --mo needs a value");
    }

    void wrongArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        const QString bin = makeBinFolder(QStringLiteral("wrong"));
        QFile f(bin + QStringLiteral("prog"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        const ProgramRun r = run(QStringLiteral(LEXKIT_PATH), QStringList{QStringLiteral("embed"), bin} + args);
        QCOMPARE(r.exitCode, exitCode);
        // Compared as a prefix, because the messages go on with the folder path.
        QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void missingFolder()
    {
        const QString folder = m_tmp.filePath(QStringLiteral("no-such-folder"));
        const ProgramRun r = run(QStringLiteral(LEXKIT_PATH), {QStringLiteral("embed"), folder});
        QCOMPARE(r.exitCode, 1);
        // The missing-folder error is compared in full, including its closing newline.
        QCOMPARE(r.err, QStringLiteral("Folder for executables not found: %1\n").arg(folder));
    }
};

QTEST_GUILESS_MAIN(TestEmbedCli)
#include "tst_embedcli.moc"
