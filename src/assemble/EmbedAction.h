#pragma once
// The embed action: embeds MO catalogues found below the folder of executables into
// chosen executables directly in that folder, reporting through an ActionReporter.
//
// Which catalogues and which executables is the user's choice, asked through an
// EmbedChooser: the workbench shows its item chooser, the command line passes lists.

#include <QString>
#include <QStringList>

namespace lexmint {

class ActionReporter;

enum class EmbedChoice { Translations, Executables };

class EmbedChooser {
public:
    virtual ~EmbedChooser() = default;
    // Offers `items` (all ticked) under a title, the folder and a prompt. Returns false
    // when the user cancels; otherwise `ticked` holds the chosen items in offered order.
    virtual bool choose(EmbedChoice kind, const QString &title, const QString &folder, const QString &prompt,
                        const QStringList &items, QStringList &ticked) = 0;
};

struct EmbedResult {
    int chosen = 0;      // executables the user chose
    int processed = 0;   // executables embedded without error
};

// The programs and libraries directly in folder, by name: ".exe" and ".dll" (any
// case), ".so", and files without extension that carry the executable bit.
QStringList embeddableExecutables(const QString &folder);

EmbedResult runEmbedAction(const QString &folder, EmbedChooser &chooser, ActionReporter &reporter);

} // namespace lexmint
