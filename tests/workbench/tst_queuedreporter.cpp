// An action on a thread of its own reports through a QueuedReporter: every report
// reaches the target on the target's thread, in the order made; a question waits for
// the target's answer; a cancel from the target's thread reaches the action; the
// target's thread handles its events meanwhile.

#include "workbench/QueuedReporter.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QTest>
#include <chrono>
#include <stdexcept>

using namespace lexmint;

namespace {

class Recorder : public ActionReporter {
public:
    QStringList calls;
    bool elsewhere = false;   // a call came on another thread than the application's
    bool answer = true;

    void appendLog(const QString &line) override { record(QStringLiteral("log ") + line); }
    void setStatus(const QString &text) override { record(QStringLiteral("status ") + text); }
    void setLineNumber(int line) override { record(QStringLiteral("line %1").arg(line)); }
    bool askYesNo(const QString &question) override
    {
        record(QStringLiteral("ask ") + question);
        return answer;
    }
    void showError(const QString &message) override { record(QStringLiteral("error ") + message); }

private:
    void record(const QString &call)
    {
        elsewhere = elsewhere || QThread::currentThread() != QCoreApplication::instance()->thread();
        calls << call;
    }
};

} // namespace

class TestQueuedReporter : public QObject {
    Q_OBJECT

private slots:
    void reportsArriveInOrderOnTheTargetsThread_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void reportsArriveInOrderOnTheTargetsThread()
    {
        QFETCH(bool, answer);
        Recorder target;
        target.answer = answer;
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(1);
        bool gotAnswer = !answer;
        Qt::HANDLE actionThread = nullptr;
        {
            QueuedReporter reporter(target);
            RunOnThreadOfItsOwn([&] {
                actionThread = QThread::currentThreadId();
                for (int i = 1; i <= 1000; ++i)
                    reporter.appendLog(QString::number(i));
                reporter.setStatus(QStringLiteral("first"));
                reporter.setLineNumber(100);
                gotAnswer = reporter.askYesNo(QStringLiteral("overwrite?"));
                // The action takes its time; the target's thread goes on meanwhile.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                reporter.appendLog(QStringLiteral("after"));
                reporter.showError(QStringLiteral("bad"));
                reporter.appendLog(QStringLiteral("last"));
                reporter.setLineNumber(0);
            });
        }
        QVERIFY(actionThread != QThread::currentThreadId());
        QVERIFY(!target.elsewhere);
        QCOMPARE(gotAnswer, answer);
        QVERIFY(ticks > 0);
        QStringList expected;
        for (int i = 1; i <= 1000; ++i)
            expected << QStringLiteral("log %1").arg(i);
        expected << QStringLiteral("status first") << QStringLiteral("line 100") << QStringLiteral("ask overwrite?")
                 << QStringLiteral("log after") << QStringLiteral("error bad") << QStringLiteral("log last")
                 << QStringLiteral("line 0");
        QCOMPARE(target.calls, expected);
    }

    void cancelReachesTheAction()
    {
        Recorder target;
        QueuedReporter reporter(target);
        // The user cancels once the action has shown that it runs.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!target.calls.isEmpty())
                reporter.cancel();
        });
        timer.start(1);
        bool cancelled = false;
        RunOnThreadOfItsOwn([&] {
            reporter.appendLog(QStringLiteral("running"));
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!reporter.isCancelled() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            cancelled = reporter.isCancelled();
        });
        QVERIFY(cancelled);
    }

    // Used on the target's own thread, a question is asked at once instead of waiting
    // for a turn of the event loop that cannot come.
    void questionOnTheTargetsThread()
    {
        Recorder target;
        QueuedReporter reporter(target);
        reporter.appendLog(QStringLiteral("before"));
        QVERIFY(reporter.askYesNo(QStringLiteral("overwrite?")));
        QCOMPARE(target.calls, (QStringList{QStringLiteral("log before"), QStringLiteral("ask overwrite?")}));
    }

    void exceptionOfTheJobIsRaisedByTheCaller()
    {
        bool caught = false;
        try {
            RunOnThreadOfItsOwn([] { throw std::runtime_error("from the job"); });
        } catch (const std::runtime_error &e) {
            caught = QByteArray(e.what()) == "from the job";
        }
        QVERIFY(caught);
    }
};

QTEST_GUILESS_MAIN(TestQueuedReporter)
#include "tst_queuedreporter.moc"
