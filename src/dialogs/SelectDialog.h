#pragma once
// A message box whose buttons the caller names: a title, the icon of the message kind, a
// caption, choice buttons three to a row, a cancel button, and an optional check box.
//
//     const int r = SelectDialog(title, caption, mtConfirmation, {}, -1, 0, {}, {"Definitely", "To recycle bin"});
//     // r: 0 or 1 for a choice, -1 for cancel; + 256 when the check box was ticked
//
// The window finds its size from its texts, so no caption or button text is cut; the
// button width is the least width of a button column.

#include "frame/Placement.h"

#include <QDialog>
#include <QFlags>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace lexmint {

// The kinds of message, numbered as callers pass them.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Font styles of the caption.
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// The value added to a choice when the check box was ticked, and the bit of a
// preselection that ticks the box.
inline constexpr int SelectOptionFlag = 256;

class TSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSelectDialog(QWidget *parent = nullptr);
    ~TSelectDialog() override;

    // Shows the dialog modally at APos (a point, ScreenCenterPos or MainFormCenterPos).
    //  ATitle          window title; empty: the kind's standard title
    //  ACaption        the text; lines separated by line breaks ("\r\n" or "\n")
    //  AButtons        the choice buttons' texts, in order; buttons without an "&" marker
    //                  get a free Alt letter
    //  AOption         the check box's text; empty: no check box
    //  ButtonWidth     least width of a button column in design pixels; 0: 105
    //  PreSelection    low byte: the index of the button that gets the focus (the number
    //                  of choices means the cancel button); bit 8: the box starts ticked;
    //                  -1: none (the cancel button gets the focus)
    //  DefaultButton   the cancel button's text; empty: "Cancel"
    // Returns the index of the choice pressed, plus 256 when the box is ticked; -1 for the
    // cancel button or when the window was closed. Without choices the one button
    // returns 0 (or 256).
    int Execute(QPoint APos, const QString &ATitle, const QString &ACaption, TMsgDlgType DlgType,
                TFontStyles ACaptionFormat, const QStringList &AButtons, const QString &AOption = {},
                int ButtonWidth = 0, int PreSelection = -1, const QString &DefaultButton = {});

    // The value of the button pressed in the last call; -1 until one is pressed.
    int Selection = -1;
    // When set, the caption gets the focus first, so that a screen reader reads it.
    bool ActiveScreenReader = false;

    // Controls, each also found by its name as objectName. The buttons of a call are
    // named "btChoice0", "btChoice1", ... and "btCancel"; they are freed when it returns.
    QLabel *imgIcon;
    QLabel *stCaption;
    QCheckBox *cbOption;
    QList<QPushButton *> Buttons;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void clearButtons();
    void buildButtons();
    void ButtonClick(int value);

    QPushButton *m_cancel = nullptr;
    QGridLayout *m_buttonGrid;
    int FBw = 105;
    int FPreSel = -1;
    QString FCaption;
    QString FOption;
    QString FDefault;
    QStringList FButtons;
};

// Creates a dialog, runs it centred on the main window and returns its result.
int SelectDialog(const QString &ATitle, const QString &ACaption, TMsgDlgType DlgType, const QString &DefaultButton,
                 int PreSelection, int ButtonWidth, const QString &AOption, const QStringList &AButtons,
                 TFontStyles ACaptionFormat = {});

} // namespace lexmint
