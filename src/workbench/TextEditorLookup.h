#pragma once
// Finding the text editor the workbench hands translations to as plain text.

#include <QString>
#include <QStringList>

namespace lexmint {

// The editor program: `configured` (the Editor settings value) when it names an
// existing file; otherwise the desktop's default editor for plain text (see
// defaultTextEditor()); otherwise empty, and the window asks the user to choose one.
QString findTextEditor(const QString &configured);

// The command that opens file in the text editor: `configured` when it names an existing
// program, else the desktop's default application for text/plain (a terminal editor
// inside the user's terminal emulator, or the next text application with a window);
// empty when there is none.
QStringList textEditorCommand(const QString &configured, const QString &file);

} // namespace lexmint
