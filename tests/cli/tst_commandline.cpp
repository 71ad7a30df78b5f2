// What every lexkit command shares: arguments that are not valid UTF-8 are refused
// before anything is read or written, and a report that cannot reach standard output
// makes the command fail.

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
