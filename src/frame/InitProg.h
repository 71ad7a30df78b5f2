#pragma once
// Start-up of every program of the suite: where the program lies, where its per-user
// settings and its configuration file are, and which user-interface language it speaks.
//
// The values are worked out once, before the main window exists, and are read-only from
// then on. The work is split so that the rules can be tested without a running program:
// resolveStartup() takes everything it needs from a StartupContext; InitPaths() fills
// that context from the running process, hands the result to the translation runtime
// and publishes it for startupValues().
//
// Command-line switches begin with "-" or "--". A leading "/" is not a switch here: it
// begins an absolute path, so "lexpair /home/me/de.po" names a file.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace lexmint {

struct StartupValues {
    QString PrgPath;    // folder of the running executable, with a trailing delimiter
    QString PrgName;    // its file name without folder (and without ".exe")
    QString AppSubDir;  // settings sub-folder below the roaming folder ("Lexdesk/"), or empty
    QString CfgName;    // full path of the configuration file
    QString LangCode;   // user-interface language ("de", "de-DE"), may be empty
};

// Lexdesk keeps the full locale name; Lexpair works with two-letter codes only.
enum class LanguageForm { FullLocale, TwoLetter };

// Looks an environment variable up by name; an empty text when it does not exist.
using EnvironmentLookup = std::function<QString(const QString &name)>;

// Everything the start-up rules take from the running process.
struct StartupContext {
    QString executable;        // full path of the running executable
    QStringList arguments;     // the command line without the program itself
    QString roamingAppData;    // the user's roaming application-data folder
    QString currentDir;
    QString systemUiLanguage;  // the user's first user-interface language ("de-DE")
    EnvironmentLookup environment;

    static StartupContext fromProcess();
};

// What the options "lang", "ini" and "portable" asked for.
struct StartupOptions {
    QString lang;              // the value of the last "lang" option, or empty
    QString requestedConfig;   // R: the expanded "ini" value, or the program folder
    bool portable = false;
};

// Program folder (with a trailing delimiter) and base name from the executable's path.
void splitProgramLocation(const QString &executable, QString &prgPath, QString &prgName);

// Replaces each %NAME% by the variable's value; see the .cpp for the scan rule.
QString expandEnvironment(QStringView value, const EnvironmentLookup &environment);

StartupOptions parseStartupOptions(const QStringList &arguments, const QString &prgPath,
                                   const EnvironmentLookup &environment);

// The configuration file after the options moved it; cfgName is the default location.
QString locateConfigFile(const QString &cfgName, const StartupOptions &options,
                         const QString &prgPath, const QString &currentDir);

// The two-letter code Lexpair uses for a system language ("de-DE" -> "de"); "en" for a
// language outside the table it knows.
QString twoLetterSystemLanguage(QStringView uiLanguage);

// The whole start-up rule set without side effects. settingsFolder is relative to the
// roaming folder ("Lexdesk/") or absolute; cfgFileName may be empty (program name + ".cfg").
StartupValues resolveStartup(const StartupContext &context, const QString &settingsFolder,
                             const QString &cfgFileName, LanguageForm form = LanguageForm::FullLocale);

// The start sequence of Lexdesk and Lexpair: resolves the values for the running
// process, registers the text domains with the translation runtime, switches it to the
// chosen language and publishes the values. Runs once; a second call throws
// EAssertionFailed.
const StartupValues &InitPaths(const QString &settingsFolder, const QString &cfgFileName,
                               const QStringList &textDomains,
                               LanguageForm form = LanguageForm::FullLocale);
// The same with the command line given (without the program) instead of the process's.
const StartupValues &InitPaths(const QString &settingsFolder, const QString &cfgFileName,
                               const QStringList &textDomains, LanguageForm form, const QStringList &arguments);

// The start sequence of Lexfuse: the text domains are registered, and the language of a
// "lang" option among arguments (the command line without the program: "-lang:de",
// "-l:de", "--lang:de") is chosen. There is no configuration file; without the option
// the runtime keeps its own default, the system's language. LangCode holds the option's
// value, or stays empty.
const StartupValues &InitTranslationDomains(const QStringList &textDomains, const QStringList &arguments = {});

// The published start-up values. Before InitPaths (or InitTranslationDomains) has run,
// only PrgPath and PrgName are filled.
const StartupValues &startupValues();

} // namespace lexmint
