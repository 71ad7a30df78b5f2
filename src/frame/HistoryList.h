#pragma once
// History lists: the values a user entered before, most recent first, as combo boxes of
// the workbench and the compare tool offer them.
//
// These are the rules that need no widget: reading a history from a settings section and
// writing it back, putting a new value at the top, and the working copy the list editor
// rearranges. The combo-box forms and the editor dialog build on them (HistoryCombo.h,
// dialogs/EditHistListDialog.h).
//
// An item may carry an object (the compare tool attaches per-file data). It rides in a
// QVariant and moves with its text; the rules never create one. An object held through a
// std::shared_ptr inside the QVariant is released when the last item holding it goes, so
// an item removed in the editor keeps its object alive until the editor's result replaces
// the caller's list.
//
// In a settings file a history has a section of its own; item i is the value of the key
// "History" i (History0, History1, ...). Empty values are never items.
//
// "Letter case ignored" compares with ASCII letters folded, as every text rule of the
// suite does.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lexmint {

class IniFile;

struct HistoryItem {
    QString text;
    QVariant object;

    friend bool operator==(const HistoryItem &a, const HistoryItem &b) = default;
};
using HistoryItems = QList<HistoryItem>;

// The workbench shows each stored value once; the compare tool shows what its settings
// file holds, duplicates included, and does not move its list editor back into the work
// area once the editor is on screen.
enum class HistoryVariant { Lexdesk, Lexpair };

HistoryItems historyItems(const QStringList &texts);
QStringList historyTexts(const HistoryItems &items);

// The position of text in the list with letter case ignored, or -1.
qsizetype indexOfHistoryText(const HistoryItems &items, const QString &text);

// Fills items from the section: without that section the list stays as it is and false
// is returned. Otherwise the list is replaced by the non-empty values of History0 up to
// History<maximum - 1>; numbers missing in between are passed over. The workbench
// variant skips a value already in the list.
bool LoadHistory(const IniFile &ini, const QString &section, HistoryItems &items, int maximum,
                 HistoryVariant variant = HistoryVariant::Lexdesk);

// Writes the first min(maximum, count) texts as History0... With erase set the section
// is removed first, so that no key of a longer list written before survives.
void SaveHistory(IniFile &ini, const QString &section, bool erase, int maximum, const QStringList &texts);

// Puts s at the top. An empty s changes nothing. A value already in the list moves to
// the top with its object and takes the letter case of s. A new value pushes the last
// item out when the list holds maximum items or more. A maximum below 1 leaves the
// list empty.
void AddToHistory(HistoryItems &items, const QString &s, int maximum);

// The list editor's working copy: the items in the order the user gives them, and the
// items removed during this run, which keep their objects until the editor ends.
class HistoryEdit {
public:
    explicit HistoryEdit(HistoryItems items = {}) : m_items(std::move(items)) {}

    const HistoryItems &items() const { return m_items; }
    const HistoryItems &removed() const { return m_removed; }   // the editor's DelList

    // Removes the items at the selected positions (invalid ones are passed over) and
    // returns the new current position: current itself, or the last item when current is
    // now past the end; -1 when the list became empty or there was no current item.
    int remove(const QList<int> &selected, int current);

    // Moves each selected item one place up (down); selected items that reach the top
    // (bottom), or lie against one that did, stay where they are, so an item never passes
    // another selected one. Returns the new positions of the selected items, in the order
    // they were handled: ascending for up, descending for down. The first of them is
    // meant to become the current item.
    QList<int> moveUp(QList<int> selected);
    QList<int> moveDown(QList<int> selected);

    // Gives the item at index a new text (its object stays), unless another item already
    // has that text with letter case ignored; false then, and nothing changes.
    bool rename(int index, const QString &text);

private:
    bool valid(int index) const { return index >= 0 && index < m_items.size(); }

    HistoryItems m_items;
    HistoryItems m_removed;
};

} // namespace lexmint
