#pragma once
// A reporter for an action that runs on a thread of its own, in front of a reporter
// that lives on the window's thread: reports are handed over to the window's thread in
// batches (queued, so the action never waits for the window), and a question or an
// error waits there for the user's answer (the action waits for it). The window's
// thread handles its own events meanwhile; nothing here lets events through from
// inside the action.

#include "actions/ActionReporter.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

namespace lexmint {

class QueuedReporter : public ActionReporter {
public:
    // Made on the thread that target lives on, which is not the action's.
    explicit QueuedReporter(ActionReporter &target);
    ~QueuedReporter() override;
    QueuedReporter(const QueuedReporter &) = delete;
    QueuedReporter &operator=(const QueuedReporter &) = delete;

    void appendLog(const QString &line) override;
    void setStatus(const QString &text) override;
    void setLineNumber(int line) override;
    bool askYesNo(const QString &question) override;
    void showError(const QString &message) override;
    void processEvents() override {}
    bool isCancelled() const override;

    // From any thread: the action is to stop.
    void cancel() { m_cancelled = true; }
    // On the target's thread: shows what was reported so far.
    void deliver();

private:
    // The first report of a batch asks the target's thread to deliver it.
    void pending(std::unique_lock<std::mutex> &lock);
    // Runs call on the target's thread, after what was reported before, and waits for it.
    void onTargetThread(const std::function<void()> &call);

    ActionReporter &m_target;
    // Receives the hand-overs on the target's thread; its end drops those still on
    // their way.
    QObject m_receiver;
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_mutex;
    QStringList m_log;
    std::optional<QString> m_status;
    std::optional<int> m_lineNumber;
    bool m_posted = false;
};

// Runs job on a thread of its own while the calling thread goes on handling its events,
// and returns when job has ended (an exception it raised is raised here).
void RunOnThreadOfItsOwn(const std::function<void()> &job);

} // namespace lexmint
