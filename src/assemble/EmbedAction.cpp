/*
 * Gathers the MO catalogues below a folder of executables, lets a gate and then the user narrow
 * them, lets the user pick executables directly in that folder, and embeds the catalogues into
 * each one with a single TAssembleEngine. The engine's file list is built and pruned before the
 * loop over executables, and each pass changes only exefilename. One executable's failure is
 * logged and the loop moves on to the next. Cancellation is checked before each executable. The
 * returned counts and the status line report how many were chosen and how many went through
 * without an exception.
 */
#include "assemble/EmbedAction.h"

#include "actions/ActionReporter.h"
#include "assemble/AssembleEngine.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileInfo>

namespace lexmint {

QStringList embeddableExecutables(const QString &folder)
{
    QStringList names;
    // Only entries directly in folder are listed, hidden files included. They are sorted by name
    // without regard to case, so they are offered in that order.
    const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : entries) {
        const QString ext = extractFileExt(fi.fileName());
        // An empty extension counts only with the executable bit. A bare "tool" that can be run is
        // offered, while a bare "notes" without the bit is not.
        if (sameTextAscii(ext, u".exe") || sameTextAscii(ext, u".dll") || sameTextAscii(ext, u".so")
            || (ext.isEmpty() && fi.isExecutable()))
            names.append(fi.fileName());
    }
    return names;
}

namespace {

// The translations to embed, as the engine's list after the user's choice; false when
// nothing is to be embedded.
bool chooseTranslations(TAssembleEngine &engine, const QString &folder, EmbedChooser &chooser, ActionReporter &reporter,
                        const EmbedGate &gate)
{
    // A false result still leaves the catalogues found before the offending path in the list, so
    // it is only logged and the choice goes on.
    if (!engine.PrepareFileList())
        reporter.appendLog(fmt(_("* The translations from %s on are left out: the table of embedded files cannot "
                                 "hold a character of its name"),
                               {engine.firstFileLeftOut}));
    // Held names are collected first and removed afterwards, because SkipFile changes filelist
    // while the loop is still walking it.
    if (gate) {
        QStringList held;
        for (const TFileListItem &item : engine.filelist)
            if (const QString why = gate(item.name); !why.isEmpty()) {
                reporter.appendLog(fmt(_("Translation %s skipped: %s"), {item.name, why}));
                held.append(item.name);
            }
        for (const QString &name : held)
            engine.SkipFile(name);
    }
    // This check comes after the gate, so a folder whose catalogues were all held counts as having
    // none.
    if (engine.filelist.empty()) {
        reporter.showError(_("No translations (.mo files) found"));
        return false;
    }
    QStringList found;
    for (const TFileListItem &item : engine.filelist)
        found.append(item.name);
    QStringList ticked;
    if (!chooser.choose(EmbedChoice::Translations, _("Embed translations"), folder,
                        _("Select the translations you want to embed into your executables"), found, ticked))
        return false;
    // Nothing ticked means nothing to embed: an engine with an empty list would collect
    // every catalogue again and embed them all.
    if (ticked.isEmpty())
        return false;
    // found was taken before the chooser ran, so every offered name that is not ticked is removed
    // by its exact relative path.
    for (const QString &name : found)
        if (!ticked.contains(name))
            engine.SkipFile(name);
    return true;
}

} // namespace

QString LanguageOfCatalogue(const QString &catalogue)
{
    // Separators are normalised first. For "locale/de/LC_MESSAGES/default.mo" the parts are
    // locale, de, LC_MESSAGES and default.mo.
    const QStringList parts = QDir::fromNativeSeparators(catalogue).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The first rule needs at least one part after the language folder. With locale at index 0,
    // 0+2 < 4 holds, so "de" is returned, while "x/locale/de" yields nothing here.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        if (sameTextAscii(parts[i], u"locale") && i + 2 < parts.size())
            return parts[i + 1];
    // The search starts at index 1 so that LC_MESSAGES always has a parent part:
    // "fr/LC_MESSAGES/a.mo" gives "fr".
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts[i] == QLatin1String("LC_MESSAGES"))
            return parts[i - 1];
    return QString();
}

EmbedResult runEmbedAction(const QString &folder, EmbedChooser &chooser, ActionReporter &reporter, const EmbedGate &gate)
{
    EmbedResult result;
    if (folder.isEmpty() || !QDir(folder).exists()) {
        reporter.showError(_("Folder for executables not found: ") + folder);
        return result;
    }
    // The engine expects basedirectory to end in a delimiter, and base + name below relies on it
    // too.
    const QString base = includeTrailingDelimiter(normalizeDelimiters(folder));
    {
        TAssembleEngine engine(base);
        engine.SetLexmintPatchCode();
        engine.filemask = QStringLiteral("*.mo");
        QStringList executables;
        if (chooseTranslations(engine, base, chooser, reporter, gate)
            && chooser.choose(EmbedChoice::Executables, _("Executable files"), base,
                              _("Select all executables where you want to embed the translations"),
                              embeddableExecutables(base), executables)) {
            // chosen counts every executable picked, including those a cancellation leaves
            // untouched.
            result.chosen = int(executables.size());
            for (const QString &name : executables) {
                if (reporter.isCancelled()) {
                    reporter.appendLog(_("Canceled by user"));
                    break;
                }
                reporter.appendLog(fmt(_("Embedding translation in %s"), {name}));
                reporter.processEvents();
                engine.exefilename = base + name;
                try {
                    engine.Execute();
                    ++result.processed;
                } catch (const Exception &e) {
                    // The reason stands under the text of the line above it, every line of it.
                    reporter.appendLog(_("  *** Error on embedding translations:"));
                    // A multi-line reason becomes one indented log line per non-empty line, each
                    // trimmed.
                    const QStringList lines = e.message().split(u'\n', Qt::SkipEmptyParts);
                    for (const QString &line : lines)
                        reporter.appendLog(QStringLiteral("      ") + line.trimmed());
                }
            }
        }
    }
    reporter.setStatus(result.processed < 1 ? _("No files processed")
                                            : fmt(_("%u files processed"), {result.processed}));
    reporter.appendLog(QString());
    return result;
}

} // namespace lexmint
