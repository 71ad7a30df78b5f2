#include "frame/InitProg.h"

#include "frame/ConfigLanguage.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "platform/SystemLanguage.h"
#include "platform/Text.h"
#include "platform/UserFolders.h"
#include "uitranslate/UiTranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcessEnvironment>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

namespace lexmint {

namespace {

// Replaces every occurrence of needle (ASCII letters in any case) by replacement.
void replaceAllAsciiCI(QString &text, QStringView needle, const QString &replacement)
{
    if (needle.isEmpty())
        return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = indexOfAsciiCI(text, needle, from);
        if (at < 0)
            return;
        text.replace(at, needle.size(), replacement);
        from = at + replacement.size();
    }
}

bool isOptionName(QStringView name, QStringView keyword)
{
    // An abbreviation is any leading part of the keyword, compared in lower case.
    return name.size() <= keyword.size() && asciiLower(name) == keyword.left(name.size());
}

bool containsDelimiter(QStringView path)
{
    return std::any_of(path.begin(), path.end(), [](QChar c) { return isPathDelimiter(c); });
}

QString processEnvironment(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    // Settings written on Windows name variables in any letter case (%AppData%).
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QStringList names = env.keys();
    for (const QString &candidate : names)
        if (sameTextAscii(candidate, name))
            return env.value(candidate);
    return {};
}

QString firstSystemUiLanguage()
{
    const QStringList languages = systemUiLanguages();
    const QString first = languages.isEmpty() ? QString() : languages.first();
    // The "C" locale of a bare environment, or one that asks for untranslated text, is English.
    if (first.isEmpty() || first == u"C" || first == u"POSIX")
        return QStringLiteral("en-US");
    return first;
}

// The toolkit's own texts (the buttons of message boxes, the file dialogs) follow the
// language of the suite's catalogues, from the toolkit's translations where they are
// installed; a language that has no catalogue of ours leaves them English as well.
void useToolkitLanguage(const QString &language)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || language.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>(app);
    if (translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app->installTranslator(translator.release());
}

// The one place where the start-up values reach the user-interface translation runtime:
// the text domains for resource strings are registered and, when a language was chosen,
// the runtime is switched to it. A language it cannot serve leaves the texts English.
void handOverToTranslationRuntime(const QStringList &textDomains, const QString *language)
{
    for (const QString &domain : textDomains)
        registerResourceDomain(domain);
    if (language)
        useLanguage(*language);
    useToolkitLanguage(currentLanguage());
}

std::optional<StartupValues> &publishedValues()
{
    static std::optional<StartupValues> values;
    return values;
}

const StartupValues &publish(StartupValues values)
{
    std::optional<StartupValues> &slot = publishedValues();
    if (slot)
        throw EAssertionFailed(QStringLiteral("The start-up values are set only once."));
    slot = std::move(values);
    return *slot;
}

} // namespace

StartupContext StartupContext::fromProcess()
{
    StartupContext c;
    c.executable = QCoreApplication::applicationFilePath();
    c.arguments = QCoreApplication::arguments().mid(1);
    c.roamingAppData = roamingAppDataFolder();
    c.currentDir = QDir::currentPath();
    c.systemUiLanguage = firstSystemUiLanguage();
    c.environment = processEnvironment;
    return c;
}

void splitProgramLocation(const QString &executable, QString &prgPath, QString &prgName)
{
    prgPath = normalizeDelimiters(extractFilePath(executable));
    // Executables carry no extension here, so a full stop belongs to the name ("my.tool");
    // only the Windows ".exe" is dropped.
    prgName = extractFileName(executable);
    if (endsWithAsciiCI(prgName, u".exe"))
        prgName.chop(4);
}

QString expandEnvironment(QStringView value, const EnvironmentLookup &environment)
{
    // The scan walks the unexpanded value from left to right; each %NAME% pair found is
    // replaced everywhere in the result, and the scan goes on after its closing sign. An
    // opening sign without a closing one ends the expansion and stays as it is.
    QString result = value.toString();
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = value.indexOf(QLatin1Char('%'), from);
        if (open < 0)
            break;
        const qsizetype close = value.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0)
            break;
        const QStringView token = value.mid(open, close - open + 1);
        const QString name = value.mid(open + 1, close - open - 1).toString();
        replaceAllAsciiCI(result, token, environment ? environment(name) : QString());
        from = close + 1;
    }
    return result;
}

StartupOptions parseStartupOptions(const QStringList &arguments, const QString &prgPath,
                                   const EnvironmentLookup &environment)
{
    StartupOptions options;
    for (const QString &argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        QStringView rest = QStringView(argument).mid(1);
        if (rest.startsWith(QLatin1Char('-')))
            rest = rest.mid(1);
        // A bare "-" (standard input) or "--" (end of options) is no option name.
        if (rest.isEmpty())
            continue;
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        const QStringView name = colon >= 0 ? rest.left(colon) : rest;
        if (colon >= 0 && isOptionName(name, u"lang")) {
            options.lang = rest.mid(colon + 1).toString();
        } else if (colon >= 0 && isOptionName(name, u"ini")) {
            options.requestedConfig = expandEnvironment(rest.mid(colon + 1), environment);
        } else if (colon < 0 && isOptionName(name, u"portable")) {
            options.portable = true;
            if (options.requestedConfig.isEmpty())
                options.requestedConfig = prgPath;
        }
    }
    return options;
}

QString locateConfigFile(const QString &cfgName, const StartupOptions &options,
                         const QString &prgPath, const QString &currentDir)
{
    const QString &r = options.requestedConfig;
    if (r.isEmpty())
        return cfgName;
    if (isPathDelimiter(r.back()))
        return normalizeDelimiters(r) + extractFileName(cfgName);

    // Outside portable mode only the folder of the request is used; the name stays.
    const QString fileName = options.portable ? changeFileExt(extractFileName(r), u".cfg")
                                              : extractFileName(cfgName);
    QString folder;
    if (isAbsolutePath(r))
        folder = extractFilePath(r);
    else if (options.portable && containsDelimiter(r))
        folder = expandFileName(extractFilePath(r), prgPath);
    else if (options.portable)
        folder = prgPath;
    else if (containsDelimiter(r))
        folder = expandFileName(extractFilePath(r), currentDir);
    else
        folder = extractFilePath(cfgName);
    return includeTrailingDelimiter(normalizeDelimiters(folder)) + fileName;
}

QString twoLetterSystemLanguage(QStringView uiLanguage)
{
    // The languages whose two-letter code the older language handling knows.
    static constexpr std::array<const char16_t *, 82> known = {
        u"af", u"ar", u"be", u"bg", u"bo", u"ca", u"co", u"cs", u"cy", u"da", u"de", u"el",
        u"en", u"es", u"et", u"fa", u"fi", u"fo", u"fr", u"fy", u"ga", u"gd", u"gl", u"hi",
        u"hr", u"hu", u"hy", u"id", u"ii", u"is", u"it", u"ja", u"ka", u"kk", u"ko", u"ku",
        u"ky", u"lb", u"lo", u"lt", u"lv", u"mi", u"mk", u"mn", u"mt", u"ne", u"nl", u"no",
        u"om", u"or", u"pa", u"pl", u"ps", u"pt", u"rm", u"ro", u"ru", u"sa", u"se", u"sk",
        u"sl", u"so", u"sq", u"st", u"sv", u"sw", u"ta", u"th", u"tk", u"tr", u"tt", u"ug",
        u"uk", u"ur", u"uz", u"ve", u"vi", u"wo", u"xh", u"yo", u"zh", u"zu"};
    qsizetype end = 0;
    while (end < uiLanguage.size() && uiLanguage[end] != u'-' && uiLanguage[end] != u'_')
        ++end;
    QString primary = asciiLower(uiLanguage.left(end));
    // Both Norwegian written standards share the one primary language "no".
    if (primary == u"nb" || primary == u"nn")
        primary = QStringLiteral("no");
    for (const char16_t *code : known)
        if (primary == QStringView(code))
            return primary;
    return QStringLiteral("en");
}

StartupValues resolveStartup(const StartupContext &context, const QString &settingsFolder,
                             const QString &cfgFileName, LanguageForm form)
{
    StartupValues v;
    splitProgramLocation(context.executable, v.PrgPath, v.PrgName);

    QString cfgName = cfgFileName.isEmpty() ? v.PrgName + QStringLiteral(".cfg") : cfgFileName;
    QString baseFolder;
    if (isAbsolutePath(settingsFolder)) {
        baseFolder = settingsFolder;
    } else {
        baseFolder = includeTrailingDelimiter(context.roamingAppData) + settingsFolder;
        v.AppSubDir = normalizeDelimiters(settingsFolder);
    }
    cfgName = includeTrailingDelimiter(normalizeDelimiters(baseFolder)) + cfgName;

    const StartupOptions options = parseStartupOptions(context.arguments, v.PrgPath, context.environment);
    v.CfgName = locateConfigFile(cfgName, options, v.PrgPath, context.currentDir);

    const auto cut = [form](QString code) {
        return form == LanguageForm::TwoLetter ? code.left(2) : code;
    };
    v.LangCode = cut(options.lang);
    if (v.LangCode.isEmpty())
        v.LangCode = cut(readConfigLanguage(v.CfgName));
    if (v.LangCode.isEmpty())
        v.LangCode = form == LanguageForm::TwoLetter ? twoLetterSystemLanguage(context.systemUiLanguage)
                                                     : context.systemUiLanguage;
    return v;
}

const StartupValues &InitPaths(const QString &settingsFolder, const QString &cfgFileName,
                               const QStringList &textDomains, LanguageForm form)
{
    return InitPaths(settingsFolder, cfgFileName, textDomains, form, QCoreApplication::arguments().mid(1));
}

const StartupValues &InitPaths(const QString &settingsFolder, const QString &cfgFileName,
                               const QStringList &textDomains, LanguageForm form, const QStringList &arguments)
{
    StartupContext context = StartupContext::fromProcess();
    context.arguments = arguments;
    StartupValues values = resolveStartup(context, settingsFolder, cfgFileName, form);
    handOverToTranslationRuntime(textDomains, &values.LangCode);
    return publish(std::move(values));
}

const StartupValues &InitTranslationDomains(const QStringList &textDomains, const QStringList &arguments)
{
    StartupValues values;
    splitProgramLocation(QCoreApplication::applicationFilePath(), values.PrgPath, values.PrgName);
    // Only the language is taken from the options; the configuration file is not read.
    values.LangCode = parseStartupOptions(arguments, values.PrgPath, processEnvironment).lang;
    handOverToTranslationRuntime(textDomains, values.LangCode.isEmpty() ? nullptr : &values.LangCode);
    return publish(std::move(values));
}

const StartupValues &startupValues()
{
    if (const std::optional<StartupValues> &published = publishedValues())
        return *published;
    // Before the start sequence the program's own folder and name are already known.
    static StartupValues early;
    if (early.PrgPath.isEmpty())
        splitProgramLocation(QCoreApplication::applicationFilePath(), early.PrgPath, early.PrgName);
    return early;
}

} // namespace lexmint
