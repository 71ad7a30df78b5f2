/*
 * Implements a modal dialog in which the user ticks items of a caller's list. Execute fills a
 * checkable list in collation order, keeps under PositionRole each row's position in the caller's
 * list, widens the dialog for the longest text and runs it. Only on OK does it write each row's
 * tick back into bit 0 of the matching entry's number. The Select none and Select all buttons
 * untick or tick every row through tickAll.
 */
#include "dialogs/SelectListItemsDialog.h"

#include "dialogs/DialogParts.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "platform/Collation.h"
#include "uitranslate/UiText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace lexmint {

namespace {

// Where a row's text stands in the caller's list.
const int PositionRole = Qt::UserRole;

} // namespace

TSelectListItemsDialog::TSelectListItemsDialog(QWidget *parent) : QDialog(parent)
{
    buildControls();
}

TSelectListItemsDialog::~TSelectListItemsDialog() = default;

void TSelectListItemsDialog::buildControls()
{
    setObjectName(QStringLiteral("SelectListItemsDialog"));
    // The dialog can be resized by the user.
    setSizeGripEnabled(true);

    laDesc = named(new QLabel(this), "laDesc");
    laDesc->setWordWrap(true);
    laDesc->setTextFormat(Qt::PlainText);
    laName = named(new QLabel(this), "laName");
    laName->setTextFormat(Qt::PlainText);
    clItems = named(new QListWidget(this), "clItems");
    clItems->setSelectionMode(QAbstractItemView::SingleSelection);
    // A mnemonic in AName moves the focus to the list.
    laName->setBuddy(clItems);

    btSelNone = named(new QPushButton(dgettext(DialogsDomain, "Select &none"), this), "btSelNone");
    btSelAll = named(new QPushButton(dgettext(DialogsDomain, "Select &all"), this), "btSelAll");
    // These buttons do not become the default, so Enter still presses OK.
    for (QPushButton *b : {btSelNone, btSelAll})
        b->setAutoDefault(false);
    OKBtn = named(new QPushButton(dgettext(DialogsDomain, "OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(dgettext(DialogsDomain, "Cancel"), this), "CancelBtn");
    giveDialogButtonIcons(OKBtn, CancelBtn);
    CancelBtn->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btSelNone);
    buttons->addWidget(btSelAll);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(laDesc);
    layout->addSpacing(scaledPixels(4, this));
    layout->addWidget(laName);
    layout->addWidget(clItems, 1);
    layout->addLayout(buttons);

    setTabOrder(clItems, btSelNone);
    setTabOrder(btSelNone, btSelAll);
    setTabOrder(btSelAll, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    // Starts at least 380 by 320 scaled pixels, or larger when the layout needs it.
    resize(std::max(scaledPixels(380, this), sizeHint().width()), std::max(scaledPixels(320, this), sizeHint().height()));

    connect(btSelNone, &QPushButton::clicked, this, &TSelectListItemsDialog::btSelNoneClick);
    connect(btSelAll, &QPushButton::clicked, this, &TSelectListItemsDialog::btSelAllClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TSelectListItemsDialog::Execute(QPoint APos, const QString &ATitle, const QString &ADesc, const QString &AName,
                                     QList<NumberedText> &SList)
{
    setWindowTitle(ATitle);
    laDesc->setText(ADesc);
    // An empty description takes no space.
    laDesc->setVisible(!ADesc.isEmpty());
    laName->setText(AName);
    clItems->setToolTip(AName);

    // Rows in the collation order of the user's language; each keeps its place in SList.
    QList<int> order(SList.size());
    // The order holds positions 0 to n-1. The stable, case-insensitive sort keeps equal texts in
    // SList order, so texts "b", "A", "a" give the order 1, 2, 0.
    std::iota(order.begin(), order.end(), 0);
    const Collator collator(Collator::Case::Insensitive);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(SList[a].text, SList[b].text) < 0; });
    clItems->clear();
    int widest = 0;
    for (int position : std::as_const(order)) {
        auto *row = new QListWidgetItem(SList[position].text, clItems);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(SList[position].ticked() ? Qt::Checked : Qt::Unchecked);
        // This position is how the tick finds its entry in SList after OK.
        row->setData(PositionRole, position);
        widest = std::max(widest, clItems->fontMetrics().horizontalAdvance(row->text()));
    }
    // An empty list has no current row.
    if (clItems->count() > 0)
        clItems->setCurrentRow(0);
    clItems->setFocus();

    // Wide enough for the longest name (tick box and scroll bar beside it), up to two thirds
    // of the work area.
    const int listWidth = widest + 2 * clItems->frameWidth()
                          + style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, clItems)
                          + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, clItems) + scaledPixels(16, this);
    // Takes the dialog's hint width, swaps the list's own hint for listWidth, and caps it at two
    // thirds of the screen's available width. The dialog only ever widens.
    int wanted = sizeHint().width() - clItems->sizeHint().width() + listWidth;
    if (const QScreen *s = screen())
        wanted = std::min(wanted, s->availableGeometry().width() * 2 / 3);
    if (wanted > width())
        resize(wanted, height());
    PlaceDialog(this, APos);

    // Cancel or closing returns false and leaves SList unchanged.
    if (exec() != QDialog::Accepted)
        return false;
    for (int i = 0; i < clItems->count(); ++i) {
        const QListWidgetItem *row = clItems->item(i);
        int &number = SList[row->data(PositionRole).toInt()].number;
        // Only bit 0 changes: a number of 6 ticked becomes 7, and a number of 7 unticked becomes
        // 6.
        number = row->checkState() == Qt::Checked ? (number | 1) : (number & ~1);
    }
    return true;
}

void TSelectListItemsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Pulls the dialog back into the work area once it is shown.
    FitToWorkArea(this);
}

void TSelectListItemsDialog::tickAll(bool ticked)
{
    // Changes only the rows; SList follows only on OK.
    for (int i = 0; i < clItems->count(); ++i)
        clItems->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TSelectListItemsDialog::btSelNoneClick()
{
    tickAll(false);
}

void TSelectListItemsDialog::btSelAllClick()
{
    tickAll(true);
}

} // namespace lexmint
