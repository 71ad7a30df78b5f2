/*
 * Implements the message box with caller-named buttons. Execute stores the call's texts and
 * options in members, sets the title, caption font, icon and check box, builds the buttons and
 * runs the dialog modally; showEvent then reads the stored preselection to decide which widget
 * gets the focus. Each button's click goes through ButtonClick, which stores its value in
 * Selection and accepts. Execute adds SelectOptionFlag for a ticked box and frees the buttons
 * before it returns, so each call builds a fresh set.
 */
#include "dialogs/SelectDialog.h"

#include "frame/Mnemonics.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "uitranslate/UiText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace lexmint {

namespace {

// Columns of the button grid.
constexpr int ButtonsPerRow = 3;
// In design pixels; buildButtons scales it.
constexpr int DefaultButtonWidth = 105;

// mtCustom, and any value outside the enum, falls back to the application's display name.
QString standardTitle(TMsgDlgType kind)
{
    switch (kind) {
    case mtWarning:
        return dgettext(DialogsDomain, "Warning");
    case mtError:
        return dgettext(DialogsDomain, "Error");
    case mtInformation:
        return dgettext(DialogsDomain, "Information");
    case mtConfirmation:
        return dgettext(DialogsDomain, "Confirm");
    case mtCustom:
        break;
    }
    return QGuiApplication::applicationDisplayName();
}

// mtConfirmation and mtCustom share the question icon, though Execute hides the icon for mtCustom.
QStyle::StandardPixmap iconOf(TMsgDlgType kind)
{
    switch (kind) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}

} // namespace

TSelectDialog::TSelectDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SelectDialog"));
    // The dialog stays above other windows; closing it through its close button rejects, leaving
    // Selection at -1.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    stCaption = new QLabel(this);
    stCaption->setObjectName(QStringLiteral("stCaption"));
    stCaption->setTextFormat(Qt::PlainText);
    stCaption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cbOption = new QCheckBox(this);
    cbOption->setObjectName(QStringLiteral("cbOption"));

    m_buttonGrid = new QGridLayout;
    m_buttonGrid->setHorizontalSpacing(scaledPixels(6, this));
    m_buttonGrid->setVerticalSpacing(scaledPixels(6, this));
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addLayout(m_buttonGrid);

    auto *layout = new QGridLayout(this);
    // A window whose size follows its texts: nothing can be cut, the border is fixed.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const int margin = scaledPixels(12, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setHorizontalSpacing(scaledPixels(12, this));
    layout->setVerticalSpacing(scaledPixels(10, this));
    layout->addWidget(imgIcon, 0, 0, 2, 1);
    layout->addWidget(stCaption, 0, 1);
    layout->addWidget(cbOption, 1, 1);
    // Extra space between the caption area and the buttons.
    layout->addItem(new QSpacerItem(0, scaledPixels(6, this)), 2, 1);
    // The button rows span both the icon column and the caption column.
    layout->addLayout(buttonRow, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

TSelectDialog::~TSelectDialog() = default;

int TSelectDialog::Execute(QPoint APos, const QString &ATitle, const QString &ACaption, TMsgDlgType DlgType,
                           TFontStyles ACaptionFormat, const QStringList &AButtons, const QString &AOption,
                           int ButtonWidth, int PreSelection, const QString &DefaultButton)
{
    setWindowTitle(ATitle.isEmpty() ? standardTitle(DlgType) : ATitle);

    FCaption = ACaption;
    // Turns "\r\n" into "\n", so the label gets plain line breaks.
    FCaption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    FOption = AOption;
    FDefault = DefaultButton;
    FButtons = AButtons;
    // Any ButtonWidth of 0 or less falls back to 105.
    FBw = ButtonWidth > 0 ? ButtonWidth : DefaultButtonWidth;
    FPreSel = PreSelection;

    stCaption->setText(FCaption);
    QFont font = this->font();
    font.setBold(ACaptionFormat.testFlag(fsBold));
    font.setItalic(ACaptionFormat.testFlag(fsItalic));
    font.setUnderline(ACaptionFormat.testFlag(fsUnderline));
    font.setStrikeOut(ACaptionFormat.testFlag(fsStrikeOut));
    stCaption->setFont(font);
    // The caption takes focus only for a screen reader, which showEvent then gives it.
    stCaption->setFocusPolicy(ActiveScreenReader ? Qt::StrongFocus : Qt::NoFocus);

    if (DlgType == mtCustom) {
        imgIcon->hide();
    } else {
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        // The pixmap is made at the device pixel ratio, so the icon is sharp on scaled screens.
        imgIcon->setPixmap(style()->standardIcon(iconOf(DlgType), nullptr, this).pixmap(QSize(size, size), devicePixelRatioF()));
        imgIcon->show();
    }

    cbOption->setText(FOption);
    // Without option text the box is hidden, and Execute then ignores its tick.
    cbOption->setVisible(!FOption.isEmpty());
    // Only a preselection with its box bit set ticks the box; -1 has every bit set.
    cbOption->setChecked(FPreSel > 0 && (FPreSel & SelectOptionFlag) != 0);

    buildButtons();
    // Runs after buildButtons, so the new buttons get their Alt letters.
    AssignMnemonics(this);
    // Reset on each call, so a window closed without a button gives -1 even after an earlier call.
    Selection = -1;
    PlaceDialog(this, APos);
    exec();

    int result = Selection;
    // The tick counts only with a visible box and a pressed button: choice 1 ticked gives 257,
    // while -1 stays -1.
    if (result >= 0 && !FOption.isEmpty() && cbOption->isChecked())
        result += SelectOptionFlag;
    // Frees the buttons, so Buttons is empty once Execute returns.
    clearButtons();
    return result;
}

void TSelectDialog::buildButtons()
{
    // Drops any buttons still left from earlier, before building the new ones.
    clearButtons();
    const int choices = int(FButtons.size());
    for (int i = 0; i < choices; ++i) {
        auto *button = new QPushButton(FButtons[i], this);
        button->setObjectName(QStringLiteral("btChoice%1").arg(i));
        connect(button, &QPushButton::clicked, this, [this, i] { ButtonClick(i); });
        Buttons.append(button);
    }
    m_cancel = new QPushButton(FDefault.isEmpty() ? dgettext(DialogsDomain, "Cancel") : FDefault, this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    // With no choices, the lone cancel button is the answer and returns 0 instead of -1.
    const int cancelValue = choices == 0 ? 0 : -1;
    connect(m_cancel, &QPushButton::clicked, this, [this, cancelValue] { ButtonClick(cancelValue); });
    Buttons.append(m_cancel);

    // Every column as wide as the widest text needs, at least the caller's width.
    int columnWidth = scaledPixels(FBw, this);
    for (QPushButton *button : std::as_const(Buttons))
        columnWidth = std::max(columnWidth, button->sizeHint().width());
    for (int column = 0; column < ButtonsPerRow; ++column)
        m_buttonGrid->setColumnMinimumWidth(column, columnWidth);
    for (QPushButton *button : std::as_const(Buttons))
        button->setMinimumWidth(columnWidth);

    // Full rows of three from the left; the rest of the choices and the cancel button
    // share the last row, flush with the right-hand columns.
    const int fullRows = choices / ButtonsPerRow;
    // With 7 choices, choices 0 to 5 fill rows 0 and 1.
    for (int i = 0; i < fullRows * ButtonsPerRow; ++i)
        m_buttonGrid->addWidget(Buttons[i], i / ButtonsPerRow, i % ButtonsPerRow);
    const int rest = choices % ButtonsPerRow;
    // The remaining buttons end in the right-hand column: 4 choices give rest 1 and firstColumn 1,
    // so choice 3 and cancel go to row 1, columns 1 and 2; 3 choices put cancel alone at row 1,
    // column 2; 0 choices put it at row 0, column 2.
    const int firstColumn = ButtonsPerRow - (rest + 1);
    for (int j = 0; j <= rest; ++j)
        m_buttonGrid->addWidget(Buttons[fullRows * ButtonsPerRow + j], fullRows, firstColumn + j);

    // Tab goes through the buttons in their order.
    for (qsizetype i = 1; i < Buttons.size(); ++i)
        setTabOrder(Buttons[i - 1], Buttons[i]);
    // The check box comes after the last button in the tab order.
    if (!FOption.isEmpty() && !Buttons.isEmpty())
        setTabOrder(Buttons.last(), cbOption);
}

void TSelectDialog::clearButtons()
{
    for (QPushButton *button : std::as_const(Buttons)) {
        // Taken out of the grid before being deleted, so the layout keeps no entry for it.
        m_buttonGrid->removeWidget(button);
        delete button;
    }
    Buttons.clear();
    // Cleared, so keyPressEvent and showEvent never use a freed cancel button.
    m_cancel = nullptr;
}

void TSelectDialog::ButtonClick(int value)
{
    Selection = value;
    // Accepting ends the exec in Execute with Selection set.
    accept();
}

void TSelectDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FitToWorkArea(this);

    // A positive preselection is reduced to its low byte (258 gives 2), and an index above the
    // choice count becomes -1. An index equal to the count reaches the cancel button, as does -1,
    // since Buttons ends with it.
    int preselected = FPreSel;
    if (preselected > 0)
        preselected &= 0xFF;
    if (preselected > FButtons.size())
        preselected = -1;
    QPushButton *focused = preselected >= 0 && preselected < Buttons.size() ? Buttons[preselected] : m_cancel;
    // A screen reader's caption focus takes the place of the preselected button.
    if (ActiveScreenReader)
        stCaption->setFocus(Qt::OtherFocusReason);
    else if (focused)
        focused->setFocus(Qt::OtherFocusReason);
}

void TSelectDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is the cancel button, with its value; only closing the window gives -1 always.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_cancel) {
        m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

int SelectDialog(const QString &ATitle, const QString &ACaption, TMsgDlgType DlgType, const QString &DefaultButton,
                 int PreSelection, int ButtonWidth, const QString &AOption, const QStringList &AButtons,
                 TFontStyles ACaptionFormat)
{
    QWidget *owner = mainWindow();
    // The main window becomes the parent only while it is visible.
    TSelectDialog dialog(owner && owner->isVisible() ? owner : nullptr);
    return dialog.Execute(MainFormCenterPos, ATitle, ACaption, DlgType, ACaptionFormat, AButtons, AOption,
                          ButtonWidth, PreSelection, DefaultButton);
}

} // namespace lexmint
