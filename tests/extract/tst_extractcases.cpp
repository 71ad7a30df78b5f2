// Runs every fixture project under cases/ through the template action and compares what
// it reports and writes with the case's expectations. A case is a folder:
//
//   project/        the project directory: sources, lexkit.ini, ignore.po, ...
//   case.ini        optional run settings, section [run]:
//                     answer=yes|no        answer to the overwrite question (default no)
//                     overwrite=1          replace templates without asking (as --overwrite)
//                     mask=..., recurse=0|1  overrides of the project's choice (as lexkit's options)
//                     cancelAfter=N        the user cancels after N event-processing calls
//                     xgettext=missing     no xgettext in the program folder nor on PATH
//   before/         files put into the output folder before the run (existing templates)
//   expected/       transcript.txt: every report of the action, one per line, then the
//                   result; and every file the output folder holds afterwards
//
// Every catalogue the run wrote must also pass GNU msgfmt --check (where msgfmt is
// installed): a template the gettext tools reject is of no use, whatever it holds.
//
// Paths in the outputs are written as <OUT>, <PROJECT> and <CASE>, header dates as DATE.
// With LEXMINT_UPDATE_CASES=1 the test writes what it got into expected/ instead (review
// the difference before committing it).

#include "actions/ActionReporter.h"
#include "platform/IniFile.h"
#include "workbench/ProjectSettings.h"
#include "workbench/TemplateAction.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace lexmint;

namespace {

const QString CasesDir = QStringLiteral(LEXMINT_TEST_DIR "/cases");

class Recorder : public ActionReporter {
public:
    QStringList transcript;
    bool answerYes = false;
    int cancelAfter = -1;
    int eventCalls = 0;

    void appendLog(const QString &line) override { transcript << QStringLiteral("log: ") + line; }
    void setStatus(const QString &text) override { transcript << QStringLiteral("status: ") + text; }
    void setLineNumber(int line) override { transcript << QStringLiteral("line: ") + QString::number(line); }
    bool askYesNo(const QString &question) override
    {
        transcript << QStringLiteral("ask: ") + question + (answerYes ? QStringLiteral(" -> yes") : QStringLiteral(" -> no"));
        return answerYes;
    }
    void showError(const QString &message) override { transcript << QStringLiteral("error: ") + message; }
    void processEvents() override { ++eventCalls; }
    bool isCancelled() const override { return cancelAfter >= 0 && eventCalls > cancelAfter; }
};

QString resultName(TemplateResult r)
{
    switch (r) {
    case TemplateResult::Created: return QStringLiteral("Created");
    case TemplateResult::Declined: return QStringLiteral("Declined");
    case TemplateResult::Incomplete: return QStringLiteral("Incomplete");
    case TemplateResult::Cancelled: return QStringLiteral("Cancelled");
    case TemplateResult::Failed: return QStringLiteral("Failed");
    }
    return {};
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Relative names of the files below dir.
QStringList filesBelow(const QString &dir)
{
    QStringList names;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(dir).relativeFilePath(it.next());
    names.sort();
    return names;
}

void copyTree(const QString &from, const QString &to)
{
    for (const QString &name : filesBelow(from)) {
        QDir().mkpath(QFileInfo(to + u'/' + name).path());
        QVERIFY(QFile::copy(from + u'/' + name, to + u'/' + name));
    }
}

struct Placeholders {
    QList<std::pair<QString, QString>> paths;   // longest first
    QString apply(QString text) const
    {
        for (const auto &[path, name] : paths) {
            text.replace(path, name);
            text.replace(QDir::toNativeSeparators(path), name);
        }
#ifdef Q_OS_WIN
        // Messages show paths with the platform's delimiter; the expected files use "/".
        static const QRegularExpression shown(QStringLiteral("<(?:OUT|PROJECT|CASE)>[^\\s\"]*"));
        for (auto m = shown.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            text.replace(match.capturedStart(), match.capturedLength(), QDir::fromNativeSeparators(match.captured()));
        }
#endif
        static const QRegularExpression date(QStringLiteral("((?:POT-Creation|PO-Revision)-Date: )[0-9][^\\\\\"]*"));
        text.replace(date, QStringLiteral("\\1DATE"));
        return text;
    }
};

// The first difference of two texts, as a readable message.
QString firstDifference(const QString &what, const QString &expected, const QString &actual)
{
    const QStringList e = expected.split(u'\n');
    const QStringList a = actual.split(u'\n');
    for (qsizetype i = 0; i < qMax(e.size(), a.size()); ++i) {
        const QString el = i < e.size() ? e[i] : QStringLiteral("<end>");
        const QString al = i < a.size() ? a[i] : QStringLiteral("<end>");
        if (el != al)
            return QStringLiteral("%1, line %2:\n  expected: %3\n  actual:   %4").arg(what).arg(i + 1).arg(el, al);
    }
    return {};
}

} // namespace

class TestExtractCases : public QObject {
    Q_OBJECT

private slots:
    void run_data();
    void run();
};

void TestExtractCases::run_data()
{
    QTest::addColumn<QString>("caseDir");
    const QStringList names = QDir(CasesDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << CasesDir + u'/' + name;
}

void TestExtractCases::run()
{
    QFETCH(QString, caseDir);
#ifdef Q_OS_WIN
    if (caseDir.endsWith(QLatin1String("/nowildcards")))
        QSKIP("the expected message carries the POSIX system's text for a folder opened as a file");
#endif
    const QString project = caseDir + QStringLiteral("/project");
    QVERIFY2(QFileInfo(project).isDir(), "a case needs a project folder");

    // The output folder lies three levels below a folder of its own, so that a template
    // written outside it is seen.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString out = root.path() + QStringLiteral("/a/b/out");
    QVERIFY(QDir().mkpath(out));
    if (QFileInfo(caseDir + QStringLiteral("/before")).isDir())
        copyTree(caseDir + QStringLiteral("/before"), out);

    const IniFile caseIni(caseDir + QStringLiteral("/case.ini"));
    const QString Run = QStringLiteral("run");
    Recorder reporter;
    reporter.answerYes = caseIni.readString(Run, QStringLiteral("answer")) == QLatin1String("yes");
    reporter.cancelAfter = caseIni.readInteger(Run, QStringLiteral("cancelAfter"), -1);
    TemplateRunOptions options;
    options.generator = QStringLiteral("Lexdesk 1.0.0");
    options.outputDir = out;
    options.overwrite = caseIni.readBool(Run, QStringLiteral("overwrite"), false);
    if (caseIni.hasKey(Run, QStringLiteral("mask")))
        options.mask = caseIni.readString(Run, QStringLiteral("mask"));
    if (caseIni.hasKey(Run, QStringLiteral("recurse")))
        options.recurse = caseIni.readBool(Run, QStringLiteral("recurse"), false);

    const QByteArray savedPath = qgetenv("PATH");
    QTemporaryDir emptyFolder;
    const bool noTool = caseIni.readString(Run, QStringLiteral("xgettext")) == QLatin1String("missing");
    if (noTool) {
        options.programFolder = emptyFolder.path();
        qputenv("PATH", emptyFolder.path().toLocal8Bit());
    }
    const ProjectSettings settings = LoadProjectSettings(project, SelectableLanguages());
    TemplateAction action(project, settings, reporter, options);
    const TemplateResult result = action.run();
    if (noTool)
        qputenv("PATH", savedPath);
    reporter.transcript << QStringLiteral("result: ") + resultName(result);

    // Nothing may have been written beside the output folder.
    QCOMPARE(filesBelow(root.path()).filter(QRegularExpression(QStringLiteral("^(?!a/b/out/)"))), QStringList());
    // The sources are only read.
    QVERIFY(!QFileInfo::exists(project + QStringLiteral("/default.po")));

    Placeholders placeholders;
    placeholders.paths = {{out, QStringLiteral("<OUT>")},
                          {QDir(project).canonicalPath(), QStringLiteral("<PROJECT>")},
                          {project, QStringLiteral("<PROJECT>")},
                          {caseDir, QStringLiteral("<CASE>")}};
    QMap<QString, QString> actual;
    actual.insert(QStringLiteral("transcript.txt"), placeholders.apply(reporter.transcript.join(u'\n') + u'\n'));
    for (const QString &name : filesBelow(out))
        actual.insert(name, placeholders.apply(QString::fromUtf8(readAll(out + u'/' + name))));

    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    for (const QString &name : filesBelow(out)) {
        const QString written = out + u'/' + name;
        const QString before = caseDir + QStringLiteral("/before/") + name;
        if (msgfmt.isEmpty() || !name.endsWith(QLatin1String(".po"))
            || (QFileInfo::exists(before) && readAll(before) == readAll(written)))
            continue;
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(msgfmt, {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), written});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0,
                 qPrintable(name + QStringLiteral(": ") + QString::fromLocal8Bit(check.readAll())));
    }

    const QString expectedDir = caseDir + QStringLiteral("/expected");
    if (qEnvironmentVariableIntValue("LEXMINT_UPDATE_CASES")) {
        QDir(expectedDir).removeRecursively();
        for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
            QDir().mkpath(QFileInfo(expectedDir + u'/' + it.key()).path());
            QFile f(expectedDir + u'/' + it.key());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(it.value().toUtf8());
        }
        QSKIP("expectations written");
    }

    QCOMPARE(actual.keys(), filesBelow(expectedDir));
    for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
        const QString expected = QString::fromUtf8(readAll(expectedDir + u'/' + it.key()));
        const QString diff = firstDifference(it.key(), expected, it.value());
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

QTEST_GUILESS_MAIN(TestExtractCases)
#include "tst_extractcases.moc"
