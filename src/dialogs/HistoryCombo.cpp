#include "dialogs/HistoryCombo.h"

#include "dialogs/EditHistListDialog.h"
#include "platform/IniFile.h"

#include <QComboBox>
#include <QCompleter>

namespace lexmint {

namespace {

int maximumOf(const QComboBox *box, int maximum)
{
    return maximum < 0 ? box->maxVisibleItems() : maximum;
}

void makeHistoryBox(QComboBox *box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // A box whose completion ignores letter case also replaces, when it loses the focus,
    // what was typed by an item that differs only in case: another folder here.
    if (QCompleter *completer = box->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
}

} // namespace

HistoryItems comboHistory(const QComboBox *box)
{
    HistoryItems items;
    items.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        items.append(HistoryItem{box->itemText(i), box->itemData(i)});
    return items;
}

void setComboHistory(QComboBox *box, const HistoryItems &items)
{
    // The text of an editable box is often what the window works with (a project
    // folder), so a new list under it does not change it.
    const QString text = box->currentText();
    box->clear();
    for (const HistoryItem &item : items)
        box->addItem(item.text, item.object);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (box->isEditable())
        box->setEditText(text);
}

void LoadHistory(const IniFile &ini, const QString &section, QComboBox *box, int maximum, HistoryVariant variant)
{
    HistoryItems items = comboHistory(box);
    if (LoadHistory(ini, section, items, maximumOf(box, maximum), variant))
        setComboHistory(box, items);
    if (box->count() > 0)
        box->setCurrentIndex(0);
    makeHistoryBox(box);
}

void SaveHistory(IniFile &ini, const QString &section, bool erase, int maximum, const QComboBox *box)
{
    SaveHistory(ini, section, erase, maximumOf(box, maximum), historyTexts(comboHistory(box)));
}

void AddToHistory(QComboBox *box, const QString &s)
{
    if (s.isEmpty())
        return;
    HistoryItems items = comboHistory(box);
    AddToHistory(items, s, box->maxVisibleItems());
    setComboHistory(box, items);
    if (box->count() > 0)
        box->setCurrentIndex(0);
    if (box->isEditable())
        makeHistoryBox(box);
}

bool EditHistList(QPoint pos, const QString &title, const QString &label, HistoryItems &list, bool allowRemove,
                  bool allowEdit, int &position, HistoryVariant variant, QWidget *parent)
{
    TEditHistListDialog dialog(parent);
    return dialog.Execute(pos, title, label, list, allowRemove, allowEdit, position, variant);
}

bool EditHistList(QPoint pos, const QString &title, const QString &label, QComboBox *box, HistoryVariant variant)
{
    HistoryItems items = comboHistory(box);
    int position = -1;
    const bool ok = EditHistList(pos, title, label, items, true, false, position, variant, box->window());
    if (ok)
        setComboHistory(box, items);
    makeHistoryBox(box);
    return ok;
}

} // namespace lexmint
