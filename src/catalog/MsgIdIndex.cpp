/*
 * Keeps entries in a linear-probing open-addressing table over a power-of-two vector of slots. The
 * low bits of the stored hash pick the first slot, and probing steps forward, wrapping, until it
 * meets the identity or a free slot. vacancy grows the table before an insert so that it is never
 * more than three quarters full, which means a free slot always ends a probe.
 */
#include "catalog/MsgIdIndex.h"

#include <QHashFunctions>
#include <algorithm>
#include <bit>

namespace lexmint {

std::size_t MsgIdIndex::hashOf(QStringView msgctxt, QStringView msgid)
{
    const std::size_t seed = QHashSeed::globalSeed();
    // An entry without a context hashes as its msgid alone; a context seeds the hash.
    return msgctxt.isNull() ? qHash(msgid, seed) : qHash(msgid, qHash(msgctxt, seed) + 1);
}

void MsgIdIndex::reserve(std::size_t count)
{
    // For count 12: 12 + 4 + 1 = 17, rounded up to 32 slots. Twelve entries in 32 slots stays
    // under three quarters, so no insert grows the table.
    const std::size_t capacity = std::bit_ceil(count + count / 3 + 1);
    if (capacity > m_slots.size())
        rehash(capacity);
}

void MsgIdIndex::clear()
{
    m_slots = {};
    m_size = 0;
}

std::size_t MsgIdIndex::slotOf(QStringView msgctxt, QStringView msgid, std::size_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (!slot.entry
            || (slot.hash == hash && QStringView(slot.entry->MsgId) == msgid
                && SameMsgCtxt(slot.entry->MsgCtxt, msgctxt)))
            return i;
    }
}

TPoEntry *MsgIdIndex::find(QStringView msgctxt, QStringView msgid) const
{
    if (m_slots.empty())
        return nullptr;
    return m_slots[slotOf(msgctxt, msgid, hashOf(msgctxt, msgid))].entry;
}

std::optional<MsgIdIndex::Vacancy> MsgIdIndex::vacancy(QStringView msgctxt, QStringView msgid, std::size_t hash)
{
    // With 16 slots and 11 entries, 48 > 48 is false, so the 12th entry fits. At 12 entries, 52 >
    // 48 doubles the table to 32. An empty table grows to 16.
    if (4 * (m_size + 1) > 3 * m_slots.size())
        rehash(std::max<std::size_t>(16, 2 * m_slots.size()));
    const std::size_t slot = slotOf(msgctxt, msgid, hash);
    if (m_slots[slot].entry)
        return std::nullopt;
    return Vacancy{slot, hash};
}

void MsgIdIndex::fill(const Vacancy &place, TPoEntry *entry)
{
    m_slots[place.slot] = {place.hash, entry};
    ++m_size;
}

void MsgIdIndex::rehash(std::size_t capacity)
{
    // Stored hashes are reused, and msgids are not compared, because the entries already present
    // are distinct. Each entry only needs a free slot.
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    const std::size_t mask = capacity - 1;
    for (const Slot &slot : old) {
        if (!slot.entry)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].entry)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

} // namespace lexmint
