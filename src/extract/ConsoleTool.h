#pragma once
// Running a GNU console tool (xgettext, msgfmt) without a window: bounded wait with the
// user interface kept responsive, the exit code and the tool's error output.

#include <QString>
#include <QStringList>
#include <chrono>

namespace lexmint {

// Result of RunConsoleTool when the tool did not end in time.
inline constexpr int ToolTimedOut = -258;
inline constexpr std::chrono::milliseconds ConsoleToolWait{5000};

// Runs programFile (an absolute path, see FindTool) with parameters as its argument
// list, in workingFolder (empty: the caller's current folder). Standard input and
// output are not connected; the error output is collected while the tool runs, so a
// tool writing much of it cannot stall. Waits about `wait` in slices of 100 ms with
// pending events processed between them.
//
// Result: the tool's exit code (a tool killed by a signal gives 128 + signal);
// ToolTimedOut when it did not end in time (it is then ended together with whatever it
// started, and nothing is read); the negated system error code when it could not be
// started (-2: no such file; -13: not executable; a relative program name counts as
// not found). outputLines, when given, is replaced by the error output, one entry per
// line (LF or CR LF end a line). The output is decoded as UTF-8 when it is valid UTF-8,
// as GNU tools write it in a UTF-8 locale, and otherwise in the ANSI code page.
//
// The caller shows a busy cursor around the call where there is one.
int RunConsoleTool(const QString &programFile, const QStringList &parameters, const QString &workingFolder,
                   QStringList *outputLines = nullptr, std::chrono::milliseconds wait = ConsoleToolWait);

// The system's text for an error code, followed by the code: "No such file or
// directory (0x00000002)"; "Error code = 0x%.8x" for a code without a text.
QString SystemErrorText(int code);

// The absolute path of the tool named name ("msgfmt"; the platform's executable suffix
// is added): the program's own folder first, then the absolute folders of PATH. Empty
// when it is nowhere; never a path relative to the current or the project folder.
QString FindTool(const QString &name);

// Appends file names to a tool's argument list after all options. When one of them
// begins with "-", a "--" goes first, so the tool reads it as a file and not as an
// option. Call it last, once, with every file operand:
//     QStringList args{"--keyword=_", "-o", output};
//     appendFileArguments(args, files);
void appendFileArguments(QStringList &arguments, const QStringList &files);

} // namespace lexmint
