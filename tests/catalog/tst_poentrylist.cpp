/*
 * Integration tests for TPoEntryList. They cover loading PO files from fixtures and temporary
 * files, saving them back, header handling, duplicate detection, key order and groups, entry
 * numbering, similarity lookups, contexts and error reporting. Helpers in the anonymous namespace
 * build entries, write raw bytes to temporary files, walk a list with FindFirst and FindNext, and
 * read a saved file back as msgids in IdEntry order. The round-trip test runs GNU msgfmt and
 * msgcat and fails when they are not found on the search path.
 */
#include "catalog/PoEntryList.h"
#include "catalog/PoParser.h"
#include "platform/Errors.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QBuffer>

#include <filesystem>

using namespace lexmint;

namespace {

QString fixture(const char *name)
{
    // LEXMINT_TEST_DIR must expand to a string literal, because it is joined to "/data/" by
    // literal concatenation inside QStringLiteral.
    return QStringLiteral(LEXMINT_TEST_DIR "/data/") + QLatin1String(name);
}

// Keeps embedded NULs by passing the length, as needed for plural msgid keys such as "a\0as".
QString nul(const char16_t *s, qsizetype n) { return QString::fromUtf16(s, n); }

// Only msgid and msgstr are set; every other field keeps the TPoEntry defaults.
TPoEntry makeEntry(const QString &msgid, const QString &msgstr = QString())
{
    TPoEntry e;
    e.MsgId = msgid;
    e.MsgStr = msgstr;
    return e;
}

// AddEntry works on a named local because it writes the number it assigns back into the passed
// entry, as idEntryOfAddedEntries checks.
void add(TPoEntryList &list, const QString &msgid, const QString &msgstr = QString())
{
    TPoEntry e = makeEntry(msgid, msgstr);
    list.AddEntry(e);
}

// FindFirst starts the walk and FindNext(e) returns the entry after e, or null at the end, so the
// result is the list's key order.
QStringList iterationOrder(TPoEntryList &list)
{
    QStringList ids;
    for (const TPoEntry *e = list.FindFirst(); e; e = list.FindNext(e))
        ids.append(e->MsgId);
    return ids;
}

// The bytes are written unchanged, with no text conversion. The path is returned even when the
// open failed.
QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// The msgids of a file in file order (loading numbers the entries in that order).
QStringList msgidsOfFile(const QString &path)
{
    // A failed load is returned as one marker string, so comparing it with a list of msgids fails
    // and shows the line.
    TPoEntryList list;
    const int line = list.LoadFromFile(path);
    if (line != 0)
        return {QStringLiteral("error in line %1").arg(line)};
    // Sorting the pairs by IdEntry recovers the file order whatever the list's key order is; equal
    // numbers would fall back to msgid order.
    std::vector<std::pair<int, QString>> byId;
    for (const TPoEntry *e = list.FindFirst(); e; e = list.FindNext(e))
        byId.emplace_back(e->IdEntry, e->MsgId);
    std::sort(byId.begin(), byId.end());
    QStringList ids;
    for (const auto &p : byId)
        ids.append(p.second);
    return ids;
}

// GNU msgcat's normal form of a catalogue: unwrapped, sorted. msgcat keeps the carriage
// returns of comment lines, which are removed with trailing blanks.
QString gnuNormalForm(const QString &path, QString *error)
{
    const QString msgcat = QStandardPaths::findExecutable(QStringLiteral("msgcat"));
    if (msgcat.isEmpty()) {
        *error = QStringLiteral("GNU msgcat is needed");
        return {};
    }
    QProcess p;
    // --no-wrap and --sort-output make the output independent of the wrapping and entry order the
    // writer chose, and -o - sends it to standard output.
    p.start(msgcat, {QStringLiteral("--no-wrap"), QStringLiteral("--sort-output"), QStringLiteral("-o"), QStringLiteral("-"), path});
    // Waits at most sixty seconds; a nonzero exit code then returns msgcat's standard-error text
    // as the error.
    p.waitForFinished(60000);
    if (p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QStringList lines;
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.remove(QLatin1Char('\r'));
    for (QString line : text.split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestPoEntryList : public QObject {
    Q_OBJECT
private slots:
    void saveKeepsFileOrder()
    {
        TPoEntryList list;
        QCOMPARE(list.LoadFromFile(fixture("sample.po")), 0);
        QVERIFY(list.Loaded());
        // TotalEntries leaves out the header and counts obsolete and "##" entries.
        QCOMPARE(list.TotalEntries(), 6);   // obsolete and "##" entries count, the header does not
        QCOMPARE(list.GetHeader(hiLanguage), QStringLiteral("de"));

        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.po"));
        // The second argument set to true keeps the order of the original file, except for the
        // "##" entry.
        list.SaveToFile(out, true);
        // File order, with the "##" entry moved behind all others.
        QCOMPARE(msgidsOfFile(out), (QStringList{"", "Zebra", "apple", "Mango\nsecond line", "#*1", "Banana", "##ignored"}));

        // Without OrgOrder the entries follow the key order.
        list.SaveToFile(out, false);
        // The reloaded list walks in key order. Msgids starting with '#' are left out of the
        // comparison, and the "##" entry is checked by lookup instead.
        TPoEntryList again;
        QCOMPARE(again.LoadFromFile(out), 0);
        QStringList ids;
        for (const TPoEntry *e = again.FindFirst(); e; e = again.FindNext(e))
            if (!e->MsgId.startsWith(QLatin1Char('#')))
                ids.append(e->MsgId);
        // Key order puts the empty header msgid first and sorts the rest alphabetically regardless
        // of case.
        QCOMPARE(ids, (QStringList{"", "apple", "Banana", "Mango\nsecond line", "Zebra"}));
        QVERIFY(again.FindEntry(QStringLiteral("##ignored")));
    }

    void headerFields()
    {
        TPoEntryList list;
        QCOMPARE(list.LoadFromFile(fixture("sample.po")), 0);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.po"));

        // An unchanged header is written as it was read, unknown fields included.
        list.SaveToFile(out, true);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // X-Custom is no known field, yet an untouched header is written back with it.
        QVERIFY(f.readAll().contains("X-Custom: kept"));
        f.close();

        list.SetHeader(hiLanguage, QStringLiteral("de"));
        QVERIFY(!list.HeaderChanged());   // the same value changes nothing
        list.SetHeader(hiXGenerator, QStringLiteral("lexkit 1.0.0"));
        QVERIFY(list.HeaderChanged());
        // Saving clears the changed mark, and the header is rebuilt from the fields because it was
        // changed.
        list.SaveToFile(out, true);
        QVERIFY(!list.HeaderChanged());
        TPoEntryList saved;
        QCOMPARE(saved.LoadFromFile(out), 0);
        // A rebuilt header keeps the fields it does not know, behind the others.
        QCOMPARE(saved.FindEntry(QString())->MsgStr,
                 QStringLiteral("Project-Id-Version: Sample\nLanguage: de\nX-Generator: lexkit 1.0.0\nX-Custom: kept\n"));
        // The header entry's user comment survives the rebuild.
        QCOMPARE(saved.FindEntry(QString())->UserCommentList, QStringList{"# Sample catalogue"});
    }

    void lineNumberOfAnIllegalLine()
    {
        TPoEntryList list;
        // The measure is set before the load so that a similarity index would be built if the load
        // succeeded.
        list.SetSimMeasure(5);
        // An illegal line is not thrown. LoadFromFile returns the line of the file where it
        // stands, while the entries read before it (Rupert) stay and the later ones do not.
        QCOMPARE(list.LoadFromFile(fixture("illegal-line7.po")), 7);
        QVERIFY(!list.Loaded());
        QVERIFY(list.FindEntry(QStringLiteral("Rupert")));
        QVERIFY(!list.IsEntry(QStringLiteral("two")));
        QCOMPARE(list.GetHeader(hiLanguage), QStringLiteral("de"));
        QVERIFY(!list.FindSoundEntry(QStringLiteral("Robert")));   // no similarity index after a failed load
        // The stored error text gives the line, then a CR LF, then the offending line content.
        QCOMPARE(list.LoadError(), QStringLiteral("Exception Exception in line 7:\r\nIllegal line: msgtxt \"x\""));
    }

    void duplicates()
    {
        TPoEntryList list;
        try {
            // Unlike an illegal line, a duplicate msgid makes LoadFromFile throw EDuplicateMsgId,
            // which carries the file line of the duplicate.
            list.LoadFromFile(fixture("duplicate.po"));
            QFAIL("no duplicate error");
        } catch (const EDuplicateMsgId &e) {
            QCOMPARE(e.message(), QStringLiteral("This list of translations cannot handle MsgId duplicates. "
                                                 "Please remove the duplicate of \"a\"."));
            QCOMPARE(e.lineNumber(), 12);
        }
        QVERIFY(!list.Loaded());
        // Singular and plural of one msgid are different entries; what came before stays.
        QVERIFY(list.IsEntry(QStringLiteral("a")));
        // A plural msgid is keyed as singular, NUL, plural, so it does not clash with the singular
        // "a".
        QVERIFY(list.IsEntry(nul(u"a\0as", 4)));
        QVERIFY(list.IsEntry(QStringLiteral("b")));
        QVERIFY(!list.IsEntry(QStringLiteral("c")));
        QCOMPARE(list.FindEntry(QStringLiteral("a"))->MsgStr, QStringLiteral("x"));
        // The singular and its plural key are walked next to each other, ahead of b.
        QCOMPARE(iterationOrder(list), (QStringList{"a", nul(u"a\0as", 4), "b"}));
        // The syntax error after the duplicate does not hide it, and nothing read after
        // the duplicate is left behind, not even in what is written.
        QBuffer written;
        written.open(QIODevice::WriteOnly);
        // SaveToStream writes to any QIODevice; an in-memory QBuffer lets the test search the
        // bytes.
        list.SaveToStream(written, true);
        QVERIFY(!written.data().contains("\"z\"") && !written.data().contains("\"c\""));
        QVERIFY(written.data().contains("msgid \"b\""));

        TPoEntry again = makeEntry(QStringLiteral("b"));
        // Adding an existing msgid throws the same exception and adds nothing, so the count stays
        // 3.
        QVERIFY_THROWS_EXCEPTION(EDuplicateMsgId, list.AddEntry(again));
        QCOMPARE(list.TotalEntries(), 3);
    }

    // A selection in key order is the walk's order with the others left out, whether or
    // not the full order was built before.
    void selectionInKeyOrder()
    {
        // The mix of case, umlauts, multi-line msgids, a "#*" key, the empty header msgid and
        // digit strings makes the collator's order differ from the insertion order.
        const QStringList ids = {"b", "\u00e4", "a\nsecond line", "A", "a", "#*1", "zz", "\u00c4", "a\nother", "", "10", "9"};
        // IdEntry is set to the insertion index, so the predicate picks the entries added at
        // positions 0, 2, 4, and so on.
        const auto everyOther = [](const TPoEntry &e) { return e.IdEntry % 2 == 0; };
        // With orderStale an entry is added after the reference walk, so Select must cope with a
        // key order that is out of date. Without it, Select runs right after the walk.
        for (const bool orderStale : {true, false}) {
            TPoEntryList list(QStringLiteral("de"));
            for (int i = 0; i < ids.size(); ++i) {
                TPoEntry e = makeEntry(ids[i]);
                e.IdEntry = i;
                list.AddEntry(e);
            }
            QStringList expected;
            for (const TPoEntry *e = list.FindFirst(); e; e = list.FindNext(e))
                if (everyOther(*e))
                    expected.append(e->MsgId);
            if (orderStale) {
                TPoEntry late = makeEntry(QStringLiteral("late"));
                list.AddEntry(late);
            }
            QStringList selected;
            for (const TPoEntry *e : list.Select(everyOther, TPoEntryList::Order::Key))
                selected.append(e->MsgId);
            // The late entry's number comes from the list, so whether it passes the predicate is
            // not fixed; it is removed before comparing.
            selected.removeAll(QStringLiteral("late"));
            QCOMPARE(selected, expected);

            QStringList added;
            for (const TPoEntry *e : list.Select(everyOther, TPoEntryList::Order::Added))
                added.append(e->MsgId);
            added.removeAll(QStringLiteral("late"));
            // Order::Added follows insertion: ids 0, 2, 4, 6, 8 and 10 are b, a\nsecond line, a,
            // zz, a\nother and 10.
            QCOMPARE(added, (QStringList{"b", "a\nsecond line", "a", "zz", "a\nother", "10"}));
        }
    }

    void groupsAndIteration()
    {
        TPoEntryList list;
        add(list, QStringLiteral("banana"));
        add(list, QStringLiteral("Save\nall"));
        add(list, QStringLiteral("Apple"));
        add(list, QStringLiteral("Save\nas"));
        add(list, QStringLiteral("apple"));
        add(list, QStringLiteral("Save"));
        add(list, QStringLiteral("cherry"));
        // Linguistic order with case: apple before Apple, both before banana.
        QCOMPARE(iterationOrder(list), (QStringList{"apple", "Apple", "banana", "cherry", "Save\nall", "Save\nas", "Save"}));
        // Seven entries make five groups. Msgids whose first line is Save share one group in
        // insertion order, while apple and Apple remain separate groups.
        QCOMPARE(list.GroupCount(), 5);
        // GetItem indexes groups from 0 and returns a group's first entry; index 5 and -1 are out
        // of range and give null.
        QCOMPARE(list.GetItem(3)->MsgId, QStringLiteral("cherry"));
        QCOMPARE(list.GetItem(4)->MsgId, QStringLiteral("Save\nall"));   // first entry of its group
        QVERIFY(!list.GetItem(5));
        QVERIFY(!list.GetItem(-1));
        QVERIFY(list.FindEntry(QStringLiteral("Save\nas")));
        QVERIFY(!list.FindEntry(QStringLiteral("save")));   // exact, with case

        // FindNext from an entry other than the last one returned.
        QCOMPARE(list.FindNext(list.FindEntry(QStringLiteral("Save\nas")))->MsgId, QStringLiteral("Save"));
        QCOMPARE(list.FindNext(list.FindEntry(QStringLiteral("apple")))->MsgId, QStringLiteral("Apple"));
        QCOMPARE(list.FindNext(list.FindEntry(QStringLiteral("cherry")))->MsgId, QStringLiteral("Save\nall"));
        QVERIFY(!list.FindNext(list.FindEntry(QStringLiteral("Save"))));
        // An entry whose msgid is in the list but which is not the stored object makes FindNext
        // throw; an msgid absent from the list gives null instead.
        const TPoEntry stranger = makeEntry(QStringLiteral("banana"));
        try {
            list.FindNext(&stranger);
            QFAIL("a foreign entry was found");
        } catch (const Exception &e) {
            QCOMPARE(e.message(), QStringLiteral("Error: Specified TPoEntry was not found in list."));
        }
        const TPoEntry unknown = makeEntry(QStringLiteral("durian"));
        QVERIFY(!list.FindNext(&unknown));

        // Adding after a walk puts the entry in its place.
        add(list, QStringLiteral("avocado"));
        // avocado lands between Apple and banana, so an add after a walk is placed by key.
        QCOMPARE(iterationOrder(list).mid(0, 3), (QStringList{"apple", "Apple", "avocado"}));
    }

    void localeOrder()
    {
        // The constructor argument selects the collation locale. In German ö sorts with o, ahead
        // of ozean; in Swedish it comes after z.
        TPoEntryList german(QStringLiteral("de"));
        TPoEntryList swedish(QStringLiteral("sv"));
        for (TPoEntryList *list : {&german, &swedish})
            for (const char *id : {"zebra", "\xC3\xB6l", "ozean"})
                add(*list, QString::fromUtf8(id));
        QCOMPARE(iterationOrder(german), (QStringList{QStringLiteral("\u00f6l"), "ozean", "zebra"}));
        QCOMPARE(iterationOrder(swedish), (QStringList{"ozean", "zebra", QStringLiteral("\u00f6l")}));
    }

    void idEntryOfAddedEntries()
    {
        TPoEntryList list;
        TPoEntry header = makeEntry(QString(), QStringLiteral("Language: fr\n"));
        list.AddEntry(header);
        // The header and the first ordinary entry both get 1. A preset 40 is kept, and the next
        // entry gets 3, not 41.
        QCOMPARE(header.IdEntry, 1);   // set in the caller's object
        QCOMPARE(list.GetHeader(hiLanguage), QStringLiteral("fr"));
        TPoEntry first = makeEntry(QStringLiteral("one"));
        list.AddEntry(first);
        QCOMPARE(first.IdEntry, 1);
        TPoEntry numbered = makeEntry(QStringLiteral("two"));
        numbered.IdEntry = 40;
        list.AddEntry(numbered);
        QCOMPARE(numbered.IdEntry, 40);
        TPoEntry third = makeEntry(QStringLiteral("three"));
        list.AddEntry(third);
        QCOMPARE(third.IdEntry, 3);
        QCOMPARE(list.TotalEntries(), 3);

        // An entry whose msgid begins with a line feed shares the header's group.
        TPoEntry odd = makeEntry(QStringLiteral("\nodd"), QStringLiteral("Language: xx\n"));
        // Its first line is empty like the header's msgid, so it joins the header's group. It is
        // not counted, and its msgstr does not change the header fields.
        list.AddEntry(odd);
        QCOMPARE(list.GetHeader(hiLanguage), QStringLiteral("fr"));
        QCOMPARE(list.TotalEntries(), 3);
        // Four groups: the header's group plus one, two and three.
        QCOMPARE(list.GroupCount(), 4);
        // Keys without letters or digits are left to the collator, also after a count.
        add(list, QStringLiteral("\u0001"));   // ignorable: the header's group
        QCOMPARE(list.TotalEntries(), 3);
        // "..." is not ignorable for the collator, so it opens a fifth group and is counted.
        add(list, QStringLiteral("..."));
        QCOMPARE(list.TotalEntries(), 4);
        QCOMPARE(list.GroupCount(), 5);

        // The stored entries are copies.
        first.MsgStr = QStringLiteral("changed");
        QCOMPARE(list.FindEntry(QStringLiteral("one"))->MsgStr, QString());

        // Before the header, such an entry opens the group and is counted with it.
        TPoEntryList other;
        add(other, QStringLiteral("\nfirst"));
        add(other, QString());
        add(other, QStringLiteral("x"));
        // With the line-feed entry first, three adds give a count of 3; above, the line-feed entry
        // added nothing to the count.
        QCOMPARE(other.TotalEntries(), 3);
    }

    void similarity()
    {
        QTemporaryDir dir;
        const QString po = writeFile(dir, "sound.po",
                                     "msgid \"Rupert\"\nmsgstr \"Rupert (de)\"\n\n"
                                     "msgid \"Tymczak\"\nmsgstr \"\"\n\n"
                                     "msgid \"one file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n\n"
                                     "msgid \"Ashcraft\\nfirst\"\nmsgstr \"\"\n\n"
                                     "msgid \"Ashcraft\\nsecond\"\nmsgstr \"zweite\"\n\n"
                                     "msgid \"\\u00c9cole\"\nmsgstr \"Schule\"\n");
        // The last msgid above is written with a literal backslash-u; put the real letter in.
        QFile f(po);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        bytes.replace("\\u00c9", "\xC3\x89");
        f.resize(0);
        f.write(bytes);
        f.close();

        TPoEntryList list;
        // The measure is set before loading because the index is built during the load.
        list.SetSimMeasure(5);
        QCOMPARE(list.LoadFromFile(po), 0);
        // Robert and Rupert share a key, so the translated Rupert is returned.
        QCOMPARE(list.FindSoundEntry(QStringLiteral("Robert"))->MsgId, QStringLiteral("Rupert"));
        QVERIFY(!list.FindSoundEntry(QStringLiteral("Tymczak")));          // untranslated
        QVERIFY(!list.FindSoundEntry(QStringLiteral("one files")));        // untranslated plural
        // Both Ashcraft entries share a key; the lookup returns the translated second one, not the
        // untranslated first.
        QCOMPARE(list.FindSoundEntry(QStringLiteral("Ashcroft"))->MsgStr, QStringLiteral("zweite"));
        QCOMPARE(list.FindSoundEntry(QStringLiteral("\u00e9cole"))->MsgStr, QStringLiteral("Schule"));   // case ignored
        QVERIFY(!list.FindSoundEntry(QStringLiteral("Zebra")));

        // The measure of the lookup counts: with 4 the key R163 misses the index of R1630.
        list.SetSimMeasure(4);
        QVERIFY(!list.FindSoundEntry(QStringLiteral("Robert")));

        // Only the first group in key order stands behind a key.
        TPoEntryList two;
        // Rupert is first in the file, but Robert comes first in key order, so its R1 stands
        // behind the shared key.
        const QString both = writeFile(dir, "both.po", "msgid \"Rupert\"\nmsgstr \"R2\"\n\nmsgid \"Robert\"\nmsgstr \"R1\"\n");
        QCOMPARE(two.LoadFromFile(both), 0);
        QCOMPARE(two.FindSoundEntry(QStringLiteral("Rupert"))->MsgStr, QStringLiteral("R1"));

        // A second load replaces the index.
        const QString other = writeFile(dir, "other.po", "msgid \"Tymczak\"\nmsgstr \"T\"\n");
        // The index now holds only Tymczak; nothing of the earlier file remains.
        QCOMPARE(two.LoadFromFile(other), 0);
        QVERIFY(!two.FindSoundEntry(QStringLiteral("Robert")));
        QCOMPARE(two.FindSoundEntry(QStringLiteral("Tymczak"))->MsgStr, QStringLiteral("T"));
        // Clear empties both the entries and the similarity index.
        two.Clear();
        QVERIFY(!two.FindSoundEntry(QStringLiteral("Tymczak")));
        QCOMPARE(two.TotalEntries(), 0);
        QVERIFY(!two.FindFirst());
    }

    void badFiles_data()
    {
        // Taking sizeof minus one keeps embedded NUL bytes, which the char* QByteArray constructor
        // would cut off.
        const auto bytes = [](const auto &literal) { return QByteArray(literal, sizeof literal - 1); };
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("entries");
        // A zero line means success. The entries column is what TotalEntries gives afterwards,
        // including what survives a failed load.
        QTest::newRow("empty") << QByteArray() << 0 << 0;
        QTest::newRow("only comments") << QByteArray("# nothing\n# but comments\n") << 0 << 1;
        QTest::newRow("NUL bytes between entries")
            << bytes("msgid \"a\"\nmsgstr \"b\"\n\0\0\n\nmsgid \"c\"\nmsgstr \"d\"\n") << 0 << 2;
        QTest::newRow("NUL byte in a string")
            << bytes("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\0d\"\nmsgstr \"\"\n") << 4 << 1;
        // A control-Z followed by more text fails at its own line and leaves no entries, while one
        // at the very end is accepted.
        QTest::newRow("control-Z in the middle")
            << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\x1A\nmsgid \"c\"\nmsgstr \"d\"\n") << 3 << 0;
        QTest::newRow("control-Z at the end") << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\x1A") << 0 << 1;
        QTest::newRow("invalid UTF-8") << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"\xFF\"\nmsgstr \"\"\n") << 4 << 1;
        QTest::newRow("truncated") << QByteArray("msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c") << 4 << 1;
        QTest::newRow("truncated inside UTF-8") << QByteArray("msgid \"a\"\nmsgstr \"\xC3") << 2 << 0;
    }
    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(int, entries);
        QTemporaryDir dir;
        TPoEntryList list;
        QCOMPARE(list.LoadFromFile(writeFile(dir, "bad.po", bytes)), line);
        // Loaded is true exactly when no error line is returned.
        QCOMPARE(list.Loaded(), line == 0);
        QCOMPARE(list.TotalEntries(), entries);
    }

    void hugeLine()
    {
        QTemporaryDir dir;
        const QByteArray text(3 * 1024 * 1024, 'y');
        TPoEntryList list;
        // A single 3 MiB line must load whole and survive a save and a reload unchanged.
        QCOMPARE(list.LoadFromFile(writeFile(dir, "huge.po", "msgid \"big\"\nmsgstr \"" + text + "\"\n")), 0);
        QCOMPARE(list.FindEntry(QStringLiteral("big"))->MsgStr.size(), text.size());
        const QString out = dir.filePath(QStringLiteral("out.po"));
        list.SaveToFile(out, true);
        TPoEntryList back;
        QCOMPARE(back.LoadFromFile(out), 0);
        QCOMPARE(back.FindEntry(QStringLiteral("big"))->MsgStr, list.FindEntry(QStringLiteral("big"))->MsgStr);
    }

    // More entries than one write block holds come back complete and in order.
    void manyEntries()
    {
        TPoEntryList list;
        // Msgids are added in number order, so IdEntry order after reloading must match 0 to 4999.
        for (int i = 0; i < 5000; ++i)
            add(list, QStringLiteral("message number %1 with some words").arg(i), QStringLiteral("Meldung %1").arg(i));
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("many.po"));
        list.SaveToFile(out, true);
        const QStringList ids = msgidsOfFile(out);
        QCOMPARE(ids.size(), 5000);
        QCOMPARE(ids.first(), QStringLiteral("message number 0 with some words"));
        QCOMPARE(ids.last(), QStringLiteral("message number 4999 with some words"));
    }

    void fileErrors()
    {
        QTemporaryDir dir;
        TPoEntryList list;
        // A missing file throws EFOpenError instead of returning a line number.
        QVERIFY_THROWS_EXCEPTION(EFOpenError, list.LoadFromFile(dir.filePath(QStringLiteral("missing.po"))));

        add(list, QStringLiteral("a"), QStringLiteral("b"));
        try {
            list.SaveToFile(dir.filePath(QStringLiteral("no/such/dir/out.po")), true);
            QFAIL("saved into a missing folder");
        } catch (const EFCreateError &e) {
            // The creation error's message names the target file.
            QVERIFY2(e.message().contains(QStringLiteral("out.po")), qPrintable(e.message()));
        }

        // An existing file is replaced as a whole.
        const QString existing = writeFile(dir, "existing.po", QByteArray(100000, 'z'));
        list.SaveToFile(existing, true);
        QFile f(existing);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Nothing of the 100000 old bytes remains: the file is just the one entry with CR LF line
        // ends and a closing blank line, and no header.
        QCOMPARE(f.readAll(), QByteArray("msgid \"a\"\r\nmsgstr \"b\"\r\n\r\n"));
    }

    // A save writes a new file and renames it over the old one: whoever still holds the
    // old file (here a second hard link) keeps its complete old content.
    void saveReplacesByRename()
    {
        QTemporaryDir dir;
        const QString target = writeFile(dir, "ignore.po", "msgid \"old\"\nmsgstr \"\"\n");
        const QString held = dir.filePath(QStringLiteral("held.po"));
        std::error_code linked;
        // The error_code overload reports a failed link instead of throwing, so the test can
        // report it.
        std::filesystem::create_hard_link(target.toStdWString(), held.toStdWString(), linked);
        QVERIFY2(!linked, linked.message().c_str());
        TPoEntryList list;
        add(list, QStringLiteral("a"), QStringLiteral("b"));
        list.SaveToFile(target, true);
        QFile old(held);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("msgid \"old\"\nmsgstr \"\"\n"));
        // Hidden files are listed too, so no temporary file may be left next to the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"held.po", "ignore.po"}));
    }

    // A real-world catalogue survives load and save: GNU gettext accepts the result and
    // sees the same catalogue, and reading it back gives the same entries.
    // Real catalogues (cut from a compiler's and from a Pascal IDE's German translation)
    // written back are the same catalogue for GNU msgcat: flags, contexts, comments and
    // header included.
    void realWorldRoundTrip_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("compiler messages") << "realworld.po";
        QTest::newRow("compiler, cut") << "gcc-de.po";
        QTest::newRow("IDE with contexts, cut") << "lazarus-de.po";
    }
    void realWorldRoundTrip()
    {
        QFETCH(QString, file);
        const QString input = fixture(qPrintable(file));
        QTemporaryDir dir;
        TPoEntryList list;
        QCOMPARE(list.LoadFromFile(input), 0);
        const QString out = dir.filePath(QStringLiteral("out.po"));
        list.SaveToFile(out, true);

        const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
        QVERIFY2(!msgfmt.isEmpty(), "GNU msgfmt is needed");
        QProcess p;
        // --check-format also checks format strings of entries flagged as such; the compiled
        // output goes to /dev/null.
        p.start(msgfmt, {QStringLiteral("--check-format"), QStringLiteral("-o"), QStringLiteral("/dev/null"), out});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());

        QString error;
        // Input and output are both normalised by msgcat, so only differences in content count,
        // not wrapping or order.
        const QString expected = gnuNormalForm(input, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString actual = gnuNormalForm(out, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(actual, expected);

        TPoEntryList back;
        QCOMPARE(back.LoadFromFile(out), 0);
        QCOMPARE(back.TotalEntries(), list.TotalEntries());
        // Each entry is found by context and msgid and compared field by field. IdEntry is
        // compared as well, so a save keeps the load numbering.
        for (const TPoEntry *e = list.FindFirst(); e; e = list.FindNext(e)) {
            const TPoEntry *b = back.FindEntry(e->MsgCtxt, e->MsgId);
            QVERIFY2(b, qPrintable(e->MsgId));
            QCOMPARE(b->MsgStr, e->MsgStr);
            QCOMPARE(b->Fuzzy, e->Fuzzy);
            QCOMPARE(b->Flags.toList(), e->Flags.toList());
            QCOMPARE(b->UserCommentList, e->UserCommentList);
            QCOMPARE(b->AutoCommentList, e->AutoCommentList);
            QCOMPARE(b->HistCommentList, e->HistCommentList);
            QCOMPARE(b->IdEntry, e->IdEntry);
        }
    }

    // One msgid in several contexts makes several entries; lookups, exact and by
    // similarity, stay within a context, and msgctxt "" is a context of its own.
    void contexts_data()
    {
        QTest::addColumn<QString>("context");   // "-": none
        QTest::addColumn<QString>("msgid");
        QTest::addColumn<QString>("exact");     // "-": nothing found
        QTest::addColumn<QString>("similar");
        QTest::newRow("no context") << "-" << "Open" << "offen" << "offen";
        QTest::newRow("a context") << "menu" << "Open" << "\u00f6ffnen" << "\u00f6ffnen";
        QTest::newRow("empty context") << "" << "Open" << "leer" << "leer";
        QTest::newRow("unknown context") << "file" << "Open" << "-" << "-";
        QTest::newRow("similar, no context") << "-" << "Opan" << "-" << "offen";
        QTest::newRow("similar in a context") << "menu" << "Opan" << "-" << "\u00f6ffnen";
        // Robert resembles Rupert, but a lookup without context searches only context-less
        // entries.
        QTest::newRow("similar only in another context") << "-" << "Robert" << "-" << "-";
        QTest::newRow("similar in its context") << "verb" << "Robert" << "-" << "R";
        // noun's Rupert is untranslated, so the similarity lookup finds nothing in that context.
        QTest::newRow("untranslated in its context") << "noun" << "Robert" << "-" << "-";
    }
    void contexts()
    {
        QFETCH(QString, context);
        QFETCH(QString, msgid);
        QFETCH(QString, exact);
        QFETCH(QString, similar);
        QTemporaryDir dir;
        const QString po = writeFile(dir, "ctx.po",
                                     "msgctxt \"menu\"\nmsgid \"Open\"\nmsgstr \"\303\266ffnen\"\n\n"
                                     "msgctxt \"\"\nmsgid \"Open\"\nmsgstr \"leer\"\n\n"
                                     "msgid \"Open\"\nmsgstr \"offen\"\n\n"
                                     "msgctxt \"noun\"\nmsgid \"Rupert\"\nmsgstr \"\"\n\n"
                                     "msgctxt \"verb\"\nmsgid \"Rupert\"\nmsgstr \"R\"\n");
        TPoEntryList list;
        list.SetSimMeasure(5);
        QCOMPARE(list.LoadFromFile(po), 0);
        QCOMPARE(list.TotalEntries(), 5);
        // "-" stands for no context, given as a null QString. An empty column gives
        // QStringLiteral(""), empty but not null, which the list keeps apart from no context.
        const QString ctx = context == u"-" ? QString() : context.isEmpty() ? QStringLiteral("") : context;
        // Null results are shown as "-" to match the table.
        const auto shown = [](const TPoEntry *e) { return e ? e->MsgStr : QStringLiteral("-"); };
        QCOMPARE(shown(list.FindEntry(ctx, msgid)), exact);
        QCOMPARE(shown(list.FindSoundEntry(ctx, msgid)), similar);
        // Entries of one msgid share a group, in the order of the file.
        QCOMPARE(iterationOrder(list), (QStringList{"Open", "Open", "Open", "Rupert", "Rupert"}));
    }

    void contextDuplicates()
    {
        QTemporaryDir dir;
        TPoEntryList list;
        try {
            list.LoadFromFile(writeFile(dir, "dup.po", "msgctxt \"m\"\nmsgid \"a\"\nmsgstr \"\"\n\nmsgid \"a\"\nmsgstr \"\"\n\n"
                                                       "msgctxt \"m\"\nmsgid \"a\"\nmsgstr \"\"\n"));
            QFAIL("no duplicate error");
        } catch (const EDuplicateMsgId &e) {
            QCOMPARE(e.message(), QStringLiteral("This list of translations cannot handle MsgId duplicates. "
                                                 "Please remove the duplicate of \"a\" in the context \"m\"."));
            QCOMPARE(e.lineNumber(), 9);
        }
        // The first two entries, one with context m and one without, are kept.
        QCOMPARE(list.TotalEntries(), 2);
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestPoEntryList)
#include "tst_poentrylist.moc"
