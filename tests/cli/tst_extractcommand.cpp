// lexkit extract end to end: arguments, exit codes, where the templates go.

#include "ProgramRun.h"
#include "TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

ProgramRun lexkit(const QStringList &args, const QString &path = QString())
{
    return runProgram(QStringLiteral(LEXKIT_PATH), QStringList{QStringLiteral("extract")} + args, {.path = path});
}

// A project with a unit at the top and an include file in a subfolder.
void makeProject(const QString &dir, const QByteArray &ini = "[lexkit]\r\nmask=*.pas\r\n")
{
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
        const ProgramRun r = lexkit({dir.path()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QLatin1String("Reading ") + dir.path() + QLatin1String("/main.pas")));
        QVERIFY(r.out.endsWith(QLatin1String("\nTemplate was created\n")));
        const QByteArray po = readFile(dir.filePath(QStringLiteral("default.po")));
        QVERIFY(po.contains("msgid \"Top text\""));
        QVERIFY(!po.contains("Included text"));
        QVERIFY(po.contains("\"X-Generator: lexkit 1."));
    }

    void existingTemplate()
    {
        QTemporaryDir dir;
        makeProject(dir.path());
        const QString out = dir.filePath(QStringLiteral("out"));
        writeFile(out + QStringLiteral("/default.po"), "older template\n");

        ProgramRun r = lexkit({dir.path(), QStringLiteral("--output"), out});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.contains(QLatin1String("Overwrite ") + out + QLatin1String("/default.po aborted")),
                 qPrintable(r.out));
        QVERIFY(!r.out.contains(QLatin1String("Canceled by user")));
        // No question the command could not take an answer to; what to do instead.
        QVERIFY2(!r.out.contains(QLatin1Char('?')), qPrintable(r.out));
        QVERIFY2(r.out.contains(QLatin1String("The existing template is kept; \"--overwrite\" replaces it.")), qPrintable(r.out));
        QCOMPARE(readFile(out + QStringLiteral("/default.po")), QByteArray("older template\n"));

        r = lexkit({dir.path(), QStringLiteral("--output=") + out, QStringLiteral("--overwrite")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(readFile(out + QStringLiteral("/default.po")).contains("Top text"));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("default.po"))));

        // The project's own setting answers the same way.
        writeFile(dir.filePath(QStringLiteral("lexkit.ini")), "[lexkit]\r\nmask=*.pas\r\noverwrite=1\r\n");
        QCOMPARE(lexkit({dir.path(), QStringLiteral("--output"), out}).exitCode, 0);
    }

    void maskAndRecurseForOneRun()
    {
        QTemporaryDir dir;
        makeProject(dir.path());
        const QString out = dir.filePath(QStringLiteral("out"));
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
        writeFile(dir.filePath(QStringLiteral("units/strs.rsj")),
                  R"({"version":1,"strings":[{"name":"strs.rstwo","value":"a\r\nb"},)"
                  R"({"name":"strs.rsvalue","value":"as compiled"}]})");
        const QString out = dir.filePath(QStringLiteral("out"));
        ProgramRun r = lexkit({dir.path(), QStringLiteral("--output"), out});
        QCOMPARE(r.exitCode, 0);
        QByteArray po = readFile(out + QStringLiteral("/default.po"));
        QVERIFY(po.contains("#: strs.pas:4\r\nmsgid \"a\\n\"\r\n\"b\""));
        QVERIFY(po.contains("msgid \"from the source\""));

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
        writeFile(dir.filePath(QStringLiteral("lexkit.ini")),
                  "[lexmintkit]\r\nupdateignore=1\r\nuseignore=1\r\n[lexkit]\r\nmask=*.dfm\r\noverwrite=1\r\n");
        writeFile(dir.filePath(QStringLiteral("IgnoreObjects.txt")), "Panel=TPanel\r\n");
        writeFile(dir.filePath(QStringLiteral("main.dfm")), "object Form1: TForm1\n"
                                                            "  Caption = 'Orders'\n"
                                                            "  object Panel1: TPanel\n"
                                                            "    Caption = 'Panel1 text'\n"
                                                            "  end\n"
                                                            "end\n");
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

    void missingXGetText()
    {
        QTemporaryDir dir, emptyPath;
        makeProject(dir.path(), "[lexkit]\r\nmask=*.pas *.c\r\n");
        writeFile(dir.filePath(QStringLiteral("a.c")), "const char *s = _(\"C text\");\n");
        const ProgramRun r = lexkit({dir.path()}, emptyPath.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.contains(QLatin1String("* xgettext not found!")));
        QVERIFY(r.err.contains(QLatin1String("without the strings of the C/C++ files")));
        QVERIFY(readFile(dir.filePath(QStringLiteral("default.po"))).contains("Top text"));
    }

    void unusableDomainName()
    {
        QTemporaryDir dir;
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
