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
}

void WindowReporter::appendLog(const QString &line)
{
    m_log->appendPlainText(line);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

// The status line and the line-number field are painted when events are next let
// through, which a running step does every few milliseconds.
void WindowReporter::setStatus(const QString &text)
{
    m_status->setText(text);
}

void WindowReporter::setLineNumber(int line)
{
    m_lineNumber->setText(line > 0 ? _("Line:") + fmt(u" %u", {line}) : QString());
}

bool WindowReporter::askYesNo(const QString &question)
{
    return ConfirmDialog(m_messagePos, DialogMessage(question));
}

void WindowReporter::showError(const QString &message)
{
    ErrorDialog(m_messagePos, DialogMessage(message));
}

void WindowReporter::processEvents()
{
    if (m_sinceEvents.isValid() && m_sinceEvents.nsecsElapsed() < EventIntervalNs)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

bool WindowReporter::isCancelled() const
{
    return m_isCancelled && m_isCancelled();
}

} // namespace lexmint
