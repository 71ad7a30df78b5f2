// What every lexkit command shares: arguments that are not valid UTF-8 are refused
// before anything is read or written, a report that cannot reach standard output makes
// the command fail, "--" ends the options and "-" is standard input for a catalogue
// that is read.

#include "TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

const QByteArray Translation = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                               "msgid \"Open\"\nmsgstr \"\xc3\x96\x66\x66nen\"\n";

struct RawRun {
    int exitCode = -1;
    QByteArray err;
};

// Runs lexkit with arguments given as bytes, as a shell passes them (QProcess would
// have to decode them first).
RawRun runRaw(const QList<QByteArray> &args, const QString &errFile)
{
    QByteArray program(LEXKIT_PATH);
    std::vector<char *> argv{program.data()};
    QList<QByteArray> copies = args;
    for (QByteArray &a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray errPath = QFile::encodeName(errFile);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    RawRun r;
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            r.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.err = readFile(errFile);
    return r;
}

struct InputRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs lexkit in folder with `input` on its standard input.
InputRun runWithInput(const QStringList &args, const QString &folder, const QByteArray &input)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(LEXKIT_PATH), args);
    InputRun r;
    if (!p.waitForStarted(60000))
        return r;
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// True once the process waits in a read of its standard input (Linux: the system call
// it is blocked in is read(), on a descriptor of the same pipe as descriptor 0).
bool waitsForStandardInput(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> call = f.readAll().split(' ');
    if (call.size() < 2 || call[0] != "0")
        return false;
    bool ok = false;
    const int fd = call[1].toInt(&ok, 16);
    const QString fds = QStringLiteral("/proc/%1/fd/").arg(pid);
    return ok && QFile::symLinkTarget(fds + QString::number(fd)) == QFile::symLinkTarget(fds + QStringLiteral("0"));
}

const QByteArray Other = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                         "msgid \"Open\"\nmsgstr \"Auf\"\n\nmsgid \"Close\"\nmsgstr \"Zu\"\n";

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // A file name in Latin-1 (as older systems wrote them) is refused with its bytes
    // shown, and no file appears: nothing under a decoded, different name either.
    void namesThatAreNotUtf8AreRefused_data()
    {
        QTest::addColumn<QList<QByteArray>>("args");   // @ stands for the test folder
        QTest::newRow("merge") << QList<QByteArray>{"merge", "@/lat\xe9n.po", "@/default.pot"};
        QTest::newRow("format output") << QList<QByteArray>{"format", "@/de.po", "-o", "@/lat\xe9n.po"};
        QTest::newRow("stats") << QList<QByteArray>{"stats", "@/lat\xe9n.po"};
    }
    void namesThatAreNotUtf8AreRefused()
    {
        QFETCH(QList<QByteArray>, args);
        QTemporaryDir dir;
        QTemporaryDir logs;
        const QByteArray folder = QFile::encodeName(dir.path());
        writeFile(dir.filePath(QStringLiteral("de.po")), Translation);
        writeFile(dir.filePath(QStringLiteral("default.pot")), Translation);
        // The file with the Latin-1 name exists: the refusal is not a "file not found".
        const QByteArray latin1Name = folder + "/lat\xe9n.po";
        {
            const int fd = ::open(latin1Name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, Translation.constData(), size_t(Translation.size())), ssize_t(Translation.size()));
            ::close(fd);
        }
        for (QByteArray &a : args)
            a.replace('@', folder);
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);

        const RawRun r = runRaw(args, logs.filePath(QStringLiteral("err")));
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(QString::fromUtf8(r.err),
                 QStringLiteral("lexkit: the argument \"%1/lat\\xE9n.po\" is not valid UTF-8; names in another "
                                "encoding cannot be used.\n")
                     .arg(dir.path()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
        QCOMPARE(readFile(QFile::decodeName(folder + "/de.po")), Translation);
    }

    // "--" ends the options of every command: what follows is a name even when it begins
    // with "-" (here files "-de.po" and "-other.po" and a folder "-project" in the
    // working folder); "-" is standard input wherever a catalogue is read.
    void endOfOptionsAndStandardInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("inOutput");   // found in standard output and error
        QTest::addColumn<QByteArray>("deAfter"); // "-de.po" afterwards; empty: unchanged
        QTest::newRow("format, an option without --") << QStringList{"format", "-de.po"} << QByteArray() << 2
                                                      << "unknown option \"-de.po\"" << QByteArray();
        QTest::newRow("format --") << QStringList{"format", "--", "-de.po"} << QByteArray() << 0
                                   << "msgstr \"\u00d6ffnen\"" << QByteArray();
        QTest::newRow("format -- --help") << QStringList{"format", "--", "--help"} << QByteArray() << 1
                                          << "file \"./--help\" does not exist" << QByteArray();
        QTest::newRow("stats --") << QStringList{"stats", "--check", "--", "-de.po"} << QByteArray() << 0
                                  << "Translated: 1 (100%)" << QByteArray();
        QTest::newRow("compare --") << QStringList{"compare", "--list", "--", "-de.po", "-other.po"} << QByteArray() << 1
                                    << "Open" << QByteArray();
        QTest::newRow("merge --") << QStringList{"merge", "--no-backup", "--", "-de.po", "-other.po"} << QByteArray() << 0
                                  << "Merged" << QByteArray("msgid \"Close\"");
        QTest::newRow("project command --") << QStringList{"compile", "--", "-project"} << QByteArray() << 1
                                            << "/-project/languages/de/default.mo" << QByteArray();
        QTest::newRow("format -") << QStringList{"format", "-"} << Other << 0 << "msgstr \"Zu\"" << QByteArray();
        QTest::newRow("format - with a syntax error") << QStringList{"format", "-"} << QByteArray("msgid \"a\"\nmsgstr \"b\n")
                                                      << 1 << "<stdin>:2: " << QByteArray();
        QTest::newRow("stats -") << QStringList{"stats", "-"} << Other << 0 << "<stdin>\nHeader:" << QByteArray();
        QTest::newRow("stats - twice") << QStringList{"stats", "-", "-"} << Other << 2 << "can be read once only" << QByteArray();
        QTest::newRow("compare, comparison from -") << QStringList{"compare", "--", "-de.po", "-"} << Other << 1
                                                    << "Open" << QByteArray();
        QTest::newRow("compare, edited from -") << QStringList{"compare", "-", "--", "-de.po"} << Other << 1
                                                << "Open" << QByteArray();
        QTest::newRow("compare --take-all into -") << QStringList{"compare", "--take-all", "-", "--", "-de.po"} << Other
                                                   << 2 << "cannot come from standard input" << QByteArray();
        QTest::newRow("compare - -") << QStringList{"compare", "-", "-"} << Other << 2 << "one of the two files only"
                                     << QByteArray();
        QTest::newRow("merge, template from -") << QStringList{"merge", "--no-backup", "--", "-de.po", "-"} << Other << 0
                                                << "Merged \"<stdin>\"" << QByteArray("msgid \"Close\"");
        QTest::newRow("merge into -") << QStringList{"merge", "-", "--", "-other.po"} << QByteArray() << 2
                                      << "cannot come from standard input" << QByteArray();
        QTest::newRow("merge --remember of -") << QStringList{"merge", "--remember", "--", "-de.po", "-"} << Other << 2
                                               << "--remember cannot keep standard input" << QByteArray();
    }
    void endOfOptionsAndStandardInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, inOutput);
        QFETCH(QByteArray, deAfter);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("-de.po")), Translation);
        writeFile(dir.filePath(QStringLiteral("-other.po")), Other);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("-project")));
        const InputRun r = runWithInput(args, dir.path(), input);
        const QString all = r.out + r.err;
        QVERIFY2(all.contains(inOutput), qPrintable(all));
        QCOMPARE(r.exitCode, exitCode);
        const QByteArray de = readFile(dir.filePath(QStringLiteral("-de.po")));
        if (deAfter.isEmpty())
            QCOMPARE(de, Translation);
        else
            QVERIFY2(de.contains(deAfter), de.constData());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("-"))));
    }

    // When the edited file changes while compare --take-all runs, nothing is written, and
    // the command says what happened and what to do: it asks no question it cannot take
    // an answer to.
    void takeAllOfAFileChangedMeanwhileStatesWhatHappened()
    {
        QTemporaryDir dir;
        const QString edited = dir.filePath(QStringLiteral("de.po"));
        writeFile(edited, Translation);
        QProcess p;
        p.start(QStringLiteral(LEXKIT_PATH), {QStringLiteral("compare"), QStringLiteral("--take-all"), edited, QStringLiteral("-")});
        QVERIFY(p.waitForStarted(60000));
        // The edited file is read first; the comparison is awaited on standard input.
        QVERIFY(QTest::qWaitFor([&] { return waitsForStandardInput(p.processId()); }, 60000));
        const QByteArray changed = Translation + "\nmsgid \"Save\"\nmsgstr \"\"\n";
        writeFile(edited, changed);
        p.write(Other);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(err, QStringLiteral("lexkit compare: \"%1\" was changed by another program while the command ran; "
                                     "nothing was written. Run the command again to compare the changed file.\n")
                          .arg(edited));
        QCOMPARE(readFile(edited), changed);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"de.po"});
    }

    // A report that does not reach standard output (a full disk) is a failure.
    void standardOutputThatCannotBeWritten_data()
    {
        QTest::addColumn<QStringList>("args");   // @ stands for the translation
        QTest::addColumn<int>("exitCode");
        QTest::newRow("stats") << QStringList{"stats", "@"} << 1;
        QTest::newRow("format to standard output") << QStringList{"format", "@"} << 1;
        QTest::newRow("help") << QStringList{"--help"} << 1;
        QTest::newRow("a failure keeps its own code") << QStringList{} << 2;
    }
    void standardOutputThatCannotBeWritten()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        const QString translation = dir.filePath(QStringLiteral("de.po"));
        writeFile(translation, Translation);
        args.replaceInStrings(QStringLiteral("@"), translation);

        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start(QStringLiteral(LEXKIT_PATH), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), exitCode);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("No space left on device")), qPrintable(err));
        QCOMPARE(readFile(translation), Translation);

        // The same run with a working standard output succeeds.
        if (exitCode == 1) {
            QProcess ok;
            ok.start(QStringLiteral(LEXKIT_PATH), args);
            QVERIFY(ok.waitForFinished(60000));
            QCOMPARE(ok.exitCode(), 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
