#pragma once
// Release gates: the least a translation must have reached before it is compiled,
// copied or embedded for a release, set per project in the section "release" of its
// lexkit.ini:
//
//   [release]
//   MinTranslated=90       ; percent of the entries translated and not fuzzy, every language
//   MaxFuzzy=20            ; fuzzy entries at most, every language
//   MinTranslated.de=100   ; for one language, by its code
//   MaxFuzzy.de=0
//
// A missing key sets no threshold.

#include "stats/PoStatistics.h"

#include <QString>
#include <QStringList>

namespace lexmint {

struct ReleaseThresholds {
    int minTranslatedPercent = -1;   // -1: none
    int maxFuzzy = -1;
    bool isSet() const { return minTranslatedPercent >= 0 || maxFuzzy >= 0; }
};

// The thresholds of language `code` in projectDir's lexkit.ini; none when the file or
// the section is missing or cannot be read.
ReleaseThresholds ReadReleaseThresholds(const QString &projectDir, const QString &code);

// Percent of the counted entries translated and not fuzzy, rounded down (so 99.9 %
// is not 100 %); 100 for a catalogue without entries.
int ReleasedPercent(const PoStatistics &s);

// What misses the thresholds, one text per threshold, in the user's language.
QStringList ThresholdMisses(const PoStatistics &s, const ReleaseThresholds &thresholds);

// Why the translation file stays out of a release: its misses joined, or that it cannot
// be read; empty when it meets the thresholds or there are none.
QString ReleaseGateReason(const QString &translationPath, const ReleaseThresholds &thresholds);

} // namespace lexmint
