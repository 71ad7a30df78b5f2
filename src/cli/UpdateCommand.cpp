// lexkit update PROJECTDIR [--lang CODES] [--edit]: the workbench's "Merge translations
// with template" for the project's languages, printing the log the workbench shows.

#include "cli/CliIo.h"
#include "cli/Commands.h"
#include "cli/ProjectArgs.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "uitranslate/UiText.h"
#include "workbench/MergeAction.h"
#include "workbench/TemplateAction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace lexmint::cli {

namespace {

// Prints the command's help to standard output; runUpdate returns 0 right after it.
void printUpdateHelp()
{
    printOut(_("Usage: lexkit update PROJECTDIR [--lang CODES] [--edit | --check]"));
    printOut(_("Brings the translations of a project's languages up to date with the project's"));
    printOut(_("current template (the text domain's .po file in PROJECTDIR), each language with its"));
    printOut(_("own options from PROJECTDIR/lexkit.ini and the project's similarity settings. A"));
    printOut(_("language without a translation starts with a copy of the template; the merge"));
    printOut(_("settings file beside each translation is written after its merge."));
    printOut(QString());
    printOut(_("  --lang CODES   merge only these languages: codes separated by commas (de,fr);"));
    printOut(_("                 default: every language of the project, in the project's order"));
    printOut(_("  --edit         open each merged translation in the desktop's PO editor and wait"));
    printOut(_("                 until the editor ends before the next language"));
    printOut(_("  --check        change nothing: extract the templates from the sources and merge"));
    printOut(_("                 the translations with them in a temporary folder, name each template"));
    printOut(_("                 and translation that would change, and exit with code 1 if one would"));
    printOut(_("                 (the dates of the headers are not compared)"));
    printOut(_("  --compendium FILE"));
    printOut(_("                 take translations a language lacks from FILE as well (may be"));
    printOut(_("                 given more than once), after the compendia named in lexkit.ini"));
    printOut(_("  --help         show this text"));
    printOut(QString());
    printOut(_("The first language that fails ends the run. Exit code 0 when every language was"));
    printOut(_("merged, 1 when one failed (its translation is then as it was), 2 for wrong arguments"));
    printOut(_("or an unreadable lexkit.ini."));
}

// Reports nothing but errors: the check names what would change itself.
class QuietReporter : public ConsoleReporter {
public:
    // Log lines are dropped; the rest of ConsoleReporter's behaviour is unchanged.
    void appendLog(const QString &) override {}
};

// A catalogue's lines without those that change with every run: the header's dates and
// generator, and the file's line ends.
QByteArrayList comparableLines(const QString &path)
{
    // A file that cannot be opened compares as the single line "<missing>", so a template or
    // translation that would be created counts as a change.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QByteArrayLiteral("<missing>")};
    QByteArrayList lines;
    // Lines are split on LF and a trailing CR is removed, so CRLF and LF copies of the same text
    // compare equal.
    for (QByteArray line : f.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // The creation date, revision date and generator header lines are skipped, so a
        // PO-Revision-Date that differs only in its time is not a change.
        if (line.startsWith("\"POT-Creation-Date:") || line.startsWith("\"PO-Revision-Date:")
            || line.startsWith("\"X-Generator:"))
            continue;
        lines.append(line);
    }
    return lines;
}

// Copies a file into place after creating its folder. A source that is not a file counts as
// success with nothing copied, so a missing translation stays missing in the copy. QFile::copy
// does not overwrite an existing target.
bool copyInto(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).path());
    return !QFileInfo(from).isFile() || QFile::copy(from, to);
}

// lexkit update --check: what an extraction and a merge would change, found in a copy.
int checkUpdate(const ProjectArgs &parsed, const LoadedProject &project)
{
    // The temporary folder and everything under it is removed when work goes out of scope, on
    // every return path.
    QTemporaryDir work;
    if (!work.isValid()) {
        printErr(fmt(_("lexkit update: cannot create a temporary folder: %s"), {work.errorString()}));
        return 2;
    }
    // templates receives the fresh extraction; shadow mirrors the project layout so that the merge
    // runs there and not in the project.
    const QString templates = work.filePath(QStringLiteral("templates"));
    const QString shadow = work.filePath(QStringLiteral("project"));
    QDir().mkpath(templates);
    QuietReporter reporter;
    TemplateRunOptions extractOptions;
    extractOptions.outputDir = templates;
    extractOptions.overwrite = true;
    // Extraction writes into templates, overwriting existing files, and reports only errors.
    // Created and Incomplete both let the check go on; any other result ends it with 2.
    const TemplateResult extracted = TemplateAction(parsed.projectDir, project.settings, reporter, extractOptions).run();
    if (extracted != TemplateResult::Created && extracted != TemplateResult::Incomplete)
        return 2;

    int changes = 0;
    const QDir dir(parsed.projectDir);
    // Each fresh template is compared with the project's file of the same name, in name order, and
    // then copied into shadow for the merge. ignore.po is left out of both steps.
    for (const QString &name : QDir(templates).entryList({QStringLiteral("*.po")}, QDir::Files, QDir::Name)) {
        if (name == QLatin1String("ignore.po"))
            continue;
        const QString fresh = QDir(templates).filePath(name);
        if (comparableLines(fresh) != comparableLines(dir.filePath(name))) {
            printOut(fmt(_("Template would change: %s"), {QDir::toNativeSeparators(dir.filePath(name))}));
            ++changes;
        }
        if (!copyInto(fresh, QDir(shadow).filePath(name))) {
            printErr(fmt(_("lexkit update: cannot copy %s"), {fresh}));
            return 2;
        }
    }
    // The translations, merged in the copy with the fresh template.
    const QString domain = project.settings.domain();
    // The project's lexkit.ini goes into shadow too; when the project has none, nothing is copied
    // and the check goes on.
    if (!copyInto(dir.filePath(QStringLiteral("lexkit.ini")), QDir(shadow).filePath(QStringLiteral("lexkit.ini")))) {
        printErr(fmt(_("lexkit update: cannot copy %s"), {dir.filePath(QStringLiteral("lexkit.ini"))}));
        return 2;
    }
    QStringList originals, copies;
    for (const int i : project.selected) {
        // Each selected language's translation path is built twice from the same LanguageDir: once
        // under the project and once under shadow.
        const QString code = project.languages.code(project.settings.languages.at(i).listPosition());
        const QString original = TranslationPath(parsed.projectDir, project.settings.LanguageDir, code, domain);
        const QString copy = TranslationPath(shadow, project.settings.LanguageDir, code, domain);
        // A LanguageDir that leads out of the project, such as "../locale", would put the copy
        // outside shadow and let the merge write outside the temporary folder, so the check stops
        // with 2.
        if (!QFileInfo(copy).absoluteFilePath().startsWith(QFileInfo(shadow).absoluteFilePath())) {
            printErr(fmt(_("lexkit update: --check needs a translation folder inside the project, not %s"), {original}));
            return 2;
        }
        if (!copyInto(original, copy)) {
            printErr(fmt(_("lexkit update: cannot copy %s"), {original}));
            return 2;
        }
        originals.append(original);
        copies.append(copy);
    }
    // The merge gets shadow as its project directory and the settings already loaded, including
    // compendia given with --compendium, so it writes under shadow.
    MergeAction merge(shadow, project.settings, project.languages, reporter);
    if (!merge.run(project.selected))
        return 2;
    // originals and copies are parallel lists, filled in the order of project.selected.
    for (qsizetype i = 0; i < originals.size(); ++i) {
        if (comparableLines(copies[i]) != comparableLines(originals[i])) {
            printOut(fmt(_("Translation would change: %s"), {QDir::toNativeSeparators(originals[i])}));
            ++changes;
        }
    }
    printOut(changes == 0 ? _("Templates and translations are up to date")
                          : fmt(_("%d files would change"), {changes}));
    // Exit code 1 means at least one template or translation would change.
    return changes == 0 ? 0 : 1;
}

} // namespace

int runUpdate(const QStringList &givenArgs)
{
    // Compendia of this run only, taken out before the project's arguments are read.
    QStringList args;
    QStringList compendia;
    // --compendium is taken out first because parseProjectArgs would reject it as unknown. Its
    // value is taken even when it begins with "-". Only the separate form is recognised;
    // "--compendium=FILE" is passed on and rejected as an unknown option.
    for (qsizetype i = 0; i < givenArgs.size(); ++i) {
        if (givenArgs.at(i) != QLatin1String("--compendium")) {
            args.append(givenArgs.at(i));
            continue;
        }
        if (i + 1 >= givenArgs.size()) {
            const QString command = QStringLiteral("update");
            printErr(fmt(_("lexkit %s: %s; see \"lexkit %s --help\"."),
                         {command, fmt(_("%s needs a value"), {givenArgs.at(i)}), command}));
            return 2;
        }
        // Each path is made absolute at once, while the current folder is still the one the user
        // meant.
        compendia.append(expandFileName(givenArgs.at(++i)));
    }
    ProjectArgs parsed;
    switch (parseProjectArgs(QStringLiteral("update"), args, {QStringLiteral("--edit"), QStringLiteral("--check")},
                             parsed)) {
    case ParseResult::Help:
        printUpdateHelp();
        return 0;
    case ParseResult::Error:
        return 2;
    case ParseResult::Run:
        break;
    }
    LoadedProject project;
    if (!loadProject(QStringLiteral("update"), parsed, project))
        return 2;
    // These compendia come after those from lexkit.ini, which gives the order the help text
    // describes.
    project.settings.Compendia += compendia;
    if (parsed.switches.contains(QStringLiteral("--check"))) {
        // The conflict is checked only after loading, so an unreadable lexkit.ini or an unknown
        // code is reported first.
        if (parsed.switches.contains(QStringLiteral("--edit"))) {
            printErr(_("lexkit update: --check and --edit do not go together; see \"lexkit update --help\"."));
            return 2;
        }
        return checkUpdate(parsed, project);
    }

    ConsoleReporter reporter;
    MergeRunOptions options;
    // A headless run opens no editor unless asked to.
    options.editAfterMerge = parsed.switches.contains(QStringLiteral("--edit"));
    MergeAction action(parsed.projectDir, project.settings, project.languages, reporter, options);
    const bool ok = action.run(project.selected);
    (ok ? printOut : printErr)(reporter.lastStatus());
    // A failed merge exits with 1; argument and project errors above exit with 2.
    return ok ? 0 : 1;
}

} // namespace lexmint::cli
