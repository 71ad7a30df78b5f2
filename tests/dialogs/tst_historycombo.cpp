/*
 * Tests the free functions that keep a QComboBox's history. LoadHistory and SaveHistory move its
 * items to and from numbered HistoryN keys of an ini section, and AddToHistory puts a text at the
 * front. The combo-box overload of EditHistList edits the items through the history-list editor.
 * When a negative maximum is given, the box's visible-item count serves as the item limit.
 */
#include "dialogs/EditHistListDialog.h"
#include "dialogs/HistoryCombo.h"
#include "platform/IniFile.h"

#include "ModalDialogDriver.h"
#include "TestFiles.h"
#include "GuiTestMain.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

const QString Section = QStringLiteral("Files");

QStringList itemsOf(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    return items;
}

} // namespace

class TestHistoryCombo : public QObject {
    Q_OBJECT
private slots:
    void load_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("items");

        const QByteArray three = "[Files]\nHistory0=a\nHistory1=b\nHistory2=c\n";
        // With a negative maximum and two visible items only History0 and History1 are read; an
        // ini without the section leaves the old items but still makes the first one current.
        QTest::newRow("negative maximum: the drop-down count") << three << -1 << QStringList{"a", "b"};
        QTest::newRow("given maximum") << three << 3 << QStringList{"a", "b", "c"};
        QTest::newRow("no section: the box keeps its items") << QByteArray("[Other]\n") << -1
                                                             << QStringList{"old1", "old2"};
    }
    void load()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, maximum);
        QFETCH(QStringList, items);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("s.ini")), ini);
        QComboBox box;
        // The visible-item count of 2 is the limit a negative maximum falls back to.
        box.setMaxVisibleItems(2);
        box.addItems({QStringLiteral("old1"), QStringLiteral("old2")});
        box.setCurrentIndex(1);
        LoadHistory(IniFile(dir.filePath(QStringLiteral("s.ini"))), Section, &box, maximum);
        QCOMPARE(itemsOf(box), items);
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.currentText(), items.first());
        // Loading makes the box editable but stops Enter from adding typed text as an item.
        QVERIFY(box.isEditable());
        QCOMPARE(box.insertPolicy(), QComboBox::NoInsert);
    }

    void saveUsesTheDropDownCount()
    {
        QTemporaryDir dir;
        IniFile ini(dir.filePath(QStringLiteral("s.ini")));
        ini.writeString(Section, QStringLiteral("History5"), QStringLiteral("stale"));
        QComboBox box;
        box.setMaxVisibleItems(2);
        box.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        SaveHistory(ini, Section, true, -1, &box);
        // The stale History5 key is gone and only two of the three items are written, so saving
        // replaces the section's keys up to the limit.
        QCOMPARE(ini.keys(Section), QStringList({"History0", "History1"}));
        QCOMPARE(ini.readString(Section, QStringLiteral("History1")), QStringLiteral("b"));
    }

    void addToAFullBox()
    {
        QComboBox box;
        box.setEditable(true);
        box.setMaxVisibleItems(15);
        for (int i = 0; i < 15; ++i)
            box.addItem(QStringLiteral("/p/%1").arg(i), i);
        // The box is full at 15 items, so adding /new drops the last one, /p/14, and makes the new
        // text current.
        AddToHistory(&box, QStringLiteral("/new"));
        QCOMPARE(box.count(), 15);
        QCOMPARE(box.itemText(0), QStringLiteral("/new"));
        QCOMPARE(box.itemText(14), QStringLiteral("/p/13"));
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.currentText(), QStringLiteral("/new"));

        // /P/7 matches /p/7 when case is ignored: that entry moves to the front with its data 7
        // and takes the new spelling, so the count stays 15.
        AddToHistory(&box, QStringLiteral("/P/7"));
        QCOMPARE(box.count(), 15);
        QCOMPARE(box.itemText(0), QStringLiteral("/P/7"));
        QCOMPARE(box.itemData(0), QVariant(7));
        QCOMPARE(box.itemText(1), QStringLiteral("/new"));
    }

    void addKeepsAFixedListFixed()
    {
        QComboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b")});
        AddToHistory(&box, QStringLiteral("c"));
        QVERIFY(!box.isEditable());
        // A non-editable box gets the text at the front and stays non-editable.
        QCOMPARE(itemsOf(box), QStringList({"c", "a", "b"}));
    }

    // The box's text is the folder the window works with; editing the list under it must
    // not change it, whether the editor ends with OK or Cancel.
    void editKeepsTheBoxText_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("OK") << true << QStringList{"b", "c", "a"};
        QTest::newRow("Cancel") << false << QStringList{"a", "b", "c"};
    }
    void editKeepsTheBoxText()
    {
        QFETCH(bool, ok);
        QFETCH(QStringList, items);
        QComboBox box;
        box.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        box.setEditable(true);
        box.setEditText(QStringLiteral("/typed/folder"));
        ModalDialogDriver<TEditHistListDialog> driver([&](TEditHistListDialog *d) {
            QVERIFY(d->btnDelete->isVisibleTo(d));
            QVERIFY(!d->btnEdit->isVisibleTo(d));
            QCOMPARE(d->lbxStringList->selectedItems().size(), 0);
            d->lbxStringList->setCurrentRow(0);
            d->DownBtn->click();
            // Row 0 moved down twice takes a from the top to the bottom, giving b, c, a when
            // accepted.
            d->DownBtn->click();
            (ok ? d->OKBtn : d->CancelBtn)->click();
        });
        QCOMPARE(EditHistList(QPoint(10, 10), QString(), QStringLiteral("Folders"), &box), ok);
        QVERIFY(driver.handled());
        QCOMPARE(itemsOf(box), items);
        // The typed text is not one of the items, yet it survives the editor either way.
        QCOMPARE(box.currentText(), QStringLiteral("/typed/folder"));
        QVERIFY(box.isEditable());
    }
};

LEXMINT_GUI_TEST_MAIN(TestHistoryCombo)
#include "tst_historycombo.moc"
