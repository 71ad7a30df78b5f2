// The JUnit and SARIF reports of lexkit check: valid against their schemas (a SARIF
// 2.1.0 schema of the objects written, a JUnit schema of what CI servers read), and
// saying what the text lines of the same run say.

#include "ProgramRun.h"
#include "TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QTest>

namespace {

// Every check run works inside this folder, and the paths in Files are relative to it.
const QString Cases = QStringLiteral(LEXMINT_TEST_DIR "/cases");
// The default file set; together these catalogues must yield findings, since
// sarifSaysWhatTheLinesSay expects exit code 1 from them.
const QStringList Files{QStringLiteral("accelerator/de.po"), QStringLiteral("text-shape/de.po"),
                        QStringLiteral("pascal-format/de.po"), QStringLiteral("plural-forms/noheader.po")};

// Builds the command line as check, then the options, then the catalogue names, so callers pass
// options without repeating the files.
ProgramRun check(const QStringList &options, const QStringList &files = Files)
{
    return runProgram(QStringLiteral(LEXKIT_PATH), QStringList{QStringLiteral("check")} + options + files,
                      {.workDir = Cases});
}

// Empty lines are dropped so that a trailing newline does not count as one more line of output.
QStringList lines(const QString &text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

} // namespace

class TestCheckReports : public QObject {
    Q_OBJECT

private slots:
    // Rebuilds each text line from the fields of a SARIF result and expects the same lines, in the
    // same order, as a plain run over the same files.
    void sarifSaysWhatTheLinesSay()
    {
        const ProgramRun text = check({});
        const ProgramRun sarif = check({QStringLiteral("--format=sarif")});
        QCOMPARE(sarif.exitCode, text.exitCode);
        // Pinning exit code 1 makes sure there are findings to compare, not two empty lists that
        // would match.
        QCOMPARE(sarif.exitCode, 1);
        QJsonParseError error;
        const QJsonObject log = QJsonDocument::fromJson(sarif.outBytes, &error).object();
        // A parse failure stops the test here, before an empty object can produce a vague mismatch
        // further down.
        QCOMPARE(error.error, QJsonParseError::NoError);
        // Only the first run is read; results in any later run would not be compared.
        const QJsonObject run = log.value(u"runs").toArray().at(0).toObject();
        const QJsonArray rules = run.value(u"tool").toObject().value(u"driver").toObject().value(u"rules").toArray();
        QStringList got;
        for (const QJsonValue &v : run.value(u"results").toArray()) {
            const QJsonObject r = v.toObject();
            const QJsonObject where = r.value(u"locations").toArray().at(0).toObject().value(u"physicalLocation").toObject();
            // Each result's ruleIndex must point at the driver rule whose id equals its ruleId.
            QCOMPARE(rules.at(r.value(u"ruleIndex").toInt()).toObject().value(u"id").toString(), r.value(u"ruleId").toString());
            // A result at startLine 7 of accelerator/de.po becomes "accelerator/de.po:7: "
            // followed by the level, the rule id in brackets and the message, which is the shape
            // of a text line.
            got << QStringLiteral("%1:%2: %3: [%4] %5")
                       .arg(where.value(u"artifactLocation").toObject().value(u"uri").toString())
                       .arg(where.value(u"region").toObject().value(u"startLine").toInt())
                       .arg(r.value(u"level").toString(), r.value(u"ruleId").toString(),
                            r.value(u"message").toObject().value(u"text").toString());
        }
        QCOMPARE(got, lines(text.out));
    }

    // The rows cover a log with findings, a log with a file that cannot be read, and a log with no
    // result at all.
    void sarifValidates_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("findings") << Files;
        QTest::newRow("an unreadable file") << QStringList{QStringLiteral("accelerator/de.po"), QStringLiteral("unreadable/de.po")};
        QTest::newRow("nothing found") << QStringList{QStringLiteral("clean/de.po")};
    }
    void sarifValidates()
    {
        QFETCH(QStringList, files);
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // The jsonschema import is probed in a child process, and a nonzero exit code from that
        // probe counts as not installed.
        if (python.isEmpty() || runProgram(python, {QStringLiteral("-c"), QStringLiteral("import jsonschema")}).exitCode != 0)
            QSKIP("python3 with jsonschema is not installed");
        // Passes --format and sarif as separate arguments, while the other tests use the
        // --format=sarif form, so both spellings are exercised.
        const ProgramRun sarif = check({QStringLiteral("--format"), QStringLiteral("sarif")}, files);
        QTemporaryDir dir;
        // The log is written to a file because the validator script opens both of its arguments by
        // path.
        writeFile(dir.filePath(QStringLiteral("log.sarif")), sarif.outBytes);
        // argv[1] is the log and argv[2] is the schema; FormatChecker also validates the string
        // formats that the schema declares.
        const ProgramRun valid = runProgram(
            python, {QStringLiteral("-c"),
                     QStringLiteral("import json, sys, jsonschema\n"
                                    "jsonschema.validate(json.load(open(sys.argv[1])), json.load(open(sys.argv[2])),"
                                    " format_checker=jsonschema.FormatChecker())\n"),
                     dir.filePath(QStringLiteral("log.sarif")),
                     QStringLiteral(LEXMINT_TEST_DIR "/schemas/sarif-2.1.0-subset.json")});
        // When validation fails, the validator's stderr holds the jsonschema message.
        QVERIFY2(valid.exitCode == 0, qPrintable(valid.err));
        const QJsonObject run = QJsonDocument::fromJson(sarif.outBytes).object().value(u"runs").toArray().at(0).toObject();
        const bool unreadable = files.contains(QStringLiteral("unreadable/de.po"));
        // An unreadable file gives 2, even though accelerator/de.po in the same run has findings;
        // otherwise the clean catalogue alone gives 0 and findings give 1.
        QCOMPARE(sarif.exitCode, unreadable ? 2 : files.contains(QStringLiteral("clean/de.po")) ? 0 : 1);
        // executionSuccessful is false only when a file could not be read; a run with findings
        // still counts as successful.
        QCOMPARE(run.value(u"invocations").toArray().at(0).toObject().value(u"executionSuccessful").toBool(), !unreadable);
    }

    void junitValidatesAndCountsFailures_data()
    {
        // The --fail-on level decides which findings become failure elements.
        QTest::addColumn<QString>("failOn");
        QTest::newRow("errors fail") << "error";
        QTest::newRow("warnings fail too") << "warning";
    }
    void junitValidatesAndCountsFailures()
    {
        QFETCH(QString, failOn);
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (xmllint.isEmpty())
            QSKIP("xmllint is not installed");
        // The unreadable file is added so that the report holds an error element next to the
        // failures.
        const QStringList files = Files + QStringList{QStringLiteral("unreadable/de.po")};
        const ProgramRun junit = check({QStringLiteral("--format=junit"), QStringLiteral("--fail-on=") + failOn}, files);
        // The read error makes the exit code 2 whatever --fail-on says.
        QCOMPARE(junit.exitCode, 2);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("report.xml")), junit.outBytes);
        const ProgramRun valid = runProgram(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                                      QStringLiteral(LEXMINT_TEST_DIR "/schemas/junit.xsd"),
                                                      dir.filePath(QStringLiteral("report.xml"))});
        QVERIFY2(valid.exitCode == 0, qPrintable(valid.err));

        // The reference count comes from a text run over Files only, so the unreadable file is not
        // counted as a finding.
        const QStringList text = lines(check({}, Files).out);
        // With warning, every text line is a failure; with error, only lines holding ": error: ["
        // count. For example, 5 lines of which 3 are errors give 5 or 3.
        const qsizetype failing = failOn == QLatin1String("warning")
                                      ? text.size()
                                      : std::count_if(text.cbegin(), text.cend(),
                                                      [](const QString &l) { return l.contains(QLatin1String(": error: [")); });
        QXmlStreamReader xml(junit.outBytes);
        // declaredFailures starts at -1 so that a report without a testsuites element fails the
        // comparison instead of matching zero.
        int failures = 0, errors = 0, declaredFailures = -1;
        while (!xml.atEnd()) {
            // Only start tags are counted; text, end tags and other tokens are skipped.
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("testsuites"))
                declaredFailures = xml.attributes().value(QStringLiteral("failures")).toInt();
            // Each comparison adds 1 when it is true, so this counts the elements by name.
            failures += xml.name() == QLatin1String("failure");
            errors += xml.name() == QLatin1String("error");
        }
        QVERIFY(!xml.hasError());
        QCOMPARE(failures, failing);
        QCOMPARE(declaredFailures, failing);
        // There is exactly one error element, for the unreadable file, so findings never become
        // error elements at either level.
        QCOMPARE(errors, 1);
    }
};

QTEST_GUILESS_MAIN(TestCheckReports)
#include "tst_checkreports.moc"
