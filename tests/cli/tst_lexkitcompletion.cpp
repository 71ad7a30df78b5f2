// The bash completion of lexkit, run by bash against the built lexkit: commands, the
// options of each command as lexkit's help names them, folders for project commands and
// PO files for the others.

#include "ProgramRun.h"
#include "TestFiles.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The completion script is read straight from the source tree, so each run tests the current
// script against the built lexkit.
const QString Completion = QStringLiteral(LEXMINT_SOURCE_DIR "/desktop/lexkit.bash-completion");

// What the completion offers for the words typed so far (the last one being completed).
QStringList complete(const QStringList &typed, const QString &workDir)
{
    // Word 0 of COMP_WORDS is lexkit's path and each typed word follows it in single quotes,
    // unescaped, so a typed word cannot hold a single quote. For typed {"merge", "--co"} this
    // gives COMP_WORDS=('<lexkit>' 'merge' '--co').
    QString script = QStringLiteral("source '%1'\nCOMP_WORDS=('%2'").arg(Completion, QStringLiteral(LEXKIT_PATH));
    for (const QString &word : typed)
        script += QStringLiteral(" '%1'").arg(word);
    // COMP_CWORD is typed.size(), which is the index of the last typed word, so that word is the
    // one being completed. _lexkit is called directly, and COMPREPLY is printed one candidate per
    // line.
    script += QStringLiteral(")\nCOMP_CWORD=%1\n_lexkit\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n").arg(typed.size());
    ProgramRunOptions options;
    options.workDir = workDir;
    const ProgramRun r = runProgram(QStringLiteral("bash"), {QStringLiteral("-c"), script}, options);
    // Empty lines are dropped, so "no candidates" comes back as an empty list. The sort makes the
    // comparison independent of the order the script offers in; every expected list below is
    // written sorted.
    QStringList offered = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    offered.sort();
    return offered;
}

} // namespace

class TestLexkitCompletion : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
            QSKIP("bash is not installed");
        // notes.txt is neither a PO file nor a folder, so the file rows show that it is left out,
        // while the folder "project" is offered.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("project/src")));
        for (const char *name : {"de.po", "default.pot", "notes.txt"})
            writeFile(m_dir.filePath(QString::fromLatin1(name)), "");
    }

    void offers_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("expected");
        // An empty first word offers every command together with --help.
        QTest::newRow("commands") << QStringList{""}
                                  << QStringList{"--help", "check", "compare", "compile", "embed", "extract", "format",
                                                 "help", "merge", "pseudo", "stats", "update"};
        QTest::newRow("a command") << QStringList{"ex"} << QStringList{"extract"};
        QTest::newRow("an option") << QStringList{"merge", "--co"} << QStringList{"--codepage", "--compendium"};
        QTest::newRow("an option only described") << QStringList{"extract", "--no"} << QStringList{"--no-recurse"};
        QTest::newRow("options of compare") << QStringList{"compare", "--"}
                                            << QStringList{"--help", "--list", "--no-backup", "--take-all"};
        QTest::newRow("a short option") << QStringList{"format", "-"} << QStringList{"--help", "-o"};
        QTest::newRow("PO files and folders") << QStringList{"stats", ""}
                                              << QStringList{"de.po", "default.pot", "project"};
        QTest::newRow("project folders") << QStringList{"update", ""} << QStringList{"project"};
        // The word after --measure is completing that option's value, so no PO files or folders
        // are offered.
        QTest::newRow("no value to guess") << QStringList{"merge", "de.po", "--measure", ""} << QStringList{};
    }
    void offers()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, expected);
        QCOMPARE(complete(typed, m_dir.path()), expected);
    }
};

QTEST_MAIN(TestLexkitCompletion)
#include "tst_lexkitcompletion.moc"
