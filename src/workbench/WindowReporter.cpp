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

void WindowReporter::setStatus(const QString &text)
{
    m_status->setText(text);
    m_status->repaint();
}

void WindowReporter::setLineNumber(int line)
{
    m_lineNumber->setText(line > 0 ? _("Line:") + fmt(u" %u", {line}) : QString());
    m_lineNumber->repaint();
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
    QCoreApplication::processEvents();
}

bool WindowReporter::isCancelled() const
{
    return m_isCancelled && m_isCancelled();
}

} // namespace lexmint
