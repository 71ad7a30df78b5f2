/*
 * Parses the arguments of a command that works on a project and then loads the project they name.
 * parseProjectArgs reads the arguments once. --help returns at once, --lang values are split into
 * codes, the caller's allowed switches are collected, any other dash argument is an error, and the
 * one positional argument becomes the project directory. loadProject then reads the language list
 * beside the executable and the project's settings. It selects the settings entries whose code
 * matches a requested code, ignoring ASCII case, or every entry when no code was given. Callers
 * run parseProjectArgs first and pass its ProjectArgs to loadProject.
 */
#include "cli/ProjectArgs.h"

#include "cli/CliIo.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/ProgramFile.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QFileInfo>
#include <algorithm>

namespace lexmint::cli {

namespace {

void usageError(const QString &command, const QString &message)
{
    // Every usage message has the same shape and names the command twice, so the user is pointed
    // to that command's own help.
    printErr(fmt(_("lexkit %s: %s; see \"lexkit %s --help\"."), {command, message, command}));
}

} // namespace

ParseResult parseProjectArgs(const QString &command, const QStringList &args, const QStringList &extraSwitches,
                             ProjectArgs &out)
{
    QString projectDir;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return ParseResult::Help;
        // Both "--lang=de,fr" and "--lang de,fr" are accepted; with "=", mid(7) skips the seven
        // characters of "--lang=". The emptiness check below looks at every code gathered so far,
        // not only at this option's codes.
        if (a == QLatin1String("--lang") || a.startsWith(QLatin1String("--lang="))) {
            QString value;
            if (a.contains(QLatin1Char('=')))
                value = a.mid(7);
            else if (i + 1 < args.size())
                value = args.at(++i);
            // Blank pieces are dropped, so " de,,fr " gives de and fr. Repeated --lang options
            // keep appending, and duplicates stay in the list.
            for (const QString &code : value.split(QLatin1Char(',')))
                if (const QString c = trimmed(code); !c.isEmpty())
                    out.codes.append(c);
            if (out.codes.isEmpty()) {
                usageError(command, _("--lang needs one or more language codes, separated by commas"));
                return ParseResult::Error;
            }
        } else if (extraSwitches.contains(a)) {
            out.switches.insert(a);
        } else if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            usageError(command, fmt(_("unknown option \"%s\""), {a}));
            return ParseResult::Error;
        } else if (projectDir.isEmpty()) {
            projectDir = a;
        } else {
            usageError(command, fmt(_("more than one project directory given (\"%s\")"), {a}));
            return ParseResult::Error;
        }
    }
    if (projectDir.isEmpty()) {
        usageError(command, _("no project directory given"));
        return ParseResult::Error;
    }
    // The existence check uses the path as given; only afterwards is it made absolute, which is
    // the form ProjectArgs.projectDir holds.
    if (!QFileInfo(projectDir).isDir()) {
        printErr(fmt(_("lexkit %s: the project directory %s does not exist"), {command, projectDir}));
        return ParseResult::Error;
    }
    out.projectDir = expandFileName(projectDir);
    return ParseResult::Run;
}

bool loadProject(const QString &command, const ProjectArgs &args, LoadedProject &out)
{
    // The language list comes from the running executable's folder and is loaded before the
    // settings, because LoadProjectSettings is given it.
    out.languages = SelectableLanguages::load(extractFilePath(runningExecutablePath()), QString());
    // Settings that cannot be read raise an Exception; its message is printed and loading stops
    // with false.
    try {
        out.settings = LoadProjectSettings(args.projectDir, out.languages);
    } catch (const Exception &e) {
        printErr(e.message());
        return false;
    }
    // True when a project code equals any requested code, ignoring ASCII case.
    const auto named = [&](const QString &code) {
        return std::any_of(args.codes.cbegin(), args.codes.cend(),
                           [&](const QString &wanted) { return sameTextAscii(code, wanted); });
    };
    // selected holds indexes into settings.languages in the project's order, not in --lang order.
    // One code can pick several entries: two entries with code "de" are both picked by --lang DE.
    out.selected.clear();
    QStringList found;
    for (int i = 0; i < out.settings.languages.size(); ++i) {
        const QString code = out.languages.code(out.settings.languages.at(i).listPosition());
        if (args.codes.isEmpty() || named(code)) {
            out.selected.append(i);
            found.append(code);
        }
    }
    // Each requested code must have matched at least one entry. The first that matched none is
    // reported and the function fails, with selected still holding the entries that did match.
    for (const QString &wanted : args.codes) {
        if (std::none_of(found.cbegin(), found.cend(), [&](const QString &code) { return sameTextAscii(code, wanted); })) {
            printErr(fmt(_("lexkit %s: the project has no language \"%s\""), {command, wanted}));
            return false;
        }
    }
    return true;
}

} // namespace lexmint::cli
