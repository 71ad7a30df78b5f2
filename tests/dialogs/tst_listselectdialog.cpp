/*
 * Qt Test cases for TListSelectDialog, a popup list that reports a row's number through the
 * OnSelect signal. They check how ShowList sizes the popup against a requested height and a least
 * width, and how clicks and keys pick a row and hide it. They also check that a click elsewhere
 * closes it with no choice, and how items are added and read back. Each test builds its own
 * dialog, fills it with Assign, AddItem or AddList, and calls ShowList at a point before driving
 * input. The helpers read text widths and row geometry straight from lbxList.
 */
#include "dialogs/ListSelectDialog.h"
#include "frame/ScaledPixels.h"
#include "GuiTestMain.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace lexmint;

namespace {

// Three texts that most tests load, so three rows are expected whenever these are assigned.
const QStringList Presets{QStringLiteral("Delphi files"), QStringLiteral("Lazarus files"),
                          QStringLiteral("Cpp Builder files")};

// Returns the largest text advance among all items, measured with the list widget's own font; an
// empty dialog gives 0.
int widestOf(const TListSelectDialog &list)
{
    int widest = 0;
    for (int i = 0; i < list.count(); ++i)
        widest = std::max(widest, list.lbxList->fontMetrics().horizontalAdvance(list.GetItem(i)));
    return widest;
}

// Rectangle of one row inside the list's viewport; tests click its centre or check that it fits.
QRect rowRect(const TListSelectDialog &list, int row)
{
    return list.lbxList->visualItemRect(list.lbxList->item(row));
}

} // namespace

class TestListSelectDialog : public QObject {
    Q_OBJECT
private slots:
    void height_data()
    {
        QTest::addColumn<int>("askedHeight");   // in rows; 0: none
        QTest::addColumn<bool>("allRowsShown");
        // Zero rows gives an asked height of 0. Five rows is more than three need, so the popup
        // shrinks to fit; two rows is less, so the popup keeps the asked height.
        QTest::newRow("no height: every row") << 0 << true;
        QTest::newRow("more than the rows need: every row") << 5 << true;
        QTest::newRow("less than the rows need: as asked") << 2 << false;
    }
    void height()
    {
        QFETCH(int, askedHeight);
        QFETCH(bool, allRowsShown);
        TListSelectDialog list;
        list.Assign(Presets);
        // Converts the row count into pixels, so all three cases scale with the row height.
        const int asked = askedHeight * list.rowHeight();
        list.ShowList(QPoint(100, 100), asked);
        QVERIFY(list.isVisible());
        if (allRowsShown) {
            // For example, with a row height of 20 and a scale of 1 this is 3 * 20 + 6 = 66.
            QCOMPARE(list.height(), 3 * list.rowHeight() + scaledPixels(6, &list));
            // A maximum of 0 means there is nothing to scroll.
            QCOMPARE(list.lbxList->verticalScrollBar()->maximum(), 0);
            QVERIFY(list.lbxList->viewport()->rect().contains(rowRect(list, 2)));
        } else {
            QCOMPARE(list.height(), asked);
        }
    }

    void width_data()
    {
        QTest::addColumn<int>("extra");   // FWidth beyond the widest item
        QTest::addColumn<bool>("listWidth");
        // Widest minus 1000 is clamped to 0 for any text narrower than 1000 pixels, so the popup
        // falls back to the widest item plus 22 scaled pixels.
        QTest::newRow("no least width: the widest item") << -1000 << false;
        QTest::newRow("least width above the items") << 200 << true;
    }
    void width()
    {
        QFETCH(int, extra);
        QFETCH(bool, listWidth);
        TListSelectDialog list;
        list.Assign(Presets);
        const int widest = widestOf(list);
        // Clamped so that setWidth never receives a negative value.
        list.setWidth(std::max(0, widest + extra));
        list.ShowList(QPoint(100, 100));
        QCOMPARE(list.width(), listWidth ? widest + extra : widest + scaledPixels(22, &list));
    }

    // A click on a row hands its number over and closes the list.
    void clickChooses_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("number");
        // The number belongs to the text, not the row. Unsorted, Cpp Builder files is row 2.
        // Sorted, it moves to row 0, and both rows report 12.
        QTest::newRow("as added") << false << 2 << 12;
        QTest::newRow("sorted: the row's own number") << true << 0 << 12;
    }
    void clickChooses()
    {
        QFETCH(bool, sorted);
        QFETCH(int, row);
        QFETCH(int, number);
        TListSelectDialog list;
        // Sorting is switched on before any item is added.
        list.setSorted(sorted);
        list.AddItem(QStringLiteral("Delphi files"), 10);
        list.AddItem(QStringLiteral("Lazarus files"), 11);
        list.AddItem(QStringLiteral("Cpp Builder files"), 12);
        QSignalSpy chosen(&list, &TListSelectDialog::OnSelect);
        list.ShowList(QPoint(100, 100));
        // Clicks go to the viewport, which is where the list widget takes mouse input.
        QTest::mouseClick(list.lbxList->viewport(), Qt::LeftButton, {}, rowRect(list, row).center());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), number);
        QVERIFY(!list.isVisible());
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("chosen");   // -1: none
        // Assign with 0 makes row 0 current, and Down moves to row 1, so Enter reports 1.
        QTest::newRow("Enter chooses the current row") << int(Qt::Key_Return) << 1;
        QTest::newRow("Escape closes without a choice") << int(Qt::Key_Escape) << -1;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, chosen);
        TListSelectDialog list;
        list.Assign(Presets, 0);
        QSignalSpy spy(&list, &TListSelectDialog::OnSelect);
        list.ShowList(QPoint(100, 100));
        // Focus may only arrive after events are processed, so the check is retried.
        QTRY_VERIFY(list.lbxList->hasFocus());
        QTest::keyClick(list.lbxList, Qt::Key_Down);
        QTest::keyClick(list.lbxList, Qt::Key(key));
        QVERIFY(!list.isVisible());
        QCOMPARE(spy.size(), chosen < 0 ? 0 : 1);
        if (chosen >= 0)
            QCOMPARE(spy.first().first().toInt(), chosen);
    }

    void clickElsewhereCloses()
    {
        // A shown and exposed top-level window gives the popup a parent and a real surface for the
        // outside click.
        QWidget window;
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TListSelectDialog list(&window);
        list.Assign(Presets);
        QSignalSpy spy(&list, &TListSelectDialog::OnSelect);
        // ShowList is given screen coordinates here, so the window point is mapped to global.
        list.ShowList(window.mapToGlobal(QPoint(10, 10)));
        QVERIFY(list.isVisible());
        // Through the window system, as a real click reaches the program.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(390, 290));
        QTRY_VERIFY(!list.isVisible());
        QCOMPARE(spy.size(), 0);
    }

    void itemsAndNumbers()
    {
        TListSelectDialog list;
        list.Add(QStringLiteral("a"));
        // The prefix goes in front of each added text, so c becomes *.c at index 2; index 3 is
        // past the end and reads as an empty string.
        list.AddList({QStringLiteral("b"), QStringLiteral("c")}, QStringLiteral("*."));
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.GetItem(2), QStringLiteral("*.c"));
        QCOMPARE(list.GetItem(3), QString());
        // Assign replaces the earlier three items, and its 0 makes row 0 current.
        list.Assign({QStringLiteral("x")}, 0);
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.lbxList->currentRow(), 0);
        list.Clear();
        list.ShowList(QPoint(10, 10));
        QVERIFY(!list.isVisible());   // an empty list is not shown
    }
};

// The project macro builds the test executable's main around this class.
LEXMINT_GUI_TEST_MAIN(TestListSelectDialog)
#include "tst_listselectdialog.moc"
