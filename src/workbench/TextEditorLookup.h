#pragma once
// Finding the text editor the workbench hands translations to as plain text.

#include <QString>

namespace lexmint {

// The editor program: `configured` (the Editor settings value) when it names an
// existing file; otherwise the desktop's default editor for plain text (see
// defaultTextEditor()); otherwise empty, and the window asks the user to choose one.
QString findTextEditor(const QString &configured);

} // namespace lexmint
