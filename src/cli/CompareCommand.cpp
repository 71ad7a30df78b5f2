// lexkit compare EDITED COMPARISON [--list | --take-all] [--no-backup]: the entries
// whose translations differ between a PO file being edited and a second PO file, as
// the compare tool lists them; with --take-all the second file's translations are taken
// over and the edited file is saved as the compare tool saves it.

#include "catalog/PoWriter.h"
#include "cli/CliIo.h"
#include "compare/CompareModel.h"
#include "platform/Format.h"
#include "platform/HeapTuning.h"
#include "platform/ProcessEnd.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace lexmint::cli {

namespace {

void printCompareHelp()
{
    printOut(_("Usage: lexkit compare EDITED COMPARISON [--list | --take-all] [--no-backup]"));
    printOut(_("Compares the PO file EDITED with the PO file COMPARISON. An entry differs when COMPARISON"));
    printOut(_("has a finished translation for it (every plural form filled in, not fuzzy) that is not"));
    printOut(_("exactly EDITED's. The header, obsolete entries and msgids beginning with \"##\" are"));
    printOut(_("never compared."));
    printOut(QString());
    printOut(_("  --list       print the msgid of each differing entry, one per line, escaped as in a"));
    printOut(_("               PO file, in the order of EDITED (the default); an entry with a context"));
    printOut(_("               is printed as CONTEXT\\x04MSGID"));
    printOut(_("  --take-all   take every differing translation of COMPARISON over and save EDITED;"));
    printOut(_("               the old file is kept as EDITED.bak"));
    printOut(_("  --no-backup  with --take-all, keep no backup"));
    printOut(QString());
    printOut(_("Exit code 0 when nothing differs (--list) or the file was saved (--take-all), 1 when"));
    printOut(_("entries differ (--list), 2 when a file is missing, cannot be read or written (reported"));
    printOut(_("as FILE:LINE: message on standard error), or for wrong arguments."));
}

// The console side of the compare model: no one to ask, so nothing is overwritten that
// changed behind the command's back, and the command says so instead of asking.
class ConsoleCompareView : public CompareView {
public:
    explicit ConsoleCompareView(QString editFile) : m_editFile(std::move(editFile)) {}
    void setStatus(const QString &) override {}
    SaveAnswer askSaveChanges(const QString &) override { return SaveAnswer::No; }
    DiskAnswer askDiskChange(const QString &) override
    {
        printErr(fmt(_("lexkit compare: \"%s\" was changed by another program while the command ran; "
                       "nothing was written. Run the command again to compare the changed file."),
                     {QDir::toNativeSeparators(m_editFile)}));
        return DiskAnswer::Cancel;
    }
    bool askYesNo(const QString &) override { return false; }
    void showError(const QString &message) override { printErr(message); }

private:
    QString m_editFile;
};

QString failureLine(const CompareLoadFailure &f)
{
    const QString file = f.file == readableName(QStringLiteral("-")) ? shownName(QStringLiteral("-"))
                                                                     : QDir::toNativeSeparators(f.file);
    switch (f.kind) {
    case CompareLoadFailure::Kind::FileNotFound:
        return fmt(_("File not found: %s"), {file});
    case CompareLoadFailure::Kind::Syntax:
    case CompareLoadFailure::Kind::Other:
        if (f.detail.contains(file))
            return f.detail;
        return f.line > 0 ? fmt(u"%s:%d: %s", {file, f.line, f.detail}) : fmt(u"%s: %s", {file, f.detail});
    case CompareLoadFailure::Kind::None:
        break;
    }
    return {};
}

QString singularMsgId(const QString &msgid)
{
    const qsizetype plural = msgid.indexOf(PluralSeparator);
    return plural < 0 ? msgid : msgid.left(plural);
}

} // namespace

int runCompare(const QStringList &args)
{
    QStringList files;
    bool list = false;
    bool takeAll = false;
    bool noBackup = false;
    for (const QString &a : args) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printCompareHelp();
            return 0;
        }
        if (a == QLatin1String("--list")) {
            list = true;
        } else if (a == QLatin1String("--take-all")) {
            takeAll = true;
        } else if (a == QLatin1String("--no-backup")) {
            noBackup = true;
        } else if (a.startsWith(QLatin1Char('-')) && !isStandardInput(a)) {
            printErr(fmt(_("lexkit compare: unknown option \"%s\"; see \"lexkit compare --help\"."), {a}));
            return 2;
        } else {
            files.append(a);
        }
    }
    if (files.size() != 2) {
        printErr(_("lexkit compare: two files are needed, EDITED and COMPARISON; see \"lexkit compare --help\"."));
        return 2;
    }
    if (list && takeAll) {
        printErr(_("lexkit compare: --list and --take-all exclude each other."));
        return 2;
    }
    if (noBackup && !takeAll) {
        printErr(_("lexkit compare: --no-backup goes with --take-all."));
        return 2;
    }
    if (isStandardInput(files[0]) && isStandardInput(files[1])) {
        printErr(_("lexkit compare: standard input (\"-\") can be one of the two files only."));
        return 2;
    }
    if (takeAll && isStandardInput(files[0])) {
        printErr(_("lexkit compare: with --take-all EDITED is written back, so it cannot come from standard input "
                   "(\"-\"); give its file."));
        return 2;
    }

    // The edited file is held whole; about three and a half times its size of heap is
    // made ready while it is read (the comparison file adds little: it is not held).
    const HeapPrefault prefault(static_cast<std::size_t>(QFileInfo(files[0]).size()) * 7 / 2);
    ConsoleCompareView view(files[0]);
    auto model = std::make_unique<TCompareModel>(view);
    // File order: the same for every user, whatever the locale's collation, and no
    // collator to open.
    model->setListOrder(TPoEntryList::Order::Added);
    model->EditFile = readableName(files[0]);
    model->CompFile = readableName(files[1]);
    if (!model->LoadAndCompare(true)) {
        printErr(failureLine(model->LastLoadFailure()));
        return 2;
    }
    const int count = static_cast<int>(model->IdList().size());
    int exitCode = 0;
    if (takeAll) {
        if (count == 0) {
            printOut(_("No different strings found!"));
        } else {
            model->CopyAllEntries();
            if (!model->SaveEditFile(!noBackup))
                return 2;
            printOut(count == 1 ? _("1 translation taken over")
                                : fmt(_("%u translations taken over"), {count}));
        }
    } else {
        for (const CompareItem &item : model->IdList()) {
            // A context goes in front, joined as GNU tools join them internally.
            const TPoEntry &e = *item.ref;
            const QString id = singularMsgId(e.MsgId);
            printOut(EscapeString(e.HasMsgCtxt() ? e.MsgCtxt + QChar(4) + id : id, false));
        }
        exitCode = count > 0 ? 1 : 0;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        printErr(_("lexkit compare: cannot write to standard output."));
        return 2;
    }
    leaveToProcessEnd(std::move(model));
    return exitCode;
}

} // namespace lexmint::cli
