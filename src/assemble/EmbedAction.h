#pragma once
// The embed action: embeds MO catalogues found below the folder of executables into
// chosen executables directly in that folder, reporting through an ActionReporter.
//
// Which catalogues and which executables is the user's choice, asked through an
// EmbedChooser: the workbench shows its item chooser, the command line passes lists.

#include <QString>
#include <QStringList>
#include <functional>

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

// Why a catalogue (by its path below the folder, "locale/de/LC_MESSAGES/default.mo")
// stays out of the executables; empty when it may go in.
using EmbedGate = std::function<QString(const QString &catalogue)>;

// The language code of a catalogue path below a folder of executables: the folder
// after "locale/", else the name of the folder holding "LC_MESSAGES"; empty if neither.
QString LanguageOfCatalogue(const QString &catalogue);

// gate: catalogues it gives a reason for are not offered, and the log says why.
EmbedResult runEmbedAction(const QString &folder, EmbedChooser &chooser, ActionReporter &reporter,
                           const EmbedGate &gate = {});

} // namespace lexmint
