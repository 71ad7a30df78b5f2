/*
 * Qt Test cases for TSelectListItemsDialog, which lists NumberedText items as tickable rows sorted
 * without regard to case. A row starts ticked when bit 0 of its number is set. On OK, Execute
 * returns true and writes each row's tick back into bit 0 of the matching caller item, leaving the
 * other bits and the caller's order alone; Cancel returns false and changes nothing. choose runs
 * Execute with a handler through ModalDialogDriver. The other tests check the named controls, the
 * keyboard and the texts shown.
 */
#include "dialogs/SelectListItemsDialog.h"

#include "ModalDialogDriver.h"
#include "GuiTestMain.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace lexmint;

namespace {

// Row texts in display order, used to check the sorting.
QStringList rowsOf(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

// First row whose text matches exactly, or null when there is none.
QListWidgetItem *rowNamed(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// The items are taken by reference so that Execute can rewrite their numbers in place.
bool choose(QList<NumberedText> &items, const std::function<void(TSelectListItemsDialog *)> &handler,
            const QString &desc = QStringLiteral("Select the translations"))
{
    TSelectListItemsDialog dialog;
    ModalDialogDriver<TSelectListItemsDialog> driver(handler);
    const bool ok = dialog.Execute(QPoint(50, 50), QStringLiteral("Embed translations"), desc,
                                   QStringLiteral("/project/bin"), items);
    // A handler that never ran raises a warning and leaves the result unchecked.
    if (!driver.handled())
        qWarning("the chooser was not shown");
    return ok;
}

} // namespace

class TestSelectListItemsDialog : public QObject {
    Q_OBJECT
private slots:
    // These object names and classes are what the other tests reach through findChild and members.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("laDesc") << "laDesc" << "QLabel";
        QTest::newRow("laName") << "laName" << "QLabel";
        QTest::newRow("clItems") << "clItems" << "QListWidget";
        QTest::newRow("btSelNone") << "btSelNone" << "QPushButton";
        QTest::newRow("btSelAll") << "btSelAll" << "QPushButton";
        QTest::newRow("OKBtn") << "OKBtn" << "QPushButton";
        QTest::newRow("CancelBtn") << "CancelBtn" << "QPushButton";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        TSelectListItemsDialog dialog;
        QWidget *w = dialog.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QVERIFY2(w->inherits(kind.toLatin1().constData()), w->metaObject()->className());
    }

    // The rows are sorted, the caller's list is not: each tick must reach its own text,
    // and only bit 0 of its number changes.
    void ticksReachTheirTexts_data()
    {
        QTest::addColumn<QString>("action");   // "untick:NAME", "tick:NAME", "none", "all", "cancel"
        QTest::addColumn<QList<int>>("numbers");

        // The caller's list: zeta.mo 1, alpha.mo 1, Beta.mo 3, gamma.mo 2.
        QTest::newRow("nothing changed") << "" << QList<int>{1, 1, 3, 2};
        QTest::newRow("first row unticked") << "untick:alpha.mo" << QList<int>{1, 0, 3, 2};
        // Beta.mo has 3; clearing bit 0 leaves 2, and the other bit stays.
        QTest::newRow("row with more bits unticked") << "untick:Beta.mo" << QList<int>{1, 1, 2, 2};
        QTest::newRow("unticked row ticked") << "tick:gamma.mo" << QList<int>{1, 1, 3, 3};
        // Select none clears bit 0 everywhere, so 1, 1, 3, 2 become 0, 0, 2, 2.
        QTest::newRow("select none") << "none" << QList<int>{0, 0, 2, 2};
        QTest::newRow("select all") << "all" << QList<int>{1, 1, 3, 3};
        QTest::newRow("cancel") << "cancel" << QList<int>{1, 1, 3, 2};
    }
    void ticksReachTheirTexts()
    {
        QFETCH(QString, action);
        QFETCH(QList<int>, numbers);
        QList<NumberedText> items{{QStringLiteral("zeta.mo"), 1},
                                  {QStringLiteral("alpha.mo"), 1},
                                  {QStringLiteral("Beta.mo"), 3},
                                  {QStringLiteral("gamma.mo"), 2}};
        const bool ok = choose(items, [&](TSelectListItemsDialog *d) {
            // Beta.mo sorts between alpha.mo and gamma.mo, so the order ignores case.
            QCOMPARE(rowsOf(d->clItems), QStringList({"alpha.mo", "Beta.mo", "gamma.mo", "zeta.mo"}));
            // gamma.mo has 2 with bit 0 clear, so it starts unticked; Beta.mo has 3 with bit 0
            // set, so it starts ticked.
            QCOMPARE(rowNamed(d->clItems, QStringLiteral("gamma.mo"))->checkState(), Qt::Unchecked);
            QCOMPARE(rowNamed(d->clItems, QStringLiteral("Beta.mo"))->checkState(), Qt::Checked);
            if (action.startsWith(u"untick:"))
                rowNamed(d->clItems, action.mid(7))->setCheckState(Qt::Unchecked);
            else if (action.startsWith(u"tick:"))
                rowNamed(d->clItems, action.mid(5))->setCheckState(Qt::Checked);
            else if (action == u"none")
                d->btSelNone->click();
            else if (action == u"all")
                d->btSelAll->click();
            (action == u"cancel" ? d->CancelBtn : d->OKBtn)->click();
        });
        QCOMPARE(ok, action != u"cancel");
        QList<int> after;
        for (const NumberedText &item : std::as_const(items))
            after.append(item.number);
        QCOMPARE(after, numbers);
        // The caller's first item is still zeta.mo, so writing back did not reorder the list.
        QCOMPARE(items[0].text, QStringLiteral("zeta.mo"));
    }

    void spaceTicksTheCurrentRow()
    {
        // b.exe comes first in the caller's list, but a.exe sorts to row 0. Space unticks a.exe
        // and Return accepts the dialog.
        QList<NumberedText> items{{QStringLiteral("b.exe"), 1}, {QStringLiteral("a.exe"), 1}};
        QVERIFY(choose(items, [](TSelectListItemsDialog *d) {
            QTRY_VERIFY(d->clItems->hasFocus());
            QCOMPARE(d->clItems->currentRow(), 0);
            QTest::keyClick(d->clItems, Qt::Key_Space);
            QTest::keyClick(d->clItems, Qt::Key_Return);
        }));
        QCOMPARE(items[1].number, 0);   // a.exe, the first row
        QCOMPARE(items[0].number, 1);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("desc");
        QTest::newRow("with description") << "Select all executables where you want to embed the translations";
        QTest::newRow("without description") << "";
    }
    void texts()
    {
        QFETCH(QString, desc);
        QList<NumberedText> items{{QStringLiteral("a.mo"), 1}};
        choose(
            items,
            [&](TSelectListItemsDialog *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("Embed translations"));
                // The description label is hidden when the description is empty.
                QCOMPARE(d->laDesc->isVisible(), !desc.isEmpty());
                QCOMPARE(d->laDesc->text(), desc);
                QCOMPARE(d->laName->text(), QStringLiteral("/project/bin"));
                // The directory is shown both as the name label and as the list's tooltip.
                QCOMPARE(d->clItems->toolTip(), QStringLiteral("/project/bin"));
                QVERIFY(d->OKBtn->isDefault());
                // The whole frame lies within the screen's available area.
                QVERIFY(d->screen()->availableGeometry().contains(d->frameGeometry()));
                d->CancelBtn->click();
            },
            desc);
    }
};

// The project macro builds the test executable's main around this class.
LEXMINT_GUI_TEST_MAIN(TestSelectListItemsDialog)
#include "tst_selectlistitemsdialog.moc"
