// Free Pascal Format() directives: the check of a translation against its msgid, held
// against GNU msgfmt's verdicts and against what Free Pascal's Format() does with them.

#include "ProgramRun.h"
#include "TestFiles.h"
#include "catalog/PascalFormat.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

// One row of cases.tsv: msgid, translation, this suite's verdict, the Free Pascal outcome,
// msgfmt's verdict and an optional note; line is the row's line in the file, used in messages.
struct Case {
    QString msgid, translation, verdict, fpc, gnu, why;
    int line = 0;
};

// Skips empty lines and lines starting with '#', and stops the run on a row with fewer than five
// tab-separated columns. Every physical line is counted, so line numbers match the file.
QList<Case> readCases()
{
    QList<Case> cases;
    QFile f(QStringLiteral(LEXMINT_TEST_DIR "/data/pascal-format/cases.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cases.tsv cannot be read");
    int line = 0;
    while (!f.atEnd()) {
        const QString text = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n'));
        ++line;
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList c = text.split(QLatin1Char('\t'));
        if (c.size() < 5)
            qFatal("cases.tsv:%d: too few columns", line);
        // value(5) gives an empty note when the sixth column is absent.
        cases.append({c[0], c[1], c[2], c[3], c[4], c.value(5), line});
    }
    return cases;
}

// "same" means msgfmt should agree with this suite's verdict; any other value is msgfmt's own
// verdict.
QString expectedGnuVerdict(const Case &c) { return c.gnu == QLatin1String("same") ? c.verdict : c.gnu; }

QByteArray poString(const QString &s)
{
    QByteArray out = s.toUtf8();
    // Backslashes are escaped before quotes, so the backslash added before a quote is not doubled:
    // a"b becomes "a\"b".
    out.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + out + '"';
}

// Doubles single quotes for a Pascal literal: it's becomes 'it''s'.
QString pascalString(const QString &s) { return QLatin1Char('\'') + QString(s).replace(QStringLiteral("'"), QStringLiteral("''")) + QLatin1Char('\''); }

// The arguments a caller of the msgid passes: one value of the right kind per argument
// it reads, the integer 0 where it skips one.
QString pascalArguments(const QString &msgid)
{
    const PascalFormat f = PascalFormat::parse(msgid);
    QStringList values;
    for (const PascalArgumentUse &u : f.arguments()) {
        // Pads with the integer 0 until argument k sits at index k. For "%s %2:s %s" this gives
        // ['arg0', 0, 'arg2', 'arg3'].
        while (values.size() < u.argument)
            values.append(QStringLiteral("0"));
        switch (u.kind) {
        // Integers are 100 plus the argument index, e.g. 101 for argument 1.
        case PascalArgKind::Integer: values.append(QString::number(100 + u.argument)); break;
        case PascalArgKind::Float: values.append(QStringLiteral("1.5")); break;
        case PascalArgKind::String: values.append(pascalString(QStringLiteral("arg%1").arg(u.argument))); break;
        case PascalArgKind::Pointer: values.append(QStringLiteral("nil")); break;
        }
    }
    return QLatin1Char('[') + values.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

class TestPascalFormat : public QObject {
    Q_OBJECT

private slots:
    void verdicts_data()
    {
        QTest::addColumn<QString>("msgid");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("verdict");
        for (const Case &c : readCases())
            QTest::addRow("line %d: %s -> %s", c.line, qPrintable(c.msgid), qPrintable(c.translation))
                << c.msgid << c.translation << c.verdict;
    }
    void verdicts()
    {
        QFETCH(QString, msgid);
        QFETCH(QString, translation);
        QFETCH(QString, verdict);
        const std::optional<QString> problem = CheckPascalFormat(msgid, translation);
        // Only "ok" expects no problem; any other verdict expects one. The failure message shows
        // the problem found, or says none was found.
        QVERIFY2((verdict == QLatin1String("ok")) == !problem.has_value(),
                 qPrintable(problem.value_or(QStringLiteral("no problem found"))));
    }

    void arguments_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");   // argument:kind letter, in order of the arguments
        // Each entry is the argument index and a letter picked from "ifsp" by the kind's enum
        // value, so Integer, Float, String and Pointer must stay in that order.
        QTest::newRow("running counter") << "%s %d %f %p" << "0s 1i 2f 3p";
        // An explicit index moves the counter: %2:s reads argument 2, and the next plain %s reads
        // 3.
        QTest::newRow("index moves the counter") << "%s %2:s %s" << "0s 2s 3s";
        // A star reads an integer argument for the width before the value's own argument.
        QTest::newRow("star width") << "%*d" << "0i 1i";
        QTest::newRow("star width and precision") << "%-*.*f" << "0i 1i 2f";
        QTest::newRow("star after an index") << "%1:*d %s" << "1i 2i 3s";
        QTest::newRow("star precision after an index") << "%2:.*f" << "2i 3f";
        QTest::newRow("literal percent signs take nothing") << "%% %5% %s" << "0s";
        // A star width on a padded percent sign still reads an integer, so the %s after it reads
        // argument 1.
        QTest::newRow("star of a padded percent sign") << "%*% %s" << "0i 1s";
        // An empty index reads like no index: the counter goes on from 0.
        QTest::newRow("empty index") << "%:s %s" << "0s 1s";
    }
    void arguments()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const PascalFormat f = PascalFormat::parse(text);
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        QStringList got;
        for (const PascalArgumentUse &u : f.arguments())
            got.append(QString::number(u.argument) + QLatin1Char("ifsp"[int(u.kind)]));
        QCOMPARE(got.join(QLatin1Char(' ')), expected);
    }

    void hasDirectives_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("plain text") << "Hello" << false;
        QTest::newRow("one directive") << "%d files" << true;
        QTest::newRow("index form") << "File %0:s" << true;
        QTest::newRow("upper case") << "%S" << true;
        QTest::newRow("a percentage") << "100%" << false;
        QTest::newRow("a lone percent sign inside") << "50% of %s" << false;
        QTest::newRow("escaped percent sign only") << "50%% off" << false;
        QTest::newRow("padded percent sign only") << "%5%" << false;
        QTest::newRow("unknown type") << "%y" << false;
        QTest::newRow("C length modifier") << "%ld items" << false;
        QTest::newRow("cut off") << "%5" << false;
        // Reading one argument as two kinds makes the text count as having no directives.
        QTest::newRow("two kinds for one argument") << "%0:s %0:d" << false;
    }
    void hasDirectives()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(HasPascalFormatDirectives(text), expected);
    }

    void invalidTextsSayWhere()
    {
        // The second directive, "%5*", has a star after width digits; the error names its number
        // and its text.
        const PascalFormat f = PascalFormat::parse(u"ok %s then %5*d");
        QVERIFY(!f.isValid());
        QVERIFY2(f.error().contains(QLatin1String("directive 2")) && f.error().contains(QLatin1String("%5*")),
                 qPrintable(f.error()));
    }

    void pluralFormsMayLeaveArgumentsOut()
    {
        // With the last argument true (a plural form), the translation may skip argument 0 and
        // read only 1. With false, skipping it is a problem, and even true does not allow changing
        // d to s.
        QVERIFY(!CheckPascalFormat(u"%d files in %s", u"one file in %1:s", true));
        QVERIFY(CheckPascalFormat(u"%d files in %s", u"one file in %1:s", false));
        QVERIFY(CheckPascalFormat(u"%d files", u"%s", true));
    }

    // Where the table says "same", msgfmt --check-format gives this suite's verdict; the
    // other rows record where it reads the text otherwise than Free Pascal does.
    void agreesWithMsgfmt()
    {
        const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
        if (msgfmt.isEmpty())
            QSKIP("GNU msgfmt is not installed");
        const QList<Case> cases = readCases();
        QByteArray po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
        int line = 4;
        QHash<int, int> caseOfLine;   // the msgid and msgstr lines of each case
        for (int i = 0; i < cases.size(); ++i) {
            po += "#, object-pascal-format\nmsgctxt \"" + QByteArray::number(i) + "\"\nmsgid " + poString(cases[i].msgid)
                  + "\nmsgstr " + poString(cases[i].translation) + "\n\n";
            caseOfLine.insert(line + 2, i);
            caseOfLine.insert(line + 3, i);
            line += 5;
        }
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("cases.po")), po);
        // The compiled output is discarded and the exit code is not checked; only the diagnostics
        // on stderr count.
        const ProgramRun run = runProgram(msgfmt, {QStringLiteral("--check-format"), QStringLiteral("-o"),
                                                   QStringLiteral("/dev/null"), dir.filePath(QStringLiteral("cases.po"))});
        QSet<int> failed;
        static const QRegularExpression where(QStringLiteral("cases\\.po:(\\d+): "));
        for (const QString &l : run.err.split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = where.match(l);
            if (m.hasMatch()) {
                // Each diagnostic's line must map to a case's msgid or msgstr; any other line
                // number fails the test.
                QVERIFY2(caseOfLine.contains(m.captured(1).toInt()), qPrintable(l));
                failed.insert(caseOfLine.value(m.captured(1).toInt()));
            }
        }
        for (int i = 0; i < cases.size(); ++i) {
            const bool gnuError = failed.contains(i);
            QVERIFY2(gnuError == (expectedGnuVerdict(cases[i]) == QLatin1String("error")),
                     qPrintable(QStringLiteral("cases.tsv:%1: msgfmt says %2 for \"%3\" -> \"%4\"")
                                    .arg(cases[i].line)
                                    .arg(gnuError ? QStringLiteral("error") : QStringLiteral("ok"), cases[i].msgid,
                                         cases[i].translation)));
        }
    }

    // Each translation is handed to Free Pascal's Format() with the arguments its msgid
    // takes: what the table says happens, happens.
    void agreesWithFreePascal()
    {
        const QString fpc = QStandardPaths::findExecutable(QStringLiteral("fpc"));
        if (fpc.isEmpty())
            QSKIP("Free Pascal is not installed");
        const QList<Case> cases = readCases();
        // T prints "<name> ran" when Format succeeds and "<name> raises" on EConvertError; no
        // other exception is caught.
        QString program = QStringLiteral(
            "program cases;\n{$mode objfpc}{$H+}\nuses SysUtils;\n"
            "procedure T(const n: string; const f: string; const a: array of const);\n"
            "begin\n  try\n    Format(f, a);\n    writeln(n, ' ran');\n"
            "  except\n    on E: EConvertError do writeln(n, ' raises');\n  end;\nend;\nbegin\n");
        QStringList expected;
        for (const Case &c : cases) {
            // Rows marked "-" in the fpc column are left out of the program.
            if (c.fpc == QLatin1String("-"))
                continue;
            const QString args = pascalArguments(c.msgid);
            const QString n = QString::number(c.line);
            // The msgid runs first and must always run; the translation then gets the same
            // arguments, built from the msgid.
            program += QStringLiteral("  T('%1 msgid', %2, %3);\n").arg(n, pascalString(c.msgid), args);
            program += QStringLiteral("  T('%1', %2, %3);\n").arg(n, pascalString(c.translation), args);
            expected << n + QStringLiteral(" msgid ran")
                     << n + (c.fpc == QLatin1String("raises") ? QStringLiteral(" raises") : QStringLiteral(" ran"));
        }
        program += QStringLiteral("end.\n");
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("cases.pas")), program.toUtf8());
        // -FE puts the compiled program into the temporary folder.
        const ProgramRun build = runProgram(fpc, {QStringLiteral("-FE") + dir.path(), dir.filePath(QStringLiteral("cases.pas"))},
                                            {.workDir = dir.path()});
        QVERIFY2(build.exitCode == 0, qPrintable(build.out + build.err));
        const ProgramRun run = runProgram(dir.filePath(QStringLiteral("cases")), {});
        QCOMPARE(run.exitCode, 0);
        // SkipEmptyParts drops the empty string after the last newline; the lines must come in the
        // same order as expected.
        QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    }
};

QTEST_GUILESS_MAIN(TestPascalFormat)
#include "tst_pascalformat.moc"
