/*
 * Drives the history-list editor through its modal run and checks what it shows, how its move,
 * edit and remove buttons rearrange the list, and what it hands back to the caller. Each test
 * builds a HistoryItems list, calls runEditor, and works the open dialog from a handler that
 * ModalDialogDriver runs once the dialog is shown. The handler must end the dialog with OK, Cancel
 * or a key, or the call never returns. Checks inside the handler see the dialog's widgets, and
 * checks after it see the caller's list, position and return value, so both sides of each action
 * are covered.
 */
#include "dialogs/EditHistListDialog.h"
#include "dialogs/InputTextDialog.h"
#include "dialogs/HistoryCombo.h"
#include "frame/Placement.h"

#include "MessageBoxDriver.h"
#include "ModalDialogDriver.h"
#include "GuiTestMain.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

using namespace lexmint;

namespace {

using Handler = std::function<void(TEditHistListDialog *)>;

// Builds n items whose texts run a, b, c, ... and whose objects are the matching indices 0, 1, 2,
// ..., so any item's object can be checked against its letter after a move, as the moves test
// does.
HistoryItems lettered(int n)
{
    HistoryItems items;
    for (int i = 0; i < n; ++i)
        items.append(HistoryItem{QString(QChar(u'a' + i)), i});
    return items;
}

// Joins the shown texts without separators; with single-letter items this gives a compact order
// such as "abdce".
QString shownOrder(const QListWidget *list)
{
    QString order;
    for (int i = 0; i < list->count(); ++i)
        order += list->item(i)->text();
    return order;
}

// Returns the indices of selected rows in ascending order, whatever order they were selected in.
QList<int> selectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.append(i);
    return rows;
}

void selectRows(QListWidget *list, const QList<int> &rows)
{
    // Clearing first makes the given rows the whole selection, replacing whatever the dialog
    // selected from the start position.
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

// Runs the editor on list; the handler works the dialog and ends it.
bool runEditor(HistoryItems &list, int &position, bool allowEdit, const Handler &handler, QPoint pos = QPoint(50, 50))
{
    // The driver is set up before EditHistList because the dialog is modal: the handler has to be
    // in place when the dialog appears, since control returns here only after the dialog closes.
    ModalDialogDriver<TEditHistListDialog> driver(handler);
    const bool ok = EditHistList(pos, QString(), QStringLiteral("Files:"), list, true, allowEdit, position);
    // A dialog that never appeared only gives a warning; the test's own comparisons are left to
    // fail.
    if (!driver.handled())
        qWarning("the editor was not shown");
    return ok;
}

} // namespace

class TestEditHistListDialog : public QObject {
    Q_OBJECT
private slots:
    void controls_data()
    {
        // The object names are what the tests below reach as members; each row checks that a child
        // with that name exists and is of the listed class.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("lbDesc") << "lbDesc" << "QLabel";
        QTest::newRow("lbxStringList") << "lbxStringList" << "QListWidget";
        QTest::newRow("btnEdit") << "btnEdit" << "QPushButton";
        QTest::newRow("btnDelete") << "btnDelete" << "QPushButton";
        QTest::newRow("gbxMove") << "gbxMove" << "QGroupBox";
        QTest::newRow("UpBtn") << "UpBtn" << "QPushButton";
        QTest::newRow("DownBtn") << "DownBtn" << "QPushButton";
        QTest::newRow("OKBtn") << "OKBtn" << "QPushButton";
        QTest::newRow("CancelBtn") << "CancelBtn" << "QPushButton";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        TEditHistListDialog dialog;
        QWidget *w = dialog.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // inherits accepts subclasses, so a derived widget still passes; the failure message names
        // the class actually found.
        QVERIFY2(w->inherits(kind.toLatin1().constData()), w->metaObject()->className());
    }

    void startState_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("allowEdit");
        QTest::addColumn<QList<int>>("selected");
        // A position inside the list selects that row at the start; a position past the end (5 of
        // 4 items) or -1 selects nothing. The edit button shows only when editing is allowed.
        QTest::newRow("position inside the list") << 2 << true << QList<int>{2};
        QTest::newRow("position outside the list") << 5 << false << QList<int>{};
        QTest::newRow("no position") << -1 << false << QList<int>{};
    }
    void startState()
    {
        QFETCH(int, position);
        QFETCH(bool, allowEdit);
        QFETCH(QList<int>, selected);
        HistoryItems list = lettered(4);
        const bool ok = runEditor(list, position, allowEdit, [&](TEditHistListDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Edit list entries"));
            QCOMPARE(d->lbDesc->text(), QStringLiteral("Files:"));
            QCOMPARE(shownOrder(d->lbxStringList), QStringLiteral("abcd"));
            QCOMPARE(selectedRows(d->lbxStringList), selected);
            QCOMPARE(d->btnEdit->isVisible(), allowEdit);
            QVERIFY(d->btnDelete->isVisible());
            QVERIFY(d->gbxMove->isVisible());
            // The OK button being default is what lets Enter confirm, as the keyboard test relies
            // on.
            QVERIFY(d->OKBtn->isDefault());
            QVERIFY(d->DelList().isEmpty());
            d->CancelBtn->click();
        });
        // Cancel ends the run, so the editor reports false whatever the handler looked at.
        QVERIFY(!ok);
    }

    void moves_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QList<int>>("selectedAfter");
        QTest::addColumn<int>("current");

        // Worked case for moving up over abcde with rows 0, 1, 3 selected: row 0 is at the top and
        // row 1 is blocked by the selected row above it, so only d swaps with c, giving abdce with
        // rows 0, 1, 2 selected.
        QTest::newRow("up: 0 and 1 stay, 3 to 2") << true << QList<int>{0, 1, 3} << "abdce" << QList<int>{0, 1, 2} << 0;
        QTest::newRow("up: one item") << true << QList<int>{4} << "abced" << QList<int>{3} << 3;
        QTest::newRow("down: 4 and 3 stay, 1 to 2") << false << QList<int>{1, 3, 4} << "acbde" << QList<int>{2, 3, 4}
                                                    << 4;
        // Moving rows 0 and 2 down swaps a with b and c with d independently: abcde becomes badce
        // with rows 1 and 3 selected and row 3 current.
        QTest::newRow("down: 0 and 2") << false << QList<int>{0, 2} << "badce" << QList<int>{1, 3} << 3;
    }
    void moves()
    {
        QFETCH(bool, up);
        QFETCH(QList<int>, selected);
        QFETCH(QString, order);
        QFETCH(QList<int>, selectedAfter);
        QFETCH(int, current);
        HistoryItems list = lettered(5);
        int position = -1;
        const bool ok = runEditor(list, position, false, [&](TEditHistListDialog *d) {
            selectRows(d->lbxStringList, selected);
            (up ? d->UpBtn : d->DownBtn)->click();
            QCOMPARE(shownOrder(d->lbxStringList), order);
            QCOMPARE(selectedRows(d->lbxStringList), selectedAfter);
            QCOMPARE(d->lbxStringList->currentRow(), current);
            d->OKBtn->click();
        });
        QVERIFY(ok);
        QString texts;
        // After OK the caller's list takes the shown order, and each item must still carry the
        // object it was built with.
        for (const HistoryItem &item : std::as_const(list)) {
            texts += item.text;
            QCOMPARE(item.object.toInt(), item.text.at(0).unicode() - u'a');   // objects moved with their texts
        }
        QCOMPARE(texts, order);
    }

    // The edit goes through the text-input dialog; a text that another item already has
    // (letter case ignored) is refused with a message and changes nothing.
    void edit_data()
    {
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("order");

        QTest::newRow("another item's text in another case") << "C" << "Item \"C\" already exists!" << "a,b,c";
        QTest::newRow("own text in another case") << "B" << "" << "a,B,c";
        QTest::newRow("new text") << "x y" << "" << "a,x y,c";
    }
    void edit()
    {
        QFETCH(QString, newText);
        QFETCH(QString, error);
        QFETCH(QString, order);
        HistoryItems list = lettered(3);
        // Position 1 selects b at the start, so the edit button works on b, and the input dialog
        // is expected to open with b's text.
        int position = 1;
        QPoint errorAt;
        QPoint expectedAt;
        QString inputTitle;
        QString inputLabel;
        QString inputText;
        const bool ok = runEditor(list, position, true, [&](TEditHistListDialog *d) {
            // Both drivers sit inside the editor's handler because the input dialog and the
            // message box open only while the editor runs, when the edit button is clicked.
            ModalDialogDriver<TInputTextDialog> input([&](TInputTextDialog *t) {
                inputTitle = t->windowTitle();
                inputLabel = t->Descriptor->text();
                inputText = t->TextFeld->currentText();
                t->TextFeld->setEditText(newText);
                t->OKBtn->click();
            });
            MessageBoxDriver box([&](QMessageBox *b) {
                errorAt = b->pos();
                // The message box is expected at the edit button's top-left corner, moved into the
                // work area by the same clamp; in cases without a message both points stay
                // default-constructed and compare equal.
                expectedAt = TopLeftPos(d->btnEdit);
                ClampToWorkArea(expectedAt, b->height(), b->width());
                b->button(QMessageBox::Ok)->click();
            });
            d->btnEdit->click();
            QVERIFY(input.handled());
            // Only a clash gives a message, and its text then names the typed text; the edited row
            // stays current and selected either way.
            QCOMPARE(box.handled(), !error.isEmpty());
            QCOMPARE(box.text(), error);
            QVERIFY(d->isVisible());
            QCOMPARE(d->lbxStringList->currentRow(), 1);
            QCOMPARE(selectedRows(d->lbxStringList), QList<int>{1});
            d->OKBtn->click();
        });
        QVERIFY(ok);
        QCOMPARE(inputTitle, QStringLiteral("Edit item"));
        QCOMPARE(inputLabel, QStringLiteral("Files:"));
        QCOMPARE(inputText, QStringLiteral("b"));
        QCOMPARE(errorAt, expectedAt);
        // A refused text leaves a,b,c; an accepted one, even b's own text in another case,
        // replaces b in place while its object 1 stays and the position still points at it.
        QCOMPARE(historyTexts(list).join(QLatin1Char(',')), order);
        QCOMPARE(list[1].object, QVariant(1));
        QCOMPARE(position, 1);
    }

    // Removed items keep their objects until the editor ends: OK releases them with the
    // list's new content, Cancel leaves the caller's list as it was.
    void removeEverything_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void removeEverything()
    {
        QFETCH(bool, ok);
        HistoryItems list;
        // Weak pointers watch the objects without keeping them alive, so expired() shows when the
        // last owner is gone; the loop's own shared_ptr ends with each iteration, leaving the list
        // items as the only owners.
        std::vector<std::weak_ptr<QString>> watch;
        for (const char *name : {"a", "b", "c"}) {
            auto object = std::make_shared<QString>(QString::fromLatin1(name));
            watch.push_back(object);
            list.append(HistoryItem{QString::fromLatin1(name), QVariant::fromValue(object)});
        }
        int position = 1;
        const bool result = runEditor(list, position, false, [&](TEditHistListDialog *d) {
            d->lbxStringList->selectAll();
            d->btnDelete->click();
            QCOMPARE(d->lbxStringList->count(), 0);
            QCOMPARE(d->lbxStringList->currentRow(), -1);
            // The deleted items are collected in DelList, and the watched objects stay alive while
            // the dialog runs, so a Cancel can give them back.
            QCOMPARE(d->DelList().size(), 3);
            for (const auto &w : watch)
                QVERIFY(!w.expired());
            d->btnDelete->click();   // nothing selected: nothing happens
            QCOMPARE(d->DelList().size(), 3);
            (ok ? d->OKBtn : d->CancelBtn)->click();
        });
        QCOMPARE(result, ok);
        if (ok) {
            QVERIFY(list.isEmpty());
            // After removing everything the position becomes -1, since no item is left to point
            // at.
            QCOMPARE(position, -1);
            for (const auto &w : watch)
                QVERIFY(w.expired());
        } else {
            QCOMPARE(historyTexts(list), QStringList({"a", "b", "c"}));
            QCOMPARE(position, 1);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(list[i].object.value<std::shared_ptr<QString>>().get(), watch[i].lock().get());
        }
    }

    void removeKeepsTheCurrentPlace_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("currentAfter");
        QTest::newRow("middle item") << QList<int>{1} << 1 << "acd" << 1;
        // With c and d removed from abcd and d current, the current row falls to 1, the new last
        // row, and it is the only row selected.
        QTest::newRow("last items: the new last becomes current") << QList<int>{2, 3} << 3 << "ab" << 1;
    }
    void removeKeepsTheCurrentPlace()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, current);
        QFETCH(QString, order);
        QFETCH(int, currentAfter);
        HistoryItems list = lettered(4);
        int position = -1;
        runEditor(list, position, false, [&](TEditHistListDialog *d) {
            d->lbxStringList->setCurrentRow(current);
            selectRows(d->lbxStringList, selected);
            d->btnDelete->click();
            QCOMPARE(shownOrder(d->lbxStringList), order);
            QCOMPARE(d->lbxStringList->currentRow(), currentAfter);
            QCOMPARE(selectedRows(d->lbxStringList), QList<int>{currentAfter});
            d->OKBtn->click();
        });
        QCOMPARE(historyTexts(list).join(QString()), order);
    }

    // Without editing, the item selected at the start is followed to its new place.
    void positionFollowsTheItem_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("position");
        QTest::newRow("moved up") << "up" << 1;
        QTest::newRow("removed") << "remove" << -1;
        QTest::newRow("untouched") << "" << 2;
    }
    void positionFollowsTheItem()
    {
        QFETCH(QString, action);
        QFETCH(int, position);
        HistoryItems list = lettered(4);
        // Position 2 selects c: moving it up puts it at row 1, removing it leaves nothing to point
        // at, and making row 0 current before OK shows that the result follows c rather than the
        // current row.
        int pos = 2;
        QVERIFY(runEditor(list, pos, false, [&](TEditHistListDialog *d) {
            if (action == u"up")
                d->UpBtn->click();
            else if (action == u"remove")
                d->btnDelete->click();
            d->lbxStringList->setCurrentRow(0);
            d->OKBtn->click();
        }));
        QCOMPARE(pos, position);
    }

    void keyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ok");
        QTest::newRow("Enter confirms") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << false;
    }
    void keyboard()
    {
        QFETCH(int, key);
        QFETCH(bool, ok);
        HistoryItems list = lettered(3);
        int position = 0;
        const bool result = runEditor(list, position, false, [&](TEditHistListDialog *d) {
            // QTRY waits because focus arrives only after the dialog is shown and events are
            // processed.
            QTRY_VERIFY(d->lbxStringList->hasFocus());
            QTest::keyClick(d->lbxStringList, Qt::Key_Down, Qt::ControlModifier);   // moves a down
            QTRY_COMPARE(shownOrder(d->lbxStringList), QStringLiteral("bac"));
            // Enter or Escape alone ends the dialog here, so the handler clicks no button.
            QTest::keyClick(d->lbxStringList, Qt::Key(key));
        });
        QCOMPARE(result, ok);
        // The reordering reaches the caller only when the dialog is accepted.
        QCOMPARE(historyTexts(list).join(QString()), ok ? QStringLiteral("bac") : QStringLiteral("abc"));
    }

    void placement_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("centred");
        // 30000 lies past any screen, so the dialog must be pulled back into the work area; a
        // negative coordinate is expected to centre it instead.
        QTest::newRow("far outside: moved into the work area") << QPoint(30000, 30000) << false;
        QTest::newRow("negative coordinate: centred") << QPoint(-1, 200) << true;
    }
    void placement()
    {
        QFETCH(QPoint, pos);
        QFETCH(bool, centred);
        HistoryItems list = lettered(2);
        int position = -1;
        runEditor(
            list, position, false,
            [&](TEditHistListDialog *d) {
                const QRect area = d->screen()->availableGeometry();
                QVERIFY(area.contains(d->frameGeometry()));
                // (up to the window frame, which is known only once the dialog is shown)
                const int frame = d->frameGeometry().width() - d->width();
                if (centred)
                    QVERIFY(qAbs(d->frameGeometry().center().x() - area.center().x()) <= frame + 1);
                d->CancelBtn->click();
            },
            pos);
    }
};

LEXMINT_GUI_TEST_MAIN(TestEditHistListDialog)
#include "tst_edithistlistdialog.moc"
