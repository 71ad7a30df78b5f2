/*
 * Reads a project's release thresholds for one language and checks a translation's statistics
 * against them, giving one translated message per missed threshold. ReleaseGateReason ties the
 * steps together. It returns nothing when no threshold is set; otherwise it loads the file,
 * reports a load error or exception as the reason, and joins the misses with semicolons.
 */
#include "stats/ReleaseGate.h"

#include "catalog/PoEntryList.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileInfo>

namespace lexmint {

namespace {

const QString Section = QStringLiteral("release");

// The language's own key (MinTranslated.de) is tried before the plain key, and the first one
// present decides alone. A value there that is not a non-negative integer gives def.
int readThreshold(const IniFile &ini, const QString &key, const QString &code, int def)
{
    const QString own = key + QLatin1Char('.') + code;
    bool ok = false;
    for (const QString &k : {own, key}) {
        if (!ini.hasKey(Section, k))
            continue;
        const int n = ini.readString(Section, k).trimmed().toInt(&ok);
        return ok && n >= 0 ? n : def;
    }
    return def;
}

} // namespace

ReleaseThresholds ReadReleaseThresholds(const QString &projectDir, const QString &code)
{
    ReleaseThresholds t;
    const QString path = QDir(projectDir).filePath(QStringLiteral("lexkit.ini"));
    if (!QFileInfo(path).isFile())
        return t;
    try {
        const IniFile ini(path);
        if (!ini.hasSection(Section))
            return t;
        // A minimum above 100 is cut to 100, which a catalogue can still reach; -1 from a missing
        // or bad value stays -1.
        t.minTranslatedPercent = std::min(100, readThreshold(ini, QStringLiteral("MinTranslated"), code, -1));
        t.maxFuzzy = readThreshold(ini, QStringLiteral("MaxFuzzy"), code, -1);
    } catch (const Exception &) {
        // The project's own reading of the file reports it.
    }
    return t;
}

int ReleasedPercent(const PoStatistics &s)
{
    // Integer division rounds down: 200 entries with 190 translated and 12 fuzzy give 178 * 100 /
    // 200 = 89.
    return s.Entries > 0 ? int(qint64(s.Translated - s.Fuzzy) * 100 / s.Entries) : 100;
}

QStringList ThresholdMisses(const PoStatistics &s, const ReleaseThresholds &t)
{
    QStringList misses;
    const int percent = ReleasedPercent(s);
    if (t.minTranslatedPercent >= 0 && percent < t.minTranslatedPercent)
        misses.append(fmt(_("%d%% translated (%d of %d entries), below the minimum of %d%%"),
                          {percent, s.Translated - s.Fuzzy, s.Entries, t.minTranslatedPercent}));
    if (t.maxFuzzy >= 0 && s.Fuzzy > t.maxFuzzy)
        misses.append(fmt(_("%d fuzzy entries, more than the maximum of %d"), {s.Fuzzy, t.maxFuzzy}));
    return misses;
}

QString ReleaseGateReason(const QString &translationPath, const ReleaseThresholds &thresholds)
{
    if (!thresholds.isSet())
        return QString();
    TPoEntryList catalogue;
    try {
        const int line = catalogue.LoadFromFile(translationPath);
        if (line > 0)
            return fmt(_("Error in line %u of po file!"), {line}) + QLatin1Char(' ') + catalogue.LoadError();
    } catch (const Exception &e) {
        return e.message();
    }
    return ThresholdMisses(PoStatistics::of(catalogue), thresholds).join(QStringLiteral("; "));
}

} // namespace lexmint
