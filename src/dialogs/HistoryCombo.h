#pragma once
// History lists held in combo boxes, and the list editor for them.
//
// The items of the box are the history, most recent first; an item's object is its data
// in Qt::UserRole (see HistoryList.h for what an object is). A box's maximum is its
// drop-down count (maxVisibleItems) unless a caller gives another one.
//
// The Windows boxes these lists were designed for switch between an edit box without a
// list (at most one item) and an editable drop-down. A Qt combo box has one editable
// form, so both become an editable box; a box that must not be typed into (not editable)
// stays so where the rules keep the box's style. An editable history box never adds
// what is typed by itself (values enter through AddToHistory only), and completes what
// is typed with letter case respected, so that a typed text is never swapped for an
// item that differs from it only in case.

#include "frame/HistoryList.h"

#include <QPoint>
#include <QString>

class QComboBox;
class QWidget;

namespace lexmint {

class IniFile;

HistoryItems comboHistory(const QComboBox *box);
// Replaces the box's items by the history; the edit text follows the current item.
void setComboHistory(QComboBox *box, const HistoryItems &items);

// A negative maximum stands for the box's drop-down count. Without the section the box
// keeps its items. Afterwards the first item is current, and the box is editable.
void LoadHistory(const IniFile &ini, const QString &section, QComboBox *box, int maximum = -1,
                 HistoryVariant variant = HistoryVariant::Lexdesk);
void SaveHistory(IniFile &ini, const QString &section, bool erase, int maximum, const QComboBox *box);
// The list rule with the box's drop-down count as maximum; then the first item is current.
void AddToHistory(QComboBox *box, const QString &s);

// Runs the list editor on list. pos: the editor's top-left corner, moved into the work
// area; a negative coordinate centres it on the screen. title replaces the caption when
// not empty; label is shown above the list. position (in and out): the item selected at
// the start when it lies inside the list; after OK the current item when editing was
// offered, otherwise the new place of the item selected at the start (-1 when it was
// removed). Returns true on OK; Cancel leaves list and position as they were.
bool EditHistList(QPoint pos, const QString &title, const QString &label, HistoryItems &list, bool allowRemove,
                  bool allowEdit, int &position, HistoryVariant variant = HistoryVariant::Lexdesk,
                  QWidget *parent = nullptr);

// The editor on the box's items, removing offered, editing not, nothing preselected;
// the box is editable afterwards whatever the result.
bool EditHistList(QPoint pos, const QString &title, const QString &label, QComboBox *box,
                  HistoryVariant variant = HistoryVariant::Lexdesk);

} // namespace lexmint
