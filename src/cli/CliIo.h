#pragma once
// Console output of the command-line front end: UTF-8, one line per call.

#include "actions/ActionReporter.h"

#include <QString>
#include <QStringList>

namespace lexmint::cli {

void printOut(const QString &line);
void printErr(const QString &line);

// A command's arguments with "--" taken into account: it ends the options, and every
// argument after it is an operand, even one that begins with "-"; such an argument is
// handed on as "./-x.po", the same file under a name no option has. The marker itself
// goes; a lone "-" stays as it is.
QStringList withEndOfOptions(const QStringList &args);

// "-" for a catalogue a command reads: standard input.
inline bool isStandardInput(const QString &arg) { return arg == QLatin1String("-"); }
// The name a reader opens for a catalogue argument.
QString readableName(const QString &arg);
// How a catalogue argument is named in messages.
QString shownName(const QString &arg);

// Reports of a workflow action on the console: log lines to standard output, errors to
// standard error, questions answered by a fixed choice (a command-line flag).
class ConsoleReporter : public ActionReporter {
public:
    explicit ConsoleReporter(bool answerYes = false) : m_answerYes(answerYes) {}

    void appendLog(const QString &line) override { printOut(line); }
    void setStatus(const QString &text) override { m_status = text; }
    bool askYesNo(const QString &question) override;
    void showError(const QString &message) override;

    const QString &lastStatus() const { return m_status; }
    int errorCount() const { return m_errors; }

private:
    bool m_answerYes;
    QString m_status;
    int m_errors = 0;
};

} // namespace lexmint::cli
