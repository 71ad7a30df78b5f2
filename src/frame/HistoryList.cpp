/*
 * Implements the history-list rules on top of HistoryItems. Load and save both build keys with
 * historyKey(), so a list written by SaveHistory reads back under the same names. AddToHistory and
 * HistoryEdit::rename both find duplicates through indexOfHistoryText, which compares with ASCII
 * letter case folded. HistoryEdit changes only its own working copy; removed items are kept in
 * m_removed.
 */
#include "frame/HistoryList.h"

#include "platform/IniFile.h"
#include "platform/Text.h"

#include <algorithm>
#include <functional>

namespace lexmint {

namespace {

QString historyKey(int i)
{
    // Key names for index 3 and 12 are "History3" and "History12", with no zero padding.
    return QStringLiteral("History") + QString::number(i);
}

} // namespace

HistoryItems historyItems(const QStringList &texts)
{
    HistoryItems items;
    items.reserve(texts.size());
    // Each new item starts with an empty QVariant as its object.
    for (const QString &t : texts)
        items.append(HistoryItem{t, {}});
    return items;
}

QStringList historyTexts(const HistoryItems &items)
{
    QStringList texts;
    texts.reserve(items.size());
    for (const HistoryItem &item : items)
        texts.append(item.text);
    return texts;
}

qsizetype indexOfHistoryText(const HistoryItems &items, const QString &text)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (sameTextAscii(items[i].text, text))
            return i;
    return -1;
}

bool LoadHistory(const IniFile &ini, const QString &section, HistoryItems &items, int maximum,
                 HistoryVariant variant)
{
    if (!ini.hasSection(section))
        return false;
    items.clear();
    // A missing key reads as empty and is skipped, so a gap does not end the loop; every number
    // below maximum is tried.
    for (int i = 0; i < maximum; ++i) {
        const QString value = ini.readString(section, historyKey(i));
        if (value.isEmpty())
            continue;
        // The first value read wins, so a later key repeating it with different letter case is
        // dropped.
        if (variant == HistoryVariant::Lexdesk && indexOfHistoryText(items, value) >= 0)
            continue;
        items.append(HistoryItem{value, {}});
    }
    return true;
}

void SaveHistory(IniFile &ini, const QString &section, bool erase, int maximum, const QStringList &texts)
{
    if (erase)
        ini.eraseSection(section);
    // With maximum 10 and 3 texts, History0..History2 are written; without erase, History3 and
    // higher from an earlier save remain.
    const qsizetype n = std::min<qsizetype>(maximum, texts.size());
    for (qsizetype i = 0; i < n; ++i)
        ini.writeString(section, historyKey(int(i)), texts[i]);
}

void AddToHistory(HistoryItems &items, const QString &s, int maximum)
{
    if (s.isEmpty())
        return;
    // With no room at all the last-item rule would have nothing to delete.
    if (maximum < 1) {
        items.clear();
        return;
    }
    const qsizetype at = indexOfHistoryText(items, s);
    if (at < 0) {
        // Only one item is dropped, so a list already longer than maximum stays longer. With
        // maximum 3, [a,b,c] plus d gives [d,a,b].
        if (items.size() >= maximum)
            items.removeLast();
        items.prepend(HistoryItem{s, {}});
    } else {
        items.move(at, 0);
        // Moving keeps the item's object; the text is then overwritten so the stored letter case
        // is that of s.
        items.first().text = s;
    }
}

int HistoryEdit::remove(const QList<int> &selected, int current)
{
    QList<int> positions = selected;
    // Removing from the highest position down keeps the lower positions still to remove valid.
    // Dropping duplicates removes each item once: {3,1,3} on [a,b,c,d] gives [a,c].
    std::sort(positions.begin(), positions.end(), std::greater<>());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (int p : std::as_const(positions))
        if (valid(p))
            m_removed.append(m_items.takeAt(p));
    if (current < 0 || m_items.isEmpty())
        return -1;
    // Current 3 with two items left gives 1.
    return std::min(current, int(m_items.size()) - 1);
}

QList<int> HistoryEdit::moveUp(QList<int> selected)
{
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    // The barrier is the lowest place an item can still move into. For selection {0,1,3} on
    // [a,b,c,d,e], items 0 and 1 stay and raise the barrier to 2. Item 3 swaps to 2, giving
    // [a,b,d,c,e], and the result is {0,1,2}.
    int barrier = 0;
    QList<int> moved;
    for (int p : std::as_const(selected)) {
        if (!valid(p))
            continue;
        if (p > barrier) {
            m_items.swapItemsAt(p, p - 1);
            --p;
        }
        if (p == barrier)
            ++barrier;
        moved.append(p);
    }
    return moved;
}

QList<int> HistoryEdit::moveDown(QList<int> selected)
{
    std::sort(selected.begin(), selected.end(), std::greater<>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    // The mirror of moveUp: the barrier starts at the last position and falls as items stay or
    // land against it.
    int barrier = int(m_items.size()) - 1;
    QList<int> moved;
    for (int p : std::as_const(selected)) {
        if (!valid(p))
            continue;
        if (p < barrier) {
            m_items.swapItemsAt(p, p + 1);
            ++p;
        }
        if (p == barrier)
            --barrier;
        moved.append(p);
    }
    return moved;
}

bool HistoryEdit::rename(int index, const QString &text)
{
    if (!valid(index))
        return false;
    const qsizetype existing = indexOfHistoryText(m_items, text);
    // A match at index itself is allowed, so an item may change only its own letter case.
    if (existing >= 0 && existing != index)
        return false;
    m_items[index].text = text;
    return true;
}

} // namespace lexmint
