/*
 * Qt Test cases for TSelectDialog, a modal dialog with one button per choice plus a cancel button
 * and an optional tick box. Execute returns the clicked choice's index and adds 256 when the box
 * is ticked. Cancel, Escape and closing the window give -1, except that with no choices the lone
 * cancel button and Escape give 0. The same encoding, passed in as preSelection, ticks the box and
 * picks the focused button. Each test hands a handler to ModalDialogDriver, which works the dialog
 * while Execute blocks. The tests find buttons by the object names btChoiceN and btCancel, and
 * also check the grid layout, titles, icons, wide texts and the SelectDialog function.
 */
#include "dialogs/SelectDialog.h"
#include "frame/Mnemonics.h"

#include "ModalDialogDriver.h"
#include "GuiTestMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace lexmint;

namespace {

// Builds texts from Choice 1 to Choice n; a count of 0 gives an empty list.
QStringList choices(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("Choice %1").arg(i + 1);
    return texts;
}

// Looks a button up by object name; it returns null when no child has that name.
QPushButton *button(TSelectDialog *d, const QString &name)
{
    return d->findChild<QPushButton *>(name);
}

// Runs the dialog with the handler working it while it is shown; returns its result.
int run(TSelectDialog &dialog, const QStringList &buttons, const QString &option, int preSelection,
        const std::function<void(TSelectDialog *)> &handler, const QString &title = QStringLiteral("Title"),
        TMsgDlgType kind = mtConfirmation)
{
    // The driver is set up before Execute, because Execute returns only after the dialog has
    // closed.
    ModalDialogDriver<TSelectDialog> driver(handler);
    const int result = dialog.Execute(ScreenCenterPos, title, QStringLiteral("Caption"), kind, {}, buttons, option, 0,
                                      preSelection);
    // Any warning fails the test through init, so a dialog that was never shown makes the test
    // fail even if the result happens to match.
    if (!driver.handled())
        qWarning("the dialog was not shown");
    return result;
}

} // namespace

class TestSelectDialog : public QObject {
    Q_OBJECT
private slots:
    // Any warning fails the test, among them the helper's "not shown".
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void result_data()
    {
        QTest::addColumn<int>("choiceCount");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("action");   // a button's name, "escape" or "close"
        QTest::addColumn<int>("expected");

        // Index 1 plus 256 for the ticked box gives 257. Cancel, Escape and closing give -1
        // whether or not the box is ticked.
        QTest::newRow("second choice, box ticked") << 2 << true << "btChoice1" << 257;
        QTest::newRow("first choice, box unticked") << 2 << false << "btChoice0" << 0;
        QTest::newRow("cancel, box ticked") << 2 << true << "btCancel" << -1;
        QTest::newRow("escape, box ticked") << 2 << true << "escape" << -1;
        QTest::newRow("closed, box ticked") << 2 << true << "close" << -1;
        QTest::newRow("fifth of five") << 5 << false << "btChoice4" << 4;
        // With no choices the cancel button is the only button and counts as index 0, so it gives
        // 0, or 256 when ticked. Escape acts like it, but closing the window still gives -1.
        QTest::newRow("no choices: the one button") << 0 << false << "btCancel" << 0;
        QTest::newRow("no choices: the one button, ticked") << 0 << true << "btCancel" << 256;
        QTest::newRow("no choices: escape is the one button") << 0 << false << "escape" << 0;
        QTest::newRow("no choices: closed") << 0 << true << "close" << -1;
    }
    void result()
    {
        QFETCH(int, choiceCount);
        QFETCH(bool, tick);
        QFETCH(QString, action);
        QFETCH(int, expected);

        TSelectDialog dialog;
        const int r = run(dialog, choices(choiceCount), QStringLiteral("Remember"), -1, [&](TSelectDialog *d) {
            d->cbOption->setChecked(tick);
            if (action == QLatin1String("escape"))
                QTest::keyClick(d, Qt::Key_Escape);
            else if (action == QLatin1String("close"))
                d->close();
            else
                button(d, action)->click();
        });
        QCOMPARE(r, expected);
        // Once Execute returns, the dialog holds no push buttons.
        QVERIFY(dialog.findChildren<QPushButton *>().isEmpty());
    }

    void enterPressesTheFocusedButton()
    {
        TSelectDialog dialog;
        // A preSelection of 2 out of three choices focuses the third button, so Return on the
        // focused widget returns 2.
        const int r = run(dialog, choices(3), {}, 2, [](TSelectDialog *d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); });
        QCOMPARE(r, 2);
    }

    // Where each button sits: (row, column) of the three-column grid.
    void layout_data()
    {
        QTest::addColumn<int>("choiceCount");
        QTest::addColumn<QList<QPoint>>("cells");   // x: column, y: row; the cancel button last

        // With no choices the cancel button sits alone in the rightmost column.
        QTest::newRow("none") << 0 << QList<QPoint>{{2, 0}};
        QTest::newRow("two: one row, cancel last") << 2 << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}};
        // Three choices fill the first row, which pushes cancel into column 2 of a second row.
        QTest::newRow("three: cancel alone below") << 3 << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {2, 1}};
        // A short second row is right-aligned: the fourth choice takes column 1 and cancel takes
        // column 2.
        QTest::newRow("four: fourth and cancel right") << 4 << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 1}};
        QTest::newRow("five: a full second row") << 5 << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    }
    void layout()
    {
        QFETCH(int, choiceCount);
        QFETCH(QList<QPoint>, cells);

        TSelectDialog dialog;
        QList<QRect> placed;
        run(dialog, choices(choiceCount), {}, -1, [&](TSelectDialog *d) {
            for (int i = 0; i < choiceCount; ++i)
                placed << button(d, QStringLiteral("btChoice%1").arg(i))->geometry();
            placed << button(d, QStringLiteral("btCancel"))->geometry();
        });
        QCOMPARE(placed.size(), cells.size());
        // Each pair of buttons is compared by relative position rather than pixels. x order and
        // equal x follow the columns, y order follows the rows, and no two distinct buttons may
        // overlap.
        for (int a = 0; a < cells.size(); ++a) {
            for (int b = 0; b < cells.size(); ++b) {
                // Names the two buttons in the overlap failure message.
                const QByteArray pair = QByteArray::number(a) + " and " + QByteArray::number(b);
                QCOMPARE(placed[a].x() < placed[b].x(), cells[a].x() < cells[b].x());
                QCOMPARE(placed[a].x() == placed[b].x(), cells[a].x() == cells[b].x());
                QCOMPARE(placed[a].y() < placed[b].y(), cells[a].y() < cells[b].y());
                QVERIFY2(!placed[a].intersects(placed[b]) || a == b, pair.constData());
            }
        }
    }

    void preselection_data()
    {
        QTest::addColumn<int>("preSelection");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("focused");

        // 257 is 256 plus 1, which ticks the box and focuses btChoice1. 256 alone ticks the box
        // and leaves index 0, the first button.
        QTest::newRow("256 + 1") << 257 << true << "btChoice1";
        QTest::newRow("1") << 1 << false << "btChoice1";
        QTest::newRow("256 alone: first button") << 256 << true << "btChoice0";
        QTest::newRow("0: first button") << 0 << false << "btChoice0";
        QTest::newRow("none") << -1 << false << "btCancel";
        // With two choices, an index of 2 or more has no choice button and falls to cancel. In 256
        // + 9 the box is ticked and index 9 also falls to cancel, and -1 focuses cancel too.
        QTest::newRow("the number of choices is the cancel button") << 2 << false << "btCancel";
        QTest::newRow("beyond the buttons") << 5 << false << "btCancel";
        QTest::newRow("beyond the buttons, ticked") << 256 + 9 << true << "btCancel";
    }
    void preselection()
    {
        QFETCH(int, preSelection);
        QFETCH(bool, ticked);
        QFETCH(QString, focused);

        TSelectDialog dialog;
        bool wasTicked = false;
        QString focus;
        run(dialog, choices(2), QStringLiteral("Remember"), preSelection, [&](TSelectDialog *d) {
            wasTicked = d->cbOption->isChecked();
            // The dialog may have no focus widget, which is recorded as an empty name.
            focus = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        });
        QCOMPARE(wasTicked, ticked);
        QCOMPARE(focus, focused);
    }

    void title_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("icon");

        // An empty title is replaced by a word that depends on the message kind. A given title is
        // shown as it is, and mtCustom shows no icon.
        QTest::newRow("empty, confirmation") << "" << int(mtConfirmation) << "Confirm" << true;
        QTest::newRow("empty, warning") << "" << int(mtWarning) << "Warning" << true;
        QTest::newRow("empty, error") << "" << int(mtError) << "Error" << true;
        QTest::newRow("empty, information") << "" << int(mtInformation) << "Information" << true;
        QTest::newRow("given") << "Delete directory" << int(mtConfirmation) << "Delete directory" << true;
        QTest::newRow("custom: no icon") << "Mine" << int(mtCustom) << "Mine" << false;
    }
    void title()
    {
        QFETCH(QString, title);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QFETCH(bool, icon);

        TSelectDialog dialog;
        QString windowTitle;
        bool iconShown = false;
        run(
            dialog, choices(1), {}, -1,
            [&](TSelectDialog *d) {
                windowTitle = d->windowTitle();
                // The icon counts as shown only if its label is visible and holds a non-null
                // pixmap.
                iconShown = d->imgIcon->isVisible() && !d->imgIcon->pixmap().isNull();
            },
            title, TMsgDlgType(kind));
        QCOMPARE(windowTitle, shown);
        QCOMPARE(iconShown, icon);
    }

    // Long texts widen the window instead of being cut.
    void longTextsFit()
    {
        const QString longLine = QStringLiteral("A caption line that is much wider than three buttons side by side, "
                                                "and then some more words");
        const QString longButton = QStringLiteral("A button text far wider than the usual button width");
        TSelectDialog dialog;
        int captionWidth = 0;
        int captionNeeds = 0;
        int buttonWidth = 0;
        int buttonNeeds = 0;
        bool optionShown = false;
        bool inside = false;
        // The driver is used directly because this Execute call passes its own font style and no
        // option text.
        ModalDialogDriver<TSelectDialog> driver([&](TSelectDialog *d) {
            captionWidth = d->stCaption->width();
            captionNeeds = QFontMetrics(d->stCaption->font()).horizontalAdvance(longLine);
            QPushButton *b = button(d, QStringLiteral("btChoice0"));
            buttonWidth = b->width();
            buttonNeeds = b->sizeHint().width();
            optionShown = d->cbOption->isVisible();
            inside = d->rect().contains(b->geometry()) && d->rect().contains(d->stCaption->geometry());
        });
        // The caption holds a line break given as a carriage return and line feed. The font style
        // asks for bold and italic, and there is no option text, so the tick box stays hidden.
        dialog.Execute(ScreenCenterPos, {}, QStringLiteral("Short\r\n") + longLine, mtInformation, fsBold | fsItalic,
                       {longButton, QStringLiteral("B")});
        QVERIFY(driver.handled());
        // On failure the message shows the caption's width against the width its text needs.
        QVERIFY2(captionWidth >= captionNeeds, qPrintable(QStringLiteral("%1 < %2").arg(captionWidth).arg(captionNeeds)));
        QVERIFY(buttonWidth >= buttonNeeds);
        QVERIFY(!optionShown);
        QVERIFY(inside);
        QVERIFY(dialog.stCaption->font().bold() && dialog.stCaption->font().italic());
        // The carriage return is dropped from the shown caption.
        QVERIFY(!dialog.stCaption->text().contains(QLatin1Char('\r')));
    }

    void convenienceFunction()
    {
        // The box is ticked and the first button is clicked, so the expected result is 0 + 256 =
        // 256.
        ModalDialogDriver<TSelectDialog> driver([](TSelectDialog *d) {
            d->cbOption->setChecked(true);
            button(d, QStringLiteral("btChoice0"))->click();
        });
        const int r = SelectDialog(QStringLiteral("Title"), QStringLiteral("Caption"), mtWarning, QStringLiteral("Stop"),
                                   -1, 80, QStringLiteral("Always"), {QStringLiteral("Go")}, fsBold);
        QVERIFY(driver.handled());
        QCOMPARE(r, 256);
    }

    void cancelText()
    {
        TSelectDialog dialog;
        QString given;
        QString standard;
        // The first run passes no cancel text, which gives the standard one. The second run passes
        // Leave as the last argument of Execute.
        run(dialog, choices(1), {}, -1, [&](TSelectDialog *d) { standard = button(d, QStringLiteral("btCancel"))->text(); });
        ModalDialogDriver<TSelectDialog> driver([&](TSelectDialog *d) { given = button(d, QStringLiteral("btCancel"))->text(); });
        dialog.Execute(ScreenCenterPos, {}, {}, mtWarning, {}, choices(1), {}, 0, -1, QStringLiteral("Leave"));
        QCOMPARE(withoutMnemonic(standard), QStringLiteral("Cancel"));
        QCOMPARE(withoutMnemonic(given), QStringLiteral("Leave"));
    }
};

// The project macro builds the test executable's main around this class.
LEXMINT_GUI_TEST_MAIN(TestSelectDialog)
#include "tst_selectdialog.moc"
