/*
 * Runs the history-list editor. Execute copies the caller's list into the HistoryEdit working copy
 * m_edit. Each button slot asks m_edit to remove, move or rename items, then calls showItems to
 * rebuild the list box and its selection from it. The list box is only a view of m_edit, so every
 * change must go through m_edit first and showItems afterwards. Only an accepted run writes the
 * copy back to the caller; the Lexdesk variant is fitted to the work area in showEvent.
 */
#include "dialogs/EditHistListDialog.h"

#include "dialogs/DialogParts.h"
#include "dialogs/InputTextDialog.h"
#include "frame/MessageDialogs.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "uitranslate/UiText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace lexmint {

TEditHistListDialog::TEditHistListDialog(QWidget *parent) : QDialog(parent)
{
    buildControls();
}

TEditHistListDialog::~TEditHistListDialog() = default;

void TEditHistListDialog::buildControls()
{
    setObjectName(QStringLiteral("EditHistListDialog"));
    setWindowTitle(dgettext(DialogsDomain, "Edit list entries"));
    setSizeGripEnabled(true);

    lbDesc = named(new QLabel(this), "lbDesc");
    lbxStringList = named(new QListWidget(this), "lbxStringList");
    // Several rows can be selected at once; removing and moving act on all selected rows.
    lbxStringList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbDesc->setBuddy(lbxStringList);

    btnEdit = named(new QPushButton(dgettext(DialogsDomain, "&Edit"), this), "btnEdit");
    btnEdit->setToolTip(dgettext(DialogsDomain, "Edit item"));
    btnDelete = named(new QPushButton(dgettext(DialogsDomain, "&Remove"), this), "btnDelete");
    btnDelete->setToolTip(dgettext(DialogsDomain, "Remove item"));

    gbxMove = named(new QGroupBox(dgettext(DialogsDomain, "Move entry"), this), "gbxMove");
    UpBtn = named(new QPushButton(gbxMove), "UpBtn");
    UpBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    UpBtn->setToolTip(dgettext(DialogsDomain, "Move item up"));
    UpBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    DownBtn = named(new QPushButton(gbxMove), "DownBtn");
    DownBtn->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    DownBtn->setToolTip(dgettext(DialogsDomain, "Move item down"));
    DownBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    // None of these buttons becomes the default when focused, so Enter always reaches OKBtn.
    for (QPushButton *b : {btnEdit, btnDelete, UpBtn, DownBtn})
        b->setAutoDefault(false);

    OKBtn = named(new QPushButton(dgettext(DialogsDomain, "OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(dgettext(DialogsDomain, "Cancel"), this), "CancelBtn");
    giveDialogButtonIcons(OKBtn, CancelBtn);
    CancelBtn->setAutoDefault(false);

    auto *moveRow = new QHBoxLayout(gbxMove);
    moveRow->addWidget(UpBtn);
    moveRow->addWidget(DownBtn);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnDelete);
    buttons->addWidget(gbxMove);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *body = new QHBoxLayout;
    body->addWidget(lbxStringList, 1);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbDesc);
    layout->addLayout(body, 1);

    setTabOrder(lbxStringList, btnEdit);
    setTabOrder(btnEdit, btnDelete);
    setTabOrder(btnDelete, UpBtn);
    setTabOrder(UpBtn, DownBtn);
    setTabOrder(DownBtn, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    // Opens at least 340 by 260 scaled pixels, or larger when the controls need it; widenForItems
    // may widen it further in Execute.
    resize(std::max(scaledPixels(340, this), sizeHint().width()), std::max(scaledPixels(260, this), sizeHint().height()));

    connect(btnEdit, &QPushButton::clicked, this, &TEditHistListDialog::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TEditHistListDialog::btnDeleteClick);
    connect(UpBtn, &QPushButton::clicked, this, &TEditHistListDialog::UpBtnClick);
    connect(DownBtn, &QPushButton::clicked, this, &TEditHistListDialog::DownBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Double-click edits only when editing was offered: btnEdit's visibility stands for allowEdit,
    // set in Execute.
    connect(lbxStringList, &QListWidget::itemDoubleClicked, this, [this] {
        if (btnEdit->isVisible())
            btnEditClick();
    });
}

bool TEditHistListDialog::Execute(QPoint pos, const QString &title, const QString &label, HistoryItems &list,
                                  bool allowRemove, bool allowEdit, int &position, HistoryVariant variant)
{
    if (!title.isEmpty())
        setWindowTitle(title);
    lbDesc->setText(label);
    lbDesc->setVisible(!label.isEmpty());
    btnDelete->setVisible(allowRemove);
    btnEdit->setVisible(allowEdit);
    // Only the Lexdesk variant is fitted to the work area when shown; other variants stay where
    // PlaceDialog put them.
    m_fitWhenShown = variant == HistoryVariant::Lexdesk;

    // The editor works on a copy, and list is not touched until the dialog is accepted, so Cancel
    // leaves it as it was.
    m_edit = HistoryEdit(list);
    QString remembered;
    // An out-of-range position, such as -1, preselects nothing. The preselected item's text is
    // kept so that its new place can be found afterwards.
    if (position >= 0 && position < list.size()) {
        remembered = list[position].text;
        showItems({position}, position);
    } else {
        showItems({}, -1);
    }
    lbxStringList->setFocus();
    widenForItems();

    // A negative coordinate centres the dialog on the screen instead.
    if (pos.x() < 0 || pos.y() < 0)
        PlaceDialog(this, ScreenCenterPos);
    else
        PlaceDialog(this, pos);

    if (exec() != QDialog::Accepted)
        return false;

    list = m_edit.items();
    // With editing offered, the current row is returned. Otherwise the item is found again by its
    // text, since moves and removals change its index; for example, item 2 moved up once is found
    // at 1. When nothing was preselected, or its text was empty, position keeps its value.
    if (allowEdit)
        position = lbxStringList->currentRow();
    else if (!remembered.isEmpty())
        position = int(indexOfHistoryText(list, remembered));
    // The removed items and their objects go with the working copy when the dialog goes;
    // the caller's list no longer holds them.
    m_edit = HistoryEdit();
    return true;
}

// Long paths are the usual items: the dialog opens wide enough to show them whole, up to
// two thirds of the work area; beyond that the list scrolls.
void TEditHistListDialog::widenForItems()
{
    // The list needs room for its widest item, both frame sides, a vertical scroll bar and 8
    // scaled pixels of slack; beside is what the rest of the dialog takes next to the list.
    // Example: beside 120 and list 700 give 820, under the cap of 1280 on a 1920-wide work area.
    const int listWidth = lbxStringList->sizeHintForColumn(0) + 2 * lbxStringList->frameWidth()
                          + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lbxStringList)
                          + scaledPixels(8, this);
    const int beside = sizeHint().width() - lbxStringList->sizeHint().width();
    int wanted = beside + listWidth;
    if (const QScreen *s = screen())
        wanted = std::min(wanted, s->availableGeometry().width() * 2 / 3);
    // The dialog only grows here; one that is already wider keeps its width.
    if (wanted > width())
        resize(wanted, height());
}

void TEditHistListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The fit runs after QDialog::showEvent, once the dialog is being shown.
    if (m_fitWhenShown)
        FitToWorkArea(this);
}

QList<int> TEditHistListDialog::selectedRows() const
{
    QList<int> rows;
    // Rows come in the order the selection model reports them and are passed on unsorted.
    const QModelIndexList indexes = lbxStringList->selectionModel()->selectedRows();
    for (const QModelIndex &index : indexes)
        rows.append(index.row());
    return rows;
}

void TEditHistListDialog::showItems(const QList<int> &selected, int current)
{
    const HistoryItems &items = m_edit.items();
    // The items are rebuilt only when the count changed, as after a removal. After a move or a
    // rename the texts are rewritten in place, keeping the existing list items.
    if (lbxStringList->count() != items.size()) {
        lbxStringList->clear();
        for (const HistoryItem &item : items)
            lbxStringList->addItem(item.text);
    } else {
        for (int i = 0; i < items.size(); ++i)
            lbxStringList->item(i)->setText(items[i].text);
    }
    QItemSelectionModel *selection = lbxStringList->selectionModel();
    selection->clearSelection();
    // The current row first, so that selecting the others does not move it.
    if (current >= 0 && current < lbxStringList->count())
        lbxStringList->setCurrentRow(current, QItemSelectionModel::NoUpdate);
    else
        lbxStringList->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    // Out-of-range rows are ignored rather than selected.
    for (int row : selected)
        if (row >= 0 && row < lbxStringList->count())
            selection->select(lbxStringList->model()->index(row, 0), QItemSelectionModel::Select);
}

void TEditHistListDialog::btnDeleteClick()
{
    const QList<int> selected = selectedRows();
    if (selected.isEmpty())
        return;
    // m_edit removes every selected row and returns the row to make current, or a negative value
    // when none; that row alone is selected.
    const int current = m_edit.remove(selected, lbxStringList->currentRow());
    showItems(current >= 0 ? QList<int>{current} : QList<int>{}, current);
}

void TEditHistListDialog::UpBtnClick()
{
    // moveUp returns the new rows of the moved items, empty when nothing moved; the moved items
    // stay selected and the first of them becomes current.
    const QList<int> moved = m_edit.moveUp(selectedRows());
    if (!moved.isEmpty())
        showItems(moved, moved.first());
}

void TEditHistListDialog::DownBtnClick()
{
    const QList<int> moved = m_edit.moveDown(selectedRows());
    if (!moved.isEmpty())
        showItems(moved, moved.first());
}

void TEditHistListDialog::btnEditClick()
{
    const int current = lbxStringList->currentRow();
    // Only the current row is edited, not the whole selection; without a current row nothing
    // happens.
    if (current < 0 || current >= m_edit.items().size())
        return;
    QString text = m_edit.items()[current].text;
    // The text dialog opens at btnEdit's bottom-right, with the list's label as its description,
    // no character table and no font.
    TInputTextDialog input(this);
    if (!input.Execute(BottomRightPos(btnEdit), dgettext(DialogsDomain, "Edit item"), lbDesc->text(), false, {},
                       text))
        return;
    // rename refuses a text that another item already holds; the error is shown and the list box
    // is not refreshed.
    if (!m_edit.rename(current, text)) {
        ErrorDialog(TopLeftPos(btnEdit),
                    DialogMessage::fromPattern(dgettext(DialogsDomain, "Item \"%s\" already exists!"), {text}));
        return;
    }
    showItems({current}, current);
}

} // namespace lexmint
