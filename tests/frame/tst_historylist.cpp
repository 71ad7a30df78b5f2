/*
 * Tests the history helpers: LoadHistory fills HistoryItems from the numbered "HistoryN" keys of
 * an ini section, SaveHistory writes texts back to those keys, and AddToHistory puts a text at the
 * front of a list bounded by a maximum. HistoryEdit works on its own list of items and supports
 * moving, removing and renaming, keeping the removed items apart. historyItems and historyTexts
 * convert between plain string lists and items. Each item pairs a text with a QVariant object that
 * must travel with its text through every edit.
 */
#include "frame/HistoryList.h"
#include "platform/IniFile.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lexmint;

// HistoryVariant must be a registered metatype before it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(lexmint::HistoryVariant)

namespace {

const QString Section = QStringLiteral("Directories");

// An ini read from text, as the programs read their settings files.
IniFile iniFrom(const QTemporaryDir &dir, const QByteArray &text)
{
    // The text is written to settings.ini inside the temporary folder and parsed from there, so
    // the file lasts as long as the folder.
    const QString name = dir.filePath(QStringLiteral("settings.ini"));
    writeFile(name, text);
    return IniFile(name);
}

QStringList letters(int n)
{
    QStringList list;
    // Yields n one-letter strings starting at "a", e.g. n = 5 gives a, b, c, d, e.
    for (int i = 0; i < n; ++i)
        list.append(QString(QChar(u'a' + i)));
    return list;
}

} // namespace

class TestHistoryList : public QObject {
    Q_OBJECT
private slots:
    void load_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<HistoryVariant>("variant");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("expected");

        // Lexdesk treats texts differing only in letter case as duplicates; Lexpair keeps both, as
        // the two duplicate rows show.
        const auto desk = HistoryVariant::Lexdesk;
        const auto pair = HistoryVariant::Lexpair;
        const QStringList before{QStringLiteral("kept")};
        // History1 is missing, yet History2 is still read: every index below the maximum is tried
        // instead of stopping at the first gap.
        QTest::newRow("gap in the numbering") << QByteArray("[Directories]\nHistory0=a\nHistory2=b\n") << 3 << desk
                                              << true << QStringList{"a", "b"};
        // With maximum 3 only History0 to History2 are read, so History3 is ignored.
        QTest::newRow("keys from the maximum on are not read")
            << QByteArray("[Directories]\nHistory0=a\nHistory3=b\n") << 3 << desk << true << QStringList{"a"};
        QTest::newRow("empty values are no items")
            << QByteArray("[Directories]\nHistory0=\nHistory1=a\n") << 5 << desk << true << QStringList{"a"};
        QTest::newRow("duplicate in another letter case, workbench")
            << QByteArray("[Directories]\nHistory0=C:\\Work\nHistory1=c:\\work\n") << 15 << desk << true
            << QStringList{"C:\\Work"};
        QTest::newRow("duplicate in another letter case, compare tool")
            << QByteArray("[Directories]\nHistory0=C:\\Work\nHistory1=c:\\work\n") << 15 << pair << true
            << QStringList{"C:\\Work", "c:\\work"};
        // With no such section LoadHistory returns false and leaves the list as it was. An
        // existing but empty section returns true and clears it.
        QTest::newRow("no section: the list stays") << QByteArray("[Other]\nHistory0=a\n") << 15 << desk << false
                                                    << before;
        QTest::newRow("empty section: the list is emptied") << QByteArray("[Directories]\n") << 15 << desk << true
                                                            << QStringList{};
    }
    void load()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, maximum);
        QFETCH(HistoryVariant, variant);
        QFETCH(bool, found);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        // The list starts as {"kept"}, so a load that does not touch it can be told apart from one
        // that empties it.
        HistoryItems items = historyItems({QStringLiteral("kept")});
        QCOMPARE(LoadHistory(iniFrom(dir, ini), Section, items, maximum, variant), found);
        QCOMPARE(historyTexts(items), expected);
    }

    void save_data()
    {
        QTest::addColumn<bool>("erase");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("values");

        // With erase set, the five old keys vanish and only History0..2 hold the new texts.
        QTest::newRow("erased: exactly the new items") << true << 15 << QStringList{"History0", "History1", "History2"}
                                                       << QStringList{"x", "y", "z"};
        // Without erase, keys 0..2 are overwritten, and History3 and History4 keep their old
        // values after them.
        QTest::newRow("not erased: older keys beyond stay")
            << false << 15 << (QStringList{"History0", "History1", "History2"} + QStringList{"History3", "History4"})
            << QStringList{"x", "y", "z", "old3", "old4"};
        // Three texts with maximum 2: "z" is not written, and erase removes every old key.
        QTest::newRow("maximum below the count") << true << 2 << QStringList{"History0", "History1"}
                                                 << QStringList{"x", "y"};
    }
    void save()
    {
        QFETCH(bool, erase);
        QFETCH(int, maximum);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, values);
        QTemporaryDir dir;
        // Five old entries sit between two other sections, so the test can show that SaveHistory
        // changes only its own section.
        QByteArray text = "[Config]\nLastDir=/p\n[Directories]\n";
        for (int i = 0; i < 5; ++i)
            text += "History" + QByteArray::number(i) + "=old" + QByteArray::number(i) + "\n";
        IniFile ini = iniFrom(dir, text + "[After]\nkey=1\n");

        SaveHistory(ini, Section, erase, maximum, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
        // The ini is saved and read back from disk, so the checks see what the file holds, not the
        // in-memory object.
        ini.save();

        const IniFile back(ini.fileName());
        // Compared as an ordered list: the keys must come back in index order.
        QCOMPARE(back.keys(Section), keys);
        QStringList read;
        for (const QString &key : keys)
            read.append(back.readString(Section, key));
        QCOMPARE(read, values);
        QCOMPARE(back.readString(QStringLiteral("Config"), QStringLiteral("LastDir")), QStringLiteral("/p"));
        QCOMPARE(back.readString(QStringLiteral("After"), QStringLiteral("key")), QStringLiteral("1"));
    }

    void saveAndLoadAgain()
    {
        QTemporaryDir dir;
        IniFile ini(dir.filePath(QStringLiteral("s.ini")));
        // A non-ASCII path, a backslash and an '=' inside the value must all survive the write and
        // the read unchanged.
        const QStringList texts{QStringLiteral("/home/me/ä b"), QStringLiteral("C:\\Work"), QStringLiteral("x=y")};
        SaveHistory(ini, Section, true, 15, texts);
        ini.save();
        HistoryItems items;
        // Called without a variant, so the default comparison is used; the three texts differ
        // anyway.
        QVERIFY(LoadHistory(IniFile(ini.fileName()), Section, items, 15));
        QCOMPARE(historyTexts(items), texts);
    }

    void add_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("s");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("after");

        QStringList full = letters(15);
        // Adding "new" to a full list of 15 pushes out the last entry: the result is "new"
        // followed by a to n.
        QStringList added = QStringList{"new"} + full.mid(0, 14);
        QTest::newRow("new value into a full list of 15") << full << "new" << 15 << added;
        QTest::newRow("new value below the maximum") << QStringList{"a"} << "b" << 15 << QStringList{"b", "a"};
        // The case-insensitive match "C:\Work" is taken out of its place, and the new spelling
        // goes to the front.
        QTest::newRow("known value in another letter case moves up and takes it")
            << QStringList{"C:\\Work", "D:\\x"} << "c:\\work" << 15 << QStringList{"c:\\work", "D:\\x"};
        // "C" matches "c" at index 2; the list does not grow, so nothing is dropped at maximum 3.
        QTest::newRow("known value further down") << QStringList{"a", "b", "c"} << "C" << 3 << QStringList{"C", "a", "b"};
        QTest::newRow("empty value changes nothing") << QStringList{"a", "b"} << "" << 15 << QStringList{"a", "b"};
        // A maximum of 0, or one below 0, empties the list even when the text is new or already
        // known.
        QTest::newRow("maximum 0 keeps nothing") << QStringList{"a", "b"} << "c" << 0 << QStringList{};
        QTest::newRow("maximum 0 on an empty list") << QStringList{} << "c" << 0 << QStringList{};
        QTest::newRow("negative maximum keeps nothing") << QStringList{"a"} << "a" << -1 << QStringList{};
    }
    void add()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, s);
        QFETCH(int, maximum);
        QFETCH(QStringList, after);
        HistoryItems items = historyItems(before);
        AddToHistory(items, s, maximum);
        QCOMPARE(historyTexts(items), after);
    }

    void addMovesTheObjectWithItsText()
    {
        HistoryItems items{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}, {QStringLiteral("c"), 3}};
        AddToHistory(items, QStringLiteral("B"), 15);
        // "B" matches "b": the item moves to the front under the new text and keeps object 2.
        const HistoryItems expected{{QStringLiteral("B"), 2}, {QStringLiteral("a"), 1}, {QStringLiteral("c"), 3}};
        QCOMPARE(items, expected);
        // "d" is new and gets an empty object. Limited to 3, the list drops "c", so "a" becomes
        // last.
        AddToHistory(items, QStringLiteral("d"), 3);
        QCOMPARE(items.first(), (HistoryItem{QStringLiteral("d"), {}}));
        QCOMPARE(items.last(), (HistoryItem{QStringLiteral("a"), 1}));
    }

    // Selected items move by one place; those at the edge, and those lying against them,
    // stay, so that no selected item passes another.
    void moves_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QList<int>>("moved");

        // Index 0 is at the edge and 1 lies against it, so both stay; only 3 swaps with 2, giving
        // abdce. The result lists the new positions of the selected items.
        QTest::newRow("up: 0 and 1 stay, 3 to 2") << true << QList<int>{0, 1, 3} << "abdce" << QList<int>{0, 1, 2};
        // The selection is sorted before moving, so the order in which it is given does not change
        // the result.
        QTest::newRow("up: in any order given") << true << QList<int>{3, 0, 1} << "abdce" << QList<int>{0, 1, 2};
        // 2 and 3 each move up one place, over b: acdbe, now at 1 and 2.
        QTest::newRow("up: a block moves together") << true << QList<int>{2, 3} << "acdbe" << QList<int>{1, 2};
        // 0 stays, and 2 moves into the gap at 1, giving acbde.
        QTest::newRow("up: 0 and 2 close up") << true << QList<int>{0, 2} << "acbde" << QList<int>{0, 1};
        QTest::newRow("up: the first item stays") << true << QList<int>{0} << "abcde" << QList<int>{0};
        // When moving down, 4 is at the edge and 3 lies against it; 1 swaps with 2. Positions come
        // back from the bottom up: 4, 3, 2.
        QTest::newRow("down: 4 and 3 stay, 1 to 2") << false << QList<int>{1, 3, 4} << "acbde" << QList<int>{4, 3, 2};
        QTest::newRow("down: a block moves together") << false << QList<int>{1, 2} << "adbce" << QList<int>{3, 2};
        QTest::newRow("down: the last item stays") << false << QList<int>{4} << "abcde" << QList<int>{4};
        QTest::newRow("nothing selected") << true << QList<int>{} << "abcde" << QList<int>{};
        // 7 and -1 are ignored; 2 swaps with 3, giving abdce and a single new position, 3.
        QTest::newRow("positions outside the list are passed over") << false << QList<int>{7, 2, -1} << "abdce"
                                                                    << QList<int>{3};
    }
    void moves()
    {
        QFETCH(bool, up);
        QFETCH(QList<int>, selected);
        QFETCH(QString, order);
        QFETCH(QList<int>, moved);
        HistoryEdit edit(historyItems(letters(5)));
        QCOMPARE(up ? edit.moveUp(selected) : edit.moveDown(selected), moved);
        QCOMPARE(historyTexts(edit.items()).join(QString()), order);
        // Moving never counts as removing.
        QVERIFY(edit.removed().isEmpty());
    }

    void remove_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<int>("newCurrent");

        // Removing b from abcd leaves acd, and current index 1 is still valid.
        QTest::newRow("current stays") << QList<int>{1} << 1 << "acd" << "b" << 1;
        // Removing c and d leaves ab; current 3 is past the end and becomes the last index, 1.
        // Removed items are listed from the highest position down: "dc".
        QTest::newRow("current past the end becomes the last") << QList<int>{2, 3} << 3 << "ab" << "dc" << 1;
        // With no items left there is no current index, so -1 is returned.
        QTest::newRow("every item: an empty list without current") << QList<int>{0, 1, 2, 3} << 2 << "" << "dcba"
                                                                   << -1;
        // A current index of -1 stays -1.
        QTest::newRow("without a current item") << QList<int>{0} << -1 << "bcd" << "a" << -1;
    }
    void remove()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, current);
        QFETCH(QString, left);
        QFETCH(QString, removed);
        QFETCH(int, newCurrent);
        HistoryEdit edit(historyItems(letters(4)));
        QCOMPARE(edit.remove(selected, current), newCurrent);
        QCOMPARE(historyTexts(edit.items()).join(QString()), left);
        QCOMPARE(historyTexts(edit.removed()).join(QString()), removed);
    }

    void removedItemsKeepTheirObjects()
    {
        auto object = std::make_shared<int>(7);
        std::weak_ptr<int> watch = object;
        // The object is a shared_ptr held inside the item's QVariant; the weak_ptr watches whether
        // it is still alive.
        HistoryEdit edit({{QStringLiteral("a"), QVariant::fromValue(object)}, {QStringLiteral("b"), {}}});
        // From here on the QVariant in the edit holds the only reference.
        object.reset();
        edit.remove({0}, 0);
        // Removing the item keeps its object alive through removed().
        QVERIFY(!watch.expired());
        QCOMPARE(*edit.removed().first().object.value<std::shared_ptr<int>>(), 7);
        // Replacing the edit drops the last reference, so the watched object is freed.
        edit = HistoryEdit();
        QVERIFY(watch.expired());
    }

    void rename_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("order");

        QTest::newRow("new text") << 1 << "x" << true << "a,x,c";
        // Renaming an item to its own text in another letter case is allowed. Clashing with
        // another item's text, ignoring case, is refused, and so is an index past the end.
        QTest::newRow("own text in another letter case") << 1 << "B" << true << "a,B,c";
        QTest::newRow("another item's text in another letter case") << 1 << "C" << false << "a,b,c";
        QTest::newRow("no such item") << 3 << "x" << false << "a,b,c";
    }
    void rename()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(bool, done);
        QFETCH(QString, order);
        HistoryEdit edit({{QStringLiteral("a"), {}}, {QStringLiteral("b"), 42}, {QStringLiteral("c"), {}}});
        QCOMPARE(edit.rename(index, text), done);
        QCOMPARE(historyTexts(edit.items()).join(QLatin1Char(',')), order);
        // In every row item 1 keeps its object 42: a rename changes only the text.
        QCOMPARE(edit.items()[1].object, QVariant(42));
    }
};

QTEST_MAIN(TestHistoryList)
#include "tst_historylist.moc"
