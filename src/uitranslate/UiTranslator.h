#pragma once
// The user-interface translation runtime: translates the programs' own texts from MO
// catalogues at run time.
//
// Catalogues are looked up per text domain in the layout
//     <program folder>/locale/<language>/LC_MESSAGES/<domain>.mo
// either as real files or as files embedded in the running executable by the assemble
// engine (the table found through the patch code). An installed program finds the same
// layout in its data folder (platform/DataFolder.h), share/lexmint/locale/..., after
// the program folder. A real file wins over an embedded one of the same name, so a
// catalogue can be updated without embedding again.
//
// Domains: "default" holds the main windows' texts and is what _() looks in first;
// the resource-string domains registered at start ("delphi10", "units") follow, in the
// order of registration, for a text that "default" does not translate. The shared
// dialogs look in "dialogs" only (dgettext). A text without translation stays as
// written.
//
// Language codes: "de-DE", "de_DE" and "de_DE.UTF-8" all try "de_DE" first, then "de",
// separately for each domain. A code that is no language code (anything but letters,
// digits, "-" and "_", a path for example) is treated like an unknown language: no
// catalogue is loaded and the texts stay English. Nothing is reported either way.

#include "uitranslate/MoCatalog.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace lexmint {

class EmbeddedFileTable;

inline constexpr const char *DefaultDomain = "default";

// The catalogues of one program for one language.
class UiTranslator {
public:
    // executablePath: the program whose folder holds the "locale" layout and whose
    // file holds the embedded table; tableOffset: the value after its patch code
    // (0 when nothing is embedded).
    UiTranslator(const QString &executablePath, quint64 tableOffset);
    ~UiTranslator();

    // Adds a resource-string domain (a name already there is not added twice); when a
    // language is in use, its catalogue is loaded at once.
    void registerResourceDomain(const QString &name);
    const QStringList &resourceDomains() const { return m_resourceDomains; }

    // Loads the catalogues of that language, replacing those of the language before.
    // Returns false when no catalogue was found (the texts then stay English).
    bool useLanguage(const QString &langCode);
    // The language whose catalogues are in use ("de" when "de_DE" was asked for and
    // only "de" exists), or empty when none.
    QString currentLanguage() const { return m_language; }

    // The translation of english in the default domain, then in the resource domains;
    // a null QString when there is none.
    QString translate(const QString &english) const;
    // The translation in one domain only; a null QString when there is none.
    QString translate(const QString &domain, const QString &english) const;

    // The languages tried for a code, most specific first; empty for a code that is no
    // language code.
    static QStringList languageCandidates(const QString &langCode);

private:
    std::optional<MoCatalog> loadCatalog(const QString &language, const QString &domain);
    void loadDomain(const QString &domain);
    QStringList domainsInUse() const;

    QStringList m_catalogFolders;   // the program folder, then the installed data folder
    QString m_executablePath;
    quint64 m_tableOffset;
    QStringList m_resourceDomains;
    QStringList m_candidates;
    QString m_language;
    QHash<QString, MoCatalog> m_catalogs;

    // The executable's embedded table, read when first needed; empty when there is
    // none or it is damaged.
    const EmbeddedFileTable &embeddedTable();
    std::unique_ptr<EmbeddedFileTable> m_embedded;
};

// The runtime of this process: one translator for the running executable, read by every
// lookup (_(), dgettext()). Until the start-up code chooses a language it speaks the
// system's user-interface language (platform/SystemLanguage.h: LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG here; English under LC_ALL=C), so a program that never chooses one,
// such as lexkit, follows the user's locale.
void registerResourceDomain(const QString &name);
bool useLanguage(const QString &langCode);
QString currentLanguage();
// The lookups behind _() and dgettext(); a null QString when there is no translation.
QString translateProcessText(const QString &english);
QString translateProcessText(const QString &domain, const QString &english);

} // namespace lexmint
