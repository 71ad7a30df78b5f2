#include "cli/CliIo.h"

#include <cstdio>

namespace lexmint::cli {

void printOut(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

void printErr(const QString &line)
{
    std::fflush(stdout);
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fputc('\n', stderr);
}

bool ConsoleReporter::askYesNo(const QString &question)
{
    printOut(question + (m_answerYes ? QStringLiteral(" yes") : QStringLiteral(" no")));
    return m_answerYes;
}

void ConsoleReporter::showError(const QString &message)
{
    ++m_errors;
    printErr(message);
}

} // namespace lexmint::cli
