#pragma once
// The in-memory catalogue: every entry of one PO file, its header fields, an exact index
// by msgid and a similarity (Soundex) index.
//
// Key order: entries are grouped by search key (the msgid up to its first line feed);
// groups follow the user's locale collation with letter case significant, and keys
// that collation holds equal share a group. Iteration (FindFirst/FindNext, GetItem)
// walks the groups in that order and each group's entries in the order they were added.
//
// Identity: an entry is its context and msgid; entries of one msgid and several contexts
// share a group.
//
// Costs: lookups by msgid go through a hash of the exact msgids and need no collation.
// The key order is built in one sort over collation sort keys when an ordered operation
// first needs it after entries were added, so loading a file, looking msgids up and
// saving it in file order never pay for collation.

#include "catalog/MsgIdIndex.h"
#include "catalog/PoEntry.h"
#include "platform/Collation.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QIODevice;

namespace lexmint {

// The Soundex code of text generalised to `length` characters: the first character
// (ASCII letters upper-cased), then digit codes, padded with "0".
QString SimilarityKey(QStringView text, int length);

// A msgid (in its context) that the catalogue holds already. lineNumber(): the line of
// the second msgid keyword when the entry was read from a file, else 0.
class EDuplicateMsgId : public Exception {
public:
    EDuplicateMsgId(QString message, int lineNumber) : Exception(std::move(message)), m_lineNumber(lineNumber) {}
    int lineNumber() const { return m_lineNumber; }

private:
    int m_lineNumber;
};

class TPoEntryList {
public:
    // Orders keys by the user's collation locale.
    TPoEntryList();
    // Orders keys by the named locale ("de", "sv"; empty: the user's).
    explicit TPoEntryList(const QString &collationLocale);
    ~TPoEntryList();
    TPoEntryList(const TPoEntryList &) = delete;
    TPoEntryList &operator=(const TPoEntryList &) = delete;

    // Frees every entry and empties both indexes; header fields, the header-changed
    // mark, Loaded and SimMeasure stay.
    void Clear();
    // Replaces the contents with the file's entries. 0 on success, otherwise the number
    // of the line that failed to parse (LoadError() then holds the reader's message).
    // Throws the duplicate error for a msgid met twice, EFOpenError when the file cannot
    // be opened, EInOutError when reading fails.
    int LoadFromFile(const QString &filename);
    // Saves the catalogue through SaveFile (platform/SaveFile.h): an existing file stays
    // as it was when writing fails, and keeps its bits, owner and links when replaced.
    // Throws EFCreateError or EInOutError, with a message naming filename and the
    // system's reason.
    void SaveToFile(const QString &filename, bool OrgOrder);
    // The same layout written to an open device.
    void SaveToStream(QIODevice &str, bool OrgOrder);

    // Adds a copy of entry; a negative IdEntry is first set, in the caller's object, to
    // GetTotalEntries() + 1. Throws on a context and msgid that are already in the
    // catalogue.
    void AddEntry(TPoEntry &entry);

    // Lookups return entries owned by the catalogue, valid until Clear, LoadFromFile or
    // destruction. An entry is identified by its context and msgid: a null msgctxt
    // looks for the entry without a context (see TPoEntry::MsgCtxt), and so do the
    // forms without one.
    TPoEntry *FindEntry(const QString &msgctxt, const QString &msgid);
    const TPoEntry *FindEntry(const QString &msgctxt, const QString &msgid) const;
    TPoEntry *FindEntry(const QString &msgid) { return FindEntry(QString(), msgid); }
    const TPoEntry *FindEntry(const QString &msgid) const { return FindEntry(QString(), msgid); }
    bool IsEntry(const QString &msgctxt, const QString &msgid) const { return FindEntry(msgctxt, msgid) != nullptr; }
    bool IsEntry(const QString &msgid) const { return IsEntry(QString(), msgid); }
    // First translated entry of msgctxt's context in the group whose similarity key
    // matches msgid's; each context is looked at on its own.
    TPoEntry *FindSoundEntry(const QString &msgctxt, QStringView msgid);
    TPoEntry *FindSoundEntry(QStringView msgid) { return FindSoundEntry(QString(), msgid); }
    TPoEntry *FindFirst();
    const TPoEntry *FindFirst() const;
    TPoEntry *FindNext(const TPoEntry *po);
    const TPoEntry *FindNext(const TPoEntry *po) const;
    // The entries for which keep is true, in the order they were added or in key order.
    // In key order only the entries kept are ordered, which spares the collation of the
    // others; the sequence is the one a FindFirst/FindNext walk meets them in.
    enum class Order { Added, Key };
    std::vector<TPoEntry *> Select(const std::function<bool(const TPoEntry &)> &keep, Order order);
    // First entry of the index-th group, or nullptr outside 0..GroupCount()-1.
    TPoEntry *GetItem(int index);
    const TPoEntry *GetItem(int index) const;
    int GroupCount() const;
    int GetTotalEntries() const;
    int TotalEntries() const { return GetTotalEntries(); }

    QString GetHeader(TPoHeaderIds id) const { return GetHeaderItem(FHeader, id); }
    void SetHeader(TPoHeaderIds id, const QString &value);
    // Rebuilds pe.MsgStr from the header fields (the known fields only, in table order).
    void UpdateHeader(TPoEntry &pe);
    bool HeaderChanged() const { return HdChanged; }

    bool Loaded() const { return FLoaded; }
    int SimMeasure() const { return FSimMeasure; }
    void SetSimMeasure(int measure) { FSimMeasure = measure; }
    // The reader's message for the line LoadFromFile last reported.
    const QString &LoadError() const { return m_loadError; }

private:
    // Entries live in chunks, so adding one costs no allocation of its own and their
    // addresses never change.
    class EntryPool {
    public:
        TPoEntry *add(TPoEntry &&entry);
        void truncate(size_t n);   // drops the entries from the n-th on
        void clear();
        size_t size() const { return m_size; }
        // The pool's constness is that of the catalogue's structure, not of the entries.
        TPoEntry &at(size_t i) const { return m_chunks[i / ChunkSize][i % ChunkSize]; }

    private:
        static constexpr size_t ChunkSize = 256;
        std::vector<std::unique_ptr<TPoEntry[]>> m_chunks;
        size_t m_size = 0;
    };

    // Iteration order: every entry in key order, and where each group begins.
    struct KeyOrder {
        bool valid = true;
        std::vector<TPoEntry *> entries;
        std::vector<int> groupStart;
    };
    struct Cursor {
        const TPoEntry *entry = nullptr;
        size_t position = 0;
    };

    static QStringView GetSearchKey(QStringView msgid);
    // What indexing needs to know of an entry, taken while the entry is at hand.
    struct Facts {
        std::size_t hash = 0;   // of the msgid
        bool doubleHash = false;
        bool header = false;
        bool emptyKeyCandidate = false;
    };
    static Facts factsOf(const TPoEntry &entry);
    void insert(TPoEntry &&entry);
    void indexAdded(size_t first, std::span<const Facts> facts);
    void noteIndexed(TPoEntry *stored, const Facts &facts);
    void sortByKey(std::vector<TPoEntry *> &entries, std::vector<int> *groupStart) const;
    const KeyOrder &order() const;
    size_t groupEnd(size_t group) const;
    const TPoEntry *firstEntryOf(size_t group) const;
    void resolveEmptyKeys() const;
    void buildSoundIndex() const;
    void invalidateOrder();

    EntryPool m_pool;                             // owns the entries, in the order they were added
    MsgIdIndex m_byMsgId;                         // exact index
    mutable KeyOrder m_order;                     // main index, rebuilt when needed
    mutable Cursor m_cursor;                      // makes a FindFirst/FindNext walk O(1) per step
    mutable QHash<QByteArray, int> SoundList;     // context and similarity key (case-insensitive sort key) -> group
    mutable bool m_soundListBuilt = false;
    bool m_soundEnabled = false;                  // a successful LoadFromFile made the similarity index
    int m_soundMeasure = 5;                       // the measure in force at that load
    const Collator &collator() const;
    const Collator &soundCollator() const;
    QString m_collationLocale;
    mutable std::unique_ptr<Collator> m_collator;       // case-sensitive, for the main index
    mutable std::unique_ptr<Collator> m_soundCollator;  // case-insensitive, for the similarity index
    // Keys without an ASCII letter or digit may collate as "" (only the collator can
    // tell); they are asked of it when a count needs them, so that loading never does.
    std::vector<const TPoEntry *> m_emptyKeyCandidates;   // in the order of adding
    mutable size_t m_emptyKeyResolved = 0;                // candidates asked so far
    mutable const TPoEntry *m_emptyKeyFirst = nullptr;    // first entry added with a key collating as ""
    mutable int m_emptyKeyCount = 0;                      // entries whose key collates as ""
    int m_doubleHashCount = 0;                    // entries whose msgid begins with "##"

    int FSimMeasure = 5;
    TPoHeader FHeader;
    bool FLoaded = false;
    bool HdChanged = false;
    QString m_loadError;
};

} // namespace lexmint
