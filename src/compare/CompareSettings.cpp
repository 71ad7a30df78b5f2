/*
 * Converts between the settings file and CompareSettings, and picks the pair of files the window
 * starts with. ReadCompareSettings fills the struct from the sections Config and Files and the
 * CompareFiles history. WriteCompareSettings builds a new file from the struct alone, in the
 * Utf8Bom encoding, and saves it under iniName. StartPair only reads a CompareSettings, so it
 * comes after ReadCompareSettings.
 */
#include "compare/CompareSettings.h"

#include "frame/HistoryList.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

#include <QFileInfo>

namespace lexmint {

namespace {

const QString Config = QStringLiteral("Config");
const QString Files = QStringLiteral("Files");
const QString CompareFiles = QStringLiteral("CompareFiles");

} // namespace

ComparePair StartPair(const CompareSettings &settings, const QStringList &fileArguments)
{
    ComparePair pair;
    if (!fileArguments.isEmpty())
        pair.edited = fileArguments[0];
    if (fileArguments.size() > 1)
        pair.comparison = fileArguments[1];
    if (pair.edited.isEmpty())
        pair.edited = settings.lastName;
    if (pair.edited.isEmpty() && !settings.files.isEmpty())
        pair.edited = settings.files.first().file;
    // A comparison file is found only when the stored path equals the edited one apart from ASCII
    // letter case; for example "po/DE.po" matches a stored "po/de.po", but the same file given by
    // another path does not.
    if (pair.comparison.isEmpty()) {
        for (const CompareFilePair &known : settings.files) {
            if (compareAsciiCI(known.file, pair.edited) == 0) {
                pair.comparison = known.comparison;
                break;
            }
        }
    }
    return pair;
}

CompareSettings ReadCompareSettings(const QString &iniName)
{
    const IniFile ini(iniName);
    CompareSettings s;
    // The position is kept only when both coordinates are stored; Top alone leaves it empty.
    if (ini.hasKey(Config, QStringLiteral("Top")) && ini.hasKey(Config, QStringLiteral("Left")))
        s.position = QPoint(ini.readInteger(Config, QStringLiteral("Left"), 0),
                            ini.readInteger(Config, QStringLiteral("Top"), 0));
    const int windowWidth = ini.readInteger(Config, QStringLiteral("WindowWidth"), 0);
    const int windowHeight = ini.readInteger(Config, QStringLiteral("WindowHeight"), 0);
    // A zero or negative dimension leaves size empty, so the window keeps its designed size.
    if (windowWidth > 0 && windowHeight > 0)
        s.size = QSize(windowWidth, windowHeight);
    s.lastName = ini.readString(Config, QStringLiteral("LastName"));
    s.width = ini.readInteger(Config, QStringLiteral("Width"), 0);
    s.project = ini.readString(Config, QStringLiteral("Project"));

    const int count = ini.readInteger(Files, QStringLiteral("FileCount"), 0);
    // The loop goes by the stored count rather than by the keys present. A missing FileNameN reads
    // as empty and is skipped, as is a file that no longer exists.
    for (int i = 0; i < count; ++i) {
        const QString file = ini.readString(Files, QStringLiteral("FileName") + QString::number(i));
        if (!file.isEmpty() && QFileInfo::exists(file))
            s.files.append({file, ini.readString(Files, QStringLiteral("CompareName") + QString::number(i))});
    }
    HistoryItems history;
    LoadHistory(ini, CompareFiles, history, CompareHistoryMax, HistoryVariant::Lexpair);
    s.compareHistory = historyTexts(history);
    return s;
}

void WriteCompareSettings(const QString &iniName, const CompareSettings &s)
{
    IniFile ini;
    ini.setEncoding(IniFile::Encoding::Utf8Bom);
    // Empty optionals write no keys, so the next read gives empty ones again.
    if (s.position) {
        ini.writeInteger(Config, QStringLiteral("Top"), s.position->y());
        ini.writeInteger(Config, QStringLiteral("Left"), s.position->x());
    }
    if (s.size) {
        ini.writeInteger(Config, QStringLiteral("WindowWidth"), s.size->width());
        ini.writeInteger(Config, QStringLiteral("WindowHeight"), s.size->height());
    }
    ini.writeString(Config, QStringLiteral("LastName"), s.lastName);
    ini.writeInteger(Config, QStringLiteral("Width"), s.width);
    ini.writeString(Config, QStringLiteral("Project"), s.project);
    // The reader trusts FileCount to tell how many FileNameN and CompareNameN pairs to read, so it
    // must equal the number written below.
    ini.writeInteger(Files, QStringLiteral("FileCount"), static_cast<int>(s.files.size()));
    for (qsizetype i = 0; i < s.files.size(); ++i) {
        ini.writeString(Files, QStringLiteral("FileName") + QString::number(i), s.files[i].file);
        ini.writeString(Files, QStringLiteral("CompareName") + QString::number(i), s.files[i].comparison);
    }
    SaveHistory(ini, CompareFiles, true, CompareHistoryMax, s.compareHistory);
    ini.saveAs(iniName);
}

} // namespace lexmint
