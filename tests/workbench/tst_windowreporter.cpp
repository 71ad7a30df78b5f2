// How the workbench window shows the reports of a running step: gathered, but never
// held back from the user.

#include "workbench/WindowReporter.h"

#include "GuiTestMain.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace lexmint;

namespace {

QStringList lines(const QPlainTextEdit &log)
{
    return log.toPlainText().split(u'\n');
}

} // namespace

class TestWindowReporter : public QObject {
    Q_OBJECT

private slots:
    void withoutAStepEveryReportShowsAtOnce()
    {
        QPlainTextEdit log;
        QLabel status;
        QLabel lineNumber;
        WindowReporter reporter(&log, &status, &lineNumber, {});
        reporter.appendLog(QStringLiteral("one"));
        reporter.setStatus(QStringLiteral("Reading a.pas"));
        reporter.setLineNumber(12);
        QCOMPARE(lines(log), QStringList{QStringLiteral("one")});
        QCOMPARE(status.text(), QStringLiteral("Reading a.pas"));
        QCOMPARE(lineNumber.text(), QStringLiteral("Line: 12"));
    }

    // A step that reports a line and then waits (for an editor, a tool) shows the line
    // while it waits, though it came right after another.
    void linesOfAStepAppearWhileItWaits()
    {
        QPlainTextEdit log;
        QLabel status;
        QLabel lineNumber;
        WindowReporter reporter(&log, &status, &lineNumber, {});
        reporter.setBatching(true);
        reporter.appendLog(QStringLiteral("first"));
        reporter.processEvents();
        reporter.appendLog(QStringLiteral("second"));
        reporter.setStatus(QStringLiteral("Waiting"));
        QTRY_COMPARE_WITH_TIMEOUT(lines(log), (QStringList{QStringLiteral("first"), QStringLiteral("second")}),
                                  5000);
        QCOMPARE(status.text(), QStringLiteral("Waiting"));
        reporter.setBatching(false);
    }

    // The end of the step shows everything left, in order, without events.
    void endOfTheStepShowsWhatIsLeft()
    {
        QPlainTextEdit log;
        QLabel status;
        QLabel lineNumber;
        WindowReporter reporter(&log, &status, &lineNumber, {});
        reporter.setBatching(true);
        reporter.appendLog(QStringLiteral("a"));
        reporter.processEvents();
        reporter.appendLog(QStringLiteral("b"));
        reporter.appendLog(QStringLiteral("c"));
        reporter.setStatus(QStringLiteral("Template was created"));
        reporter.setBatching(false);
        QCOMPARE(lines(log), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QCOMPARE(status.text(), QStringLiteral("Template was created"));
    }
};

LEXMINT_GUI_TEST_MAIN(TestWindowReporter)
#include "tst_windowreporter.moc"
