#include "compare/CompareModel.h"

#include "catalog/PoParser.h"
#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/TextFileReader.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace lexmint {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isDoubleHashMsgId(QStringView msgid)
{
    return msgid.size() >= 2 && msgid[0] == QLatin1Char('#') && msgid[1] == QLatin1Char('#');
}

// The entry of `list` that is the same entry as `entry` of another file: the same
// context and msgid.
TPoEntry *sameEntry(TPoEntryList &list, const TPoEntry &entry)
{
    return list.FindEntry(entry.MsgCtxt, entry.MsgId);
}

// One text for a context and msgid that no other pair gives.
QString identityKey(const TPoEntry &entry)
{
    if (!entry.HasMsgCtxt())
        return QLatin1Char('N') + entry.MsgId;
    return QLatin1Char('C') + QString::number(entry.MsgCtxt.size()) + QLatin1Char(':') + entry.MsgCtxt + entry.MsgId;
}

// The reader's description of a bad line without the line that names its place.
QString readerDetail(const QString &message)
{
    const qsizetype lf = message.indexOf(QLatin1Char('\n'));
    return lf < 0 ? message : message.mid(lf + 1);
}

// A failure while reading a file, with the line when it is known.
class CompareReadError : public Exception {
public:
    CompareReadError(QString message, int line) : Exception(std::move(message)), m_line(line) {}
    int line() const { return m_line; }

private:
    int m_line;
};

// Marks the model as in the middle of an operation for as long as it runs.
class BusyMark {
public:
    explicit BusyMark(bool &busy) : m_busy(busy), m_was(busy) { m_busy = true; }
    ~BusyMark() { m_busy = m_was; }
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;

private:
    bool &m_busy;
    bool m_was;
};

} // namespace

FileStamp FileStamp::of(const QString &file)
{
    FileStatus status;
    FileStamp stamp;
    if (file.isEmpty() || statFile(file, status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = status.size;
    stamp.modifiedNs = status.modifiedNs;
    return stamp;
}

TCompareModel::TCompareModel(CompareView &view) : m_view(&view) {}

TPoEntry *TCompareModel::PeRef() const
{
    const CompareItem *item = CurrentItem();
    return item ? item->ref : nullptr;
}

const CompareItem *TCompareModel::CurrentItem() const
{
    return m_index >= 0 && m_index < static_cast<int>(m_items.size()) ? &m_items[static_cast<size_t>(m_index)]
                                                                        : nullptr;
}

bool TCompareModel::LoadAndCompare(bool ReloadEdited)
{
    const BusyMark busy(m_busy);
    m_loadCancelled = ReloadEdited && !AskSaveChanges();
    if (m_loadCancelled)
        return false;
    // Differences against a catalogue that did not load completely could be taken over
    // but never saved.
    return load(ReloadEdited || m_loadedEditFile.isEmpty());
}

bool TCompareModel::load(bool full)
{
    m_items.clear();
    m_index = 0;
    LastMsgText.clear();
    m_failure = {};
    if (full && !QFileInfo::exists(EditFile)) {
        reportFailure({CompareLoadFailure::Kind::FileNotFound, EditFile, true, 0, {}});
        return false;
    }
    bool readingEdited = full;
    try {
        if (full) {
            m_changed = false;
            m_compLoaded = false;
            m_loadedEditFile.clear();
            m_offeredStamp = {};
            // Taken before reading, so that a change made while the file is read counts.
            const FileStamp stamp = FileStamp::of(EditFile);
            const int line = m_refList.LoadFromFile(EditFile);
            if (line > 0) {
                reportFailure({CompareLoadFailure::Kind::Syntax, EditFile, true, line,
                               readerDetail(m_refList.LoadError())});
                return false;
            }
            m_loadedEditFile = QFileInfo(EditFile).absoluteFilePath();
            m_stamp = stamp;
        }
        readingEdited = false;
        readComparison();
    } catch (const EPoParseError &e) {
        m_items.clear();
        reportFailure({CompareLoadFailure::Kind::Syntax, readingEdited ? EditFile : CompFile, readingEdited,
                       e.lineNumber(), e.innerMessage()});
        return false;
    } catch (const CompareReadError &e) {
        m_items.clear();
        reportFailure({CompareLoadFailure::Kind::Other, readingEdited ? EditFile : CompFile, readingEdited, e.line(),
                       e.message()});
        return false;
    } catch (const EDuplicateMsgId &e) {
        m_items.clear();
        reportFailure({CompareLoadFailure::Kind::Other, readingEdited ? EditFile : CompFile, readingEdited,
                       e.lineNumber(), e.message()});
        return false;
    } catch (const Exception &e) {
        m_items.clear();
        reportFailure({CompareLoadFailure::Kind::Other, readingEdited ? EditFile : CompFile, readingEdited, 0,
                       e.message()});
        return false;
    }
    if (m_items.empty())
        m_view->setStatus(_("No different strings found!"));
    return true;
}

// Reads the comparison file entry by entry. An entry is listed when the edited file
// has it (not the header, not an entry whose msgid begins with "##", not an obsolete
// one) and the comparison file holds a finished, not fuzzy translation for it that
// differs from the edited one, code unit by code unit. The list follows the edited
// catalogue's order (or the file's, when asked for).
void TCompareModel::readComparison()
{
    m_compLoaded = false;
    m_compHeader = TPoHeader();
    TextFileReader tf(CP_UTF8, TextFileReader::ControlZ::EndsFile);
    // Catalogues saved with old Mac line ends are read line by line.
    tf.setOldMacLineEnds(true);
    tf.open(CompFile);
    TPoParser parser;

    std::vector<CompareItem> found;
    // A msgid met twice makes the file invalid, as it does when a catalogue is loaded.
    QSet<const TPoEntry *> matched;
    QSet<QString> unmatched;
    while (const TPoEntry *c = parser.ReadNextEntry(tf)) {
        TPoEntry *e = sameEntry(m_refList, *c);
        const bool again = e ? matched.contains(e) : unmatched.contains(identityKey(*c));
        if (again)
            throw CompareReadError(c->HasMsgCtxt()
                                       ? fmt(_("This list of translations cannot handle MsgId duplicates. "
                                               "Please remove the duplicate of \"%s\" in the context \"%s\"."),
                                             {c->MsgId, c->MsgCtxt})
                                       : fmt(_("This list of translations cannot handle MsgId duplicates. "
                                               "Please remove the duplicate of \"%s\"."),
                                             {c->MsgId}),
                                   c->IdLine);
        if (e)
            matched.insert(e);
        else if (!IsObsoleteMsgId(c->MsgId))   // numbered by the reader, never twice
            unmatched.insert(identityKey(*c));

        if (IsHeaderEntry(*c)) {
            ParseHeaderText(m_compHeader, c->MsgStr);
            continue;
        }
        if (!e || isDoubleHashMsgId(e->MsgId) || IsObsoleteMsgId(e->MsgId))
            continue;
        if (c->Fuzzy || HasEmptyTranslationForm(c->MsgStr) || c->MsgStr == e->MsgStr)
            continue;
        found.push_back({e, c->MsgStr, c->IdLine, false});
    }
    tf.close();

    QHash<const TPoEntry *, size_t> position;
    position.reserve(static_cast<qsizetype>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        position.insert(found[i].ref, i);
    const std::vector<TPoEntry *> ordered =
        m_refList.Select([&](const TPoEntry &e) { return position.contains(&e); }, m_listOrder);
    m_items.reserve(found.size());
    for (const TPoEntry *e : ordered)
        m_items.push_back(std::move(found[position.value(e)]));
    m_compLoaded = true;
}

void TCompareModel::reportFailure(const CompareLoadFailure &failure)
{
    m_failure = failure;
    using Kind = CompareLoadFailure::Kind;
    const bool edited = failure.editedFile;
    QString status;
    switch (failure.kind) {
    case Kind::None:
        return;
    case Kind::FileNotFound:
        status = fmt(_("File not found: %s"), {shown(failure.file)});
        break;
    case Kind::Syntax:
        status = fmt(edited ? _("Error in line %u of edit file!") : _("Error in line %u of comparison file!"),
                     {failure.line})
                 + QLatin1Char(' ') + failure.detail;
        break;
    case Kind::Other: {
        // The reason, with the file it concerns unless the reason names it already.
        QString where;
        if (!failure.detail.contains(shown(failure.file)))
            where = failure.line > 0 ? fmt(u"%s:%d: ", {shown(failure.file), failure.line})
                                     : fmt(u"%s: ", {shown(failure.file)});
        status = _("Error reading po files!") + QLatin1Char(' ') + where + failure.detail;
        break;
    }
    }
    m_view->setStatus(status);
}

void TCompareModel::setCurrentTranslation(const QString &text)
{
    CompareItem &item = m_items[static_cast<size_t>(m_index)];
    LastMsgText = item.ref->MsgStr;
    m_lastFuzzy = item.ref->Fuzzy;
    m_lastComments = item.ref->AutoCommentList;
    item.ref->MsgStr = text;
    item.ref->Fuzzy = false;
    // The "#|" lines told which text the fuzzy translation was made for; a finished one
    // needs them no more.
    item.ref->AutoCommentList.removeIf([](const QString &line) { return line.startsWith(u"#|"); });
    item.marked = true;
    m_changed = true;
}

void TCompareModel::CopyEntry(int i)
{
    if (i < 0 || i >= static_cast<int>(m_items.size()))
        return;
    m_index = i;
    setCurrentTranslation(m_items[static_cast<size_t>(i)].compMsgStr);
}

void TCompareModel::CopyAllEntries()
{
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        CopyEntry(i);
}

void TCompareModel::StoreEditedText(const QString &text)
{
    if (!PeRef())
        return;
    QString translation = text;
    translation.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setCurrentTranslation(translation);
}

void TCompareModel::UndoLastChange()
{
    if (!CanUndo())
        return;
    CompareItem &item = m_items[static_cast<size_t>(m_index)];
    item.ref->MsgStr = LastMsgText;
    // A translation that was waiting for review goes back to waiting.
    item.ref->Fuzzy = m_lastFuzzy;
    item.ref->AutoCommentList = m_lastComments;
    LastMsgText.clear();
    item.marked = false;
}

bool TCompareModel::CopyHeaderData(const QString &project)
{
    LastPrj = project;
    if (m_loadedEditFile.isEmpty() || !m_compLoaded)
        return false;
    m_refList.SetHeader(hiProjectId, LastPrj);
    m_refList.SetHeader(hiRevisionDate, PoDateTime());
    for (const TPoHeaderIds id : {hiLastTranslator, hiLanguageTeam, hiLanguage})
        m_refList.SetHeader(id, GetHeaderItem(m_compHeader, id));
    m_changed = true;
    return true;
}

bool TCompareModel::SaveEditFile(bool makeBackup)
{
    if (m_loadedEditFile.isEmpty())
        return false;
    const BusyMark busy(m_busy);
    const FileStamp onDisk = FileStamp::of(m_loadedEditFile);
    if (onDisk.exists && onDisk != m_stamp) {
        const QString question =
            fmt(_("\"%s\" was changed by another program since it was loaded or saved here.\n"
                  "Reload it (the changes made here are lost) or overwrite it with the changes made here?"),
                {shown(m_loadedEditFile)});
        switch (m_view->askDiskChange(question)) {
        case CompareView::DiskAnswer::Overwrite:
            break;
        case CompareView::DiskAnswer::Reload:
            EditFile = m_loadedEditFile;
            load(true);
            return false;
        case CompareView::DiskAnswer::Cancel:
            return false;
        }
    }
    try {
        SaveEditedCatalogue(m_refList, m_loadedEditFile, makeBackup, m_saveSteps);
    } catch (const Exception &e) {
        m_view->showError(e.message());
        return false;
    }
    m_changed = false;
    m_stamp = FileStamp::of(m_loadedEditFile);
    m_offeredStamp = {};
    return true;
}

bool TCompareModel::AskSaveChanges()
{
    if (!m_changed || m_loadedEditFile.isEmpty())
        return true;
    const BusyMark busy(m_busy);
    switch (m_view->askSaveChanges(_("Save changed po file?"))) {
    case CompareView::SaveAnswer::Yes:
        return SaveEditFile();
    case CompareView::SaveAnswer::No:
        return true;
    case CompareView::SaveAnswer::Cancel:
        return false;
    }
    return false;
}

void TCompareModel::MoveTo(Move move)
{
    if (m_items.empty())
        return;
    LastMsgText.clear();
    const int last = static_cast<int>(m_items.size()) - 1;
    switch (move) {
    case Move::Next:
        m_index = std::min(m_index + 1, last);
        break;
    case Move::Previous:
        m_index = std::max(m_index - 1, 0);
        break;
    case Move::TenForward:
        m_index = std::min(m_index + 10, last);
        break;
    case Move::TenBack:
        m_index = std::max(m_index - 10, 0);
        break;
    case Move::Last:
        m_index = last;
        break;
    case Move::First:
        m_index = 0;
        break;
    }
}

bool TCompareModel::EditFileChangedOnDisk() const
{
    if (m_loadedEditFile.isEmpty())
        return false;
    const FileStamp onDisk = FileStamp::of(m_loadedEditFile);
    return onDisk.exists && onDisk != m_stamp;
}

bool TCompareModel::OfferReloadIfChangedOnDisk()
{
    // Not in the middle of another question about the same file (a window's check can
    // run while a message box of a save waits for its answer).
    if (m_busy || !EditFileChangedOnDisk())
        return false;
    const BusyMark busy(m_busy);
    const FileStamp onDisk = FileStamp::of(m_loadedEditFile);
    if (onDisk == m_offeredStamp)
        return false;
    m_offeredStamp = onDisk;
    QString question = fmt(_("\"%s\" was changed by another program. Reload it?"), {shown(m_loadedEditFile)});
    if (m_changed)
        question += QLatin1Char('\n') + _("The changes made here that are not saved are lost.");
    if (!m_view->askYesNo(question))
        return false;
    EditFile = m_loadedEditFile;
    return load(true);
}

} // namespace lexmint
