#pragma once
// The compare tool's small text dialog: a framed area with a label above an edit field,
// OK and Cancel. It has room for a second field and a check box, which the header copy
// does not use; they stay hidden unless a caller shows them.

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lexmint {

class TTextEingabe : public QDialog {
    Q_OBJECT
public:
    explicit TTextEingabe(QWidget *parent = nullptr);

    // Shows the dialog with its top-left corner at pos (moved into the work area), the
    // caption, the label and the text selected. True on OK; text then holds the field.
    bool Execute(QPoint pos, const QString &caption, const QString &label, QString &text);

    QFrame *gbFrame;
    QLabel *laText;
    QLineEdit *edText;
    QLabel *laText2;
    QLineEdit *edText2;
    QCheckBox *cbOption;
    QPushButton *btOk;
    QPushButton *btCancel;
};

} // namespace lexmint
