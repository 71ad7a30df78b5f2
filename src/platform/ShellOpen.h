#pragma once
// Opening a document with the desktop's default application for its type, or starting a
// program, optionally waiting until it has ended.
//
// On Windows the shell does both (ShellExecuteExW with its "open" verb); elsewhere:
// The default application comes from xdg-mime (the file's type, then the application
// registered for it, trying the type's broader types as well; never one of the suite's
// own programs) and its desktop entry, whose command is started with an argument list,
// never through a shell. Started programs run on their own: they keep running when this
// program ends.

#include <QString>
#include <QStringList>
#include <functional>

namespace lexmint {

// Tells a waiting caller that the application is closing, so the wait ends.
using ClosingPredicate = std::function<bool()>;

// Opens file: a program file (executable bit set, and startable) is started with
// `parameters` as its one argument (none when empty), so a path with blanks in it stays
// one argument; a document is opened with the default application of its type, and
// `parameters` is not used. Then waits, processing pending events every 100 ms, until
// the started process ends or isClosing() returns true.
// False when the file does not exist or nothing could be started.
bool ShellOpenAndWait(const QString &file, const QString &parameters, const ClosingPredicate &isClosing = {});
// The same without waiting.
bool ShellOpen(const QString &file, const QString &parameters);

// The program of the desktop's default application for plain text files (on Windows
// the program of the ".txt" type's "open" command in the registry, on other desktops
// the default application for text/plain), when it names an existing file; else empty.
QString defaultTextEditor();

// The program of a command line as the registry holds it: leading blanks dropped; a
// command beginning with a double quote gives the text up to the first blank outside
// double quotes with the quotes removed, any other the text up to the first blank.
// Environment variables stay as they are.
QString programOfCommandLine(const QString &command);

// The desktop entry (".desktop" file) of the default application for a MIME type, or
// empty.
QString defaultApplicationEntry(const QString &mimeType);
// The command of a desktop entry's Exec line split into its arguments, quoting and
// escapes resolved, field codes ("%f") left as they are. Empty when there is none.
QStringList desktopEntryCommand(const QString &desktopFile);
// The command with its field codes filled for one file: %f %F %u %U become the file,
// "%%" a percent sign, other codes are dropped; without a file code the file is added
// at the end.
QStringList commandForFile(const QStringList &command, const QString &file);
// Whether a desktop entry's application runs in a terminal (its Terminal key).
bool desktopEntryRunsInTerminal(const QString &desktopFile);
// The command that starts a program inside the user's terminal emulator, to which the
// program and its arguments are added: the one named by $TERMINAL, the system's
// x-terminal-emulator, the one of the running desktop, or xterm; empty when there is
// none.
QStringList terminalEmulatorCommand();
// The command that opens file with the default application for mimeType, or for one of
// its broader types: an application that runs in a terminal is started inside the
// user's terminal emulator; without one, the next application for the type that has a
// window of its own is used. Empty when there is none.
QStringList openCommandForType(const QString &mimeType, const QString &file);
// The command that opens the document with its default application (as above, for the
// document's type), or empty. The suite's own programs are passed over: where one of them
// is the default for the type, the default of a broader type opens the document.
QStringList openCommandForDocument(const QString &file);
// Starts a command (the program and its arguments) and waits as ShellOpenAndWait does.
// False when it could not be started.
bool RunAndWait(const QStringList &command, const ClosingPredicate &isClosing = {});
// The same without waiting.
bool RunDetached(const QStringList &command);

} // namespace lexmint
