/*
 * Asks for one line of text in an editable combo box whose items are a history. Execute fills and
 * sizes the dialog. On OK it adds the text to the history, sorts it again when sorting was asked
 * for, and writes it to the ini file named by LoadFromIni, so LoadFromIni must come first for the
 * history to be saved. The character table button appends a chosen character to the text.
 * InputText runs one temporary dialog and passes a caller's string list in and out as the history.
 */
#include "dialogs/InputTextDialog.h"

#include "dialogs/CharTableDialog.h"
#include "dialogs/DialogParts.h"
#include "dialogs/HistoryCombo.h"
#include "frame/MessageDialogs.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "platform/Collation.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "uitranslate/UiText.h"

#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace lexmint {

namespace {

// Rows shown in the drop-down. Also the history's maximum length, since both adding and saving use
// maxVisibleItems.
const int HistoryRows = 15;

} // namespace

TInputTextDialog::TInputTextDialog(QWidget *parent) : QDialog(parent)
{
    buildControls();
}

TInputTextDialog::~TInputTextDialog() = default;

void TInputTextDialog::buildControls()
{
    setObjectName(QStringLiteral("InputTextDialog"));
    setWindowTitle(dgettext(DialogsDomain, "Edit text"));

    Descriptor = named(new QLabel(this), "Descriptor");
    TextFeld = named(new QComboBox(this), "TextFeld");
    TextFeld->setEditable(true);
    // Typing never adds items by itself; the history changes only in Execute after OK.
    TextFeld->setInsertPolicy(QComboBox::NoInsert);
    TextFeld->setMaxVisibleItems(HistoryRows);
    TextFeld->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Room for 20 characters sets the box's least width; fitWidthTo widens the dialog for longer
    // texts.
    TextFeld->setMinimumContentsLength(20);
    TextFeld->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The text stays as typed: a completion that ignored letter case would replace it by
    // an item differing only in case when the box loses the focus.
    TextFeld->completer()->setCaseSensitivity(Qt::CaseSensitive);
    Descriptor->setBuddy(TextFeld);

    CharTabBtn = named(new QPushButton(dgettext(DialogsDomain, "&Character table"), this), "CharTabBtn");
    CharTabBtn->setAutoDefault(false);
    OKBtn = named(new QPushButton(dgettext(DialogsDomain, "OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(dgettext(DialogsDomain, "Cancel"), this), "CancelBtn");
    giveDialogButtonIcons(OKBtn, CancelBtn);
    CancelBtn->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CharTabBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Descriptor);
    layout->addWidget(TextFeld);
    layout->addSpacing(scaledPixels(6, this));
    layout->addLayout(buttons);

    setTabOrder(TextFeld, CharTabBtn);
    setTabOrder(CharTabBtn, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    // The narrowest width fitWidthTo gives the dialog: 360 scaled pixels, or what the controls
    // need.
    m_defWidth = std::max(scaledPixels(360, this), sizeHint().width());

    connect(CharTabBtn, &QPushButton::clicked, this, &TInputTextDialog::CharTabBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TInputTextDialog::Execute(QPoint pos, const QString &Titel, const QString &Desc, bool ShowTable,
                               const QString &AFontName, QString &AText)
{
    if (!Titel.isEmpty())
        setWindowTitle(Titel);
    Descriptor->setText(Desc);
    Descriptor->setVisible(!Desc.isEmpty());
    TextFeld->setToolTip(Desc);
    CharTabBtn->setVisible(ShowTable);
    // An empty font name keeps the box's font; a given one replaces the family for the items and
    // the typed text.
    if (!AFontName.isEmpty()) {
        QFont font = TextFeld->font();
        font.setFamilies({AFontName});
        TextFeld->setFont(font);
    }
    TextFeld->setEditText(AText);
    // With all text selected, the first keystroke replaces the given text.
    TextFeld->lineEdit()->selectAll();
    fitWidthTo(AText);
    PlaceDialog(this, pos);
    TextFeld->setFocus();

    if (exec() != QDialog::Accepted)
        return false;
    AText = TextFeld->currentText();
    // The text goes through the list rule with the drop-down count as maximum. The box is then
    // refilled and sorted again when the history was marked sorted, and the edit text is set once
    // more.
    HistoryItems items = historyItems(history());
    AddToHistory(items, AText, TextFeld->maxVisibleItems());
    setHistory(historyTexts(items), m_sorted);
    TextFeld->setEditText(AText);
    saveHistory();
    return true;
}

// What the dialog needs beside the typing area of its box: the layout's margins, and the
// box's frame and arrow as the style draws them.
int TInputTextDialog::widthBesideText() const
{
    QStyleOptionComboBox option;
    option.initFrom(TextFeld);
    option.editable = true;
    option.frame = TextFeld->hasFrame();
    // A wide probe rectangle makes the edit field's share measurable: probe minus the field's
    // width is what frame and arrow take. Example: a field of 970 out of 1000 adds 30, plus the
    // layout's margins and 4 for the line edit.
    const int probe = 1000;
    option.rect = QRect(0, 0, probe, TextFeld->sizeHint().height());
    const QRect field =
        TextFeld->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, TextFeld);
    const QMargins margins = layout()->contentsMargins();
    // The line edit in the field keeps a small margin of its own on either side.
    return margins.left() + margins.right() + probe - field.width() + 4;
}

void TInputTextDialog::fitWidthTo(const QString &text)
{
    // Text width plus 20 scaled pixels of slack plus widthBesideText, never under m_defWidth.
    // Example: a text 500 wide with 60 beside gives 580.
    int w = std::max(m_defWidth, TextFeld->lineEdit()->fontMetrics().horizontalAdvance(text)
                                     + scaledPixels(20, this) + widthBesideText());
    // No wider than the work area with the placement's margins and the window frame, so
    // that the dialog and its buttons stay on the screen; the box scrolls the rest.
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        w = std::min(w, std::max(m_defWidth, s->availableGeometry().width() - scaledPixels(60, this)));
    // A fixed border: the width chosen here, the height the controls need.
    setMinimumSize(0, 0);
    // The limits fixed by an earlier run are cleared before the new size is fixed.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The height follows the controls, so a hidden label or character button makes the dialog
    // lower.
    setFixedSize(w, sizeHint().height());
}

void TInputTextDialog::CharTabBtnClick()
{
    // The table shows the box's font family. Its result 0 means cancelled, so code 0 can never be
    // inserted.
    const int code = CharTable(BottomLeftPos(CharTabBtn), TextFeld->font().family(), this);
    TextFeld->setFocus();
    if (code == 0)
        return;
    // The character always goes at the end of the text, whatever the cursor or selection, and the
    // cursor is placed after it.
    const QString text = TextFeld->currentText() + QChar(char16_t(code));
    TextFeld->setEditText(text);
    TextFeld->lineEdit()->setCursorPosition(int(text.size()));
}

QStringList TInputTextDialog::history() const
{
    QStringList values;
    for (int i = 0; i < TextFeld->count(); ++i)
        values.append(TextFeld->itemText(i));
    return values;
}

void TInputTextDialog::setHistory(const QStringList &values, bool sorted)
{
    // The flag is kept so that Execute sorts again after adding a text.
    m_sorted = sorted;
    // The edit text is taken before the items are cleared and put back after refilling.
    const QString text = TextFeld->currentText();
    TextFeld->clear();
    TextFeld->addItems(values);
    if (m_sorted)
        sortHistory();
    TextFeld->setEditText(text);
}

void TInputTextDialog::sortHistory()
{
    QStringList values = history();
    // Case-insensitive collation. stable_sort keeps entries that compare equal, such as texts
    // differing only in case, in their earlier order.
    const Collator collator(Collator::Case::Insensitive);
    std::stable_sort(values.begin(), values.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    TextFeld->clear();
    TextFeld->addItems(values);
}

void TInputTextDialog::LoadFromIni(const QString &AIniName, const QString &AIniSection)
{
    FIniName = AIniName;
    FIniSection = AIniSection;
    // A failure to read the file is reported in an error dialog instead of leaving this method.
    try {
        const IniFile ini(FIniName);
        LoadHistory(ini, FIniSection, TextFeld);
    } catch (const Exception &e) {
        ErrorDialog(MainFormCenterPos, DialogMessage(e.message()));
    }
}

void TInputTextDialog::saveHistory()
{
    // Without the ini name and section set by LoadFromIni, nothing is written.
    if (FIniName.isEmpty() || FIniSection.isEmpty())
        return;
    // The list changes only when the dialog is confirmed, so it is written then, where a
    // failure can still be shown.
    try {
        IniFile ini(FIniName);
        // A maximum of -1 makes SaveHistory use the box's drop-down count, which is 15 here.
        SaveHistory(ini, FIniSection, true, -1, TextFeld);
        ini.save();
    } catch (const Exception &e) {
        ErrorDialog(MainFormCenterPos, DialogMessage(e.message()));
    }
}

bool InputText(QPoint pos, const QString &title, const QString &desc, QString &text, QStringList *history, bool sorted,
               bool showTable, const QString &fontName, QWidget *parent)
{
    TInputTextDialog dialog(parent);
    // Without a history list the box starts empty, and nothing is handed back.
    if (history)
        dialog.setHistory(*history, sorted);
    if (!dialog.Execute(pos, title, desc, showTable, fontName, text))
        return false;
    // The caller's list is replaced only on OK, and it then holds the new text as the history rule
    // placed it.
    if (history)
        *history = dialog.history();
    return true;
}

} // namespace lexmint
