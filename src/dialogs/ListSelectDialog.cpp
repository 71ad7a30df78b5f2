/*
 * Implements the pop-up list chooser: a frameless Qt::Popup frame around a single-selection list
 * whose rows a delegate paints at one fixed height. Each row carries a caller's number under
 * NumberRole, so the number sent by OnSelect stays right when sorting moves rows. Every add goes
 * through addNumbered, which inserts in collation order while sorting is on. ShowList sizes the
 * frame from the row count and the widest text, places it and shows it, and a click or Enter goes
 * through choose, which hides the frame and then emits the row's number.
 */
#include "dialogs/ListSelectDialog.h"

#include "dialogs/DialogParts.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "platform/Collation.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lexmint {

namespace {

// The caller's number for a row, kept apart from the row index because sorting changes the index.
const int NumberRole = Qt::UserRole;
const QColor SkyBlue(166, 202, 240);

// The larger of 17 scaled pixels and the font height plus 4 scaled pixels, so a big font grows the
// rows; at scale 1 a font height of 15 gives max(17, 19) = 19.
int rowHeightFor(const QWidget *list)
{
    return std::max(scaledPixels(17, list), list->fontMetrics().height() + scaledPixels(4, list));
}

// Rows of a fixed height: the chosen one on sky blue, the others on the list's background,
// black text set in from the left and top edges by 18 percent of the row height.
class RowDelegate : public QStyledItemDelegate {
public:
    explicit RowDelegate(QListWidget *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the height is fixed; the width stays what the base delegate measures.
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeightFor(m_list)};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(r, selected ? SkyBlue : m_list->palette().color(QPalette::Base));
        // The text inset follows the row height: a 19-pixel row gives lround(3.42) = 3 pixels.
        const int inset = int(std::lround(r.height() * 0.18));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        painter->drawText(r.adjusted(inset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            // Copies the base option part (rect, state, palette) of the row into the focus option,
            // so the focus frame is drawn around this row.
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = selected ? SkyBlue : m_list->palette().color(QPalette::Base);
            m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_list);
        }
    }

private:
    QListWidget *m_list;
};

} // namespace

TListSelectDialog::TListSelectDialog(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("ListSelectDialog"));
    setFrameShape(QFrame::NoFrame);
    lbxList = named(new QListWidget(this), "lbxList");
    lbxList->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxList->setUniformItemSizes(true);
    lbxList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbxList->setItemDelegate(new RowDelegate(lbxList));
    // ShowList gives the pop-up exactly the size its rows need, below a list's usual least size.
    lbxList->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbxList);
    setFocusProxy(lbxList);

    connect(lbxList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(lbxList->row(item)); });
}

TListSelectDialog::~TListSelectDialog() = default;

void TListSelectDialog::Clear()
{
    lbxList->clear();
}

void TListSelectDialog::addNumbered(const QString &text, int number)
{
    auto *item = new QListWidgetItem(text);
    item->setData(NumberRole, number);
    if (!m_sorted) {
        lbxList->addItem(item);
        return;
    }
    // Sorted in the collation order of the user's language, as lists of names are.
    const Collator collator(Collator::Case::Insensitive);
    int at = 0;
    while (at < lbxList->count() && collator.compare(lbxList->item(at)->text(), text) <= 0)
        ++at;
    lbxList->insertItem(at, item);
}

// Numbers are positions in AItems, while AIndex is a row index; with sorting on, row AIndex may
// hold another item than AItems[AIndex].
void TListSelectDialog::Assign(const QStringList &AItems, int AIndex)
{
    Clear();
    for (int i = 0; i < AItems.size(); ++i)
        addNumbered(AItems[i], i);
    if (AIndex >= 0 && AIndex < lbxList->count())
        lbxList->setCurrentRow(AIndex);
}

void TListSelectDialog::Add(const QString &AItem)
{
    // The number is the current count, so after Clear the numbers start again at 0.
    addNumbered(AItem, lbxList->count());
}

void TListSelectDialog::AddItem(const QString &AItem, int AIndex)
{
    addNumbered(AItem, AIndex);
}

void TListSelectDialog::AddList(const QStringList &AItems, const QString &Prefix)
{
    for (const QString &item : AItems)
        Add(Prefix + item);
}

QString TListSelectDialog::GetItem(int Index) const
{
    const QListWidgetItem *item = lbxList->item(Index);
    // An out-of-range Index gives an empty string.
    return item ? item->text() : QString();
}

int TListSelectDialog::count() const
{
    return lbxList->count();
}

QColor TListSelectDialog::BakColor() const
{
    return lbxList->palette().color(QPalette::Base);
}

void TListSelectDialog::setBakColor(const QColor &color)
{
    QPalette p = lbxList->palette();
    p.setColor(QPalette::Base, color);
    lbxList->setPalette(p);
}

void TListSelectDialog::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (!sorted)
        return;
    // Saves each row's text and number, then re-adds them through addNumbered, which now sorts;
    // turning sorting off leaves the rows in their present order.
    QList<std::pair<QString, int>> items;
    for (int i = 0; i < lbxList->count(); ++i)
        items.append({lbxList->item(i)->text(), lbxList->item(i)->data(NumberRole).toInt()});
    Clear();
    for (const auto &[text, number] : std::as_const(items))
        addNumbered(text, number);
}

int TListSelectDialog::rowHeight() const
{
    return rowHeightFor(lbxList);
}

void TListSelectDialog::ShowList(QPoint APos, int AHeight)
{
    if (lbxList->count() == 0)
        return;
    int widest = 0;
    for (int i = 0; i < lbxList->count(); ++i)
        widest = std::max(widest, lbxList->fontMetrics().horizontalAdvance(lbxList->item(i)->text()));
    // The height all rows need: 5 rows of 19 pixels give 95.
    const int rows = lbxList->count() * rowHeight();
    // AHeight 0, or an AHeight of at least the rows' height, means no limit.
    const bool limited = AHeight != 0 && AHeight < rows;
    // Without a limit the rows' height gets an allowance for the frame, the larger of 6 scaled
    // pixels and twice the list's frame width.
    const int height = limited ? AHeight : rows + std::max(scaledPixels(6, this), 2 * lbxList->frameWidth());
    // FWidth is kept while the widest text plus 11 scaled pixels stays below it, else the text
    // decides: at scale 1 with FWidth 150, a widest text of 100 gives 150 and one of 145 gives
    // 167; with FWidth 0 the text always decides.
    int width = widest + scaledPixels(11, this) < FWidth ? FWidth : widest + scaledPixels(22, this);
    if (limited)
        width += lbxList->verticalScrollBar()->sizeHint().width();
    lbxList->setVerticalScrollBarPolicy(limited ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    resize(width, height);
    // Placed after the resize, so placement works with the final size.
    PlaceDialog(this, APos);
    show();
    lbxList->setFocus();
    // Brings the current row into view when the height is limited.
    if (lbxList->currentRow() >= 0)
        lbxList->scrollToItem(lbxList->currentItem());
}

void TListSelectDialog::choose(int row)
{
    const QListWidgetItem *item = lbxList->item(row);
    const bool chosen = item && item->isSelected();
    // Nothing is emitted for a missing or unselected row; the -1 is never sent.
    const int number = chosen ? item->data(NumberRole).toInt() : -1;
    // Hides before emitting, so a handler that shows the list again is not undone by this hide.
    hide();
    if (chosen)
        emit OnSelect(number);
}

void TListSelectDialog::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Pulls the frame back into the work area once it is shown.
    FitToWorkArea(this);
}

void TListSelectDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return or Enter that reaches the frame picks the current row; every other key goes to
        // the base class.
        choose(lbxList->currentRow());
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace lexmint
