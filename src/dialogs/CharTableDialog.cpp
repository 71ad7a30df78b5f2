/*
 * Lets the user pick one of the codes 0 to FF from a 16 by 16 grid, where row times 16 plus column
 * gives the code (row 4, column 1 is 0x41). The constructor builds the controls once. Each Execute
 * sets the glyph font, rebuilds the cells and their sizes through fillGrid, and runs the dialog
 * modally. Typing a hex value moves the current cell. A double-click or Select accepts, and the
 * result is the current cell's code, or 0 if not accepted. CharTable runs one such dialog that
 * exists only for that call.
 */
#include "dialogs/CharTableDialog.h"

#include "dialogs/DialogParts.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lexmint {

namespace {

// Cells per row and per column; Side * Side gives the 256 codes.
const int Side = 16;

QString hexNumber(int n)
{
    // Two uppercase hex digits with a leading zero, e.g. 10 gives "0a" and then "0A".
    return QStringLiteral("%1").arg(n, 2, 16, QLatin1Char('0')).toUpper();
}

// Control characters have no glyph; their cells stay empty but can be chosen.
bool isDrawable(int code)
{
    // Leaves out 0 to 31, 127 and 128 to 159, the control ranges.
    return (code >= 32 && code < 127) || code >= 160;
}

// The value of a hexadecimal number of at most two digits' worth, or -1.
int parseHexCode(QStringView text)
{
    const QStringView t = trimmedView(text);
    if (t.isEmpty())
        return -1;
    // Worked example: " 4a " is trimmed to "4a", then 4, then 4*16+10 = 74 (0x4A). "00FF" gives
    // 255, and "100" reaches 256 at its third digit.
    int value = 0;
    for (QChar c : t) {
        const int digit = asciiHexValue(c);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
        // Beyond the last cell: no row of the table holds such a code.
        if (value > 0xFF)
            return -1;
    }
    return value;
}

} // namespace

TCharTableDialog::TCharTableDialog(QWidget *parent) : QDialog(parent)
{
    buildControls();
}

TCharTableDialog::~TCharTableDialog() = default;

void TCharTableDialog::buildControls()
{
    setObjectName(QStringLiteral("CharTableDialog"));
    setWindowTitle(dgettext(DialogsDomain, "Character table"));

    CharGrid = named(new QTableWidget(Side, Side, this), "CharGrid");
    // Cells are never edited, so a double-click accepts the dialog instead of opening an editor.
    CharGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CharGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CharGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The table opens with every cell at its designed size; on a small screen the cells
    // give up their padding and the table scrolls, and a larger window gives them room.
    CharGrid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    CharGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    CharGrid->setCornerButtonEnabled(false);
    // Tab leaves the grid for the value field instead of stepping through cells.
    CharGrid->setTabKeyNavigation(false);
    QStringList numbers;
    for (int i = 0; i < Side; ++i)
        numbers.append(hexNumber(i));
    CharGrid->setHorizontalHeaderLabels(numbers);
    CharGrid->setVerticalHeaderLabels(numbers);
    for (QHeaderView *header : {CharGrid->horizontalHeader(), CharGrid->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Stretch);
        header->setSectionsClickable(false);
        header->setDefaultAlignment(Qt::AlignCenter);
        header->setHighlightSections(true);
    }
    // Taken before any grid font is applied, so the header numbers always use the dialog's own
    // family.
    DefFontName = font().family();

    leValue = named(new QLineEdit(this), "leValue");
    // Four characters allow leading zeros such as "00FF"; parseHexCode still refuses anything
    // above FF.
    leValue->setMaxLength(4);
    leValueLabel = named(new QLabel(dgettext(DialogsDomain, "&Hex value:"), this), "leValueLabel");
    leValueLabel->setBuddy(leValue);
    leValue->setFixedWidth(leValue->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + scaledPixels(16, this));

    OKBtn = named(new QPushButton(dgettext(DialogsDomain, "Select"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(dgettext(DialogsDomain, "Cancel"), this), "CancelBtn");
    giveDialogButtonIcons(OKBtn, CancelBtn);
    // Without auto-default, Enter in the value field presses Select and not Cancel.
    CancelBtn->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(leValueLabel);
    bottom->addWidget(leValue);
    bottom->addStretch();
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CharGrid, 1);
    layout->addLayout(bottom);

    setTabOrder(CharGrid, leValue);
    setTabOrder(leValue, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(leValue, &QLineEdit::textChanged, this, &TCharTableDialog::leValueChange);
    connect(CharGrid, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    fillGrid();
}

void TCharTableDialog::fillGrid()
{
    // With an empty GridFontName, the glyphs use the dialog's font.
    QFont charFont = font();
    if (!GridFontName.isEmpty())
        charFont.setFamilies({GridFontName});
    QFont headerFont = font();
    headerFont.setFamilies({DefFontName});
    CharGrid->setFont(charFont);
    CharGrid->horizontalHeader()->setFont(headerFont);
    CharGrid->verticalHeader()->setFont(headerFont);

    // Cells as large as the widest glyph and the header numbers need, never smaller
    // than the designed 20 pixels.
    const QFontMetrics chars(charFont);
    const QFontMetrics headers(headerFont);
    const int pad = scaledPixels(4, this);
    // For example, with pad 4, a glyph and header height of 16 and "0F" 14 pixels wide: max(20,
    // 20, 20, 22) gives 22.
    int cell = std::max({scaledPixels(20, this), chars.height() + pad, headers.height() + pad,
                         headers.horizontalAdvance(QStringLiteral("0F")) + 2 * pad});
    for (int code = 0; code < Side * Side; ++code) {
        if (isDrawable(code))
            cell = std::max(cell, chars.horizontalAdvance(QChar(char16_t(code))) + pad);
        // The table owns each item, and setItem replaces the item left by an earlier call.
        auto *item = new QTableWidgetItem(isDrawable(code) ? QString(QChar(char16_t(code))) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // Code 0x41 (65) goes to row 65/16 = 4, column 65%16 = 1.
        CharGrid->setItem(code / Side, code % Side, item);
    }
    // Sections shrink no further than one glyph's height or one header number's width.
    const int smallest = std::max(chars.height(), headers.horizontalAdvance(QStringLiteral("0F")));
    for (QHeaderView *header : {CharGrid->horizontalHeader(), CharGrid->verticalHeader()}) {
        header->setMinimumSectionSize(smallest);
        header->setDefaultSectionSize(cell);
    }
}

int TCharTableDialog::Execute(QPoint pos, const QString &fontName)
{
    GridFontName = fontName;
    fillGrid();
    // Each run starts at code 0, so an earlier choice is not kept.
    CharGrid->setCurrentCell(0, 0);
    // Clearing the field emits textChanged, but an empty text parses to -1 and leaves the cell at
    // 0.
    leValue->clear();
    CharGrid->setFocus();
    // With AdjustToContents, the window grows to fit cells sized for the new font.
    adjustSize();
    PlaceDialog(this, pos);
    if (exec() != QDialog::Accepted)
        return 0;
    // No current cell gives -1 from currentCode, which becomes 0 here.
    return std::max(currentCode(), 0);
}

int TCharTableDialog::currentCode() const
{
    const int row = CharGrid->currentRow();
    const int column = CharGrid->currentColumn();
    if (row < 0 || column < 0)
        return -1;
    // For example, row 10 and column 3 give 163 (0xA3).
    return row * Side + column;
}

void TCharTableDialog::leValueChange()
{
    const int code = parseHexCode(leValue->text());
    // Partial or invalid input leaves the current cell alone. Typing "4" moves to code 4, and then
    // "41" moves to 0x41.
    if (code >= 0)
        CharGrid->setCurrentCell(code / Side, code % Side);
}

int CharTable(QPoint pos, const QString &fontName, QWidget *parent)
{
    TCharTableDialog dialog(parent);
    return dialog.Execute(pos, fontName);
}

} // namespace lexmint
