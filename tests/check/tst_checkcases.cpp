// lexkit check on case folders: each folder below cases/ holds the catalogues to check,
// "args" (more arguments, one a line; the catalogues' names come last), "expected" (the
// lines lexkit prints, the files named as given) and "exit" (the exit code).

#include "ProgramRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QTest>

class TestCheckCases : public QObject {
    Q_OBJECT

private slots:
    void cases_data()
    {
        QTest::addColumn<QString>("folder");
        const QDir root(QStringLiteral(LEXMINT_TEST_DIR "/cases"));
        for (const QString &name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            QTest::newRow(qPrintable(name)) << root.filePath(name);
    }
    void cases()
    {
        QFETCH(QString, folder);
        const QDir dir(folder);
        QStringList args{QStringLiteral("check")};
        if (dir.exists(QStringLiteral("args")))
            args += QString::fromUtf8(readFile(dir.filePath(QStringLiteral("args")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        args += dir.entryList({QStringLiteral("*.po")}, QDir::Files, QDir::Name);
        const ProgramRun run = runProgram(QStringLiteral(LEXKIT_PATH), args, {.workDir = folder});
        const QStringList expected =
            QString::fromUtf8(readFile(dir.filePath(QStringLiteral("expected")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList got = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (got != expected) {
            qInfo().noquote() << "lexkit printed:\n" + run.out + run.err;
            QCOMPARE(got, expected);
        }
        QCOMPARE(run.exitCode, QString::fromUtf8(readFile(dir.filePath(QStringLiteral("exit")))).trimmed().toInt());
    }
};

QTEST_GUILESS_MAIN(TestCheckCases)
#include "tst_checkcases.moc"
