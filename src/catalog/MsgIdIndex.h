#pragma once
// The catalogue's exact index: entries by their msgid.
//
// An open-addressing table of entry pointers with each msgid's hash kept beside its
// pointer. Loading a catalogue inserts every entry once; a slot is one cache line
// touch, and a msgid is compared only where the hashes agree. The entries own their
// msgids; the index only points at them.

#include "catalog/PoEntry.h"

#include <QStringView>
#include <cstddef>
#include <optional>
#include <vector>

namespace lexmint {

class MsgIdIndex {
public:
    // Room for `count` entries without growing.
    void reserve(std::size_t count);
    void clear();

    TPoEntry *find(QStringView msgid) const;

    static std::size_t hashOf(QStringView msgid);

    // Adding takes two steps, so that the caller can place the entry (and point at it)
    // only once the msgid is known to be free: vacancy() makes room and finds the free
    // slot for msgid (none when the msgid is taken), fill() takes the entry there.
    // Nothing may be added in between.
    struct Vacancy {
        std::size_t slot;
        std::size_t hash;
    };
    std::optional<Vacancy> vacancy(QStringView msgid, std::size_t hash);   // hash: hashOf(msgid)
    void fill(const Vacancy &place, TPoEntry *entry);

private:
    struct Slot {
        std::size_t hash = 0;
        TPoEntry *entry = nullptr;   // nullptr: free
    };
    std::size_t slotOf(QStringView msgid, std::size_t hash) const;   // its slot, or the free one where it would go
    void rehash(std::size_t capacity);

    std::vector<Slot> m_slots;   // a power of two in size, at most three quarters full
    std::size_t m_size = 0;
};

} // namespace lexmint
