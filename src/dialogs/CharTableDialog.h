#pragma once
// A table of the 256 characters with codes 0 to 255, from which the user picks one:
// sixteen rows and columns of characters under a header row and beside a header column
// that number them in hexadecimal.

#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lexmint {

class TCharTableDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCharTableDialog(QWidget *parent = nullptr);
    ~TCharTableDialog() override;

    // Shows the table at pos (frame/Placement.h) with the characters in the font family
    // fontName (the dialog's own font when empty). Returns the chosen character's code,
    // or 0 when the table was cancelled.
    int Execute(QPoint pos, const QString &fontName);

    // The code of the current cell, or -1 when there is none.
    int currentCode() const;

    QTableWidget *CharGrid;
    QLabel *leValueLabel;
    QLineEdit *leValue;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    QString DefFontName;    // the family the headers are drawn in
    QString GridFontName;   // the family the characters are drawn in

public slots:
    void leValueChange();

private:
    void buildControls();
    void fillGrid();
};

// The table as a function: the chosen code, or 0 when cancelled.
int CharTable(QPoint pos, const QString &fontName, QWidget *parent = nullptr);

} // namespace lexmint
