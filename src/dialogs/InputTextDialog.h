#pragma once
// One line of text from the user: a label above an editable box that may offer earlier
// values, and optionally a button that opens the character table to insert a character.

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace lexmint {

class TInputTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit TInputTextDialog(QWidget *parent = nullptr);
    ~TInputTextDialog() override;

    // pos: where the dialog goes (frame/Placement.h). Titel replaces the caption when not
    // empty; Desc is the label and the box's hint; ShowTable offers the character table;
    // AFontName, when not empty, is the font family of the box. The dialog is at least as
    // wide as designed, and wider when AText needs it. On OK, AText becomes the box's text,
    // which also goes to the top of the box's list, and the result is true; otherwise
    // AText stays as it was.
    bool Execute(QPoint pos, const QString &Titel, const QString &Desc, bool ShowTable, const QString &AFontName,
                 QString &AText);

    // Gives the box a history of its own, read from that section of that settings file
    // now and written back there after each confirmed Execute.
    void LoadFromIni(const QString &AIniName, const QString &AIniSection);

    // The values the box offers, most recent first.
    QStringList history() const;
    // sorted: the list is kept in the collation order of the user's language instead.
    void setHistory(const QStringList &values, bool sorted = false);

    // The designed client width, taken when the dialog was built.
    int defWidth() const { return m_defWidth; }

    QLabel *Descriptor;
    QComboBox *TextFeld;
    QPushButton *CharTabBtn;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

public slots:
    void CharTabBtnClick();

private:
    void buildControls();
    void fitWidthTo(const QString &text);
    int widthBesideText() const;
    void sortHistory();
    void saveHistory();

    QString FIniName;
    QString FIniSection;
    int m_defWidth = 0;
    bool m_sorted = false;
};

// Asks for one line of text with a TInputTextDialog. history, when given, fills the box's
// list (in collation order when sorted is set) and receives the box's list after OK.
// Returns true on OK, with text holding the result.
bool InputText(QPoint pos, const QString &title, const QString &desc, QString &text, QStringList *history = nullptr,
               bool sorted = false, bool showTable = false, const QString &fontName = {}, QWidget *parent = nullptr);

} // namespace lexmint
