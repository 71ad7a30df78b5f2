#pragma once
// A project's settings file "lexkit.ini" in its project directory, the per-language
// merge settings file beside each translation, and the list of languages a project can
// target.
//
// Files written by the Windows programs of the suite read the same here: the settings
// go through IniFile, and paths inside may use "\" or "/".

#include "merge/MergeTranslation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace lexmint {

class IniFile;

inline constexpr const char *ProjectSettingsFileName = "lexkit.ini";

// The 29 language codes of the built-in list, in its order; older settings name a
// language by its number in this table.
inline constexpr std::array<const char *, 29> BuiltInLanguageCodes = {
    "bg", "cs", "da", "de", "el", "en", "es", "et", "fi", "fr", "hr", "hu", "it", "lt", "lv",
    "nl", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "zh"};

// The language of pseudo-translations: a code ISO 639 reserves for local use, so it is
// never a real language. A project that targets it gets a pseudo-translation of the
// template in place of a merge (accents, brackets, longer texts), compiled and copied
// like any language, so the running program shows cut-off and untranslated texts.
inline constexpr const char *PseudoLanguageCode = "qps";

// The languages a project can target, as display texts "code - name".
class SelectableLanguages {
public:
    // A list position is stored in 12 bits.
    static constexpr int MaxEntries = 4096;

    // The built-in list: its 29 languages and the pseudo-language after them.
    SelectableLanguages();
    explicit SelectableLanguages(QStringList displayTexts);

    // "languages.<uiLang>" in the folder "Lang" below programFolder, else the file of
    // uiLang's language without its country ("de" for "de-DE"), else "languages.en"
    // there, else the built-in list.
    static SelectableLanguages load(const QString &programFolder, const QString &uiLanguage);

    const QStringList &displayTexts() const { return m_texts; }
    int count() const { return static_cast<int>(m_texts.size()); }
    // The part before the first hyphen, trimmed; empty when there is no hyphen.
    QString code(int position) const;
    // The part after the first hyphen, trimmed.
    QString name(int position) const;
    // First position whose code equals code without regard to case, or -1.
    int find(const QString &code) const;

private:
    QStringList m_texts;
};

// One target language: its position in the selectable list and its merge options,
// packed as the workbench keeps it: position in bits 0..11, the incomplete mark in
// bit 12, the three options in bits 13..15.
class LanguageEntry {
public:
    enum Option : int {
        KeepAutoComments = 1,
        KeepObsolete = 2,
        CreateBackup = 4,
    };

    LanguageEntry() = default;
    LanguageEntry(int listPosition, int optionsNumber);
    static LanguageEntry fromWord(quint16 word)
    {
        LanguageEntry e;
        e.m_word = word;
        return e;
    }

    int listPosition() const { return m_word & 0x0FFF; }
    void setListPosition(int position);
    bool incomplete() const { return (m_word & 0x1000) != 0; }
    void setIncomplete(bool on);
    // The number stored in the settings file: 1 keep automatic comments, + 2 keep
    // obsolete translations, + 4 create backup.
    int optionsNumber() const { return m_word >> 13; }
    // Only the three option bits of n count, as the 16-bit word keeps them.
    void setOptionsNumber(int n);
    bool keepAutoComments() const { return optionsNumber() & KeepAutoComments; }
    bool keepObsolete() const { return optionsNumber() & KeepObsolete; }
    bool createBackup() const { return optionsNumber() & CreateBackup; }
    void setOption(Option option, bool on);
    quint16 word() const { return m_word; }

    friend bool operator==(const LanguageEntry &, const LanguageEntry &) = default;

private:
    quint16 m_word = 0;
};

// The source-encoding choices of the settings file (key CodePage).
enum class SourceEncoding { UsAscii = 0, Iso8859_1 = 1, Utf8 = 2 };

struct ProjectSettings {
    // Section "lexmintkit": extraction.
    bool recurse = false;
    QString exclude;
    bool usemask = true;
    bool updateignore = false;
    bool useignore = false;
    SourceEncoding CodePage = SourceEncoding::UsAscii;
    bool nodefault = false;
    QString files;
    bool keepcr = false;   // carriage returns stay in the msgids
    QString compileroutput;   // the compiler's unit output folder (.rsj files); relative to the project
    bool lazaruscompatible = false;   // references and contexts as the Lazarus tools write them
    // Section "lexkit": templates.
    QString output = QStringLiteral("default");
    QString mask = QStringLiteral("*.pas *.dfm *.inc *.rc *.xfm *.dpr");
    bool sort = false;
    bool overwrite = false;
    // Section "lexdesk": the workbench.
    QString ProjectName;
    QString LanguageDir = QStringLiteral("languages");
    bool StartEditor = true;
    bool MultiCopy = false;
    int SimMeasure = 5;
    bool MergeSimilar = false;
    SimilarityMethod SimilarMethod = SimilarityMethod::Text;   // "SimilarityMethod": "text" or "soundalike"
    // "Compendia": catalogues whose translations fill what a language's own lacks,
    // separated by ";", relative to the project folder or absolute.
    QStringList Compendia;
    QString CopyPath;
    QList<LanguageEntry> languages;
    int selected = 0;   // the language entry shown

    // The text domain: "default" unless another name was chosen.
    QString domain() const { return nodefault ? output : QStringLiteral("default"); }
};

// Reads projectDir's lexkit.ini (a missing file gives the defaults and German alone).
// languageDirDefault: the translations subdirectory pattern in effect before the file is
// read. Throws EInOutError when the file exists but cannot be read, or holds bytes that
// are no text in its encoding (the message names the line).
ProjectSettings LoadProjectSettings(const QString &projectDir, const SelectableLanguages &languages,
                                    const QString &languageDirDefault = QStringLiteral("languages"));
// Writes every key of the three sections into projectDir's lexkit.ini, keeping the keys
// it does not know, and deletes the older SelectedLanguages key. Throws EInOutError, and
// leaves the file as it was, when it cannot be read or written or holds bytes that are
// no text in its encoding.
void SaveProjectSettings(const QString &projectDir, const ProjectSettings &settings,
                         const SelectableLanguages &languages);

// The language entries of another project's lexkit.ini (only the LanguageCount form).
// Throws EFOpenError "File not found: ..." when that project has no lexkit.ini.
QList<LanguageEntry> ImportLanguageList(const QString &otherProjectDir, const SelectableLanguages &languages);

// Writes the entry's three merge options into the section "Lexfuse" of the merge
// settings file beside the translation, leaving every other key of it alone.
void WriteMergeSettings(const QString &translationPath, const LanguageEntry &entry);

// The subdirectory of a language below the project directory: pattern with "%s" (any
// case) replaced by the code; a pattern without "%s" gets a delimiter and "%s" first.
QString TranslationSubdirectory(const QString &pattern, const QString &code);
// projectDir + subdirectory + domain + ".po".
QString TranslationPath(const QString &projectDir, const QString &pattern, const QString &code, const QString &domain);
// projectDir + domain + ".po".
QString TemplatePath(const QString &projectDir, const QString &domain);

// The engine's code page for a source-encoding choice: 0 (ANSI), 1252 or 65001.
int CodePageOf(SourceEncoding encoding);

} // namespace lexmint
