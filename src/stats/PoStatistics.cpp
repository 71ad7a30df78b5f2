/*
 * Counts a loaded catalogue's entries for the statistics dialog and the release gates, and answers
 * for a file path whether its translation is incomplete or how far it has got. One shared test
 * keeps the header and obsolete entries out of every count. The two path functions load into a
 * local catalogue and give the neutral answer (false or no value) when the file is missing, the
 * load reports an error line or it throws.
 */
#include "stats/PoStatistics.h"

#include "catalog/PoEntryList.h"
#include "platform/Errors.h"

#include <QFileInfo>

namespace lexmint {

namespace {

// Every count and verdict here uses this test, so the header and obsolete entries never enter a
// total.
bool isCounted(const TPoEntry &e)
{
    return !IsHeaderEntry(e) && !IsObsoleteMsgId(e.MsgId);
}

} // namespace

PoStatistics PoStatistics::of(const TPoEntryList &catalogue)
{
    PoStatistics s;
    for (const TPoEntry *e = catalogue.FindFirst(); e; e = catalogue.FindNext(e)) {
        if (!isCounted(*e))
            continue;
        ++s.Entries;
        // Each entry is either untranslated or translated, and only translated ones can be partly
        // translated; fuzziness is counted apart from both.
        if (IsTranslationEmpty(e->MsgStr)) {
            ++s.NotTranslated;
        } else {
            ++s.Translated;
            if (HasEmptyTranslationForm(e->MsgStr))
                ++s.PartlyTranslated;
        }
        if (e->Fuzzy)
            ++s.Fuzzy;
        s.MsgIdChars += e->MsgId.size();
        s.MsgStrChars += e->MsgStr.size();
    }
    s.InComplete = s.NotTranslated > 0 || s.Fuzzy > 0 || s.PartlyTranslated > 0;
    return s;
}

int RoundedPercent(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    // Worked example: 2 of 3 gives scaled 200, q 66 and rest 2. Twice the rest is 4, which exceeds
    // 3, so the result is 67. For 1 of 8, q is 12 and twice the rest equals 8, an exact half; 12
    // is even, so it stays.
    const qint64 scaled = 100 * part;
    qint64 q = scaled / whole;
    const qint64 twiceRest = 2 * (scaled % whole);
    if (twiceRest > whole || (twiceRest == whole && (q % 2) != 0))
        ++q;
    return static_cast<int>(q);
}

QList<std::pair<QString, QString>> HeaderRows(const TPoEntryList &catalogue)
{
    QList<std::pair<QString, QString>> rows;
    for (int id = 0; id < PoHeaderIdCount; ++id) {
        const QString value = catalogue.GetHeader(static_cast<TPoHeaderIds>(id));
        if (!value.isEmpty())
            rows.append({HeaderFieldName(static_cast<TPoHeaderIds>(id)), value});
    }
    return rows;
}

bool IsTranslationIncomplete(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        TPoEntryList catalogue;
        if (catalogue.LoadFromFile(path) != 0)
            return false;
        // Stops at the first counted entry that is fuzzy or has an empty form, without reading the
        // rest of the file.
        for (const TPoEntry *e = catalogue.FindFirst(); e; e = catalogue.FindNext(e))
            if (isCounted(*e) && (e->Fuzzy || HasEmptyTranslationForm(e->MsgStr)))
                return true;
    } catch (const Exception &) {
        return false;   // a duplicate msgid or an unreadable file: the load did not succeed
    }
    return false;
}

std::optional<TranslationProgress> TranslationProgressOf(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    try {
        TPoEntryList catalogue;
        if (catalogue.LoadFromFile(path) != 0)
            return std::nullopt;
        TranslationProgress progress;
        for (const TPoEntry *e = catalogue.FindFirst(); e; e = catalogue.FindNext(e)) {
            if (!isCounted(*e))
                continue;
            const bool empty = HasEmptyTranslationForm(e->MsgStr);
            // Fuzzy wins over empty, so each counted entry lands in exactly one of the three
            // counts and total() equals the number of counted entries.
            if (e->Fuzzy)
                ++progress.fuzzy;
            else if (empty)
                ++progress.untranslated;
            else
                ++progress.translated;
            progress.incomplete = progress.incomplete || e->Fuzzy || empty;
        }
        return progress;
    } catch (const Exception &) {
        return std::nullopt;   // a duplicate msgid or an unreadable file: the load did not succeed
    }
}

} // namespace lexmint
