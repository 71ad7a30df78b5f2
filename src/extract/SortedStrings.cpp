/*
 * Keeps each text beside its collation sort key in two parallel lists ordered by key, so lookups
 * binary-search the keys and insertions place text and key at one index.
 */
#include "extract/SortedStrings.h"

#include "extract/XGetText.h"
#include "platform/Format.h"
#include "uitranslate/UiText.h"

#include <algorithm>

namespace lexmint {

TSortedStrings::TSortedStrings(Duplicates duplicates, Collator::Case caseMode)
    : m_duplicates(duplicates), m_collator(caseMode)
{
}

qsizetype TSortedStrings::lowerBound(const QByteArray &key) const
{
    // Index of the first key not less than key, or the list size when every key is smaller.
    return std::lower_bound(m_keys.begin(), m_keys.end(), key) - m_keys.begin();
}

bool TSortedStrings::add(const QString &s)
{
    QByteArray key = m_collator.sortKey(s);
    const qsizetype at = lowerBound(key);
    // An equal sort key marks a duplicate, even where the texts themselves differ.
    if (at < qsizetype(m_keys.size()) && m_keys[size_t(at)] == key) {
        if (m_duplicates == Duplicates::Error)
            throw EStringListError(fmt(_("The list already holds \"%s\""), {s}));
        return false;
    }
    // Both inserts use the same index so m_keys stays parallel to m_items.
    m_keys.insert(m_keys.begin() + at, std::move(key));
    m_items.insert(at, s);
    return true;
}

bool TSortedStrings::contains(const QString &s) const
{
    const QByteArray key = m_collator.sortKey(s);
    const qsizetype at = lowerBound(key);
    return at < qsizetype(m_keys.size()) && m_keys[size_t(at)] == key;
}

void TSortedStrings::clear()
{
    m_items.clear();
    m_keys.clear();
}

} // namespace lexmint
