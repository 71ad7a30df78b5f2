/*
 * Drives the compare command end to end through runProgram, which always gets "compare" put before
 * the test's own arguments. Each test builds a Files fixture, which writes an edited catalogue
 * de.po and a comparison new.po into a fresh temporary folder, then runs the program. It checks
 * the exit code, standard output and error, the edited file's bytes and the folder listing, so a
 * run that must write nothing is seen to leave just the two files. A listing exits 1 when strings
 * differ and 0 when none do, taking over exits 0, and bad arguments or input exit 2.
 */
#include "ProgramRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every call runs as "lexkit compare ARGS", so the tests pass only the files and options.
ProgramRun lexkit(const QStringList &args)
{
    return runProgram(QStringLiteral(LEXKIT_PATH), QStringList{QStringLiteral("compare")} + args);
}

// Differs from Comparison in four entries: the translation of "z\tlast", the untranslated "say
// ...", the empty plural form [1] of "file", and the capital letter of the "menu" context entry.
// The context-free "same" is equal in both, so it is never listed or taken over.
const QByteArray Edited = "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
                          "msgid \"z\\tlast\"\nmsgstr \"alt\"\n\n"
                          "msgid \"say \\\"hi\\\"\\nnow\"\nmsgstr \"\"\n\n"
                          "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"\"\n\n"
                          "msgid \"same\"\nmsgstr \"gleich\"\n\n"
                          "msgctxt \"menu\"\nmsgid \"same\"\nmsgstr \"gleich\"\n";
const QByteArray Comparison = "msgid \"z\\tlast\"\nmsgstr \"neu\"\n\n"
                              "msgid \"say \\\"hi\\\"\\nnow\"\nmsgstr \"sag \\\"hallo\\\"\"\n\n"
                              "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"Dateien\"\n\n"
                              "msgid \"same\"\nmsgstr \"gleich\"\n\n"
                              "msgctxt \"menu\"\nmsgid \"same\"\nmsgstr \"Gleich\"\n";

// The members are set up in the order they are declared, so dir exists before edited and
// comparison ask it for file paths.
struct Files {
    QTemporaryDir dir;
    QString edited = dir.filePath(QStringLiteral("de.po"));
    QString comparison = dir.filePath(QStringLiteral("new.po"));
    Files(const QByteArray &e = Edited, const QByteArray &c = Comparison)
    {
        writeFile(edited, e);
        writeFile(comparison, c);
    }
    // Only files are listed, so a leftover backup or temporary file shows up as an extra name.
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }
};

} // namespace

class TestCompareCommand : public QObject {
    Q_OBJECT
private slots:
    void listInFileOrder()
    {
        Files f;
        // The same run with --list and with no mode must give the same result, so listing is the
        // default. Strings appear in the edited file's order, escaped as in the catalogue, with a
        // context joined to its msgid by \x04. Exit 1 means differences were found.
        for (const QStringList &mode : {QStringList{QStringLiteral("--list")}, QStringList{}}) {
            const ProgramRun r = lexkit(QStringList{f.edited, f.comparison} + mode);
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.out, QStringLiteral("z\\tlast\nsay \\\"hi\\\"\\nnow\nfile\nmenu\\x04same\n"));
            QCOMPARE(r.err, QString());
        }
        QCOMPARE(readFile(f.edited), Edited);
        QCOMPARE(f.entries(), QStringList({"de.po", "new.po"}));

        // A file compared with itself differs nowhere: exit 0 and nothing printed.
        const ProgramRun same = lexkit({f.edited, f.edited, QStringLiteral("--list")});
        QCOMPARE(same.exitCode, 0);
        QCOMPARE(same.out, QString());
    }

    void takeAll_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("with backup") << true;
        QTest::newRow("without backup") << false;
    }
    void takeAll()
    {
        QFETCH(bool, backup);
        Files f;
        QStringList args{f.edited, f.comparison, QStringLiteral("--take-all")};
        if (!backup)
            args << QStringLiteral("--no-backup");
        const ProgramRun r = lexkit(args);
        QCOMPARE(r.exitCode, 0);
        // Four: "z\tlast", "say ...", the plural of "file" and the "menu" entry; "same" without
        // context is already equal.
        QCOMPARE(r.out, QStringLiteral("4 translations taken over\n"));
        const QByteArray saved = readFile(f.edited);
        // The saved catalogue uses CRLF line ends, although both inputs were written with bare
        // line feeds.
        QVERIFY(saved.contains("msgid \"z\\tlast\"\r\nmsgstr \"neu\"\r\n"));
        QVERIFY(saved.contains("msgstr[1] \"Dateien\"\r\n"));
        QVERIFY(saved.contains("msgstr \"sag \\\"hallo\\\"\"\r\n"));
        QCOMPARE(f.entries(), backup ? QStringList({"de.po", "de.po.bak", "new.po"}) : QStringList({"de.po", "new.po"}));
        if (backup)
            QCOMPARE(readFile(f.edited + ".bak"), Edited);
        // Now nothing differs, and nothing is written.
        const ProgramRun again = lexkit({f.edited, f.comparison, QStringLiteral("--take-all"), QStringLiteral("--no-backup")});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(again.out, QStringLiteral("No different strings found!\n"));
        QCOMPARE(readFile(f.edited), saved);
    }

    void failures_data()
    {
        // Placeholders are filled in per argument before the run.
        QTest::addColumn<QStringList>("args");   // %E edited, %C comparison, %D the folder
        QTest::addColumn<QByteArray>("comparison");
        QTest::addColumn<QString>("message");
        QTest::newRow("one file") << QStringList{"%E"} << Comparison
                                  << "lexkit compare: two files are needed, EDITED and COMPARISON; "
                                     "see \"lexkit compare --help\".";
        QTest::newRow("unknown option") << QStringList{"%E", "%C", "--all"} << Comparison
                                        << "lexkit compare: unknown option \"--all\"; see \"lexkit compare --help\".";
        QTest::newRow("two modes") << QStringList{"%E", "%C", "--list", "--take-all"} << Comparison
                                   << "lexkit compare: --list and --take-all exclude each other.";
        QTest::newRow("no backup without taking over") << QStringList{"%E", "%C", "--no-backup"} << Comparison
                                                       << "lexkit compare: --no-backup goes with --take-all.";
        // fr.po is never written, so the edited file is missing.
        QTest::newRow("edited file missing") << QStringList{"%D/fr.po", "%C", "--take-all"} << Comparison
                                             << "File not found: %D/fr.po";
        QTest::newRow("syntax error in the comparison") << QStringList{"%E", "%C", "--take-all"}
                                                        << QByteArray("msgid \"a\"\nmsgstr \"b\"\nnonsense\n")
                                                        << "%D/new.po:3: Illegal line: nonsense";
        QTest::newRow("duplicate in the comparison") << QStringList{"%E", "%C", "--list"}
                                                     << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n")
                                                     << "%D/new.po:4: This list of translations cannot handle MsgId "
                                                        "duplicates. Please remove the duplicate of \"a\".";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, comparison);
        QFETCH(QString, message);
        Files f(Edited, comparison);
        for (QString &a : args)
            a.replace(QLatin1String("%E"), f.edited).replace(QLatin1String("%C"), f.comparison)
                .replace(QLatin1String("%D"), f.dir.path());
        const ProgramRun r = lexkit(args);
        QCOMPARE(r.exitCode, 2);
        // Both messages are trimmed of their final line feed, and "%D/" becomes the folder in
        // native separators, e.g. "/tmp/x/new.po:3: ...".
        QCOMPARE(r.err.trimmed(), QString(message).replace(QLatin1String("%D/"), QDir::toNativeSeparators(f.dir.path() + u'/')));
        // Every failure here exits 2 before anything is written: the edited file keeps its bytes
        // and no backup appears.
        QCOMPARE(readFile(f.edited), Edited);
        QCOMPARE(f.entries(), QStringList({"de.po", "new.po"}));
    }
};

QTEST_GUILESS_MAIN(TestCompareCommand)
#include "tst_comparecommand.moc"
