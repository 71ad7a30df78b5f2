/*
 * Feeds a workflow action's reports into the window's log, status line and line-number label,
 * either at once or, while batching, gathered and shown on a later turn of the event loop. Every
 * report path ends in showPending, which applies the pending status and line-number texts and
 * releases log lines whole or in time-limited chunks, paced by two single-shot timers. Questions
 * and errors flush first, so the log is current when a modal box appears.
 */
#include "workbench/WindowReporter.h"

#include "frame/MessageDialogs.h"
#include "frame/Placement.h"
#include "platform/Format.h"
#include "uitranslate/UiText.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace lexmint {

WindowReporter::WindowReporter(QPlainTextEdit *log, QLabel *status, QLabel *lineNumber,
                               std::function<bool()> isCancelled)
    : m_log(log), m_status(status), m_lineNumber(lineNumber), m_isCancelled(std::move(isCancelled)),
      m_messagePos(MainFormCenterPos)
{
    // A zero interval makes the flush timer fire on the next turn of the event loop, so reports
    // gathered during one busy stretch are shown together.
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(0);
    QObject::connect(&m_flushTimer, &QTimer::timeout, &m_flushTimer, [this] { showPending(false); });
    m_logTimer.setSingleShot(true);
    // This timer's interval is set each time it starts, to the time left until LogIntervalNs has
    // passed since the last addition.
    QObject::connect(&m_logTimer, &QTimer::timeout, &m_logTimer, [this] { showPending(false); });
}

void WindowReporter::setBatching(bool on)
{
    m_batching = on;
    if (!on)
        flush();
}

void WindowReporter::flush()
{
    showPending(true);
}

void WindowReporter::showPending(bool wholeLog)
{
    m_flushTimer.stop();
    // Before the first addition the log counts as due, so the first lines appear at once.
    const qint64 sinceLog = m_sinceLog.isValid() ? m_sinceLog.nsecsElapsed() : LogIntervalNs;
    // A backlog skips the wait, so leftover lines continue on the next turn; otherwise, for
    // example, 30 ms after the last addition the log timer is set to 20 + 1 = 21 ms.
    if (!wholeLog && sinceLog < LogIntervalNs && !m_logBacklog) {
        // Lines held back still appear when the step waits for something else.
        if (!m_pendingLog.isEmpty() && !m_logTimer.isActive())
            m_logTimer.start(int((LogIntervalNs - sinceLog) / 1'000'000) + 1);
    } else if (!m_pendingLog.isEmpty()) {
        m_logTimer.stop();
        m_sinceLog.start();
        // One call for many lines: each line still becomes a paragraph of its own.
        QElapsedTimer turn;
        turn.start();
        do {
            // With 450 lines pending, they go out as 200, 200 and 50, stopping early once a turn
            // has used LogTurnNs; a whole-log call takes them all at once.
            const qsizetype n = wholeLog ? m_pendingLog.size() : qMin(m_pendingLog.size(), LogLinesPerTurn);
            m_log->appendPlainText(n == m_pendingLog.size() ? m_pendingLog.join(u'\n')
                                                            : m_pendingLog.first(n).join(u'\n'));
            m_pendingLog.remove(0, n);
        } while (!m_pendingLog.isEmpty() && turn.nsecsElapsed() < LogTurnNs);
        m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
        // Remaining lines mark a backlog and re-arm the zero-interval timer, so they follow on the
        // next turn.
        m_logBacklog = !m_pendingLog.isEmpty();
        if (m_logBacklog)
            m_flushTimer.start();
    }
    // Only the latest status and line number are painted; earlier ones set in the same batch are
    // dropped.
    if (m_pendingStatus) {
        m_status->setText(*m_pendingStatus);
        m_pendingStatus.reset();
    }
    if (m_pendingLineNumber) {
        m_lineNumber->setText(*m_pendingLineNumber);
        m_pendingLineNumber.reset();
    }
}

void WindowReporter::appendLog(const QString &line)
{
    m_pendingLog.append(line);
    // Without batching, each report is shown at once, including the whole pending log.
    if (!m_batching)
        flush();
    else if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

// The status line and the line-number field are painted when events are next let
// through, which a running step does every few milliseconds.
void WindowReporter::setStatus(const QString &text)
{
    m_pendingStatus = text;
    if (!m_batching)
        flush();
    else if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

void WindowReporter::setLineNumber(int line)
{
    // A line of 0 or less empties the label.
    m_pendingLineNumber = line > 0 ? _("Line:") + fmt(u" %u", {line}) : QString();
    if (!m_batching)
        flush();
    else if (!m_flushTimer.isActive())
        m_flushTimer.start();
}

bool WindowReporter::askYesNo(const QString &question)
{
    // Flushing first lets the log show everything reported before the modal box blocks.
    flush();
    return ConfirmDialog(m_messagePos, DialogMessage(question));
}

void WindowReporter::showError(const QString &message)
{
    ++m_errorsShown;
    flush();
    ErrorDialog(m_messagePos, DialogMessage(message));
}

void WindowReporter::processEvents()
{
    // Calls made within EventIntervalNs (25 ms) of the last one return at once; the first call
    // always goes through.
    if (m_sinceEvents.isValid() && m_sinceEvents.nsecsElapsed() < EventIntervalNs)
        return;
    showPending(false);
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

bool WindowReporter::isCancelled() const
{
    // Without a callback, the step can never be cancelled.
    return m_isCancelled && m_isCancelled();
}

} // namespace lexmint
