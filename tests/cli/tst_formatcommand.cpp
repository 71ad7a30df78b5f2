/*
 * Tests the lexkit "format" command by running the built program as a separate process on
 * catalogues written into temporary folders or taken from the test data folder. Each test checks
 * the exit code, standard error and output bytes. The expected output is CRLF-ended, keeps the
 * entry order, and breaks a string into continuation lines after each \n escape. Failure cases
 * also check that the input and an existing OUT file are left byte for byte as they were. The
 * escape cases use GNU msgfmt and msgcat, found on PATH, as the reference reader.
 */
#include "ProgramRun.h"
#include "TestFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Runs the binary whose path the build passes in as LEXKIT_PATH; args are the arguments after the
// program name.
ProgramRun lexkit(const QStringList &args)
{
    return runProgram(QStringLiteral(LEXKIT_PATH), args);
}

// Returns the path even when the file cannot be opened or written, so such a failure only shows up
// later as a mismatch in the calling test.
QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// GNU msgfmt's verdict on a catalogue, with its messages when it refuses it.
bool gnuAccepts(const QString &file, QString *messages)
{
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    // Without msgfmt this returns false with an explanation, so the QVERIFY2 in escapes() fails
    // with that text rather than skipping.
    if (msgfmt.isEmpty()) {
        *messages = QStringLiteral("GNU msgfmt is needed");
        return false;
    }
    // --check makes msgfmt also check format strings and the header; the compiled .mo goes to
    // /dev/null because only the verdict is used.
    const ProgramRun r = runProgram(msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), file});
    *messages = r.err;
    return r.exitCode == 0;
}

// The catalogue as GNU msgcat sees it, in one layout.
QByteArray gnuNormalForm(const QString &file)
{
    const QString msgcat = QStandardPaths::findExecutable(QStringLiteral("msgcat"));
    if (msgcat.isEmpty())
        return "GNU msgcat is needed";
    // --no-wrap and output to "-" give one layout on standard output, so two catalogues that
    // differ only in line breaking and layout compare equal.
    const ProgramRun r = runProgram(msgcat, {QStringLiteral("--no-wrap"), QStringLiteral("-o"), QStringLiteral("-"), file});
    return r.exitCode == 0 ? r.outBytes : "msgcat failed: " + r.err.toUtf8();
}

// The entries come as "b" before "a", and goodOut keeps that order, which shows the format command
// does not sort.
const QByteArray goodPo = "# note\nmsgid \"\"\nmsgstr \"Language: de\\n\"\n\nmsgid \"b\"\nmsgstr \"B\"\n\nmsgid \"a\"\nmsgstr \"A\"\n";
// The header msgstr comes out as an empty first line followed by a continuation line, and every
// entry, the last included, ends with a blank CRLF line.
const QByteArray goodOut = "# note\r\nmsgid \"\"\r\nmsgstr \"\"\r\n\"Language: de\\n\"\r\n\r\n"
                           "msgid \"b\"\r\nmsgstr \"B\"\r\n\r\nmsgid \"a\"\r\nmsgstr \"A\"\r\n\r\n";

} // namespace

class TestFormatCommand : public QObject {
    Q_OBJECT
private slots:
    void toStandardOutputAndFile()
    {
        QTemporaryDir dir;
        const QString in = writeFile(dir, "in.po", goodPo);
        const ProgramRun toStdout = lexkit({QStringLiteral("format"), in});
        QCOMPARE(toStdout.exitCode, 0);
        QCOMPARE(toStdout.outBytes, goodOut);
        QCOMPARE(toStdout.err, QString());

        const QString out = dir.filePath(QStringLiteral("out.po"));
        const ProgramRun toFile = lexkit({QStringLiteral("format"), in, QStringLiteral("-o"), out});
        QCOMPARE(toFile.exitCode, 0);
        QCOMPARE(toFile.outBytes, QByteArray());
        QCOMPARE(readFile(out), goodOut);

        // Formatting in place replaces the file.
        const ProgramRun inPlace = lexkit({QStringLiteral("format"), in, QStringLiteral("-o"), in});
        QCOMPARE(inPlace.exitCode, 0);
        QCOMPARE(readFile(in), goodOut);
    }

    // An entry whose msgid holds carriage returns keeps them, and its translation keeps
    // its own; so the msgids that differ only by them stay two entries.
    void carriageReturnsOfAMsgidStay()
    {
        QTemporaryDir dir;
        const QByteArray po = "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n"
                              "msgid \"x\\r\\ny\"\nmsgstr \"X\\r\\nY\"\n\nmsgid \"x\\ny\"\nmsgstr \"X\\r\\nY\"\n";
        const QString in = writeFile(dir, "in.po", po);
        const ProgramRun r = lexkit({QStringLiteral("format"), in});
        QCOMPARE(r.exitCode, 0);
        // Traced: "x\r\ny" splits into "x\r\n" and "y". In the second entry the msgstr "X\r\nY"
        // comes back as "X\n" and "Y", following its msgid, which has no \r.
        QCOMPARE(r.outBytes, QByteArray("msgid \"\"\r\nmsgstr \"\"\r\n\"Language: de\\n\"\r\n\r\n"
                                        "msgid \"x\\r\\n\"\r\n\"y\"\r\nmsgstr \"X\\r\\n\"\r\n\"Y\"\r\n\r\n"
                                        "msgid \"x\\n\"\r\n\"y\"\r\nmsgstr \"X\\n\"\r\n\"Y\"\r\n\r\n"));
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 1 marks a catalogue the formatter refuses. The message is relative here;
        // failures() joins it onto the temporary folder, so the expected text becomes
        // "<dir>/in.po:4: ...".
        QTest::newRow("syntax error") << QByteArray("msgid \"a\"\nmsgstr \"A\"\n\nmsgtxt \"x\"\n") << 1
                                      << "in.po:4: Exception Exception in line 4: Illegal line: msgtxt \"x\"";
        // A lone byte 0xE4 is not valid UTF-8; the echoed line shows it as U+FFFD.
        QTest::newRow("invalid UTF-8") << QByteArray("msgid \"a\"\nmsgstr \"\xE4\"\n") << 1
                                       << QStringLiteral("in.po:2: Exception EConvertError in line 2: Invalid UTF-8 byte sequence: msgstr \"\uFFFD\"");
        QTest::newRow("duplicate msgid") << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgid \"a\"\nmsgstr \"x\"\n") << 1
                                         << "in.po:4: This list of translations cannot handle MsgId duplicates. "
                                            "Please remove the duplicate of \"a\".";
    }
    void failures()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString in = writeFile(dir, "in.po", input);
        // OUT is filled beforehand so that a truncated or partly written OUT would show.
        const QString out = writeFile(dir, "out.po", "previous contents");
        const ProgramRun r = lexkit({QStringLiteral("format"), in, QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.err.trimmed(), dir.filePath(message));
        QCOMPARE(readFile(out), QByteArray("previous contents"));
        QCOMPARE(readFile(in), input);
    }

    // Escapes GNU tools accept: those the catalogue can hold come back as GNU reads them;
    // those it cannot (a byte value above 255, a NUL, which the catalogue takes for the
    // separator of plural forms) are refused with file and line, never turned into a
    // string of another shape, and OUT stays as it was.
    void escapes_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("message");   // empty: formatted
        QTest::newRow("octal above a byte") << "octal-above-byte.po"
                                            << "octal-above-byte.po:10: Exception EConvertError in line 10: "
                                               "The octal escape \\400 is above \\377, the largest byte value";
        QTest::newRow("octal above a byte in the header")
            << "octal-above-byte-header.po"
            << "octal-above-byte-header.po:3: Exception EConvertError in line 3: "
               "The octal escape \\400 is above \\377, the largest byte value";
        QTest::newRow("octal NUL in a continuation line")
            << "nul-octal.po"
            << "nul-octal.po:8: Exception EConvertError in line 8: A NUL character (\\0) cannot be part of a catalogue string";
        QTest::newRow("hexadecimal NUL in a msgid")
            << "nul-hex-msgid.po"
            << "nul-hex-msgid.po:6: Exception EConvertError in line 6: A NUL character (\\0) cannot be part of a catalogue string";
        QTest::newRow("NUL in a plural form")
            << "nul-in-plural.po"
            << "nul-in-plural.po:8: Exception EConvertError in line 8: A NUL character (\\0) cannot be part of a catalogue string";
        QTest::newRow("escaped byte-order marks are text") << "byte-order-mark-escaped.po" << "";
    }
    void escapes()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, message);
        const QString in = QStringLiteral(LEXMINT_TEST_DIR "/data/escapes/") + fixture;
        QString gnu;
        // GNU must accept each fixture first, so a refusal from lexkit points at lexkit rather
        // than at a malformed fixture.
        QVERIFY2(gnuAccepts(in, &gnu), qPrintable(gnu));
        QTemporaryDir dir;
        const QString out = writeFile(dir, "out.po", "previous contents");
        const ProgramRun r = lexkit({QStringLiteral("format"), in, QStringLiteral("-o"), out});
        if (!message.isEmpty()) {
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.err.trimmed(), QStringLiteral(LEXMINT_TEST_DIR "/data/escapes/") + message);
            QCOMPARE(readFile(out), QByteArray("previous contents"));
            return;
        }
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(gnuAccepts(out, &gnu), qPrintable(gnu));
        // Success is judged by GNU's reading: msgcat's normal form of OUT must equal that of the
        // input, whatever layout lexkit chose.
        QCOMPARE(gnuNormalForm(out), gnuNormalForm(in));
    }

    // A catalogue saved with the line ends of old Mac systems (a carriage return alone)
    // is read line by line: formatted, its entries come back; counted, they count.
    void oldMacLineEnds()
    {
        const QString in = QStringLiteral(LEXMINT_TEST_DIR "/data/old-mac-line-ends.po");
        // Guards the fixture itself: it must use lone carriage returns, with no line feed
        // anywhere.
        QVERIFY(!readFile(in).contains('\n'));
        const ProgramRun r = lexkit({QStringLiteral("format"), in});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        // The literals are split after \xC3\x96 and \xC3\x9F because a hex escape would otherwise
        // also take the following "ff" or "e" as hex digits.
        QCOMPARE(r.outBytes, QByteArray("msgid \"\"\r\nmsgstr \"\"\r\n\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n\r\n"
                                        "#: a.pas:1\r\nmsgid \"Open\"\r\nmsgstr \"\xC3\x96""ffnen\"\r\n\r\n"
                                        "msgid \"Close\"\r\nmsgstr \"Schlie\xC3\x9F""en\"\r\n\r\n"));
        // stats --check reads the same file, so both commands are shown to split it into the same
        // two entries.
        const ProgramRun stats = lexkit({QStringLiteral("stats"), QStringLiteral("--check"), in});
        QCOMPARE(stats.exitCode, 0);
        QVERIFY2(stats.out.contains(QStringLiteral("Number of entries: 2")), qPrintable(stats.out));
        QVERIFY2(stats.out.contains(QStringLiteral("Translated: 2 (100%)")), qPrintable(stats.out));
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("inOutput");
        // Exit code 0 goes with help, 1 with a file that is missing or is a folder, and 2 with a
        // malformed command line.
        QTest::newRow("help") << QStringList{"format", "--help"} << 0 << "Usage: lexkit format FILE [-o OUT]";
        QTest::newRow("missing file") << QStringList{"format", "/nonexistent/x.po"} << 1
                                      << "file \"/nonexistent/x.po\" does not exist";
        QTest::newRow("a folder") << QStringList{"format", "/"} << 1 << "\"/\" is not a file";
        QTest::newRow("no file") << QStringList{"format"} << 2 << "no input file";
        QTest::newRow("-o without a name") << QStringList{"format", "x.po", "-o"} << 2 << "-o needs one file name";
        QTest::newRow("unknown option") << QStringList{"format", "--sort", "x.po"} << 2 << "unknown option \"--sort\"";
        QTest::newRow("two inputs") << QStringList{"format", "a.po", "b.po"} << 2 << "one input file only";
        QTest::newRow("listed in lexkit --help") << QStringList{"--help"} << 0 << "format";
    }
    void arguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, inOutput);
        const ProgramRun r = lexkit(args);
        QCOMPARE(r.exitCode, exitCode);
        // The text is looked for in standard output and standard error together, so the test does
        // not fix which stream carries it.
        const QString all = r.out + r.err;
        QVERIFY2(all.contains(inOutput), qPrintable(all));
    }

    // The message names the file being written and keeps the system's reason; an old
    // OUT stays as it was and nothing else is left in its folder.
    void outputThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<qint64>("sizeLimit");   // the process's file size limit, 0: none
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "no/dir/out.po" << qint64(0)
                                        << "Cannot create file \"%1/no/dir/out.po\". No such file or directory";
        // A write refused half way, as on a full disk.
        QTest::newRow("write refused") << "out.po" << qint64(1000)
                                       << "Cannot write file \"%1/out.po\". File too large";
    }
    void outputThatCannotBeWritten()
    {
        QFETCH(QString, output);
        QFETCH(qint64, sizeLimit);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Adding 200 entries makes the output well over the 1000-byte limit, so the write fails
        // part way rather than at open.
        QByteArray big = goodPo;
        for (int i = 0; i < 200; ++i)
            big += "\nmsgid \"entry " + QByteArray::number(i) + "\"\nmsgstr \"Eintrag\"\n";
        const QString in = writeFile(dir, "in.po", big);
        const QString out = writeFile(dir, "out.po", "previous contents");

        QProcess p;
        // The modifier runs in the child before the program starts. Ignoring SIGXFSZ makes a write
        // past the limit fail with EFBIG, reported as "File too large", instead of killing the
        // process. The soft and hard limits are both set.
        p.setChildProcessModifier([sizeLimit] {
            if (sizeLimit > 0) {
                ::signal(SIGXFSZ, SIG_IGN);
                const struct rlimit limit = {rlim_t(sizeLimit), rlim_t(sizeLimit)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
        });
        // QProcess is used here instead of runProgram because the child needs the size limit set
        // before it starts.
        p.start(QStringLiteral(LEXKIT_PATH), {QStringLiteral("format"), in, QStringLiteral("-o"), dir.filePath(output)});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        // %1 is filled with the temporary folder, giving the absolute path the message must name.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()).trimmed(), message.arg(dir.path()));
        QCOMPARE(readFile(out), QByteArray("previous contents"));
        // Hidden files are listed too, so a temporary file left next to OUT would make this list
        // longer than in.po and out.po.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"in.po", "out.po"}));
    }

    // OUT keeps what it was: a link stays a link (its file gets the result), and the
    // file keeps its permission bits.
    void outputKeepsWhatItIs()
    {
        QTemporaryDir dir;
        const QString in = writeFile(dir, "in.po", goodPo);
        // The real file sits in "store", and out.po in the top folder links to it through the
        // relative target "store/out.po", which resolves from the link's own folder.
        QDir(dir.path()).mkdir(QStringLiteral("store"));
        const QString real = writeFile(dir, "store/out.po", "previous contents");
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0640), 0);
        const QString out = dir.filePath(QStringLiteral("out.po"));
        QVERIFY(QFile::link(QStringLiteral("store/out.po"), out));
        const ProgramRun r = lexkit({QStringLiteral("format"), in, QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, 0);
        // The link must still be a link, so the result went through it to the target instead of a
        // regular file being put in its place.
        QVERIFY(QFileInfo(out).isSymLink());
        QCOMPARE(readFile(real), goodOut);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0640);
        // Only out.po may remain in "store"; no temporary file is left beside the target.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("store"))).entryList(QDir::Files | QDir::Hidden), QStringList{"out.po"});
    }
};

// Builds a main with a QCoreApplication, with no GUI, that runs every private slot of
// TestFormatCommand.
QTEST_GUILESS_MAIN(TestFormatCommand)
#include "tst_formatcommand.moc"
