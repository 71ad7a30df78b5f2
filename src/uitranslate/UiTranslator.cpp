#include "uitranslate/UiTranslator.h"

#include "platform/DataFolder.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/ProgramFile.h"
#include "platform/SystemLanguage.h"
#include "platform/Text.h"
#include "uitranslate/EmbeddedFiles.h"
#include "uitranslate/PatchCode.h"
#include "uitranslate/UiText.h"

#include <QFile>
#include <QRegularExpression>

#include <atomic>
#include <mutex>

namespace lexmint {

namespace {

QString catalogPath(const QString &language, const QString &domain)
{
    return QStringLiteral("locale/%1/LC_MESSAGES/%2.mo").arg(language, domain);
}

std::optional<MoCatalog> catalogFrom(const QByteArray &data)
{
    try {
        return MoCatalog::fromData(data);
    } catch (const EMoFormatError &) {
        return std::nullopt;   // a damaged catalogue is passed over like a missing one
    }
}

} // namespace

UiTranslator::UiTranslator(const QString &executablePath, quint64 tableOffset)
    : m_catalogFolders(executablePath.isEmpty() ? QStringList() : dataFolders(extractFilePath(executablePath))),
      m_executablePath(executablePath),
      m_tableOffset(tableOffset)
{
}

UiTranslator::~UiTranslator() = default;

QStringList UiTranslator::languageCandidates(const QString &langCode)
{
    QString code = trimmed(langCode);
    // "de_DE.UTF-8" and "de_DE@euro" name the language de_DE.
    const qsizetype cut = code.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0)
        code.truncate(cut);
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z]{2,8}(_[A-Za-z0-9]{1,8})*$"));
    if (!valid.match(code).hasMatch())
        return {};

    QStringList parts = code.split(QLatin1Char('_'));
    parts[0] = asciiLower(parts[0]);
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts[i].size() == 2)
            parts[i] = asciiUpper(parts[i]);   // a region: de_de names de_DE
    QStringList candidates;
    for (qsizetype n = parts.size(); n >= 1; --n)
        candidates.append(parts.first(n).join(QLatin1Char('_')));
    return candidates;
}

const EmbeddedFileTable &UiTranslator::embeddedTable()
{
    if (!m_embedded) {
        m_embedded = std::make_unique<EmbeddedFileTable>();
        QFile exe(m_executablePath);
        if (m_tableOffset != 0 && !m_executablePath.isEmpty() && exe.open(QIODevice::ReadOnly)) {
            try {
                *m_embedded = EmbeddedFileTable::read(exe, m_tableOffset);
            } catch (const EEmbeddedTableError &) {
                // A damaged table: the program runs untranslated rather than not at all.
            }
        }
    }
    return *m_embedded;
}

std::optional<MoCatalog> UiTranslator::loadCatalog(const QString &language, const QString &domain)
{
    const QString relative = catalogPath(language, domain);
    for (const QString &folder : m_catalogFolders) {
        QFile file(folder + relative);
        if (file.open(QIODevice::ReadOnly)) {
            if (auto catalog = catalogFrom(file.readAll()))
                return catalog;
        }
    }
    const EmbeddedFileTable &table = embeddedTable();
    if (const EmbeddedFile *embedded = table.find(relative)) {
        QFile exe(m_executablePath);
        if (exe.open(QIODevice::ReadOnly)) {
            try {
                return catalogFrom(EmbeddedFileTable::contents(exe, *embedded));
            } catch (const EEmbeddedTableError &) {
            }
        }
    }
    return std::nullopt;
}

QStringList UiTranslator::domainsInUse() const
{
    QStringList domains{QString::fromLatin1(DefaultDomain), QString::fromLatin1(DialogsDomain)};
    for (const QString &d : m_resourceDomains)
        if (!domains.contains(d))
            domains.append(d);
    return domains;
}

void UiTranslator::loadDomain(const QString &domain)
{
    for (qsizetype i = 0; i < m_candidates.size(); ++i) {
        if (auto catalog = loadCatalog(m_candidates[i], domain)) {
            m_catalogs.insert(domain, std::move(*catalog));
            // The most specific language that served a catalogue names the language.
            if (m_language.isEmpty() || m_candidates.indexOf(m_language) > i)
                m_language = m_candidates[i];
            return;
        }
    }
}

void UiTranslator::registerResourceDomain(const QString &name)
{
    if (name.isEmpty() || m_resourceDomains.contains(name))
        return;
    m_resourceDomains.append(name);
    if (!m_catalogs.contains(name))
        loadDomain(name);
}

bool UiTranslator::useLanguage(const QString &langCode)
{
    m_candidates = languageCandidates(langCode);
    m_language.clear();
    m_catalogs.clear();
    for (const QString &domain : domainsInUse())
        loadDomain(domain);
    return !m_catalogs.isEmpty();
}

QString UiTranslator::translate(const QString &domain, const QString &english) const
{
    const auto it = m_catalogs.constFind(domain);
    return it == m_catalogs.constEnd() ? QString() : it->translate(english);
}

QString UiTranslator::translate(const QString &english) const
{
    if (m_catalogs.isEmpty())
        return {};
    QString t = translate(QString::fromLatin1(DefaultDomain), english);
    for (qsizetype i = 0; t.isNull() && i < m_resourceDomains.size(); ++i)
        t = translate(m_resourceDomains[i], english);
    return t;
}

static UiTranslator &processTranslator();

// The system's own texts (its error messages) in the language the program speaks, from
// the system's catalogue of its C library. Error texts are asked for on worker threads
// too, so the catalogues read so far are kept under a lock.
static QString translateSystemText(const QString &text)
{
    const QString language = processTranslator().currentLanguage();
    if (language.isEmpty())
        return {};
    static std::mutex lock;
    static QHash<QString, MoCatalog> catalogues;
    const std::lock_guard guard(lock);
    auto it = catalogues.constFind(language);
    if (it == catalogues.constEnd()) {
        MoCatalog catalogue;
        for (const QString &candidate : UiTranslator::languageCandidates(language)) {
            QFile file(systemMessageCatalogue(candidate));
            if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
                continue;
            try {
                catalogue = MoCatalog::fromData(file.readAll());
                break;
            } catch (const EMoFormatError &) {
                // The system's file is damaged: its texts stay as they are.
            }
        }
        it = catalogues.insert(language, catalogue);
    }
    return it->translate(text);
}

// The process's runtime. It is created on first use and speaks the user's language from
// then on: the first of the system's user-interface languages it has catalogues for (the
// texts stay English when there is none). Only the start-up calls below change it;
// lookups only read it.
static UiTranslator &processTranslator()
{
    static UiTranslator translator(runningExecutablePath(), embeddedTableOffset());
    static const bool systemTexts = (setSystemTextTranslation(&translateSystemText), true);
    (void)systemTexts;
    // Loading a catalogue can look a text up itself (the message about a damaged one),
    // which comes back here: the flag is set before the load, so that such a lookup uses
    // the translator as far as it has got instead of choosing again.
    static std::atomic_flag languageChosen;
    if (!languageChosen.test_and_set()) {
        const QStringList systemLanguages = systemUiLanguages();
        for (const QString &code : systemLanguages)
            if (translator.useLanguage(code))
                break;
    }
    return translator;
}

void registerResourceDomain(const QString &name)
{
    processTranslator().registerResourceDomain(name);
}

bool useLanguage(const QString &langCode)
{
    return processTranslator().useLanguage(langCode);
}

QString currentLanguage()
{
    return processTranslator().currentLanguage();
}

QString translateProcessText(const QString &english)
{
    return processTranslator().translate(english);
}

QString translateProcessText(const QString &domain, const QString &english)
{
    return processTranslator().translate(domain, english);
}

} // namespace lexmint
