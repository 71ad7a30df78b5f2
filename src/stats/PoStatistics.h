#pragma once
// How far a translation has got: the counts the statistics dialog shows, and the test
// that marks a language as incomplete in the workbench.

#include "catalog/PoEntry.h"

#include <QList>
#include <QString>
#include <optional>

namespace lexmint {

class TPoEntryList;

struct PoStatistics {
    int Entries = 0;         // counted entries: not the header, not obsolete blocks
    int Translated = 0;      // translation not empty (some plural form has text)
    int NotTranslated = 0;   // every form empty
    int Fuzzy = 0;           // marked fuzzy; a fuzzy translated entry counts in Translated too
    int PartlyTranslated = 0; // plural entries with some forms empty
    qint64 MsgIdChars = 0;   // UTF-16 code units of all counted msgids
    qint64 MsgStrChars = 0;  // ... and of their translations
    bool InComplete = false; // something is untranslated, partly translated or fuzzy

    static PoStatistics of(const TPoEntryList &catalogue);
};

// 100 * part / whole to the nearest integer, halves to the even neighbour (12.5 → 12,
// 37.5 → 38); 0 when whole is 0.
int RoundedPercent(qint64 part, qint64 whole);

// The header fields of the catalogue that have a value, in their fixed order, as
// (field name with colon, value).
QList<std::pair<QString, QString>> HeaderRows(const TPoEntryList &catalogue);

// The translation file has untranslated, partly translated or fuzzy entries. A missing
// file or one that does not load is not incomplete: there is nothing to mark.
bool IsTranslationIncomplete(const QString &path);

// How far a translation file has got, for a bar: entries translated and not fuzzy,
// fuzzy, and untranslated (partly translated plural entries among them); none for a
// missing file or one that does not load.
struct TranslationProgress {
    int translated = 0;
    int fuzzy = 0;
    int untranslated = 0;
    bool incomplete = false;   // as IsTranslationIncomplete
    int total() const { return translated + fuzzy + untranslated; }
};
std::optional<TranslationProgress> TranslationProgressOf(const QString &path);

} // namespace lexmint
