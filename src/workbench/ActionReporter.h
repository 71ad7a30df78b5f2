#pragma once
// How a workflow action talks to whoever runs it. The workbench window answers with
// its log, status line and placed message boxes; the command-line front end with
// standard output, standard error and its flags; tests with a recorder. One action
// thereby serves both front ends and is tested without a window.

#include <QString>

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

} // namespace lexmint
