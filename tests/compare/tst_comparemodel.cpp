/*
 * Runs TCompareModel against pairs of PO files that each test writes into a temporary folder, with
 * a RecordingView standing in for the window. A Pair writes both files, points EditFile and
 * CompFile at them and owns view and model. Every test calls LoadAndCompare before any copy, move,
 * undo or save, because those act on the list of differences it builds. The builders below
 * assemble PO text from plain entries, contexts, plurals and headers. The tests check the model's
 * state, the view's records and the bytes left on disk, including backups and leftovers.
 */
#include "compare/CompareModel.h"
#include "platform/FileSystem.h"

#include "PermissionChecks.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Lets SaveStep serve as a column type of a QTest data table, as failingSaveStep_data uses it with
// QTest::addColumn<SaveStep>.
Q_DECLARE_METATYPE(lexmint::SaveStep)

using namespace lexmint;

namespace {

using Move = TCompareModel::Move;

// Records what the model shows and answers its questions as told.
class RecordingView : public CompareView {
public:
    // Only the last setStatus text is kept, while errors and questions collect every call in
    // order, so tests can compare whole lists and count how often the model asked.
    QString status;
    QStringList errors;
    QStringList questions;
    // Defaults that apply unless a test changes them: the save question is answered Yes, a change
    // on disk is answered Cancel, and askYesNo declines.
    SaveAnswer saveAnswer = SaveAnswer::Yes;
    DiskAnswer diskAnswer = DiskAnswer::Cancel;
    bool yes = false;

    void setStatus(const QString &text) override { status = text; }
    // Each of the three ask methods logs its question before answering, so questions.size() counts
    // questions of every kind together.
    SaveAnswer askSaveChanges(const QString &q) override
    {
        questions << q;
        return saveAnswer;
    }
    DiskAnswer askDiskChange(const QString &q) override
    {
        questions << q;
        return diskAnswer;
    }
    bool askYesNo(const QString &q) override
    {
        questions << q;
        return yes;
    }
    void showError(const QString &message) override { errors << message; }
};

// Builds one PO entry that ends in a blank line, so it spans three lines, or four when fuzzy adds
// the flag line before msgid. The arguments are pasted between quotes without escaping, so callers
// pass no quote characters.
QByteArray entry(const char *msgid, const char *msgstr, bool fuzzy = false)
{
    return QByteArray(fuzzy ? "#, fuzzy\n" : "") + "msgid \"" + msgid + "\"\nmsgstr \"" + msgstr + "\"\n\n";
}

// Puts a msgctxt line before a plain, unflagged entry, so the result spans four lines.
QByteArray inContext(const char *msgctxt, const char *msgid, const char *msgstr)
{
    return QByteArray("msgctxt \"") + msgctxt + "\"\n" + entry(msgid, msgstr);
}

// Builds a two-form plural entry; listRules expects it to be listed under the singular and plural
// joined by a NUL character.
QByteArray plural(const char *one, const char *many, const char *form0, const char *form1)
{
    return QByteArray("msgid \"") + one + "\"\nmsgid_plural \"" + many + "\"\nmsgstr[0] \"" + form0
           + "\"\nmsgstr[1] \"" + form1 + "\"\n\n";
}

// Builds the header, the entry with an empty msgid. The default passes "\\n", so the file holds
// the PO escape backslash-n between fields, and headerCopy searches the saved bytes for that same
// form.
QByteArray header(const char *fields = "Project-Id-Version: Demo 1\\nLanguage: de\\n")
{
    return QByteArray("msgid \"\"\nmsgstr \"") + fields + "\"\n\n";
}

// An edited file and a comparison file in a folder of their own, and a model on them.
struct Pair {
    // dir is declared first because the edited and comparison paths are initialised from it, and
    // members are initialised in declaration order; for the same reason view comes before the
    // model that takes it by reference.
    QTemporaryDir dir;
    QString edited = dir.filePath(QStringLiteral("de.po"));
    QString comparison = dir.filePath(QStringLiteral("new.po"));
    RecordingView view;
    TCompareModel model{view};

    // Writes both files and sets the names but loads nothing, so a test can still change a file,
    // or remove one, before its first LoadAndCompare.
    Pair(const QByteArray &editedText, const QByteArray &comparisonText)
    {
        writeFile(edited, editedText);
        writeFile(comparison, comparisonText);
        model.EditFile = edited;
        model.CompFile = comparison;
    }
    // Collects the msgids of the listed items in list order, reading them through each item's ref
    // into the edited catalogue.
    QStringList listed() const
    {
        QStringList ids;
        for (const CompareItem &item : model.IdList())
            ids << item.ref->MsgId;
        return ids;
    }
    // Includes hidden entries and folders, so a leftover temporary file, or a folder standing
    // where a backup should go, shows up in the comparison.
    QStringList files() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Three differences: "a" untranslated, "b" fuzzy, "c" translated, each finished differently in the comparison.
const QByteArray ThreeEdited = header() + entry("c", "C alt") + entry("a", "") + entry("b", "B alt", true);
// The comparison header carries a Last-Translator and an empty Language-Team, which headerCopy
// expects to be copied and removed. Its entries run a, b, c, while the edited file has c first, so
// a save that keeps file order writes c before a.
const QByteArray ThreeComparison = header("Last-Translator: Neu <neu@example.org>\\nLanguage-Team: \\n")
                                   + entry("a", "A") + entry("b", "B") + entry("c", "C");

// A file on disk changed by someone else: another entry, another size.
void changeBehindTheBack(const QString &file)
{
    // The counter gives each call a new msgid, zzz1, then zzz2, so a second change in the same
    // test alters content and size again.
    static int count = 0;
    const QByteArray msgid = "zzz" + QByteArray::number(++count);
    writeFile(file, readFile(file) + entry(msgid.constData(), "from another program"));
}

// The edited catalogue holds what the other program added.
bool holdsForeignEntry(const TCompareModel &model)
{
    // Walks the loaded catalogue with FindFirst and FindNext. Only changeBehindTheBack writes
    // "zzz" msgids, so a match means the model read the file again after the foreign change.
    const TPoEntryList &list = model.RefList();
    for (const TPoEntry *e = list.FindFirst(); e; e = list.FindNext(e))
        if (e->MsgId.startsWith(QLatin1String("zzz")))
            return true;
    return false;
}

} // namespace

// QTest runs each private slot as a test function, and feeds a slot ending in _data as the row
// table of the slot with the same name.
class TestCompareModel : public QObject {
    Q_OBJECT
private slots:
    // Each row holds an edited text, a comparison text and the msgids expected in the list. An
    // entry is listed only when the comparison has a finished, non-fuzzy translation that differs
    // from the edited one, with letter case counting. A fuzzy or empty comparison text, the
    // header, obsolete "#~" entries and a msgid starting with "##" are never listed.
    void listRules_data()
    {
        QTest::addColumn<QByteArray>("edited");
        QTest::addColumn<QByteArray>("comparison");
        QTest::addColumn<QStringList>("listed");
        // The id a plural entry is listed under: for plural("one", "many", ...) this is "one",
        // then a NUL character, then "many".
        const QString P = QStringLiteral("one") + QChar(0) + QStringLiteral("many");
        QTest::newRow("identical files") << header() + entry("a", "A") << header() + entry("a", "A") << QStringList();
        QTest::newRow("differs only in letter case") << entry("a", "Abc") << entry("a", "ABC") << QStringList{"a"};
        QTest::newRow("fuzzy in the comparison") << entry("a", "A") << entry("a", "B", true) << QStringList();
        QTest::newRow("fuzzy in the edited file") << entry("a", "A", true) << entry("a", "B") << QStringList{"a"};
        QTest::newRow("untranslated in the edited file") << entry("a", "") << entry("a", "B") << QStringList{"a"};
        QTest::newRow("untranslated in the comparison") << entry("a", "A") << entry("a", "") << QStringList();
        QTest::newRow("missing in the comparison") << entry("a", "A") << entry("b", "B") << QStringList();
        QTest::newRow("header never compared") << header("Language: de\\n") << header("Language: fr\\n")
                                               << QStringList();
        QTest::newRow("double hash msgid") << entry("##x", "A") << entry("##x", "B") << QStringList();
        QTest::newRow("obsolete entries") << entry("a", "A") + "#~ msgid \"o\"\n#~ msgstr \"O\"\n\n"
                                          << entry("a", "A") + "#~ msgid \"o\"\n#~ msgstr \"P\"\n\n" << QStringList();
        QTest::newRow("plural, finished and different") << plural("one", "many", "x", "xs")
                                                        << plural("one", "many", "y", "ys") << QStringList{P};
        QTest::newRow("plural, untranslated in the edited file") << plural("one", "many", "", "")
                                                                 << plural("one", "many", "y", "ys") << QStringList{P};
        QTest::newRow("plural with an empty form never overwrites")
            << plural("one", "many", "x", "xs") << plural("one", "many", "y", "") << QStringList();
        // Only the edited entry in context "m" matches the comparison, and it shows its bare msgid
        // "a". In the next row, context "n" and an empty msgctxt match neither the "m" entry nor
        // the entry without a context.
        QTest::newRow("the same context and msgid") << inContext("m", "a", "A") + entry("a", "A")
                                                    << inContext("m", "a", "B") << QStringList{"a"};
        QTest::newRow("the same msgid in another context")
            << inContext("m", "a", "A") + entry("a", "A") << inContext("n", "a", "B") + inContext("", "a", "C")
            << QStringList();
        // The default order gives a, b, C, not the edited file's b, C, a; fileOrderOnRequest shows
        // the order that follows the file.
        QTest::newRow("the catalogue's order") << entry("b", "1") + entry("C", "1") + entry("a", "1")
                                               << entry("a", "2") + entry("b", "2") + entry("C", "2")
                                               << QStringList{"a", "b", "C"};
    }
    // After a successful load the index is 0 and the model is unchanged, so comparing alone never
    // counts as an edit. The status is empty when something is listed, or the no-differences text
    // otherwise.
    void listRules()
    {
        QFETCH(QByteArray, edited);
        QFETCH(QByteArray, comparison);
        QFETCH(QStringList, listed);
        Pair p(edited, comparison);
        QVERIFY(p.model.LoadAndCompare(true));
        QCOMPARE(p.listed(), listed);
        QCOMPARE(p.model.IdIndex(), 0);
        QCOMPARE(p.view.status, listed.isEmpty() ? QStringLiteral("No different strings found!") : QString());
        QVERIFY(!p.model.Changed());
    }

    // setListOrder must come before LoadAndCompare; with Added the list follows the edited file's
    // order b, C, a.
    void fileOrderOnRequest()
    {
        Pair p(entry("b", "1") + entry("C", "1") + entry("a", "1"), entry("a", "2") + entry("b", "2") + entry("C", "2"));
        p.model.setListOrder(TPoEntryList::Order::Added);
        QVERIFY(p.model.LoadAndCompare(true));
        QCOMPARE(p.listed(), QStringList({"b", "C", "a"}));
    }

    // Index 1 is "b", fuzzy with "B alt". The copy takes the comparison's "B", clears fuzzy, marks
    // the item and keeps the replaced text in LastMsg. After the undo CanUndo is false, so only
    // one step is kept, and Changed stays true even though the text is back.
    void copyClearsFuzzyAndMarks()
    {
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        QCOMPARE(p.listed(), QStringList({"a", "b", "c"}));
        p.model.CopyEntry(1);
        const TPoEntry *b = p.model.RefList().FindEntry(QStringLiteral("b"));
        QCOMPARE(b->MsgStr, QStringLiteral("B"));
        QVERIFY(!b->Fuzzy);
        QVERIFY(p.model.IdList()[1].marked);
        QCOMPARE(p.model.LastMsg(), QStringLiteral("B alt"));
        QVERIFY(p.model.Changed());
        // Undo brings the translation back, and with it the mark that asked for review.
        p.model.UndoLastChange();
        QCOMPARE(b->MsgStr, QStringLiteral("B alt"));
        QVERIFY(b->Fuzzy);
        QVERIFY(!p.model.IdList()[1].marked);
        QVERIFY(!p.model.CanUndo());
        QVERIFY(p.model.Changed());
    }

    // A fuzzy entry's "#|" lines go with its fuzzy mark, and come back with an undo.
    void copyDropsThePreviousText()
    {
        // The "#|" line holds the msgid the fuzzy translation was made for; after the copy only
        // the "#:" reference line remains in AutoCommentList.
        const QByteArray fuzzy = "#: a.pas:1\n#, fuzzy\n#| msgid \"bb\"\nmsgid \"b\"\nmsgstr \"B alt\"\n\n";
        Pair p(header() + fuzzy, header() + entry("b", "B"));
        QVERIFY(p.model.LoadAndCompare(true));
        const TPoEntry *b = p.model.RefList().FindEntry(QStringLiteral("b"));
        p.model.CopyEntry(0);
        QCOMPARE(b->AutoCommentList, QStringList{"#: a.pas:1"});
        p.model.UndoLastChange();
        QCOMPARE(b->AutoCommentList, (QStringList{"#: a.pas:1", "#| msgid \"bb\""}));
        QVERIFY(b->Fuzzy);
    }

    // CopyAllEntries marks every item and leaves the current index on the last one, "c". The undo
    // then restores only "c", while "a" and "b" keep their copied texts.
    void copyAllThenUndoRestoresTheLastOnly()
    {
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyAllEntries();
        for (const CompareItem &item : p.model.IdList())
            QVERIFY(item.marked);
        QCOMPARE(p.model.IdIndex(), 2);
        QCOMPARE(p.model.PeRef()->MsgId, QStringLiteral("c"));
        p.model.UndoLastChange();
        QCOMPARE(p.model.RefList().FindEntry(QStringLiteral("c"))->MsgStr, QStringLiteral("C alt"));
        QCOMPARE(p.model.RefList().FindEntry(QStringLiteral("b"))->MsgStr, QStringLiteral("B"));
        QCOMPARE(p.model.RefList().FindEntry(QStringLiteral("a"))->MsgStr, QStringLiteral("A"));
    }

    // An empty translation leaves nothing to restore, so CanUndo is false, and UndoLastChange
    // keeps both the copied "A" and the mark.
    void copyIntoEmptyTranslationCannotBeUndone()
    {
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);   // "a" was untranslated
        QVERIFY(!p.model.CanUndo());
        p.model.UndoLastChange();
        QCOMPARE(p.model.PeRef()->MsgStr, QStringLiteral("A"));
        QVERIFY(p.model.IdList()[0].marked);
    }

    // Moving Next selects index 1, "b". The stored text has its CRLF turned into LF, and like a
    // copy it clears fuzzy, marks the item and keeps the old text in LastMsg.
    void storeEditedText()
    {
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.MoveTo(Move::Next);
        p.model.StoreEditedText(QStringLiteral("first\r\nsecond"));
        QCOMPARE(p.model.PeRef()->MsgStr, QStringLiteral("first\nsecond"));
        QVERIFY(!p.model.PeRef()->Fuzzy);
        QVERIFY(p.model.IdList()[1].marked);
        QCOMPARE(p.model.LastMsg(), QStringLiteral("B alt"));
        QVERIFY(p.model.Changed());
    }

    // Rows give the number of differing entries, the start index, the move and the index expected.
    // Moves stop at the ends: TenForward from 95 of 100 ends at 99, TenBack from 7 ends at 0, and
    // on an empty list every move stays at 0.
    void moves_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("move");
        QTest::addColumn<int>("to");
        QTest::newRow("next") << 5 << 2 << int(Move::Next) << 3;
        QTest::newRow("next at the end") << 5 << 4 << int(Move::Next) << 4;
        QTest::newRow("previous") << 5 << 2 << int(Move::Previous) << 1;
        QTest::newRow("previous at the start") << 5 << 0 << int(Move::Previous) << 0;
        QTest::newRow("ten forward near the end") << 100 << 95 << int(Move::TenForward) << 99;
        QTest::newRow("ten forward") << 100 << 5 << int(Move::TenForward) << 15;
        QTest::newRow("ten back near the start") << 100 << 7 << int(Move::TenBack) << 0;
        QTest::newRow("last") << 5 << 1 << int(Move::Last) << 4;
        QTest::newRow("first") << 5 << 3 << int(Move::First) << 0;
        QTest::newRow("next on an empty list") << 0 << 0 << int(Move::Next) << 0;
        QTest::newRow("last on an empty list") << 0 << 0 << int(Move::Last) << 0;
        QTest::newRow("ten back on an empty list") << 0 << 0 << int(Move::TenBack) << 0;
    }
    // The ids run m1000 upwards and all have the same length, so their text order equals their
    // number order. The extra "same" entry is identical in both files and never listed, so the
    // list holds exactly count items.
    void moves()
    {
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(int, move);
        QFETCH(int, to);
        QByteArray edited, comparison;
        for (int i = 0; i < count; ++i) {
            const QByteArray id = "m" + QByteArray::number(1000 + i);
            edited += entry(id.constData(), "old");
            comparison += entry(id.constData(), "new");
        }
        Pair p(edited + entry("same", "x"), comparison + entry("same", "x"));
        QVERIFY(p.model.LoadAndCompare(true));
        QCOMPARE(int(p.model.IdList().size()), count);
        for (int i = 0; i < from; ++i)
            p.model.MoveTo(Move::Next);
        if (count > 0)
            p.model.CopyEntry(from);   // something to undo, which a move forgets
        p.model.MoveTo(Move(move));
        QCOMPARE(p.model.IdIndex(), to);
        // Also holds for an empty list, where nothing was copied.
        QVERIFY(!p.model.CanUndo());
        QCOMPARE(p.model.PeRef() != nullptr, count > 0);
    }

    // Identical files list nothing, so a copy at index 0, at -1 or of all, a stored text and an
    // undo must leave the current entry null, Changed false and the file's text as it was.
    void emptyListChangesNothing()
    {
        Pair p(entry("a", "A"), entry("a", "A"));
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        p.model.CopyEntry(-1);
        p.model.CopyAllEntries();
        p.model.StoreEditedText(QStringLiteral("typed"));
        p.model.UndoLastChange();
        QCOMPARE(p.model.IdIndex(), 0);
        QVERIFY(!p.model.PeRef());
        QVERIFY(!p.model.Changed());
        QCOMPARE(p.model.RefList().FindEntry(QStringLiteral("a"))->MsgStr, QStringLiteral("A"));
    }

    // The first save writes CRLF line ends and makes the .bak an exact copy of the original bytes.
    // After the second save the .bak holds the first save's output, so the backup is always the
    // file as it was before the last save. The file list shows that no temporary file is left.
    void savingTwiceKeepsTheFileBeforeTheLastSave()
    {
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        QVERIFY(p.model.SaveEditFile());
        QVERIFY(!p.model.Changed());
        const QByteArray afterFirst = readFile(p.edited);
        QVERIFY(afterFirst.contains("msgid \"a\"\r\nmsgstr \"A\"\r\n"));
        QCOMPARE(readFile(p.edited + ".bak"), ThreeEdited);
        // Entries keep the order of the file they were read from.
        QVERIFY(afterFirst.indexOf("msgid \"c\"") < afterFirst.indexOf("msgid \"a\""));

        p.model.CopyEntry(2);
        QVERIFY(p.model.SaveEditFile());
        QCOMPARE(readFile(p.edited + ".bak"), afterFirst);
        QVERIFY(readFile(p.edited).contains("msgid \"c\"\r\nmsgstr \"C\"\r\n"));
        QCOMPARE(p.files(), QStringList({"de.po", "de.po.bak", "new.po"}));
        QVERIFY(p.view.errors.isEmpty());
    }

    // Passing false skips the backup, so no de.po.bak appears beside the saved file.
    void saveWithoutBackup()
    {
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        QVERIFY(p.model.SaveEditFile(false));
        QCOMPARE(p.files(), QStringList({"de.po", "new.po"}));
    }

    // 0640 gives the owner read and write and the group read; the save must leave the same bits on
    // the new file.
    void saveKeepsAccessRights()
    {
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(setFilePermissions(p.edited, 0640) == 0);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        QVERIFY(p.model.SaveEditFile());
        FileStatus status;
        QCOMPARE(statFile(p.edited, status), 0);
#ifdef Q_OS_WIN
        // Only the read-only attribute is kept there, and 0640 leaves the file writable.
        QCOMPARE(status.permissions, 0666);
#else
        QCOMPARE(status.permissions, 0640);
#endif
    }

    // Whatever the box says by now, a save writes the catalogue only to the file it was
    // loaded from.
    void saveGoesOnlyToTheLoadedFile()
    {
        // The model still knows which file it loaded, so answering Yes to the save question writes
        // to de.po, leaves fr.po untouched, and only then loads fr.po, which becomes the loaded
        // edit file.
        Pair p(ThreeEdited, ThreeComparison);
        const QString other = p.dir.filePath(QStringLiteral("fr.po"));
        const QByteArray otherText = header() + entry("a", "Ah");
        writeFile(other, otherText);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);

        p.model.EditFile = other;   // the user picked another file before the question
        p.view.saveAnswer = CompareView::SaveAnswer::Yes;
        QVERIFY(p.model.LoadAndCompare(true));
        QCOMPARE(p.view.questions, QStringList{"Save changed po file?"});
        QVERIFY(readFile(p.edited).contains("msgid \"a\"\r\nmsgstr \"A\"\r\n"));
        QCOMPARE(readFile(other), otherText);
        QCOMPARE(p.model.LoadedEditFile(), other);
    }

    void nothingIsSavedAfterAFailedLoad()
    {
        // The extra line is no valid PO syntax. Answering No drops the copy, and the failed load
        // leaves no loaded edit file, so a save or a header copy returns false and writes to
        // neither file.
        Pair p(ThreeEdited, ThreeComparison);
        const QString broken = p.dir.filePath(QStringLiteral("broken.po"));
        const QByteArray brokenText = entry("x", "X") + "this is no PO line\n";
        writeFile(broken, brokenText);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        p.view.saveAnswer = CompareView::SaveAnswer::No;
        p.model.EditFile = broken;
        QVERIFY(!p.model.LoadAndCompare(true));
        QVERIFY(p.model.LoadedEditFile().isEmpty());
        QVERIFY(!p.model.SaveEditFile());
        QVERIFY(!p.model.CopyHeaderData(QStringLiteral("P")));
        QCOMPARE(readFile(broken), brokenText);
        QCOMPARE(readFile(p.edited), ThreeEdited);
        // A comparison load reads the edited file again instead of comparing a part of it.
        QVERIFY(!p.model.LoadAndCompare(false));
        // The Syntax kind with editedFile set shows that the edited file was parsed again, not
        // only the comparison file.
        QCOMPARE(p.model.LastLoadFailure().kind, CompareLoadFailure::Kind::Syntax);
        QVERIFY(p.model.LastLoadFailure().editedFile);
    }

    void cancelledQuestionKeepsEverything()
    {
        // Cancel makes the load return false and keeps the list, the copied "B" and the unsaved
        // state, while the file on disk stays unchanged.
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(1);
        p.view.saveAnswer = CompareView::SaveAnswer::Cancel;
        QVERIFY(!p.model.LoadAndCompare(true));
        QVERIFY(p.model.Changed());
        QCOMPARE(p.model.IdList().size(), size_t(3));
        QCOMPARE(p.model.RefList().FindEntry(QStringLiteral("b"))->MsgStr, QStringLiteral("B"));
        QCOMPARE(readFile(p.edited), ThreeEdited);
    }

    // Every step of the save that fails is reported with the system's reason; the file
    // stays as it was, complete under its name at every step, the changes stay unsaved,
    // nothing is left behind.
    void failingSaveStep_data()
    {
        // Each row names the save step that fails, the errno it reports and the expected message,
        // where %1 stands for the folder. The system's text for the errno follows the message.
        QTest::addColumn<SaveStep>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("new file cannot be created") << SaveStep::Create << EACCES
                                                    << "Cannot create file \"%1/de.po\". ";
        QTest::newRow("disk full") << SaveStep::Write << ENOSPC << "Cannot write file \"%1/de.po\". ";
        QTest::newRow("disk full at the flush") << SaveStep::Sync << ENOSPC << "Cannot write file \"%1/de.po\". ";
        QTest::newRow("backup cannot be made") << SaveStep::Backup << ENOSPC
                                               << "Cannot create the backup \"%1/de.po.bak\". ";
        QTest::newRow("new file cannot take the name") << SaveStep::Replace << EBUSY
                                                       << "Cannot replace file \"%1/de.po\". ";
    }
    void failingSaveStep()
    {
        QFETCH(SaveStep, step);
        QFETCH(int, error);
        QFETCH(QString, message);
        Pair p(ThreeEdited, ThreeComparison);
        EditFileSteps steps;
        bool wholeAtEveryStep = true;
        // The check runs once for each step. It records whether de.po still holds the original
        // bytes at that moment and returns the row's error only for the chosen step, 0 for all
        // others.
        steps.check = [&](SaveStep s) {
            wholeAtEveryStep = wholeAtEveryStep && readFile(p.edited) == ThreeEdited;
            return s == step ? error : 0;
        };
        p.model.setSaveSteps(steps);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        QVERIFY(!p.model.SaveEditFile());
        QCOMPARE(p.view.errors, QStringList{QDir::toNativeSeparators(message.arg(p.dir.path())) + systemErrorMessage(error)});
        QVERIFY(wholeAtEveryStep);
        QVERIFY(p.model.Changed());
        QCOMPARE(readFile(p.edited), ThreeEdited);
        QStringList left = p.files();
        if (step == SaveStep::Replace) {
            // Made before the rename: the file as it was.
            QCOMPARE(readFile(p.edited + ".bak"), ThreeEdited);
            // Only the Replace row leaves a backup behind, so it is taken out of the list before
            // the list is compared with the rows that leave none.
            left.removeAll(QStringLiteral("de.po.bak"));
        }
        QCOMPARE(left, QStringList({"de.po", "new.po"}));
        // Once the obstacle is gone, the same changes are saved.
        p.model.setSaveSteps(EditFileSteps::system());
        QVERIFY(p.model.SaveEditFile());
        QVERIFY(readFile(p.edited).contains("msgid \"a\"\r\nmsgstr \"A\"\r\n"));
        QCOMPARE(readFile(p.edited + ".bak"), ThreeEdited);
    }

    // A folder with a file inside stands where the backup goes, so creating the backup fails. The
    // folder stays, which is why de.po.bak appears in the file list.
    void oldBackupInTheWay()
    {
        Pair p(ThreeEdited, ThreeComparison);
        writeFile(p.edited + ".bak/inside", "a folder where the backup goes");
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        QVERIFY(!p.model.SaveEditFile());
#ifdef Q_OS_WIN
        const int inTheWay = SysError::AccessDenied;   // what the system says to a folder opened as a file
#else
        const int inTheWay = EISDIR;
#endif
        QCOMPARE(p.view.errors, QStringList{QStringLiteral("Cannot create the backup \"%1.bak\". %2")
                                                .arg(QDir::toNativeSeparators(p.edited), systemErrorMessage(inTheWay))});
        QVERIFY(p.model.Changed());
        QCOMPARE(readFile(p.edited), ThreeEdited);
        QCOMPARE(p.files(), QStringList({"de.po", "de.po.bak", "new.po"}));
    }

    void readOnlyFolder()
    {
        // Declares the guard, which gives up the process's override capabilities for this test
        // function, and skips the test when the system grants access anyway.
        REQUIRE_ENFORCED_PERMISSIONS(guard);
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        // 0500 lets the owner read and enter the folder but not create a file there. The bits are
        // restored before any check, since a failing check returns at once and would leave the
        // folder locked for the temporary folder's cleanup.
        QVERIFY(setFilePermissions(p.dir.path(), 0500) == 0);
        const bool saved = p.model.SaveEditFile();
        setFilePermissions(p.dir.path(), 0700);
        QVERIFY(!saved);
        QCOMPARE(p.view.errors, QStringList{QStringLiteral("Cannot create file \"%1\". %2")
                                                .arg(p.edited, systemErrorMessage(EACCES))});
        QVERIFY(p.model.Changed());
        QCOMPARE(readFile(p.edited), ThreeEdited);
        QCOMPARE(p.files(), QStringList({"de.po", "new.po"}));
    }

    // The saved file keeps what it was: its bits (and owner, where the process may keep
    // it), and a link stays a link, its file getting the catalogue; the backup is the
    // old file itself.
    void savedFileKeepsWhatItIs()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows makes symbolic links only with privileges; QFile::link makes shortcuts, which are files");
#endif
        // de.po becomes a relative link to store/de.po. After the save the link remains, its
        // target holds the new text with its 0640 bits, and the .bak has the old file's identity.
        // The store folder holds nothing else, so neither backup nor temporary file lands beside
        // the target.
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("store")));
        const QString real = p.dir.filePath(QStringLiteral("store/de.po"));
        QVERIFY(QFile::rename(p.edited, real));
        QVERIFY(QFile::link(QStringLiteral("store/de.po"), p.edited));
        QCOMPARE(setFilePermissions(real, 0640), 0);
        const auto oldId = fileIdentity(real);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        QVERIFY(p.model.SaveEditFile());
        QVERIFY(QFileInfo(p.edited).isSymLink());
        QVERIFY(readFile(real).contains("msgid \"a\"\r\nmsgstr \"A\"\r\n"));
        FileStatus status;
        QCOMPARE(statFile(real, status), 0);
        QCOMPARE(status.permissions, 0640);
        QCOMPARE(fileIdentity(p.edited + ".bak"), oldId);
        QCOMPARE(QDir(p.dir.filePath(QStringLiteral("store"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"de.po"});
    }

    // A file changed on disk since it was loaded is never overwritten without asking.
    void changedOnDiskBeforeSaving_data()
    {
        // Rows hold the three answers to the question a save asks when the file has changed on
        // disk.
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(CompareView::DiskAnswer::Cancel);
        QTest::newRow("overwrite") << int(CompareView::DiskAnswer::Overwrite);
        QTest::newRow("reload") << int(CompareView::DiskAnswer::Reload);
    }
    void changedOnDiskBeforeSaving()
    {
        QFETCH(int, answer);
        // Each answer must follow a single question that names the file. Cancel keeps the foreign
        // version and the changes; Overwrite saves and puts the foreign version into the .bak;
        // Reload drops the changes, loads the foreign entry and lists the differences again. After
        // Overwrite or Reload the model no longer reports a change on disk.
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        changeBehindTheBack(p.edited);
        const QByteArray theirs = readFile(p.edited);
        QVERIFY(p.model.EditFileChangedOnDisk());
        p.view.diskAnswer = CompareView::DiskAnswer(answer);
        const bool saved = p.model.SaveEditFile();
        QCOMPARE(p.view.questions.size(), 1);
        QVERIFY(p.view.questions[0].contains(QDir::toNativeSeparators(p.edited)));
        switch (CompareView::DiskAnswer(answer)) {
        case CompareView::DiskAnswer::Cancel:
            QVERIFY(!saved);
            QVERIFY(p.model.Changed());
            QCOMPARE(readFile(p.edited), theirs);
            break;
        case CompareView::DiskAnswer::Overwrite:
            QVERIFY(saved);
            QVERIFY(!readFile(p.edited).contains("zzz"));
            QCOMPARE(readFile(p.edited + ".bak"), theirs);
            QVERIFY(!p.model.EditFileChangedOnDisk());
            break;
        case CompareView::DiskAnswer::Reload:
            QVERIFY(!saved);
            QVERIFY(!p.model.Changed());
            QCOMPARE(readFile(p.edited), theirs);
            QVERIFY(holdsForeignEntry(p.model));
            QCOMPARE(p.listed(), QStringList({"a", "b", "c"}));
            QVERIFY(!p.model.EditFileChangedOnDisk());
            break;
        }
    }

    // With no change on disk nothing is asked. After a change the offer is made once, and the
    // declined second call asks nothing more. The save then asks its own disk question, which the
    // default Cancel answers, and a new change on disk makes the offer again.
    void reloadOfferedOncePerChange()
    {
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        QVERIFY(!p.model.OfferReloadIfChangedOnDisk());
        QVERIFY(p.view.questions.isEmpty());
        changeBehindTheBack(p.edited);
        p.view.yes = false;
        QVERIFY(!p.model.OfferReloadIfChangedOnDisk());
        QVERIFY(!p.model.OfferReloadIfChangedOnDisk());
        QCOMPARE(p.view.questions.size(), 1);
        // Declined, but the save still asks before it overwrites.
        p.model.CopyEntry(0);
        QVERIFY(!p.model.SaveEditFile());
        QCOMPARE(p.view.questions.size(), 2);
        changeBehindTheBack(p.edited);
        p.view.yes = true;
        QVERIFY(p.model.OfferReloadIfChangedOnDisk());
        QCOMPARE(p.view.questions.size(), 3);
        QVERIFY(!p.model.Changed());
        QVERIFY(holdsForeignEntry(p.model));
    }

    void headerCopy_data()
    {
        QTest::addColumn<QString>("project");
        QTest::newRow("named project") << "Demo 2";
        QTest::newRow("no project name") << "";
    }
    // The edited header has a project, a translator, a team and a language. With an empty project
    // name, CopyHeaderData removes the Project-Id-Version field altogether, and the
    // Last-Translator comes from the comparison header.
    void headerCopy()
    {
        QFETCH(QString, project);
        Pair p(header("Project-Id-Version: Demo 1\\nLast-Translator: Alt\\nLanguage-Team: Team\\nLanguage: de\\n")
                   + entry("a", "A"),
               ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        QVERIFY(p.model.CopyHeaderData(project));
        QCOMPARE(p.model.LastPrj, project);
        QVERIFY(p.model.Changed());
        QVERIFY(p.model.SaveEditFile());
        const QByteArray saved = readFile(p.edited);
        QCOMPARE(saved.contains("Project-Id-Version: Demo 2\\n"), !project.isEmpty());
        QCOMPARE(saved.contains("Project-Id-Version:"), !project.isEmpty());
        QVERIFY(saved.contains("Last-Translator: Neu <neu@example.org>\\n"));
        // Fields the comparison file leaves empty disappear.
        QVERIFY(!saved.contains("Language-Team:"));
        // The comparison header has no Language field at all, and Language is removed from the
        // saved header too.
        QVERIFY(!saved.contains("Language:"));
        // The save writes a revision date field into the header.
        QVERIFY(saved.contains("PO-Revision-Date: 20"));
    }

    // Loading with false reads only the new comparison file and keeps the edited catalogue with
    // its copies. Now only "c" differs, its mark starts cleared, and nothing is asked because the
    // edited file is not read again.
    void anotherComparisonKeepsCopies()
    {
        Pair p(ThreeEdited, ThreeComparison);
        QVERIFY(p.model.LoadAndCompare(true));
        p.model.CopyEntry(0);
        p.model.CopyEntry(1);
        const QString other = p.dir.filePath(QStringLiteral("other.po"));
        writeFile(other, entry("a", "A") + entry("b", "B") + entry("c", "C2"));
        p.model.CompFile = other;
        QVERIFY(p.model.LoadAndCompare(false));
        QCOMPARE(p.listed(), QStringList{"c"});
        QVERIFY(!p.model.IdList()[0].marked);
        QVERIFY(p.model.Changed());
        QVERIFY(p.view.questions.isEmpty());
        QVERIFY(p.model.SaveEditFile());
        QVERIFY(readFile(p.edited).contains("msgid \"b\"\r\nmsgstr \"B\"\r\n"));
    }

    void loadFailures_data()
    {
        QTest::addColumn<QByteArray>("edited");   // null: no file
        QTest::addColumn<QByteArray>("comparison");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("status");
        QTest::newRow("edited file missing") << QByteArray() << entry("a", "A") << int(CompareLoadFailure::Kind::FileNotFound)
                                             << "File not found: %1/de.po";
        QTest::newRow("syntax error in the edited file")
            << entry("a", "A") + "nonsense\n" << entry("a", "A") << int(CompareLoadFailure::Kind::Syntax)
            << "Error in line 4 of edit file! Illegal line: nonsense";
        QTest::newRow("syntax error in the comparison file")
            << entry("a", "A") << entry("a", "B") + "nonsense\n" << int(CompareLoadFailure::Kind::Syntax)
            << "Error in line 4 of comparison file! Illegal line: nonsense";
        QTest::newRow("duplicate msgid in the edited file")
            << entry("a", "A") + entry("a", "B") << entry("a", "C") << int(CompareLoadFailure::Kind::Other)
            << "Error reading po files! %1/de.po:4: This list of translations cannot handle MsgId duplicates. "
               "Please remove the duplicate of \"a\".";
        QTest::newRow("duplicate msgid in the comparison file")
            << entry("a", "A") << entry("b", "B") + entry("b", "C") << int(CompareLoadFailure::Kind::Other)
            << "Error reading po files! %1/new.po:4: This list of translations cannot handle MsgId duplicates. "
               "Please remove the duplicate of \"b\".";
        QTest::newRow("duplicate matched msgid in the comparison file")
            << entry("a", "A") << entry("a", "B") + entry("a", "C") << int(CompareLoadFailure::Kind::Other)
            << "Error reading po files! %1/new.po:4: This list of translations cannot handle MsgId duplicates. "
               "Please remove the duplicate of \"a\".";
        QTest::newRow("duplicate context and msgid in the comparison file")
            << entry("a", "A") << inContext("m", "a", "B") + entry("a", "B") + inContext("m", "a", "C")
            << int(CompareLoadFailure::Kind::Other)
            << "Error reading po files! %1/new.po:9: This list of translations cannot handle MsgId duplicates. "
               "Please remove the duplicate of \"a\" in the context \"m\".";
    }
    // A null edited text writes a placeholder file and then removes it, so the edited file is
    // missing. After any failure the list is empty and there is no current entry.
    void loadFailures()
    {
        QFETCH(QByteArray, edited);
        QFETCH(QByteArray, comparison);
        QFETCH(int, kind);
        QFETCH(QString, status);
        Pair p(edited.isNull() ? QByteArray("x") : edited, comparison);
        if (edited.isNull())
            QFile::remove(p.edited);
        QVERIFY(!p.model.LoadAndCompare(true));
        QCOMPARE(int(p.model.LastLoadFailure().kind), kind);
        QCOMPARE(p.view.status, QDir::toNativeSeparators(status.arg(p.dir.path())));
        QVERIFY(p.model.IdList().empty());
        QVERIFY(!p.model.PeRef());
    }

    void missingComparisonFile()
    {
        Pair p(entry("a", "A"), entry("a", "B"));
        QFile::remove(p.comparison);
        // Only the start of the status and the path are checked; the rest of the text is not
        // pinned.
        QVERIFY(!p.model.LoadAndCompare(true));
        QVERIFY2(p.view.status.startsWith(QStringLiteral("Error reading po files! ")), qPrintable(p.view.status));
        QVERIFY2(p.view.status.contains(QDir::toNativeSeparators(p.comparison)), qPrintable(p.view.status));
        // The edited file did load: a later comparison needs only the other file.
        QCOMPARE(p.model.LoadedEditFile(), p.edited);
    }
};

// Runs the test object under a QCoreApplication without widgets, since the model only talks to
// RecordingView.
QTEST_GUILESS_MAIN(TestCompareModel)
#include "tst_comparemodel.moc"
