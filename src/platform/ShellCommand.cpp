/*
 * Finds the program of a command line: leading blanks are skipped, a quoted start keeps blanks
 * inside quotes and drops the quote marks, and any other start gives the text up to the first
 * blank.
 */
#include "platform/ShellOpen.h"

namespace lexmint {

QString programOfCommandLine(const QString &command)
{
    qsizetype i = 0;
    while (i < command.size() && command[i] == QLatin1Char(' '))
        ++i;
    QString program;
    if (i < command.size() && command[i] == QLatin1Char('"')) {
        bool quoted = false;
        for (; i < command.size(); ++i) {
            const QChar c = command[i];
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == QLatin1Char(' ') && !quoted)
                break;
            else
                program += c;
        }
        return program;
    }
    const qsizetype blank = command.indexOf(QLatin1Char(' '), i);
    // Without a blank, a length of -1 makes mid return the rest of the line.
    return command.mid(i, blank < 0 ? -1 : blank - i);
}

} // namespace lexmint
