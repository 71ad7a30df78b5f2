/*
 * Reads and writes the settings file of a translation: an INI file beside it with the same base
 * name and the extension .ini, with all keys in one section. ReadMergeSettings builds a fresh
 * settings value from the file and copies it over the caller's only when the file exists, so the
 * caller's values survive a missing file. The caller's position and backup choice are also the
 * defaults for keys the file lacks. The template path is written relative to the translation's
 * folder and resolved against that folder first. Depending on the caller's choice, a code page
 * this system does not offer is either kept or replaced by UTF-8 with a warning.
 */
#include "mergetool/MergeSettings.h"

#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace lexmint {

namespace {

// Reading and writing must use the same section name, or a written file would read back as all
// defaults.
const QString Section = QStringLiteral("Lexfuse");

// The folder of the translation after expandFileName has made the path absolute, for example
// /work/po for po/de.po read from /work; templates are stored and resolved against this folder.
QString translationFolder(const QString &translation)
{
    return QFileInfo(expandFileName(translation)).absolutePath();
}

} // namespace

QString MergeSettingsFileName(const QString &translation)
{
    return changeFileExt(translation, u".ini");
}

bool MergeSettingsFileExists(const QString &translation)
{
    return QFileInfo(MergeSettingsFileName(translation)).isFile();
}

bool IsOfferedCodePage(int codePage)
{
    // UTF-8 is accepted even when the installed list does not name it, since it is both the
    // default and the replacement used below.
    if (codePage == CP_UTF8)
        return true;
    for (const CodePageInfo &info : installedCodePages())
        if (info.number == codePage)
            return true;
    return false;
}

bool ReadMergeSettings(const QString &translation, MergeToolSettings &settings, const SettingsWarning &warn,
                       UnknownCodePage unknown)
{
    // Returning here, before anything is assigned, leaves the caller's settings exactly as they
    // were.
    if (!MergeSettingsFileExists(translation))
        return false;
    const IniFile ini(MergeSettingsFileName(translation));
    // Starts from the struct's defaults, so a key the file lacks takes its default rather than the
    // caller's value; the position and backup choice are the exceptions.
    MergeToolSettings s;
    // With a caller position, each coordinate falls back to it separately. Without one, a position
    // is made only when the file has Left or Top, and the other becomes 0; for example, Left=40
    // alone gives (40, 0).
    if (settings.Position)
        s.Position = QPoint(ini.readInteger(Section, QStringLiteral("Left"), settings.Position->x()),
                            ini.readInteger(Section, QStringLiteral("Top"), settings.Position->y()));
    else if (ini.hasKey(Section, QStringLiteral("Left")) || ini.hasKey(Section, QStringLiteral("Top")))
        s.Position = QPoint(ini.readInteger(Section, QStringLiteral("Left"), 0),
                            ini.readInteger(Section, QStringLiteral("Top"), 0));

    const QString stored = normalizeDelimiters(ini.readString(Section, QStringLiteral("Template")));
    if (!stored.isEmpty()) {
        // The folder-relative reading wins when it names an existing file: with translation
        // /w/po/de.po, a stored ../pot/x.pot gives /w/pot/x.pot. Otherwise the same text is
        // expanded against the current directory.
        const QString besideTranslation = expandFileName(stored, translationFolder(translation));
        s.Template = QFileInfo::exists(besideTranslation) ? besideTranslation : expandFileName(stored);
    }

    s.createbackup = ini.readBool(Section, QStringLiteral("createbackup"), settings.createbackup);
    // Out-of-range values are clamped, not rejected: a stored value above MaxSimMeasure becomes
    // MaxSimMeasure.
    s.SimMeasure = std::clamp(ini.readInteger(Section, QStringLiteral("SimMeasure"), DefaultSimMeasure),
                              MinSimMeasure, MaxSimMeasure);
    s.MergeSimilar = ini.readBool(Section, QStringLiteral("MergeSimilar"), false);
    // An empty or unrecognised method name gives Text.
    s.Method = SimilarityMethodFromName(ini.readString(Section, QStringLiteral("SimilarityMethod")))
                   .value_or(SimilarityMethod::Text);
    s.MergeAutoComments = ini.readBool(Section, QStringLiteral("MergeAutoComments"), false);
    s.ObsoleteTranslations = ini.readBool(Section, QStringLiteral("ObsoleteTranslations"), false);
    s.CodePage = ini.readInteger(Section, QStringLiteral("CodePage"), CP_UTF8);
    // Only ReadAsUtf8 replaces the number; with Keep, an unavailable code page is passed on
    // unchanged.
    if (unknown == UnknownCodePage::ReadAsUtf8 && !IsOfferedCodePage(s.CodePage)) {
        if (warn)
            warn(fmt(_("The code page %d named in \"%s\" is not available; the template is read as UTF-8."),
                     {s.CodePage, QDir::toNativeSeparators(ini.fileName())}));
        s.CodePage = CP_UTF8;
    }
    // The caller's settings change in one assignment, after every value has been settled.
    settings = s;
    return true;
}

void WriteMergeSettings(const QString &translation, const MergeToolSettings &settings)
{
    IniFile ini(MergeSettingsFileName(translation));
    // Left and Top are written only when there is a position.
    if (settings.Position) {
        ini.writeInteger(Section, QStringLiteral("Left"), settings.Position->x());
        ini.writeInteger(Section, QStringLiteral("Top"), settings.Position->y());
    }
    // An empty template is written as an empty value; otherwise the expanded path is made relative
    // to the translation's folder, which is the folder ReadMergeSettings tries first.
    const QString relative = settings.Template.isEmpty()
                                 ? QString()
                                 : QDir(translationFolder(translation)).relativeFilePath(expandFileName(settings.Template));
    ini.writeString(Section, QStringLiteral("Template"), relative);
    ini.writeBool(Section, QStringLiteral("createbackup"), settings.createbackup);
    ini.writeInteger(Section, QStringLiteral("SimMeasure"), settings.SimMeasure);
    ini.writeBool(Section, QStringLiteral("MergeSimilar"), settings.MergeSimilar);
    ini.writeString(Section, QStringLiteral("SimilarityMethod"), SimilarityMethodName(settings.Method));
    ini.writeBool(Section, QStringLiteral("MergeAutoComments"), settings.MergeAutoComments);
    ini.writeBool(Section, QStringLiteral("ObsoleteTranslations"), settings.ObsoleteTranslations);
    ini.writeInteger(Section, QStringLiteral("CodePage"), settings.CodePage);
    // The values set above take effect in the file here, so an exception from writing comes from
    // this call.
    ini.save();
}

} // namespace lexmint
