#pragma once
// The workbench window's answer to a workflow action: log lines go to its log, the
// status text to its status line, questions and errors into message boxes centred on
// the window, and a cancel asked for in the window reaches the action.

#include "actions/ActionReporter.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace lexmint {

class WindowReporter : public ActionReporter {
public:
    // isCancelled: whether the user asked the running step to stop, or the window is
    // closing.
    WindowReporter(QPlainTextEdit *log, QLabel *status, QLabel *lineNumber, std::function<bool()> isCancelled);

    void appendLog(const QString &line) override;
    void setStatus(const QString &text) override;
    void setLineNumber(int line) override;
    bool askYesNo(const QString &question) override;
    void showError(const QString &message) override;
    void processEvents() override;
    bool isCancelled() const override;

    // Where the message boxes of the next reports appear; MainFormCenterPos unless an
    // action states a place.
    void setMessagePosition(QPoint pos) { m_messagePos = pos; }
    // How many error messages have been shown so far.
    int errorsShown() const { return m_errorsShown; }
    QPoint messagePosition() const { return m_messagePos; }

    // While a step runs, reports are gathered and shown when events are next let through
    // (or the step ends): a run over thousands of files would spend more time adding
    // lines to the log one by one and laying out the status line than scanning. Ending
    // the batch shows what is left.
    void setBatching(bool on);
    // Shows the gathered reports now.
    void flush();

    // Events are let through at most this often: a long step reports progress every few
    // hundred source lines, and painting the window each time would cost more than the
    // step itself, while a stall of this length goes unnoticed.
    static constexpr qint64 EventIntervalNs = 25'000'000;

    // The log takes gathered lines at most this often while a step runs: each addition
    // lays out and repaints the log's visible lines, which at the status line's pace
    // would keep the window's thread busy. Not much less often either: what is still
    // gathered when a step ends is shown at once, and a step that reads a tree on every
    // processor reports some thousand lines in this time.
    static constexpr qint64 LogIntervalNs = 50'000'000;

    // While a step runs, the log takes gathered lines this many at a time for at most
    // LogTurnNs per turn of the event loop, the rest on the next turns: a step on a
    // thread of its own reports thousands of lines in a quarter of a second, and laying
    // them all out at once would hold up the window for tens of milliseconds.
    static constexpr qsizetype LogLinesPerTurn = 200;
    static constexpr qint64 LogTurnNs = 6'000'000;

private:
    void showPending(bool wholeLog);

    QPlainTextEdit *m_log;
    QLabel *m_status;
    QLabel *m_lineNumber;
    std::function<bool()> m_isCancelled;
    QPoint m_messagePos;
    int m_errorsShown = 0;
    QElapsedTimer m_sinceEvents;
    QElapsedTimer m_sinceLog;
    bool m_batching = false;
    QStringList m_pendingLog;
    bool m_logBacklog = false;   // lines held back by LogLinesPerTurn
    std::optional<QString> m_pendingStatus;
    std::optional<QString> m_pendingLineNumber;
    // Shows gathered reports whenever events get through, also those that the
    // extraction engine lets through itself.
    QTimer m_flushTimer;
    QTimer m_logTimer;
};

} // namespace lexmint
