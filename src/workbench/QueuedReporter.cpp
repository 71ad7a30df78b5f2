#include "workbench/QueuedReporter.h"

#include <QEventLoop>
#include <QThread>
#include <condition_variable>
#include <exception>
#include <memory>

namespace lexmint {

QueuedReporter::QueuedReporter(ActionReporter &target) : m_target(target)
{
}

QueuedReporter::~QueuedReporter()
{
    deliver();
}

void QueuedReporter::pending(std::unique_lock<std::mutex> &lock)
{
    if (m_posted)
        return;
    m_posted = true;
    lock.unlock();
    QMetaObject::invokeMethod(&m_receiver, [this] { deliver(); }, Qt::QueuedConnection);
}

void QueuedReporter::deliver()
{
    QStringList log;
    std::optional<QString> status;
    std::optional<int> lineNumber;
    {
        const std::lock_guard lock(m_mutex);
        log.swap(m_log);
        status.swap(m_status);
        lineNumber.swap(m_lineNumber);
        m_posted = false;
    }
    for (const QString &line : std::as_const(log))
        m_target.appendLog(line);
    if (status)
        m_target.setStatus(*status);
    if (lineNumber)
        m_target.setLineNumber(*lineNumber);
}

void QueuedReporter::appendLog(const QString &line)
{
    std::unique_lock lock(m_mutex);
    m_log.append(line);
    pending(lock);
}

void QueuedReporter::setStatus(const QString &text)
{
    std::unique_lock lock(m_mutex);
    m_status = text;
    pending(lock);
}

void QueuedReporter::setLineNumber(int line)
{
    std::unique_lock lock(m_mutex);
    m_lineNumber = line;
    pending(lock);
}

void QueuedReporter::onTargetThread(const std::function<void()> &call)
{
    // Asked on the target's thread itself, waiting would never end.
    if (QThread::currentThread() == m_receiver.thread()) {
        deliver();
        call();
        return;
    }
    // The wait is the standard library's rather than a blocking queued connection, so
    // that a thread checker sees the hand-over both ways: the call starts only once the
    // wait has let go of the lock taken before it was posted.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::unique_lock lock(mutex);
    QMetaObject::invokeMethod(
        &m_receiver,
        [&] {
            const std::lock_guard held(mutex);
            deliver();
            call();
            done = true;
            ended.notify_one();
        },
        Qt::QueuedConnection);
    ended.wait(lock, [&] { return done; });
}

bool QueuedReporter::askYesNo(const QString &question)
{
    bool answer = false;
    onTargetThread([&] { answer = m_target.askYesNo(question); });
    return answer;
}

void QueuedReporter::showError(const QString &message)
{
    onTargetThread([&] { m_target.showError(message); });
}

bool QueuedReporter::isCancelled() const
{
    return m_cancelled;
}

void RunOnThreadOfItsOwn(const std::function<void()> &job)
{
    std::exception_ptr error;
    QEventLoop loop;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
    }));
    // Queued to this thread, so an end before exec() still ends the loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    thread->wait();
    if (error)
        std::rethrow_exception(error);
}

} // namespace lexmint
