#pragma once
// How a workflow action talks to whoever runs it. The workbench window answers with
// its log, status line and placed message boxes; the command-line front end with
// standard output, standard error and its flags; tests with a recorder. One action
// thereby serves both front ends and is tested without a window.

#include <QString>
#include <QStringList>

namespace lexmint {

class ActionReporter {
public:
    virtual ~ActionReporter() = default;

    virtual void appendLog(const QString &line) = 0;
    virtual void setStatus(const QString &text) = 0;
    // The line-number field beside the status line; 0 empties it.
    virtual void setLineNumber(int line) { (void)line; }
    // A yes/no question; true for yes.
    virtual bool askYesNo(const QString &question) = 0;
    virtual void showError(const QString &message) = 0;
    // Lets pending window events through during long steps (repaint, cancel click).
    virtual void processEvents() {}
    virtual bool isCancelled() const { return false; }
};

// The errors of one run over several languages: the first is shown in a message, every
// one goes to the log with its reason. A failure that strikes each language alike (no
// compiler, a folder that cannot be written) would otherwise give one box per language.
class RunErrors {
public:
    // Each error's first log line begins with "*** " after the indent, the others line
    // up beneath it.
    RunErrors(ActionReporter &reporter, int indent) : m_reporter(reporter), m_indent(indent) {}

    void startRun() { m_shown = false; }
    void report(const QString &message)
    {
        QString text = message;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        const QString first = QString(m_indent, u' ') + QStringLiteral("*** ");
        const QString next(first.size(), u' ');
        for (qsizetype i = 0; i < lines.size(); ++i)
            m_reporter.appendLog((i == 0 ? first : next) + lines.at(i));
        if (!m_shown)
            m_reporter.showError(message);
        m_shown = true;
    }

private:
    ActionReporter &m_reporter;
    int m_indent;
    bool m_shown = false;
};

} // namespace lexmint
