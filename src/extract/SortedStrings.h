#pragma once
// A sorted list of texts in the user's collation, as the engine keeps file masks, file
// names and excluded names: found by binary search, duplicates ignored or refused.

#include "platform/Collation.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace lexmint {

class TSortedStrings {
public:
    enum class Duplicates { Ignore, Error };

    explicit TSortedStrings(Duplicates duplicates, Collator::Case caseMode = Collator::Case::Insensitive);

    // Inserts s at its sorted place. A text that compares equal to one in the list is
    // dropped (Ignore) or refused with EStringListError (Error). Returns whether it was added.
    bool add(const QString &s);
    bool contains(const QString &s) const;
    void clear();

    int size() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QString &at(int i) const { return m_items.at(i); }
    const QStringList &items() const { return m_items; }
    QStringList::const_iterator begin() const { return m_items.cbegin(); }
    QStringList::const_iterator end() const { return m_items.cend(); }

private:
    qsizetype lowerBound(const QByteArray &key) const;

    Duplicates m_duplicates;
    Collator m_collator;
    QStringList m_items;
    std::vector<QByteArray> m_keys;   // sort keys, parallel to m_items
};

} // namespace lexmint
