#include "mergetool/MergeToolAction.h"

#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"
#include "workbench/CopyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lexmint {

namespace {

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

[[noreturn]] void cannotRename(const QString &from, const QString &to)
{
    throw Exception(fmt(_("Cannot rename %s to %s"), {QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)}));
}

} // namespace

MergeFileOps MergeFileOps::system()
{
    MergeFileOps ops;
    ops.rename = [](const QString &from, const QString &to) {
        std::error_code ec;
        std::filesystem::rename(fsPath(from), fsPath(to), ec);
        return !ec;
    };
    ops.remove = [](const QString &file) { return QFile::remove(file); };
    return ops;
}

QString MergeResultFileName(const QString &translation)
{
    return changeFileExt(translation, u".pox");
}

QString MergeBackupFileName(const QString &translation)
{
    return changeFileExt(translation, u".~po");
}

bool RunMergeTool(const MergeToolRequest &request, const MergeLoadErrorChannel &reportLoadError,
                  const MergeFileOps &ops)
{
    if (!QFileInfo(request.templateFile).isFile())
        throw Exception(_("The specified template file does not exist."));

    const QString translation = expandFileName(request.translation);
    // A language's first translation starts as a copy of the template.
    if (!QFileInfo::exists(translation))
        CopyFileKeepTimes(request.templateFile, translation, SourceAttributes, CopyBufferSize);

    MergeRequest merge;
    merge.translationFile = translation;
    merge.templateFile = request.templateFile;
    merge.resultFile = MergeResultFileName(translation);
    merge.templateCodePage = request.codePage;
    merge.options = request.options;
    merge.workbench = request.workbench;
    merge.generator = request.generator;
    merge.processEndsAfter = request.processEndsAfter;
    if (!MergeTranslation(merge, reportLoadError))
        return false;

    const QString &result = merge.resultFile;
    const QString backup = MergeBackupFileName(translation);
    if (QFileInfo::exists(backup))
        ops.remove(backup);
    if (!ops.rename(translation, backup))
        cannotRename(translation, backup);
    if (!ops.rename(result, translation)) {
        // The user's file goes back where it was.
        ops.rename(backup, translation);
        cannotRename(result, translation);
    }
    if (QFileInfo::exists(result))
        ops.remove(result);
    if (!request.createBackup)
        ops.remove(backup);
    return true;
}

MergeToolCommandLine ParseMergeToolCommandLine(const QStringList &arguments, const QString &currentDir)
{
    MergeToolCommandLine line;
    for (const QString &arg : arguments) {
        if (arg.startsWith(QLatin1Char('-'))) {
            const QStringView name = QStringView(arg).mid(arg.startsWith(u"--") ? 2 : 1);
            if (startsWithAsciiCI(u"noedit", name))
                line.noedit = true;
            continue;
        }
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
    std::sort(entries.begin(), entries.end(), [](const CodePageListEntry &a, const CodePageListEntry &b) {
        const int c = compareAsciiCI(a.text, b.text);
        return c != 0 ? c < 0 : a.text < b.text;
    });
    return entries;
}

} // namespace lexmint
