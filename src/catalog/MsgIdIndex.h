#pragma once
// The catalogue's exact index: entries by their context and msgid.
//
// An open-addressing table of entry pointers with each identity's hash kept beside its
// pointer. Loading a catalogue inserts every entry once; a slot is one cache line
// touch, and a msgid is compared only where the hashes agree. The entries own their
// msgids; the index only points at them. A null context is no context; msgctxt "" is
// a context (see TPoEntry::MsgCtxt).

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

    TPoEntry *find(QStringView msgctxt, QStringView msgid) const;

    static std::size_t hashOf(QStringView msgctxt, QStringView msgid);

    // Adding takes two steps, so that the caller can place the entry (and point at it)
    // only once the msgid is known to be free: vacancy() makes room and finds the free
    // slot for msgid (none when the msgid is taken), fill() takes the entry there.
    // Nothing may be added in between.
    struct Vacancy {
        std::size_t slot;
        std::size_t hash;
    };
    // hash: hashOf(msgctxt, msgid)
    std::optional<Vacancy> vacancy(QStringView msgctxt, QStringView msgid, std::size_t hash);
    void fill(const Vacancy &place, TPoEntry *entry);

private:
    struct Slot {
        std::size_t hash = 0;
        TPoEntry *entry = nullptr;   // nullptr: free
    };
    // The identity's slot, or the free one where it would go.
    std::size_t slotOf(QStringView msgctxt, QStringView msgid, std::size_t hash) const;
    void rehash(std::size_t capacity);

    std::vector<Slot> m_slots;   // a power of two in size, at most three quarters full
    std::size_t m_size = 0;
};

} // namespace lexmint
