// lexkit extract end to end: arguments, exit codes, where the templates go.

#include "ProgramRun.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The Lazarus sources of Debian's lazarus-src (or the folder LEXMINT_LAZARUS_DIR names).
QString lazarusSources()
{
    // A set variable always wins: if it names no folder the result is empty and the test skips,
    // without falling back to /usr/lib/lazarus.
    if (const QString dir = qEnvironmentVariable("LEXMINT_LAZARUS_DIR"); !dir.isEmpty())
        return QFileInfo(dir).isDir() ? dir : QString();
    // Takes the last of the "2.2*" folders in name order, e.g. of 2.2.0 and 2.2.6 it picks 2.2.6.
    const QStringList versions = QDir(QStringLiteral("/usr/lib/lazarus"))
                                     .entryList({QStringLiteral("2.2*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return versions.isEmpty() ? QString() : QStringLiteral("/usr/lib/lazarus/") + versions.last();
}

// Relative name and contents of every file below dir, the header dates left out (a
// run may end in another minute than the one before).
QMap<QString, QByteArray> filesIn(const QString &dir)
{
    // Replaces the whole quoted creation or revision date entry with DATE, so two runs in
    // different minutes compare equal.
    static const QRegularExpression date(QStringLiteral("\"(POT-Creation|PO-Revision)-Date: [^\"]*\""));
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are paths relative to dir, so two output folders compare file by file. The text
        // goes through UTF-8 decoding, so bytes that are not valid UTF-8 become replacement
        // characters in both runs alike.
        files.insert(QDir(dir).relativeFilePath(path),
                     QString::fromUtf8(readFile(path)).replace(date, QStringLiteral("DATE")).toUtf8());
    }
    return files;
}

// Two runs wrote the same files and the same log, line for line (the first line that
// differs is the one reported).
void compareRuns(const QMap<QString, QByteArray> (&results)[2], const QString (&logs)[2])
{
    // The two sets of file names are compared first, so a file written by one run only fails here.
    QCOMPARE(results[1].keys(), results[0].keys());
    for (auto it = results[0].cbegin(); it != results[0].cend(); ++it)
        QVERIFY2(results[1].value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" differs")));
    const QStringList lines[2] = {logs[0].split(u'\n'), logs[1].split(u'\n')};
    // Runs to the longer log; value() past the end gives an empty string, so a line that only one
    // log has is reported against an empty line.
    for (qsizetype i = 0; i < qMax(lines[0].size(), lines[1].size()); ++i)
        QCOMPARE(lines[1].value(i), lines[0].value(i));
}

ProgramRun lexkit(const QStringList &args, const QString &path = QString())
{
    // path is handed to runProgram as the run's path option. missingXGetText passes an empty
    // folder here, and with it the run reports that xgettext is not found.
    return runProgram(QStringLiteral(LEXKIT_PATH), QStringList{QStringLiteral("extract")} + args, {.path = path});
}

// A project with a unit at the top and an include file in a subfolder.
void makeProject(const QString &dir, const QByteArray &ini = "[lexkit]\r\nmask=*.pas\r\n")
{
    // The default settings read only *.pas in the top folder, so sub/more.inc is skipped unless a
    // run widens the mask and recurses.
    writeFile(dir + QStringLiteral("/lexkit.ini"), ini);
    writeFile(dir + QStringLiteral("/main.pas"), "begin\n  Show(_('Top text'));\nend.\n");
    writeFile(dir + QStringLiteral("/sub/more.inc"), "  Show(_('Included text'));\n");
}

} // namespace

class TestExtractCommand : public QObject {
    Q_OBJECT

private slots:
    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList() << "no project directory";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "unknown option";
        QTest::newRow("two folders") << QStringList{"/tmp", "/var"} << "more than one";
        QTest::newRow("missing folder") << QStringList{"/nonexistent/project"} << "does not exist";
        QTest::newRow("mask without value") << QStringList{"/tmp", "--mask"} << "needs a value";
        QTest::newRow("compiler output without value") << QStringList{"/tmp", "--compiler-output"} << "needs a value";
        QTest::newRow("no threads") << QStringList{"/tmp", "--jobs", "0"} << "at least 1";
        // "--jobs=many" shows that the "=" form is parsed too, and a value that is not a number is
        // refused with the same message as 0.
        QTest::newRow("threads not a number") << QStringList{"/tmp", "--jobs=many"} << "at least 1";
    }
    void wrongArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const ProgramRun r = lexkit(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void help()
    {
        const ProgramRun r = lexkit({QStringLiteral("--help")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QLatin1String("--output DIR")));
    }

    void writesIntoTheProject()
    {
        QTemporaryDir dir;
        makeProject(dir.path());
        // Without --output the template lands in the project folder as default.po.
        const ProgramRun r = lexkit({dir.path()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QLatin1String("Reading ") + dir.path() + QLatin1String("/main.pas")));
        QVERIFY(r.out.endsWith(QLatin1String("\nTemplate was created\n")));
        const QByteArray po = readFile(dir.filePath(QStringLiteral("default.po")));
        QVERIFY(po.contains("msgid \"Top text\""));
        // more.inc sits in a subfolder and does not match *.pas, so its string must be missing.
        QVERIFY(!po.contains("Included text"));
        QVERIFY(po.contains("\"X-Generator: lexkit 1."));
    }

    void existingTemplate()
    {
        QTemporaryDir dir;
        makeProject(dir.path());
        const QString out = dir.filePath(QStringLiteral("out"));
        writeFile(out + QStringLiteral("/default.po"), "older template\n");

        // A template already in the output folder and no --overwrite: exit 1, the old bytes stay
        // and nothing is asked.
        ProgramRun r = lexkit({dir.path(), QStringLiteral("--output"), out});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.contains(QLatin1String("Overwrite ") + out + QLatin1String("/default.po aborted")),
                 qPrintable(r.out));
        QVERIFY(!r.out.contains(QLatin1String("Canceled by user")));
        // No question the command could not take an answer to; what to do instead.
        QVERIFY2(!r.out.contains(QLatin1Char('?')), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("The existing template is kept; \"--overwrite\" replaces it.")), qPrintable(r.out));
        QCOMPARE(readFile(out + QStringLiteral("/default.po")), QByteArray("older template\n"));

        // The "--output=DIR" form works like "--output DIR"; --overwrite replaces the old
        // template, and the project folder still gets none.
        r = lexkit({dir.path(), QStringLiteral("--output=") + out, QStringLiteral("--overwrite")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(readFile(out + QStringLiteral("/default.po")).contains("Top text"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("default.po"))));

        // The project's own setting answers the same way.
        writeFile(dir.filePath(QStringLiteral("lexkit.ini")), "[lexkit]\r\nmask=*.pas\r\noverwrite=1\r\n");
        // overwrite=1 in lexkit.ini has the same effect as --overwrite.
        QCOMPARE(lexkit({dir.path(), QStringLiteral("--output"), out}).exitCode, 0);
    }

    void maskAndRecurseForOneRun()
    {
        QTemporaryDir dir;
        makeProject(dir.path());
        const QString out = dir.filePath(QStringLiteral("out"));
        // Both patterns come as one argument, two spaces apart, and --recurse reaches sub/, which
        // gives the reference "sub/more.inc:1".
        const ProgramRun r = lexkit({dir.path(), QStringLiteral("--output"), out, QStringLiteral("--mask"),
                              QStringLiteral("*.inc  *.pas"), QStringLiteral("--recurse")});
        QCOMPARE(r.exitCode, 0);
        const QByteArray po = readFile(out + QStringLiteral("/default.po"));
        QVERIFY(po.contains("#: sub/more.inc:1\r\nmsgid \"Included text\""));
        QVERIFY(po.contains("Top text"));
        // The settings file is left as it was.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("lexkit.ini"))), QByteArray("[lexkit]\r\nmask=*.pas\r\n"));
    }

    // The project settings of the extraction, for one run: carriage returns kept,
    // Lazarus-compatible references, the compiler's records.
    void extractionSettingsForOneRun()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("lexkit.ini")), "[lexkit]\r\nmask=*.pas\r\n");
        writeFile(dir.filePath(QStringLiteral("strs.pas")),
                  "unit Strs;\ninterface\nresourcestring\n  rsTwo = 'a'#13#10'b';\n  rsValue = 'from the source';\n"
                  "implementation\nend.\n");
        // The compiler's records: rstwo with a CRLF pair, and rsvalue with a value that differs
        // from the source.
        writeFile(dir.filePath(QStringLiteral("units/strs.rsj")),
                  R"({"version":1,"strings":[{"name":"strs.rstwo","value":"a\r\nb"},)"
                  R"({"name":"strs.rsvalue","value":"as compiled"}]})");
        const QString out = dir.filePath(QStringLiteral("out"));
        // Plain run: references are file:line, the carriage return is dropped (the msgid is "a\n"
        // then "b"), and the source's value is used.
        ProgramRun r = lexkit({dir.path(), QStringLiteral("--output"), out});
        QCOMPARE(r.exitCode, 0);
        QByteArray po = readFile(out + QStringLiteral("/default.po"));
        QVERIFY(po.contains("#: strs.pas:4\r\nmsgid \"a\\n\"\r\n\"b\""));
        QVERIFY(po.contains("msgid \"from the source\""));

        // Same project with the three options: the \r is kept, references take the form unit.name,
        // and the compiler folder supplies "as compiled" in place of the source's value.
        r = lexkit({dir.path(), QStringLiteral("--output"), out, QStringLiteral("--overwrite"), QStringLiteral("--keep-cr"),
                    QStringLiteral("--lazarus-compatible"), QStringLiteral("--compiler-output"),
                    dir.filePath(QStringLiteral("units"))});
        QCOMPARE(r.exitCode, 0);
        po = readFile(out + QStringLiteral("/default.po"));
        QVERIFY2(po.contains("#: strs.rstwo\r\nmsgid \"a\\r\\n\"\r\n\"b\""), po.constData());
        QVERIFY2(po.contains("#: strs.rsvalue\r\nmsgid \"as compiled\""), po.constData());
    }

    void ignoreCatalogue()
    {
        // updateignore puts what looks like no text into ignore.po, useignore keeps it out
        // of the template, on this run and on the next.
        QTemporaryDir dir;
        // updateignore and useignore live in the [lexmintkit] section, mask and overwrite in
        // [lexkit].
        writeFile(dir.filePath(QStringLiteral("lexkit.ini")),
                  "[lexmintkit]\r\nupdateignore=1\r\nuseignore=1\r\n[lexkit]\r\nmask=*.dfm\r\noverwrite=1\r\n");
        // Maps Panel to TPanel, so the caption "Panel1 text" of Panel1 is taken for a component
        // that was never renamed.
        writeFile(dir.filePath(QStringLiteral("IgnoreObjects.txt")), "Panel=TPanel\r\n");
        writeFile(dir.filePath(QStringLiteral("main.dfm")), "object Form1: TForm1\n"
                                                            "  Caption = 'Orders'\n"
                                                            "  object Panel1: TPanel\n"
                                                            "    Caption = 'Panel1 text'\n"
                                                            "  end\n"
                                                            "end\n");
        // Two runs: the second reads the ignore.po the first wrote, and each must give the same
        // split between ignore.po and default.po.
        for (int run = 1; run <= 2; ++run) {
            QCOMPARE(lexkit({dir.path()}).exitCode, 0);
            const QByteArray ignore = readFile(dir.filePath(QStringLiteral("ignore.po")));
            QVERIFY2(ignore.contains("#  Seems like unrenamed TPanel\r\n#. Form1.Panel1.Caption\r\n#: main.dfm:4\r\n"
                                     "msgid \"Panel1 text\""),
                     ignore.constData());
            QVERIFY(!ignore.contains("Orders"));
            const QByteArray po = readFile(dir.filePath(QStringLiteral("default.po")));
            QVERIFY(po.contains("msgid \"Orders\""));
            QVERIFY(!po.contains("Panel1 text"));
        }
    }

    // A real tree of units, forms and resource scripts gives the same templates, ignore
    // catalogue and log on one thread as on eight: the results are taken in the order of
    // the walk, whichever thread scanned them and whenever it was done.
    void sameResultOnOneThreadAndOnEight_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("ASCII only, ignore catalogue updated")
            << QByteArray("[lexmintkit]\r\nrecurse=1\r\nusemask=1\r\nupdateignore=1\r\nCodePage=0\r\n");
        QTest::newRow("UTF-8, sorted, ignore catalogue used")
            << QByteArray("[lexmintkit]\r\nrecurse=1\r\nusemask=1\r\nupdateignore=1\r\nuseignore=1\r\nsort=1\r\n"
                          "CodePage=2\r\n");
    }
    void sameResultOnOneThreadAndOnEight()
    {
        QFETCH(QByteArray, settings);
        const QString sources = lazarusSources();
        if (sources.isEmpty())
            QSKIP("no Lazarus sources (lazarus-src-2.2)");
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("project"));
        QVERIFY(QDir().mkpath(project));
        // The project holds only the settings and a link to the sources, so the walk has to follow
        // the link.
        QVERIFY(QFile::link(sources, project + QStringLiteral("/lazarus")));
        writeFile(project + QStringLiteral("/lexkit.ini"),
                  settings + "[lexkit]\r\nmask=*.pas *.pp *.inc *.lpr *.lfm *.dfm *.rc\r\noverwrite=1\r\n");

        QMap<QString, QByteArray> results[2];
        QString logs[2];
        const QStringList jobs{QStringLiteral("1"), QStringLiteral("8")};
        for (int i = 0; i < 2; ++i) {
            // One output folder, emptied before each run, so the second run never finds the first
            // run's files.
            const QString out = dir.filePath(QStringLiteral("out"));
            QDir(out).removeRecursively();
            const ProgramRun r = lexkit({project, QStringLiteral("--output"), out, QStringLiteral("--jobs"), jobs[i]});
            QCOMPARE(r.exitCode, 0);
            results[i] = filesIn(out);
            logs[i] = r.out;
        }
        // These bounds show the run covered a large tree and gave warnings, so equal results are
        // not two empty outputs.
        QVERIFY2(logs[0].count(QLatin1String("\nReading ")) > 4000, qPrintable(logs[0].left(2000)));
        QVERIFY2(logs[0].contains(QLatin1String("\n* ")), "the run gives warnings");
        QVERIFY(results[0].value(QStringLiteral("default.po")).count("\nmsgid ") > 10000);
        QVERIFY(results[0].value(QStringLiteral("ignore.po")).count("\nmsgid ") > 100);
        compareRuns(results, logs);
    }

    // A project that makes every per-file step of the extraction speak: constants of other
    // units, a constant with different values in two units, lone carriage returns,
    // Format() directives, a unit that is not UTF-8, the compiler's records (one of them
    // older than its unit), forms with collections. One thread and eight give the same
    // templates and the same log, with each way of writing the templates.
    void everyFeatureAlikeOnOneThreadAndOnEight_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("keepCr");
        QTest::addColumn<bool>("lazarus");
        QTest::newRow("line feeds") << QByteArray() << false << false;
        QTest::newRow("carriage returns kept") << QByteArray("keepcr=1\r\n") << true << false;
        QTest::newRow("Lazarus-compatible") << QByteArray("lazaruscompatible=1\r\n") << false << true;
        QTest::newRow("both") << QByteArray("keepcr=1\r\nlazaruscompatible=1\r\n") << true << true;
    }
    void everyFeatureAlikeOnOneThreadAndOnEight()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, keepCr);
        QFETCH(bool, lazarus);
        QTemporaryDir dir;
        const QString project = dir.filePath(QStringLiteral("project"));
        QVERIFY(QDir().mkpath(project + QStringLiteral("/units")));
        writeFile(project + QStringLiteral("/lexkit.ini"),
                  "[lexmintkit]\r\nrecurse=1\r\nusemask=1\r\nupdateignore=1\r\nCodePage=2\r\ncompileroutput=units\r\n"
                  + settings + "[lexkit]\r\nmask=*.pas *.lfm\r\noverwrite=1\r\n");
        // Used below to make some compiler records older than their units.
        const QDateTime past = QDateTime::currentDateTime().addDays(-2);
        // 80 units, spread over sub0 to sub2 by k % 3.
        for (int k = 0; k < 80; ++k) {
            const QByteArray n = QByteArray::number(k);
            QByteArray unit = "unit u" + n + ";\ninterface\nconst\n  cName" + n + " = 'Name " + n + "';\n";
            // Units 0, 10, ..., 70 each define cShared with their own value, which gives the
            // "several units" warning.
            if (k % 10 == 0)
                unit += "  cShared = 'value " + n + "';\n";
            unit += "resourcestring\n";
            // rsGreet of unit k uses cName of unit k-1, a constant from another unit: rsGreet42
            // gives "Name 41 greets".
            if (k > 0)
                unit += "  rsGreet" + n + " = cName" + QByteArray::number(k - 1) + " + ' greets';\n";
            // rsFormat carries Format() directives and gets the object-pascal-format flag; rsLines
            // has a lone #13 and a #13#10 pair; rsUnknown uses cMissing, which no unit defines.
            unit += "  rsFormat" + n + " = 'Item %d of %s';\n"
                    "  rsLines" + n + " = 'first'#13'second'#13#10'third " + n + "';\n"
                    "  rsUnknown" + n + " = cMissing + ' unknown " + n + "';\n";
            // Units 1, 11, ..., 71 use cShared, whose value depends on which unit is taken.
            if (k % 10 == 1)
                unit += "  rsShared" + n + " = cShared + ' shared';\n";
            // Units 3, 10, 17, ... hold bytes that are not valid UTF-8, which CodePage=2 reports
            // as not valid in code page 65001.
            if (k % 7 == 3)
                unit += "  rsLatin" + n + " = 'Gr\xfc\xdf" "e " + n + "';\n";
            unit += "implementation\nbegin\n  ShowMessage(_('Call text " + n + "'));\nend.\n";
            writeFile(project + QStringLiteral("/sub%1/u%2.pas").arg(k % 3).arg(k), unit);
            // Units 2, 7, 12, ..., 77 get a compiled record with a new rsFormat value and a string
            // only the compiler knows, e.g. "only compiled 77".
            if (k % 5 == 2) {
                const QString rsj = project + QStringLiteral("/units/u%1.rsj").arg(k);
                writeFile(rsj, R"({"version":1,"strings":[{"name":"u)" + n + ".rsformat" + n
                                   + R"(","value":"Item %d of %s, as compiled"},{"name":"u)" + n + ".rsextra" + n
                                   + R"(","value":"only compiled )" + n + R"("}]})");
                // Of those, units 7, 22, 37, 52 and 67 get a record dated two days back, older
                // than its unit.
                if (k % 15 == 7) {
                    QFile f(rsj);
                    QVERIFY(f.open(QIODevice::ReadWrite));
                    QVERIFY(f.setFileTime(past, QFileDevice::FileModificationTime));
                }
            }
            // Units 0, 4, 8, ... get a form with a ListView whose column collection holds two
            // captions.
            if (k % 4 == 0)
                writeFile(project + QStringLiteral("/sub%1/u%2.lfm").arg(k % 3).arg(k),
                          "object Form" + n + ": TForm" + n + "\n  Caption = 'Form " + n
                              + "'\n  object ListView1: TListView\n    Columns = <\n      item\n"
                                "        Caption = 'Column A'\n      end\n      item\n"
                                "        Caption = 'Item %d of %s'\n      end>\n  end\nend\n");
        }
        // Each unit of a chain builds its constant from the one of the unit before it.
        QByteArray chain = "chain";
        // Units c00 to c09 build a constant step by step: c09's rsChain needs all nine constants
        // before it, so the expected msgid is "chain 01 02 03 04 05 06 07 08!".
        for (int k = 0; k < 10; ++k) {
            const QByteArray n = QByteArray::number(k).rightJustified(2, '0');
            const QByteArray before = QByteArray::number(k - 1).rightJustified(2, '0');
            QByteArray unit = "unit c" + n + ";\ninterface\nconst\n  cChain" + n + " = "
                              + (k == 0 ? QByteArray("'chain'") : "cChain" + before + " + ' " + n + "'") + ";\n";
            if (k == 9)
                unit += "resourcestring\n  rsChain = cChain08 + '!';\n";
            unit += "implementation\nend.\n";
            writeFile(project + QStringLiteral("/chain/c%1.pas").arg(QString::fromLatin1(n)), unit);
            if (k > 0 && k < 9)
                chain += " " + n;
        }

        QMap<QString, QByteArray> results[2];
        QString logs[2];
        const QStringList jobs{QStringLiteral("1"), QStringLiteral("8")};
        for (int i = 0; i < 2; ++i) {
            const QString out = dir.filePath(QStringLiteral("out"));
            QDir(out).removeRecursively();
            const ProgramRun r = lexkit({project, QStringLiteral("--output"), out, QStringLiteral("--jobs"), jobs[i]});
            QCOMPARE(r.exitCode, 0);
            results[i] = filesIn(out);
            logs[i] = r.out;
        }
        const QByteArray po = results[0].value(QStringLiteral("default.po"));
        QVERIFY2(po.contains("msgid \"" + chain + "!\""), chain.constData());
        QVERIFY2(logs[0].contains(QLatin1String("is not valid text in code page 65001")), qPrintable(logs[0]));
        QVERIFY(logs[0].contains(QLatin1String("\"cShared\" is defined with different values in several units")));
        QVERIFY(logs[0].contains(QLatin1String("\"cMissing\" cannot be evaluated here")));
        QVERIFY(logs[0].contains(QLatin1String("is older than the unit")));
        QVERIFY2(po.contains("msgid \"Name 41 greets\""), po.constData());
        QVERIFY(po.contains("msgid \"only compiled 77\""));
        QVERIFY(po.contains("Item %d of %s, as compiled"));
        QVERIFY(po.contains("#, object-pascal-format\r\n"));
        QVERIFY(po.contains("msgid \"Call text 79\""));
        QVERIFY(po.contains("msgid \"Column A\""));
        // A \r appears in the template only when carriage returns are kept.
        QCOMPARE(po.contains("\\r"), keepCr);
        // msgctxt lines and unit.name references appear only in the Lazarus-compatible form.
        QCOMPARE(po.contains("msgctxt "), lazarus);
        QCOMPARE(po.contains("#: u12.rsgreet12\r\n"), lazarus);
        compareRuns(results, logs);
    }

    void missingXGetText()
    {
        QTemporaryDir dir, emptyPath;
        makeProject(dir.path(), "[lexkit]\r\nmask=*.pas *.c\r\n");
        writeFile(dir.filePath(QStringLiteral("a.c")), "const char *s = _(\"C text\");\n");
        // The PATH folder is empty, so xgettext cannot be run for a.c.
        const ProgramRun r = lexkit({dir.path()}, emptyPath.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.contains(QLatin1String("* xgettext not found!")));
        // Exit 2 with the reason on standard error, yet default.po is still written with the
        // Pascal strings.
        QVERIFY(r.err.contains(QLatin1String("without the strings of the C/C++ files")));
        QVERIFY(readFile(dir.filePath(QStringLiteral("default.po"))).contains("Top text"));
    }

    void unusableDomainName()
    {
        QTemporaryDir dir;
        // nodefault=1 makes output the domain name, and "../escaped" is refused: exit 2, no .po in
        // the project and none in its parent folder.
        makeProject(dir.path(), "[lexmintkit]\r\nnodefault=1\r\n[lexkit]\r\noutput=../escaped\r\nmask=*.pas\r\n");
        const ProgramRun r = lexkit({dir.path()});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QLatin1String("Invalid text domain name: \"../escaped\"")), qPrintable(r.err));
        QVERIFY(QDir(dir.path()).entryList(QStringList{QStringLiteral("*.po")}).isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("../escaped.po"))));
    }
};

QTEST_GUILESS_MAIN(TestExtractCommand)
#include "tst_extractcommand.moc"
