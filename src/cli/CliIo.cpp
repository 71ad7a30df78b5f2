/*
 * Writes each line to standard output or error as UTF-8 with a newline, names "-" as standard
 * input and turns operands after "--" into paths. printErr flushes standard output first, so on a
 * shared terminal the lines of both streams appear in call order.
 */
#include "cli/CliIo.h"

#include <QDir>
#include <cstdio>

namespace lexmint::cli {

QStringList withEndOfOptions(const QStringList &args)
{
    QStringList out;
    out.reserve(args.size());
    bool operands = false;
    for (const QString &a : args) {
        if (!operands && a == QLatin1String("--")) {
            operands = true;
            continue;
        }
        // Example: "--", "-x.po", "--", "-" give "./-x.po", "./--", "-": only the first "--" is
        // the marker, and "-" is too short to rewrite.
        out.append(operands && a.size() > 1 && a.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + a : a);
    }
    return out;
}

QString readableName(const QString &arg)
{
    return isStandardInput(arg) ? QStringLiteral("/dev/stdin") : arg;
}

QString shownName(const QString &arg)
{
    return isStandardInput(arg) ? QStringLiteral("<stdin>") : QDir::toNativeSeparators(arg);
}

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
    // Echoes the question with the fixed answer so the log shows what was chosen.
    printOut(question + (m_answerYes ? QStringLiteral(" yes") : QStringLiteral(" no")));
    return m_answerYes;
}

void ConsoleReporter::showError(const QString &message)
{
    // Counted for errorCount() before the message is printed.
    ++m_errors;
    printErr(message);
}

} // namespace lexmint::cli
