/*
 * Reads and writes a project's settings file, an INI file in the project folder, and holds the
 * list of languages a project can choose from. SelectableLanguages is a list of "code - name"
 * texts, either built in or loaded from a file chosen by the interface language. A LanguageEntry
 * packs a position in that list, an incomplete mark and three option bits into one 16-bit word.
 * Languages are saved as LanguageCount plus Language0, Language1, ... keys holding "code,options";
 * a SelectedLanguages key is read only when LanguageCount is not positive, and saving removes it.
 * Path helpers build template and translation file names from the project folder, the language
 * folder pattern, the code and the domain.
 */
#include "workbench/ProjectSettings.h"

#include "platform/CodePage.h"
#include "platform/DataFolder.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace lexmint {

namespace {

// SecMerge is used only in the .ini written beside a translation, not in the project's settings
// file.
const QString SecExtract = QStringLiteral("lexmintkit");
const QString SecTemplate = QStringLiteral("lexkit");
const QString SecDesk = QStringLiteral("lexdesk");
const QString SecMerge = QStringLiteral("Lexfuse");

constexpr int DefaultOptionsNumber = 4;   // create backup

// The default SelectableLanguages constructor indexes this in step with BuiltInLanguageCodes, so
// it needs a name for each code.
const char *const BuiltInNames[] = {
    "Bulgarian", "Czech", "Danish", "German", "Greek", "English", "Spanish", "Estonian", "Finnish", "French",
    "Croatian", "Hungarian", "Italian", "Lithuanian", "Latvian", "Dutch", "Norwegian", "Polish", "Portuguese",
    "Romanian", "Russian", "Slovak", "Slovenian", "Albanian", "Serbian", "Swedish", "Turkish", "Ukrainian",
    "Chinese"};

// The project folder with its delimiters normalized and one trailing delimiter, followed by the
// fixed file name.
QString settingsFile(const QString &projectDir)
{
    return includeTrailingDelimiter(normalizeDelimiters(projectDir)) + QLatin1String(ProjectSettingsFileName);
}

// The lines of a text file: encoding from a byte-order mark, otherwise UTF-8 when the
// file is valid UTF-8, otherwise the ANSI code page.
QStringList readLines(const QString &fileName)
{
    QFile file(fileName);
    // An unreadable file gives no lines.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QString text;
    if (auto encoding = QStringConverter::encodingForData(bytes)) {
        text = QStringDecoder(*encoding).decode(bytes);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = decodeCodePage(bytes, CP_ANSI);
    }
    // A leading byte-order mark that the decoder kept is dropped, so it does not become part of
    // the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // LF and CRLF endings give the same lines. A final newline leaves an empty last element, which
    // load strips.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

// The project's settings file, refused when a byte of it is no text: what the reader
// made of such a line would be written back in its place, and the project's settings
// would be lost.
IniFile openSettingsFile(const QString &fileName)
{
    IniFile ini(fileName);
    // A positive number names the first line that did not decode, and the check runs before any
    // setting is read or written.
    if (const int line = ini.firstUndecodedLine(); line > 0)
        throw EInOutError(fmt(_("Error in line %u of file \"%s\""), {line, QDir::toNativeSeparators(fileName)})
                          + QLatin1String(": ") + _("the line holds bytes that are no text in the file's encoding"));
    return ini;
}

QString languageKey(int position)
{
    // Position 3 gives "Language3".
    return QStringLiteral("Language") + QString::number(position);
}

// The options number of a "code,options" value: the text after the first comma up to a
// following comma; 4 when it is empty or no number.
int optionsOf(QStringView value)
{
    // Examples: "de,5" and "de,5,x" give 5, while "de" and "de,abc" give 4. Any number is returned
    // as is; setOptionsNumber keeps only its low three bits, so 12 is stored as 4.
    const qsizetype comma = value.indexOf(u',');
    if (comma < 0)
        return DefaultOptionsNumber;
    QStringView rest = value.mid(comma + 1);
    if (const qsizetype next = rest.indexOf(u','); next >= 0)
        rest = rest.left(next);
    bool ok = false;
    const int n = trimmed(rest).toInt(&ok, 10);
    return ok ? n : DefaultOptionsNumber;
}

QList<LanguageEntry> readLanguageCountForm(const IniFile &ini, const SelectableLanguages &languages)
{
    QList<LanguageEntry> entries;
    // The positions 0 to count - 1 that have a key, found from the keys themselves so
    // that a huge count costs nothing.
    const int count = ini.readInteger(SecDesk, QStringLiteral("LanguageCount"), 0);
    QList<int> positions;
    for (const QString &key : ini.keys(SecDesk)) {
        // The prefix test ignores case. The text after the eight prefix characters must be the
        // plain decimal form of a number, so "Language07" and "LanguageCount" are skipped while
        // "language7" is taken.
        if (!startsWithAsciiCI(key, u"Language"))
            continue;
        bool ok = false;
        const int n = QStringView(key).mid(8).toInt(&ok, 10);
        if (ok && n >= 0 && n < count && QStringView(key).mid(8) == QString::number(n))
            positions.append(n);
    }
    // Sorting and removing repeats reads the positions in ascending order and each one once, even
    // when two keys name the same number.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (const int i : std::as_const(positions)) {
        const QString value = ini.readString(SecDesk, languageKey(i));
        // Empty values, empty codes and codes not in the selectable list are skipped, so an
        // entry's index in the result can be lower than its key number.
        if (value.isEmpty())
            continue;
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        const QString code = trimmed(comma < 0 ? QStringView(value) : QStringView(value).left(comma));
        if (code.isEmpty())
            continue;
        const int position = languages.find(code);
        if (position < 0)
            continue;
        // The entry stores the language's position in the selectable list rather than its code,
        // with the options taken from the value's second field.
        entries.append(LanguageEntry(position, optionsOf(value)));
    }
    return entries;
}

QList<LanguageEntry> readSelectedLanguagesForm(const IniFile &ini, const SelectableLanguages &languages)
{
    QList<LanguageEntry> entries;
    // A missing key and an empty key both mean "de".
    QString selected = ini.readString(SecDesk, QStringLiteral("SelectedLanguages"), QStringLiteral("de"));
    if (selected.isEmpty())
        selected = QStringLiteral("de");
    for (const QStringView item : QStringView(selected).split(u',')) {
        QString code = trimmed(item);
        bool ok = false;
        const int number = code.toInt(&ok, 10);
        // A number from 1 up to the built-in list's size stands for the built-in code at that
        // position minus one; "1" gives the first built-in code.
        if (ok && number >= 1 && number <= int(BuiltInLanguageCodes.size()))
            code = QLatin1String(BuiltInLanguageCodes[size_t(number - 1)]);
        const int position = languages.find(code);
        // Codes not in the list are dropped, and entries from this form get options number 0.
        if (position >= 0)
            entries.append(LanguageEntry(position, 0));
    }
    return entries;
}

} // namespace

// ---- the selectable-language list ----

SelectableLanguages::SelectableLanguages()
{
    // Each built-in code is shown with its name as "code - Name", and the pseudo-language is added
    // last.
    for (size_t i = 0; i < BuiltInLanguageCodes.size(); ++i)
        m_texts.append(QLatin1String(BuiltInLanguageCodes[i]) + QLatin1String(" - ") + QLatin1String(BuiltInNames[i]));
    m_texts.append(QLatin1String(PseudoLanguageCode) + QLatin1String(" - Pseudo-translation"));
}

SelectableLanguages::SelectableLanguages(QStringList displayTexts) : m_texts(std::move(displayTexts))
{
    // Texts past MaxEntries are dropped, since setListPosition bounds every stored position to
    // MaxEntries - 1.
    if (m_texts.size() > MaxEntries)
        m_texts.resize(MaxEntries);
}

SelectableLanguages SelectableLanguages::load(const QString &programFolder, const QString &uiLanguage)
{
    // Beside the program, or in the installed data folder.
    const QString folder = findDataPath(QStringLiteral("Lang/"), programFolder);
    // A language with its country ("de-DE", as the system names it) falls back to the
    // list of the language itself.
    const QString language = uiLanguage.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0);
    // Three files are tried in turn: the full interface language, its part before the first "-" or
    // "_", then "en". For "de-DE" that is languages.de-DE, then languages.de, then languages.en.
    // Empty names are skipped.
    for (const QString &ext : {uiLanguage, language, QStringLiteral("en")}) {
        if (ext.isEmpty())
            continue;
        const QString file = folder + QStringLiteral("languages.") + ext;
        if (!QFileInfo(file).isFile())
            continue;
        QStringList lines = readLines(file);
        // Trailing empty lines are removed, so a final newline adds no blank entry.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        // The first file found is used even if it has no lines, which gives an empty list rather
        // than the built-in one.
        return SelectableLanguages(lines);
    }
    // When no file is found, the built-in list is used.
    return SelectableLanguages();
}

QString SelectableLanguages::code(int position) const
{
    if (position < 0 || position >= m_texts.size())
        return {};
    const QString &text = m_texts.at(position);
    // The text is split at its first hyphen: "de - German" gives the code "de" and the name
    // "German". A text without a hyphen gives an empty code and name.
    const qsizetype hyphen = text.indexOf(QLatin1Char('-'));
    return hyphen < 0 ? QString() : trimmed(QStringView(text).left(hyphen));
}

QString SelectableLanguages::name(int position) const
{
    if (position < 0 || position >= m_texts.size())
        return {};
    const QString &text = m_texts.at(position);
    const qsizetype hyphen = text.indexOf(QLatin1Char('-'));
    return hyphen < 0 ? QString() : trimmed(QStringView(text).mid(hyphen + 1));
}

int SelectableLanguages::find(const QString &wanted) const
{
    for (int i = 0; i < m_texts.size(); ++i) {
        const QString c = code(i);
        // Texts with an empty code never match. The first match, ignoring case, wins, and -1 means
        // none.
        if (!c.isEmpty() && c.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// ---- language entries ----

LanguageEntry::LanguageEntry(int listPosition, int optionsNumber)
{
    setListPosition(listPosition);
    setOptionsNumber(optionsNumber);
}

void LanguageEntry::setListPosition(int position)
{
    // Bits 0 to 11 hold the list position, bounded to 0 .. MaxEntries - 1, and the other bits are
    // kept.
    m_word = quint16((m_word & ~0x0FFF) | (qBound(0, position, SelectableLanguages::MaxEntries - 1) & 0x0FFF));
}

void LanguageEntry::setIncomplete(bool on)
{
    // Bit 12 is the incomplete mark.
    m_word = quint16(on ? (m_word | 0x1000) : (m_word & ~0x1000));
}

void LanguageEntry::setOptionsNumber(int n)
{
    // Bits 13 to 15 hold the options number's low three bits. Position 5 with options 4 gives 5 |
    // (4 << 13) = 0x8005.
    m_word = quint16((m_word & 0x1FFF) | ((n & 7) << 13));
}

void LanguageEntry::setOption(Option option, bool on)
{
    // The option's bits are set or cleared in the options number, which is then stored back
    // through its three-bit field.
    setOptionsNumber(on ? (optionsNumber() | option) : (optionsNumber() & ~option));
}

// ---- the settings file ----

ProjectSettings LoadProjectSettings(const QString &projectDir, const SelectableLanguages &languages,
                                    const QString &languageDirDefault)
{
    // openSettingsFile throws on an undecodable line, so loading fails rather than reading a
    // damaged value.
    const IniFile ini = openSettingsFile(settingsFile(projectDir));
    ProjectSettings s;

    s.recurse = ini.readBool(SecExtract, QStringLiteral("recurse"), false);
    s.exclude = ini.readString(SecExtract, QStringLiteral("exclude"));
    s.usemask = ini.readBool(SecExtract, QStringLiteral("usemask"), true);
    s.updateignore = ini.readBool(SecExtract, QStringLiteral("updateignore"), false);
    s.useignore = ini.readBool(SecExtract, QStringLiteral("useignore"), false);
    const int encoding = ini.readInteger(SecExtract, QStringLiteral("CodePage"), 0);
    // A choice this program does not offer reads as the first one, which rejects
    // non-ASCII strings rather than guessing their encoding.
    s.CodePage = encoding >= 0 && encoding <= 2 ? SourceEncoding(encoding) : SourceEncoding::UsAscii;
    s.nodefault = ini.readBool(SecExtract, QStringLiteral("nodefault"), false);
    s.files = ini.readString(SecExtract, QStringLiteral("files"));
    s.keepcr = ini.readBool(SecExtract, QStringLiteral("keepcr"), false);
    s.compileroutput = normalizeDelimiters(ini.readString(SecExtract, QStringLiteral("compileroutput")));
    s.lazaruscompatible = ini.readBool(SecExtract, QStringLiteral("lazaruscompatible"), false);

    if (s.nodefault)
        s.output = ini.readString(SecTemplate, QStringLiteral("output"), QStringLiteral("default"));
    // The struct's own mask is the default for a missing key.
    s.mask = ini.readString(SecTemplate, QStringLiteral("mask"), s.mask);
    s.sort = ini.readBool(SecTemplate, QStringLiteral("sort"), false);
    s.overwrite = ini.readBool(SecTemplate, QStringLiteral("overwrite"), false);

    s.ProjectName = ini.readString(SecDesk, QStringLiteral("ProjectName"));
    s.LanguageDir = normalizeDelimiters(ini.readString(SecDesk, QStringLiteral("LanguageDir"), languageDirDefault));
    s.StartEditor = ini.readBool(SecDesk, QStringLiteral("StartEditor"), true);
    s.MultiCopy = ini.readBool(SecDesk, QStringLiteral("MultiCopy"), false);
    // SimMeasure defaults to 5 and is clamped into MinSimMeasure .. MaxSimMeasure.
    s.SimMeasure = qBound(MinSimMeasure, ini.readInteger(SecDesk, QStringLiteral("SimMeasure"), 5), MaxSimMeasure);
    s.MergeSimilar = ini.readBool(SecDesk, QStringLiteral("MergeSimilar"), false);
    s.SimilarMethod = SimilarityMethodFromName(ini.readString(SecDesk, QStringLiteral("SimilarityMethod")))
                          .value_or(SimilarityMethod::Text);
    // Compendia are separated by ";". Blank items are dropped and the rest are trimmed.
    for (const QString &file : ini.readString(SecDesk, QStringLiteral("Compendia")).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!file.trimmed().isEmpty())
            s.Compendia.append(normalizeDelimiters(file.trimmed()));
    // A missing CopyPath means the project folder.
    s.CopyPath = normalizeDelimiters(ini.readString(SecDesk, QStringLiteral("CopyPath"), projectDir));

    if (ini.readInteger(SecDesk, QStringLiteral("LanguageCount"), 0) > 0)
        s.languages = readLanguageCountForm(ini, languages);
    else
        s.languages = readSelectedLanguagesForm(ini, languages);
    if (s.languages.isEmpty())
        s.languages.append(LanguageEntry(qMax(0, languages.find(QStringLiteral("de"))), 0));
    // The selection is reset to the first language on every load.
    s.selected = 0;
    return s;
}

void SaveProjectSettings(const QString &projectDir, const ProjectSettings &s, const SelectableLanguages &languages)
{
    // The existing file is opened, so one with an undecodable line is refused before anything is
    // written.
    IniFile ini = openSettingsFile(settingsFile(projectDir));

    ini.writeBool(SecExtract, QStringLiteral("recurse"), s.recurse);
    ini.writeString(SecExtract, QStringLiteral("exclude"), s.exclude);
    ini.writeBool(SecExtract, QStringLiteral("usemask"), s.usemask);
    ini.writeBool(SecExtract, QStringLiteral("updateignore"), s.updateignore);
    ini.writeBool(SecExtract, QStringLiteral("useignore"), s.useignore);
    ini.writeInteger(SecExtract, QStringLiteral("CodePage"), int(s.CodePage));
    ini.writeBool(SecExtract, QStringLiteral("nodefault"), s.nodefault);
    ini.writeString(SecExtract, QStringLiteral("files"), s.files);
    ini.writeBool(SecExtract, QStringLiteral("keepcr"), s.keepcr);
    ini.writeString(SecExtract, QStringLiteral("compileroutput"), s.compileroutput);
    ini.writeBool(SecExtract, QStringLiteral("lazaruscompatible"), s.lazaruscompatible);

    // output is written empty unless nodefault is set, matching the load, which reads it only
    // then.
    ini.writeString(SecTemplate, QStringLiteral("output"), s.nodefault ? s.output : QString());
    ini.writeString(SecTemplate, QStringLiteral("mask"), s.mask);
    ini.writeBool(SecTemplate, QStringLiteral("sort"), s.sort);
    ini.writeBool(SecTemplate, QStringLiteral("overwrite"), s.overwrite);

    ini.writeString(SecDesk, QStringLiteral("ProjectName"), s.ProjectName);
    ini.writeString(SecDesk, QStringLiteral("LanguageDir"), s.LanguageDir);
    // Only the options number is written for each language, not the incomplete mark. Any Language
    // key at or past the new count is ignored on load, since only positions below LanguageCount
    // are read.
    ini.writeInteger(SecDesk, QStringLiteral("LanguageCount"), int(s.languages.size()));
    for (int i = 0; i < s.languages.size(); ++i) {
        const LanguageEntry &e = s.languages.at(i);
        ini.writeString(SecDesk, languageKey(i),
                        languages.code(e.listPosition()) + QLatin1Char(',') + QString::number(e.optionsNumber()));
    }
    // Removing SelectedLanguages leaves the Language keys as the file's only language list.
    ini.deleteKey(SecDesk, QStringLiteral("SelectedLanguages"));
    ini.writeBool(SecDesk, QStringLiteral("StartEditor"), s.StartEditor);
    ini.writeBool(SecDesk, QStringLiteral("MultiCopy"), s.MultiCopy);
    // The value is clamped again on save, so an out-of-range value in memory is stored within
    // range.
    ini.writeInteger(SecDesk, QStringLiteral("SimMeasure"), qBound(MinSimMeasure, s.SimMeasure, MaxSimMeasure));
    ini.writeBool(SecDesk, QStringLiteral("MergeSimilar"), s.MergeSimilar);
    ini.writeString(SecDesk, QStringLiteral("SimilarityMethod"), SimilarityMethodName(s.SimilarMethod));
    // An empty list removes the key rather than writing an empty value.
    if (s.Compendia.isEmpty())
        ini.deleteKey(SecDesk, QStringLiteral("Compendia"));
    else
        ini.writeString(SecDesk, QStringLiteral("Compendia"), s.Compendia.join(QLatin1Char(';')));
    ini.writeString(SecDesk, QStringLiteral("CopyPath"), s.CopyPath);
    ini.save();
}

QList<LanguageEntry> ImportLanguageList(const QString &otherProjectDir, const SelectableLanguages &languages)
{
    const QString file = settingsFile(otherProjectDir);
    // A missing file throws EFOpenError naming the full native path.
    if (!QFileInfo(file).isFile())
        throw EFOpenError(fmt(_("File not found: \"%s\""), {QDir::toNativeSeparators(expandFileName(file))}));
    const IniFile ini = openSettingsFile(file);
    // Only the LanguageCount form is read, so a project with just SelectedLanguages gives an empty
    // list.
    return readLanguageCountForm(ini, languages);
}

void WriteMergeSettings(const QString &translationPath, const LanguageEntry &entry)
{
    // The merge options go to a file beside the translation, with its extension changed to .ini.
    IniFile ini(changeFileExt(normalizeDelimiters(translationPath), u".ini"));
    ini.writeBool(SecMerge, QStringLiteral("createbackup"), entry.createBackup());
    ini.writeBool(SecMerge, QStringLiteral("MergeAutoComments"), entry.keepAutoComments());
    ini.writeBool(SecMerge, QStringLiteral("ObsoleteTranslations"), entry.keepObsolete());
    ini.save();
}

QString TranslationSubdirectory(const QString &pattern, const QString &code)
{
    QString p = normalizeDelimiters(pattern);
    // A pattern without "%s", in any case, gets a delimiter and "%s" appended, and every "%s" is
    // then replaced by the code. With code "de" and "/" as delimiter: "locale" gives "locale/de",
    // an empty pattern gives "de", and "po/%s/LC_MESSAGES" gives "po/de/LC_MESSAGES".
    if (!p.contains(QLatin1String("%s"), Qt::CaseInsensitive)) {
        if (!p.isEmpty() && !p.endsWith(PathDelim))
            p += PathDelim;
        p += QLatin1String("%s");
    }
    return p.replace(QLatin1String("%s"), code, Qt::CaseInsensitive);
}

QString TranslationPath(const QString &projectDir, const QString &pattern, const QString &code, const QString &domain)
{
    // Project "/p", pattern "locale", code "fr" and domain "app" give "/p/locale/fr/app.po" with
    // "/" as delimiter.
    return includeTrailingDelimiter(normalizeDelimiters(projectDir))
           + includeTrailingDelimiter(TranslationSubdirectory(pattern, code)) + domain + QStringLiteral(".po");
}

QString TemplatePath(const QString &projectDir, const QString &domain)
{
    // The template sits in the project folder itself, such as "/p/app.po".
    return includeTrailingDelimiter(normalizeDelimiters(projectDir)) + domain + QStringLiteral(".po");
}

int CodePageOf(SourceEncoding encoding)
{
    // Maps each source encoding to a code page number, and UsAscii gives 0.
    switch (encoding) {
    case SourceEncoding::Iso8859_1:
        return 1252;
    case SourceEncoding::Utf8:
        return 65001;
    case SourceEncoding::UsAscii:
        break;
    }
    return 0;
}

} // namespace lexmint
