#pragma once
// The file dialogs of the suite's windows.
//
// They are the desktop's own wherever the platform offers one (through its platform
// theme: GTK, KDE, the desktop portal); Qt's generic dialog stands in only where there is
// none, as on the offscreen platform of the tests. Windows never force the generic one,
// so the user gets the dialog, bookmarks and recent folders of their desktop.

#include <QFileDialog>

namespace lexmint {

// Sets up dialog to open files (one existing file, or several with
// QFileDialog::ExistingFiles): it starts in folder, or in the nearest folder above it
// that exists, with fileName filled in when there is one.
void PrepareOpenFileDialog(QFileDialog &dialog, QFileDialog::FileMode mode, const QString &folder,
                           const QString &fileName = {});

} // namespace lexmint
