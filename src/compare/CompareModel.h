#pragma once
// The compare tool's model: the PO file being edited, a second PO file with changed
// translations, the list of entries whose translations differ, and the operations that
// take translations over, accept a hand-edited one, undo the last change, copy header
// data and save the edited file with a backup.
//
// The edited file is loaded whole, because it is changed and written back. The
// comparison file is only read: it is read entry by entry, and only what the list of
// differences needs of it is kept (each listed entry's translation and line, and the
// header), so a comparison costs about one catalogue of memory, not two.
//
// Which entry of one file is "the same" as an entry of the other is the catalogue's
// own exact lookup. "Finished" and "empty" translations follow the catalogue
// library's rules for plural forms.

#include "catalog/PoEntryList.h"
#include "compare/EditFileSave.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lexmint {

// How the model talks to whoever shows it: the window, the command line, a test.
class CompareView {
public:
    virtual ~CompareView() = default;

    virtual void setStatus(const QString &text) = 0;
    enum class SaveAnswer { Yes, No, Cancel };
    // The question "Save changed po file?".
    virtual SaveAnswer askSaveChanges(const QString &question) = 0;
    enum class DiskAnswer { Reload, Overwrite, Cancel };
    // The edited file was changed on disk by someone else since it was loaded or saved.
    virtual DiskAnswer askDiskChange(const QString &question) = 0;
    // A yes/no question; true for yes.
    virtual bool askYesNo(const QString &question) = 0;
    virtual void showError(const QString &message) = 0;
};

// One differing entry: the entry of the edited catalogue and what the comparison file
// holds for it.
struct CompareItem {
    TPoEntry *ref = nullptr;   // owned by the edited catalogue
    QString compMsgStr;        // the comparison file's finished translation
    qint32 compLine = 0;       // line of the msgid in the comparison file
    bool marked = false;       // taken over or accepted since the list was built
};

// Size and modification time of a file, to notice a change made by another program.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
    static FileStamp of(const QString &file);
};

// Why the last load failed.
struct CompareLoadFailure {
    enum class Kind { None, FileNotFound, Syntax, Other };
    Kind kind = Kind::None;
    QString file;      // the file concerned
    bool editedFile = false;   // it is the edited file
    int line = 0;      // for Syntax and, where known, for Other
    QString detail;    // the reader's or the system's message
};

class TCompareModel {
public:
    explicit TCompareModel(CompareView &view);
    TCompareModel(const TCompareModel &) = delete;
    TCompareModel &operator=(const TCompareModel &) = delete;

    // Set by the caller before a load.
    QString EditFile;   // the PO file being edited
    QString CompFile;   // the PO file with changed translations
    QString LastPrj;    // the project name last given to CopyHeaderData

    // Reads the comparison file (and the edited file first when ReloadEdited is set, after
    // asking about unsaved changes) and builds the list of differences. Without an edited
    // catalogue that loaded completely, the edited file is read as well. False when a file
    // could not be read (the status says why) or the user cancelled the question.
    bool LoadAndCompare(bool ReloadEdited);
    // The last LoadAndCompare was cancelled at the question about unsaved changes; the
    // catalogue loaded before is still the one in the model.
    bool LoadCancelled() const { return m_loadCancelled; }

    // Takes the comparison's translation of item i over. Nothing outside the list.
    void CopyEntry(int i);
    // CopyEntry for every item; the last one becomes the current one.
    void CopyAllEntries();
    // The user's text (CR LF read as line feeds) becomes the current entry's translation.
    void StoreEditedText(const QString &text);
    // Puts back the translation (and fuzzy mark) that the last change at the current
    // position replaced; nothing when there is nothing to undo.
    void UndoLastChange();
    bool CanUndo() const { return !LastMsgText.isEmpty() && PeRef(); }
    // Project name and revision date, and the translator, team and language of the
    // comparison file's header. False (nothing changed) without loaded files.
    bool CopyHeaderData(const QString &project);

    // Writes the edited catalogue to the file it was loaded from (never to another one),
    // with the backup "<file>.bak" when makeBackup is set. A file changed on disk since
    // it was loaded or saved is never overwritten without asking. False when nothing
    // was written: no catalogue loaded, the user cancelled, or a step failed (reported
    // with the system's reason; the changes stay unsaved).
    bool SaveEditFile(bool makeBackup = true);
    // With unsaved changes, asks whether to save them and saves on Yes. False when the
    // user cancelled or the save failed: whatever was about to drop the changes should
    // not go on.
    bool AskSaveChanges();

    // Moves through the list; each move forgets the undo memory. Nothing on an empty list.
    enum class Move { Next, Previous, TenForward, TenBack, Last, First };
    void MoveTo(Move move);

    // True when the edited file on disk differs from what was loaded or last saved.
    bool EditFileChangedOnDisk() const;
    // Offers to reload a changed edited file (once per change on disk); true when it
    // was reloaded.
    bool OfferReloadIfChangedOnDisk();

    // State.
    const std::vector<CompareItem> &IdList() const { return m_items; }
    int IdIndex() const { return m_index; }
    TPoEntry *PeRef() const;                      // the current entry, or nullptr
    const CompareItem *CurrentItem() const;       // the current item, or nullptr
    const QString &LastMsg() const { return LastMsgText; }
    bool Changed() const { return m_changed; }
    // The file the edited catalogue was last loaded from completely; empty when none.
    const QString &LoadedEditFile() const { return m_loadedEditFile; }
    bool ComparisonLoaded() const { return m_compLoaded; }
    const TPoEntryList &RefList() const { return m_refList; }
    const TPoHeader &CompHeader() const { return m_compHeader; }
    const CompareLoadFailure &LastLoadFailure() const { return m_failure; }
    int TotalEntries() const { return m_refList.TotalEntries(); }

    // Another front end from now on (e.g. one that collects what a load on another
    // thread reports, to be shown afterwards).
    void setView(CompareView &view) { m_view = &view; }

    // The order of the list of differences: the catalogue's own (by msgid, in the user's
    // collation; the default) or that of the edited file (Order::Added).
    void setListOrder(TPoEntryList::Order order) { m_listOrder = order; }

    // The file-system steps of the save (tests replace one to make it fail).
    void setSaveSteps(EditFileSteps steps) { m_saveSteps = std::move(steps); }

private:
    bool load(bool full);
    void loadEdited();
    void readComparison();
    void reportFailure(const CompareLoadFailure &failure);
    void setCurrentTranslation(const QString &text);

    CompareView *m_view;   // never null
    TPoEntryList m_refList;
    TPoHeader m_compHeader;
    std::vector<CompareItem> m_items;
    int m_index = 0;
    QString LastMsgText;
    bool m_lastFuzzy = false;   // the fuzzy mark the last change cleared
    QStringList m_lastComments; // the automatic comments before the last change (its "#|" lines)
    bool m_changed = false;
    bool m_compLoaded = false;
    QString m_loadedEditFile;
    bool m_loadCancelled = false;
    FileStamp m_stamp;          // of m_loadedEditFile when it was loaded or saved
    FileStamp m_offeredStamp;   // the change on disk the user already declined to reload
    CompareLoadFailure m_failure;
    bool m_busy = false;        // an operation is asking the view, whose answer may take a while
    EditFileSteps m_saveSteps = EditFileSteps::system();
    TPoEntryList::Order m_listOrder = TPoEntryList::Order::Key;
};

} // namespace lexmint
