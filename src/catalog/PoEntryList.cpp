#include "catalog/PoEntryList.h"

#include "catalog/PoParser.h"
#include "catalog/PoWriter.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/TextFileReader.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileInfo>
#include "platform/SaveFile.h"
#include <algorithm>

namespace lexmint {

namespace {

// Soundex digit of a character; -1 for H and W, which do not separate equal codes.
int soundCode(QChar ch)
{
    switch (asciiUpper(ch).unicode()) {
    case 'B': case 'F': case 'P': case 'V':
        return 1;
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z':
        return 2;
    case 'D': case 'T':
        return 3;
    case 'L':
        return 4;
    case 'M': case 'N':
        return 5;
    case 'R':
        return 6;
    case 'H': case 'W':
        return -1;
    default:
        return 0;
    }
}

// Entries whose msgid begins with "##" are written after all others.
bool isDoubleHashMsgId(const QString &msgid)
{
    return msgid.size() >= 2 && msgid[0] == QLatin1Char('#') && msgid[1] == QLatin1Char('#');
}

[[noreturn]] void throwEmptyGroup()
{
    throw EAssertionFailed(_("Internal error in TPoEntryList data structure. Sublist for searchkey was empty."));
}

} // namespace

QString SimilarityKey(QStringView text, int length)
{
    if (text.isEmpty())
        return QString();
    QString key;
    key.reserve(qMax(length, 1));
    const QChar first = text.front();
    key += asciiUpper(first);
    int prev = soundCode(first);
    for (qsizetype i = 1; i < text.size() && key.size() < length; ++i) {
        const int c = soundCode(text[i]);
        if (c > 0 && c != prev)
            key += QChar(char16_t(u'0' + c));
        if (c != -1)
            prev = c;
    }
    while (key.size() < length)
        key += QLatin1Char('0');
    return key;
}

TPoEntry *TPoEntryList::EntryPool::add(TPoEntry &&entry)
{
    if (m_size % ChunkSize == 0)
        m_chunks.push_back(std::make_unique<TPoEntry[]>(ChunkSize));
    TPoEntry &slot = m_chunks.back()[m_size % ChunkSize];
    slot = std::move(entry);
    ++m_size;
    return &slot;
}

void TPoEntryList::EntryPool::truncate(size_t n)
{
    for (size_t i = n; i < m_size; ++i)
        at(i) = TPoEntry();
    m_chunks.resize((n + ChunkSize - 1) / ChunkSize);
    m_size = std::min(m_size, n);
}

void TPoEntryList::EntryPool::clear()
{
    m_chunks.clear();
    m_size = 0;
}

TPoEntryList::TPoEntryList() : TPoEntryList(QString()) {}

TPoEntryList::TPoEntryList(const QString &collationLocale)
    : m_collationLocale(collationLocale)
{
}

// Opening a collator costs milliseconds; loading, lookups by msgid and saving in file
// order never need one, so each is opened on first use and kept.
const Collator &TPoEntryList::collator() const
{
    if (!m_collator)
        m_collator = std::make_unique<Collator>(Collator::Case::Sensitive, m_collationLocale);
    return *m_collator;
}

const Collator &TPoEntryList::soundCollator() const
{
    if (!m_soundCollator)
        m_soundCollator = std::make_unique<Collator>(Collator::Case::Insensitive, m_collationLocale);
    return *m_soundCollator;
}

TPoEntryList::~TPoEntryList() = default;

QStringView TPoEntryList::GetSearchKey(QStringView msgid)
{
    const qsizetype lf = indexOfChar(msgid, u'\n');
    return lf < 0 ? msgid : msgid.left(lf);
}

void TPoEntryList::Clear()
{
    m_byMsgId.clear();
    m_pool.clear();
    m_order = KeyOrder();
    m_cursor = Cursor();
    SoundList.clear();
    m_soundListBuilt = false;
    m_soundEnabled = false;
    m_emptyKeyCandidates.clear();
    m_emptyKeyResolved = 0;
    m_emptyKeyFirst = nullptr;
    m_emptyKeyCount = 0;
    m_doubleHashCount = 0;
}

void TPoEntryList::invalidateOrder()
{
    if (m_order.valid) {
        m_order.valid = false;
        m_order.entries = {};
        m_order.groupStart = {};
    }
    m_cursor = Cursor();
    if (m_soundListBuilt) {
        SoundList.clear();
        m_soundListBuilt = false;
    }
}

// Which of the candidates added since the last call fall into the group of the empty key.
void TPoEntryList::resolveEmptyKeys() const
{
    for (; m_emptyKeyResolved < m_emptyKeyCandidates.size(); ++m_emptyKeyResolved) {
        const TPoEntry *e = m_emptyKeyCandidates[m_emptyKeyResolved];
        const QStringView key = GetSearchKey(e->MsgId);
        if (key.isEmpty() || collator().compare(key, QStringView()) == 0) {
            if (!m_emptyKeyFirst)
                m_emptyKeyFirst = e;
            ++m_emptyKeyCount;
        }
    }
}

void TPoEntryList::AddEntry(TPoEntry &entry)
{
    if (entry.IdEntry < 0)
        entry.IdEntry = GetTotalEntries() + 1;
    insert(TPoEntry(entry));
}

namespace {

EDuplicateMsgId duplicateError(const TPoEntry &entry)
{
    if (entry.HasMsgCtxt())
        return EDuplicateMsgId(fmt(_("This list of translations cannot handle MsgId duplicates. "
                                     "Please remove the duplicate of \"%s\" in the context \"%s\"."),
                                   {entry.MsgId, entry.MsgCtxt}),
                               entry.IdLine);
    return EDuplicateMsgId(fmt(_("This list of translations cannot handle MsgId duplicates. "
                                 "Please remove the duplicate of \"%s\"."),
                               {entry.MsgId}),
                           entry.IdLine);
}

} // namespace

TPoEntryList::Facts TPoEntryList::factsOf(const TPoEntry &entry)
{
    Facts facts;
    facts.hash = MsgIdIndex::hashOf(entry.MsgCtxt, entry.MsgId);
    facts.doubleHash = isDoubleHashMsgId(entry.MsgId);
    facts.header = IsHeaderEntry(entry);
    // A letter or digit always carries weight; keys without one are asked of the
    // collator only when a count needs them.
    const QStringView key = GetSearchKey(entry.MsgId);
    facts.emptyKeyCandidate =
        std::none_of(key.begin(), key.end(), [](QChar c) { return isAsciiLetter(c) || isAsciiDigit(c); });
    return facts;
}

// Takes the entry over; a duplicate leaves the catalogue as it was.
void TPoEntryList::insert(TPoEntry &&entry)
{
    const Facts facts = factsOf(entry);
    m_pool.add(std::move(entry));
    indexAdded(m_pool.size() - 1, {&facts, 1});
}

// What the catalogue keeps track of for an entry that has just been indexed.
void TPoEntryList::noteIndexed(TPoEntry *stored, const Facts &facts)
{
    if (facts.doubleHash)
        ++m_doubleHashCount;
    if (facts.header)
        ParseHeaderText(FHeader, stored->MsgStr);
    if (facts.emptyKeyCandidate)
        m_emptyKeyCandidates.push_back(stored);
}

// Indexes the pool's entries from `first` on, in order; facts[i] are those of entry
// first + i. Only where two hashes agree is an entry itself read. At the first
// duplicate, that entry and all after it leave the pool and the duplicate is reported,
// so the catalogue is as if they had been added one by one.
void TPoEntryList::indexAdded(size_t first, std::span<const Facts> facts)
{
    for (size_t i = 0; i < facts.size(); ++i) {
        TPoEntry &entry = m_pool.at(first + i);
        const std::optional<MsgIdIndex::Vacancy> place = m_byMsgId.vacancy(entry.MsgCtxt, entry.MsgId, facts[i].hash);
        if (!place) {
            const EDuplicateMsgId error = duplicateError(entry);
            m_pool.truncate(first + i);
            if (i > 0)
                invalidateOrder();
            throw error;
        }
        m_byMsgId.fill(*place, &entry);
        noteIndexed(&entry, facts[i]);
    }
    invalidateOrder();
}

// One sort over the collation keys of all search keys; a stable sort keeps the entries
// of a group in the order they were added.
// One stable sort over the collation keys of the entries' search keys: entries whose
// keys collate equal keep the order they came in. groupStart, when asked for, receives
// where each run of equal keys begins.
void TPoEntryList::sortByKey(std::vector<TPoEntry *> &entries, std::vector<int> *groupStart) const
{
    struct Ref {
        qsizetype offset;
        qsizetype length;
        TPoEntry *entry;
    };
    const size_t n = entries.size();
    QByteArray keys;
    keys.reserve(static_cast<qsizetype>(n) * 64);
    std::vector<Ref> refs;
    refs.reserve(n);
    for (TPoEntry *e : entries) {
        const qsizetype offset = keys.size();
        const qsizetype length = collator().appendSortKey(GetSearchKey(e->MsgId), keys);
        refs.push_back({offset, length, e});
    }
    const auto key = [&keys](const Ref &r) { return QByteArrayView(keys.constData() + r.offset, r.length); };
    std::stable_sort(refs.begin(), refs.end(), [&](const Ref &a, const Ref &b) { return key(a) < key(b); });
    for (size_t i = 0; i < n; ++i) {
        if (groupStart && (i == 0 || key(refs[i]) != key(refs[i - 1])))
            groupStart->push_back(static_cast<int>(i));
        entries[i] = refs[i].entry;
    }
}

const TPoEntryList::KeyOrder &TPoEntryList::order() const
{
    if (m_order.valid)
        return m_order;
    KeyOrder order;
    order.entries.reserve(m_pool.size());
    for (size_t i = 0; i < m_pool.size(); ++i)
        order.entries.push_back(&m_pool.at(i));
    sortByKey(order.entries, &order.groupStart);
    m_order = std::move(order);
    m_cursor = Cursor();
    return m_order;
}

std::vector<TPoEntry *> TPoEntryList::Select(const std::function<bool(const TPoEntry &)> &keep, Order order)
{
    std::vector<TPoEntry *> out;
    if (order == Order::Key && m_order.valid) {
        for (TPoEntry *e : m_order.entries)
            if (keep(*e))
                out.push_back(e);
        return out;
    }
    for (size_t i = 0; i < m_pool.size(); ++i)
        if (TPoEntry *e = &m_pool.at(i); keep(*e))
            out.push_back(e);
    if (order == Order::Key)
        sortByKey(out, nullptr);   // the main index's order, on fewer entries
    return out;
}

int TPoEntryList::GroupCount() const
{
    return static_cast<int>(order().groupStart.size());
}

size_t TPoEntryList::groupEnd(size_t group) const
{
    const KeyOrder &o = order();
    return group + 1 < o.groupStart.size() ? static_cast<size_t>(o.groupStart[group + 1]) : o.entries.size();
}

const TPoEntry *TPoEntryList::firstEntryOf(size_t group) const
{
    const KeyOrder &o = order();
    const size_t start = static_cast<size_t>(o.groupStart[group]);
    if (start >= groupEnd(group))
        throwEmptyGroup();
    return o.entries[start];
}

const TPoEntry *TPoEntryList::FindEntry(const QString &msgctxt, const QString &msgid) const
{
    // Each entry sits in the group of its own search key, so the entry with exactly
    // this context and msgid is the one the group scan would find.
    return m_byMsgId.find(msgctxt, msgid);
}

TPoEntry *TPoEntryList::FindEntry(const QString &msgctxt, const QString &msgid)
{
    return const_cast<TPoEntry *>(std::as_const(*this).FindEntry(msgctxt, msgid));
}

const TPoEntry *TPoEntryList::FindFirst() const
{
    const KeyOrder &o = order();
    if (o.groupStart.empty())
        return nullptr;
    const TPoEntry *first = firstEntryOf(0);
    m_cursor = {first, 0};
    return first;
}

TPoEntry *TPoEntryList::FindFirst()
{
    return const_cast<TPoEntry *>(std::as_const(*this).FindFirst());
}

const TPoEntry *TPoEntryList::FindNext(const TPoEntry *po) const
{
    if (!po)
        return nullptr;
    const KeyOrder &o = order();
    size_t position = 0;
    if (m_cursor.entry == po && m_cursor.position < o.entries.size() && o.entries[m_cursor.position] == po) {
        position = m_cursor.position;
    } else {
        // The group of po's search key, by a binary search in key order.
        const QStringView key = GetSearchKey(po->MsgId);
        size_t lo = 0;
        size_t hi = o.groupStart.size();
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (collator().compare(GetSearchKey(firstEntryOf(mid)->MsgId), key) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == o.groupStart.size() || collator().compare(GetSearchKey(firstEntryOf(lo)->MsgId), key) != 0)
            return nullptr;
        const auto begin = o.entries.begin() + o.groupStart[lo];
        const auto end = o.entries.begin() + static_cast<std::ptrdiff_t>(groupEnd(lo));
        const auto it = std::find(begin, end, po);
        if (it == end)
            throw Exception(_("Error: Specified TPoEntry was not found in list."));
        position = static_cast<size_t>(it - o.entries.begin());
    }
    if (position + 1 >= o.entries.size()) {
        m_cursor = Cursor();
        return nullptr;
    }
    const TPoEntry *next = o.entries[position + 1];
    m_cursor = {next, position + 1};
    return next;
}

TPoEntry *TPoEntryList::FindNext(const TPoEntry *po)
{
    return const_cast<TPoEntry *>(std::as_const(*this).FindNext(po));
}

const TPoEntry *TPoEntryList::GetItem(int index) const
{
    if (index < 0 || index >= GroupCount())
        return nullptr;
    return firstEntryOf(static_cast<size_t>(index));
}

TPoEntry *TPoEntryList::GetItem(int index)
{
    return const_cast<TPoEntry *>(std::as_const(*this).GetItem(index));
}

int TPoEntryList::GetTotalEntries() const
{
    // Only the group of the empty key can begin with the header entry.
    const int total = static_cast<int>(m_pool.size());
    resolveEmptyKeys();
    if (m_emptyKeyFirst && IsHeaderEntry(*m_emptyKeyFirst))
        return total - m_emptyKeyCount;
    return total;
}

void TPoEntryList::SetHeader(TPoHeaderIds id, const QString &value)
{
    if (GetHeaderItem(FHeader, id) != value) {
        SetHeaderItem(FHeader, id, value);
        HdChanged = true;
    }
}

void TPoEntryList::UpdateHeader(TPoEntry &pe)
{
    pe.MsgStr = BuildHeaderText(FHeader);
    HdChanged = false;
}

namespace {

// The similarity index's key for an entry with a context: the sort key of the
// similarity key, a zero byte and the context. Sort keys hold no zero byte, so the key
// of an entry without a context (the sort key alone) never equals one of these.
QByteArray contextSoundKey(QStringView msgctxt, const QByteArray &similaritySortKey)
{
    QByteArray key = similaritySortKey;
    key += '\0';
    key += msgctxt.toUtf8();
    return key;
}

} // namespace

void TPoEntryList::buildSoundIndex() const
{
    const KeyOrder &o = order();
    SoundList.clear();
    SoundList.reserve(static_cast<qsizetype>(o.groupStart.size()));
    for (size_t g = 0; g < o.groupStart.size(); ++g) {
        const QString similar = SimilarityKey(GetSearchKey(firstEntryOf(g)->MsgId), m_soundMeasure);
        const QByteArray key = soundCollator().sortKey(similar);
        // Each context has its own index: the first group in key order that holds an
        // entry of a context keeps the key for that context.
        bool withoutContext = false;
        for (size_t i = static_cast<size_t>(o.groupStart[g]); i < groupEnd(g); ++i) {
            const TPoEntry *e = o.entries[i];
            if (!e->HasMsgCtxt())
                withoutContext = true;
            else if (const QByteArray k = contextSoundKey(e->MsgCtxt, key); !SoundList.contains(k))
                SoundList.insert(k, static_cast<int>(g));
        }
        if (withoutContext && !SoundList.contains(key))
            SoundList.insert(key, static_cast<int>(g));
    }
    m_soundListBuilt = true;
}

TPoEntry *TPoEntryList::FindSoundEntry(const QString &msgctxt, QStringView msgid)
{
    if (!m_soundEnabled)
        return nullptr;
    if (!m_soundListBuilt)
        buildSoundIndex();
    const QByteArray sortKey = soundCollator().sortKey(SimilarityKey(msgid, FSimMeasure));
    const auto it = SoundList.constFind(msgctxt.isNull() ? sortKey : contextSoundKey(msgctxt, sortKey));
    if (it == SoundList.constEnd())
        return nullptr;
    const KeyOrder &o = order();
    const size_t group = static_cast<size_t>(it.value());
    for (size_t i = static_cast<size_t>(o.groupStart[group]); i < groupEnd(group); ++i) {
        TPoEntry *e = o.entries[i];
        if (SameMsgCtxt(e->MsgCtxt, msgctxt) && !IsTranslationEmpty(e->MsgStr))
            return e;
    }
    return nullptr;
}

int TPoEntryList::LoadFromFile(const QString &filename)
{
    Clear();
    FLoaded = false;
    m_loadError.clear();

    TextFileReader tf(CP_UTF8, TextFileReader::ControlZ::EndsFile);
    // Catalogues saved with old Mac line ends are read line by line.
    tf.setOldMacLineEnds(true);
    tf.open(filename);
    TPoParser parser;
    int result = 0;
    qint32 id = 0;
    // Entries are parsed into the pool first and indexed afterwards in one pass: slots of
    // the exact index are far apart in memory, and reaching them between the parsing of
    // two entries costs more than the parsing (the index has dropped out of the caches
    // and address translation buffers by then). The outcome is that of adding each
    // entry as it is parsed: a duplicate is reported before a syntax error after it.
    const size_t first = m_pool.size();
    std::vector<Facts> facts;
    // Real catalogues spend well over 100 bytes per entry.
    facts.reserve(static_cast<std::size_t>(qMin<qint64>(QFileInfo(filename).size() / 128, 1 << 22)));
    std::exception_ptr failure;
    try {
        for (;;) {
            TPoEntry *entry = parser.ReadNextEntry(tf);
            if (!entry)
                break;
            entry->IdEntry = id++;
            facts.push_back(factsOf(*entry));
            m_pool.add(std::move(*entry));
        }
    } catch (const EPoParseError &e) {
        result = parser.CurrentLineNumber();
        m_loadError = e.message();
    } catch (...) {
        failure = std::current_exception();
    }
    m_byMsgId.reserve(m_pool.size());
    indexAdded(first, facts);
    if (failure)
        std::rethrow_exception(failure);
    tf.close();
    FLoaded = result == 0;
    if (FLoaded) {
        // Built on the first similarity lookup, with the measure in force now.
        m_soundEnabled = true;
        m_soundMeasure = FSimMeasure;
    }
    return result;
}

void TPoEntryList::SaveToStream(QIODevice &str, bool OrgOrder)
{
    PoEntryWriter writer(str);
    if (TPoEntry *header = FindEntry(QString(), QString())) {
        if (HdChanged)
            UpdateHeader(*header);
        writer.write(*header, true);
    }

    // Entries are collected in key order, and in file order when OrgOrder asks for it.
    // Where every IdEntry differs, the file order does not depend on the key order, so
    // the collection starts from the order of adding and collation is needed only for
    // equal IdEntry values and for the "##" entries.
    const auto isDoubleHash = [](const TPoEntry *e) { return isDoubleHashMsgId(e->MsgId); };
    const auto isOrdinary = [](const TPoEntry *e) { return !IsHeaderEntry(*e) && !isDoubleHashMsgId(e->MsgId); };
    const auto byIdEntry = [](const TPoEntry *a, const TPoEntry *b) { return a->IdEntry < b->IdEntry; };
    const auto collect = [this](auto &&keep, bool keyOrder) {
        std::vector<TPoEntry *> out;
        if (keyOrder) {
            for (TPoEntry *e : order().entries)
                if (keep(e))
                    out.push_back(e);
        } else {
            for (size_t i = 0; i < m_pool.size(); ++i)
                if (TPoEntry *e = &m_pool.at(i); keep(e))
                    out.push_back(e);
        }
        return out;
    };

    std::vector<TPoEntry *> ordinary = collect(isOrdinary, !OrgOrder);
    if (OrgOrder) {
        std::stable_sort(ordinary.begin(), ordinary.end(), byIdEntry);
        const bool tie = std::adjacent_find(ordinary.begin(), ordinary.end(), [](const TPoEntry *a, const TPoEntry *b) {
                             return a->IdEntry == b->IdEntry;
                         }) != ordinary.end();
        if (tie) {
            ordinary = collect(isOrdinary, true);
            std::stable_sort(ordinary.begin(), ordinary.end(), byIdEntry);
        }
    }
    for (const TPoEntry *e : ordinary)
        writer.write(*e, true);

    if (m_doubleHashCount > 0)
        for (const TPoEntry *e : collect(isDoubleHash, true))
            writer.write(*e, true);
    writer.flush();
}

void TPoEntryList::SaveToFile(const QString &filename, bool OrgOrder)
{
    SaveFile file(filename);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(file.errorMessage());
    try {
        SaveToStream(file, OrgOrder);
    } catch (const EInOutError &) {
        rethrowWithFile(file);
    }
    if (!file.commit())
        throw EInOutError(file.errorMessage());
}

} // namespace lexmint
