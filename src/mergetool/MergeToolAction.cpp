/*
 * Carries out one merge for Lexfuse's window and the command line: it checks the template, creates
 * a missing translation as a copy of it, takes the translation's merge lock, and then passes a
 * filled MergeRequest to MergeTranslation. The copy comes before the lock, so the lock always
 * opens an existing file. The lock object stays in scope until MergeTranslation returns. The file
 * also parses Lexfuse's arguments and builds the sorted code-page list.
 */
#include "mergetool/MergeToolAction.h"

#include "actions/CopyFile.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace lexmint {

QString MergeBackupFileName(const QString &translation)
{
    return changeFileExt(translation, u".~po");
}

void StartTranslationFromTemplate(const QString &templateFile, const QString &translation)
{
    // Only a missing translation is copied; an existing one is never overwritten here.
    if (!QFileInfo::exists(translation))
        CopyFileKeepTimesToNew(templateFile, translation);
}

void LockTranslationForMerge(FileLock &lock, const QString &translation, std::chrono::milliseconds wait)
{
    const int error = lock.lock(translation, wait);
    // A lock still held by another merge when the wait ends gets its own message. Any other
    // nonzero code is reported as a failure to open the file, with the system's reason.
    if (error == SysError::LockHeld)
        throw Exception(fmt(_("%s is being merged by another program; try again when that has ended."),
                            {QDir::toNativeSeparators(translation)}));
    if (error != 0)
        throw EFOpenError(fmt(_("Cannot open file \"%s\". %s"),
                              {QDir::toNativeSeparators(translation), systemErrorMessage(error)}));
}

bool RunMergeTool(const MergeToolRequest &request, const MergeLoadErrorChannel &reportLoadError)
{
    if (!QFileInfo(request.templateFile).isFile())
        throw Exception(_("The specified template file does not exist."));

    const QString translation = expandFileName(request.translation);
    StartTranslationFromTemplate(request.templateFile, translation);
    // Declared in this scope so that it stays held through MergeTranslation, including the save of
    // the result.
    FileLock lock;
    LockTranslationForMerge(lock, translation, request.lockWait);

    MergeRequest merge;
    merge.translationFile = translation;
    merge.templateFile = request.templateFile;
    merge.resultFile = translation;
    (request.createBackup ? merge.backupFile : merge.staleBackupFile) = MergeBackupFileName(translation);
    merge.saveStepCheck = request.saveStepCheck;
    merge.templateCodePage = request.codePage;
    merge.options = request.options;
    merge.workbench = request.workbench;
    merge.generator = request.generator;
    merge.processEndsAfter = request.processEndsAfter;
    merge.compendiumFiles = request.compendiumFiles;
    merge.counts = request.counts;
    return MergeTranslation(merge, reportLoadError);
}

MergeToolCommandLine ParseMergeToolCommandLine(const QStringList &arguments, const QString &currentDir)
{
    MergeToolCommandLine line;
    for (const QString &arg : arguments) {
        if (arg.startsWith(QLatin1Char('-'))) {
            // Strips one or two dashes, so --noedit and -noedit both give noedit.
            const QStringView name = QStringView(arg).mid(arg.startsWith(u"--") ? 2 : 1);
            // Any prefix of noedit matches regardless of case, for example -no or --NOE; other
            // switches are ignored.
            if (startsWithAsciiCI(u"noedit", name))
                line.noedit = true;
            continue;
        }
        // Each argument that is not a switch replaces the previous one, so the last one wins.
        line.translation = expandFileName(arg, currentDir);
    }
    return line;
}

QList<CodePageListEntry> CodePageListEntries()
{
    QList<CodePageListEntry> entries;
    // The names come without the number the system puts in front of them elsewhere.
    for (const CodePageInfo &info : installedCodePages())
        entries.append({fmt(_("%s - (%u)"), {info.name, info.number}), info.number});
    // Case-insensitive order comes first. Texts that differ only in case fall back to exact
    // comparison, so their order does not depend on the input order.
    std::sort(entries.begin(), entries.end(), [](const CodePageListEntry &a, const CodePageListEntry &b) {
        const int c = compareAsciiCI(a.text, b.text);
        return c != 0 ? c < 0 : a.text < b.text;
    });
    return entries;
}

} // namespace lexmint
