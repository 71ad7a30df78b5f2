#pragma once
// The statistics dialog of the workbench: one translation's header fields and how many
// of its entries are translated, untranslated and in need of revision.
//
// The workbench creates it once and reuses it for every translation; its geometry lives
// in a section of the workbench's settings file.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QTreeWidget;

namespace lexmint {

class TPoEntryList;
struct PoStatistics;

class TPoStatDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPoStatDialog(QWidget *parent = nullptr);
    ~TPoStatDialog() override;

    // Remembers the settings file and section, and takes the dialog's position and
    // client size from their keys Top, Left, Width and Height where they are present.
    void LoadFromIni(const QString &iniName, const QString &section);
    // Writes the position and client size back into that section, when both are set.
    // Throws EInOutError when the file cannot be written.
    void SaveToIni() const;

    // Loads the translation, shows the dialog modally and returns InComplete when it is
    // closed. After a missing file or a load error the fields are empty and the result
    // is false; loaded() tells the two outcomes apart.
    bool Execute(const QString &path);

    // Loads the translation into the fields without showing the dialog; a missing file
    // or a load error is reported in a message box below the statistics group. True when
    // the statistics are shown.
    bool loadFile(const QString &path);
    // The statistics on show come from a successful load.
    bool loaded() const { return m_loaded; }
    // Counts the check findings of a translation for the row "Check:" (hidden while
    // none is set); the workbench sets it, the dialog knows no checks of its own.
    void setFindingCounter(std::function<QString(const QString &path)> counter) { m_findingCounter = std::move(counter); }

    QString FIniName;
    QString FIniSection;
    std::unique_ptr<TPoEntryList> PoList;
    bool InComplete = false;

    // Controls, each also found by its name as objectName.
    QLabel *laFileName;
    QTreeWidget *lvHeader;
    QGroupBox *gbStatistics;
    QLabel *laEntries;
    QLabel *laTranslated;
    QLabel *laNotTranslated;
    QLabel *laFuzzy;
    QLabel *laChars;
    QLabel *laPartly;   // plural entries with some forms empty; hidden when there are none
    QLabel *laFindings; // the check findings, when a finding counter is set
    QDialogButtonBox *buttons;

private:
    void clearFields();
    void showStatistics(const PoStatistics &s);

    bool m_loaded = false;
    std::function<QString(const QString &path)> m_findingCounter;
    QLabel *m_findingsLabel = nullptr;
};

} // namespace lexmint
