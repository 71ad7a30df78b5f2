#pragma once
// The item chooser: a sorted check list in which the user ticks the items to use (the
// catalogues and programs to embed into). Each row remembers where its text stands in the
// caller's list, so the ticks come back to the right entries whatever the order shown.

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;

namespace lexmint {

// One entry of the caller's list: a text and a number whose bit 0 is the ticked state.
struct NumberedText {
    QString text;
    int number = 0;

    bool ticked() const { return (number & 1) != 0; }
    friend bool operator==(const NumberedText &, const NumberedText &) = default;
};

class TSelectListItemsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSelectListItemsDialog(QWidget *parent = nullptr);
    ~TSelectListItemsDialog() override;

    // APos: where the dialog goes (frame/Placement.h). ATitle: the caption. ADesc: the text
    // above everything, left out when empty. AName: the caption of the list and its hint.
    // Returns true on OK, with bit 0 of each number in SList set or cleared as its row is
    // ticked; on Cancel SList stays as it was.
    bool Execute(QPoint APos, const QString &ATitle, const QString &ADesc, const QString &AName,
                 QList<NumberedText> &SList);

    QLabel *laDesc;
    QLabel *laName;
    QListWidget *clItems;
    QPushButton *btSelNone;
    QPushButton *btSelAll;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

public slots:
    void btSelNoneClick();
    void btSelAllClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void tickAll(bool ticked);
};

} // namespace lexmint
