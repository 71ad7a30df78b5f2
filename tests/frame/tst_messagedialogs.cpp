/*
 * Tests the message boxes and placement helpers. ErrorDialog, ConfirmDialog and InfoDialog show a
 * QMessageBox, which MessageBoxDriver intercepts to record its title and text and to press a
 * button. TopLeftPos and its siblings give global corner points of a widget plus an offset.
 * PlaceDialog and FitToWorkArea keep dialogs inside the primary screen's available area.
 * CheckArgumentsAreUtf8 shows a box naming the first argument that is not valid UTF-8.
 */
#include "frame/MessageDialogs.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"

#include "MessageBoxDriver.h"
#include "GuiTestMain.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace lexmint;

class TestMessageDialogs : public QObject {
    Q_OBJECT
private slots:
    void captionRule_data()
    {
        QTest::addColumn<bool>("fromPattern");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");

        // fromPattern splits "Caption|text" on the bar before filling in %s, so a bar that comes
        // from the argument stays in the text. A plain DialogMessage is not split, and its title
        // is "Error".
        QTest::newRow("caption before bar") << true << "Warning|Disk full" << "" << "Warning" << "Disk full";
        QTest::newRow("bar in a filled-in path") << true << "Cannot open %s" << "/tmp/a|b.po" << "Error"
                                                 << "Cannot open /tmp/a|b.po";
        QTest::newRow("caption and bar in argument") << true << "Disk|Cannot write %s" << "x|y" << "Disk"
                                                     << "Cannot write x|y";
        QTest::newRow("plain text is not split") << false << "Warning|Disk full" << "" << "Error"
                                                 << "Warning|Disk full";
        const QString longCaption(40, QLatin1Char('W'));
        // A 40-character caption tests that the box grows wide enough to show it.
        QTest::newRow("long caption widens the box") << true << longCaption + "|ok" << "" << longCaption << "ok";
    }
    void captionRule()
    {
        QFETCH(bool, fromPattern);
        QFETCH(QString, message);
        QFETCH(QString, argument);
        QFETCH(QString, title);
        QFETCH(QString, text);

        int width = 0;
        int captionWidth = 0;
        bool onTop = false;
        bool modal = false;
        // The handler runs while the box is shown. It captures by reference so that its readings
        // stay valid after ErrorDialog returns.
        MessageBoxDriver driver([&](QMessageBox *box) {
            width = box->width();
            captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            modal = box->isModal();
            box->button(QMessageBox::Ok)->click();
        });
        ErrorDialog(QPoint(100, 100), fromPattern ? DialogMessage::fromPattern(message, {argument}) : DialogMessage(message));
        QVERIFY(driver.handled());
        QCOMPARE(driver.title(), title);
        QCOMPARE(driver.text(), text);
        QVERIFY(onTop);
        QVERIFY(modal);
        // For a custom caption the box must be at least the caption's text width plus 50 pixels;
        // the default "Error" title is not checked.
        if (title != u"Error")
            QVERIFY2(width >= captionWidth + 50, qPrintable(QStringLiteral("%1 < %2 + 50").arg(width).arg(captionWidth)));
    }

    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<bool>("result");
        // The default button is stored as an int and cast back to StandardButton at the call.
        QTest::newRow("Yes") << "yes" << int(QMessageBox::Yes) << true;
        QTest::newRow("No") << "no" << int(QMessageBox::Yes) << false;
        // Closing the window or pressing Escape counts as No, so the result is false.
        QTest::newRow("closed with the window's button") << "close" << int(QMessageBox::Yes) << false;
        QTest::newRow("Escape") << "escape" << int(QMessageBox::Yes) << false;
        // Return presses the default button, so the answer follows the default.
        QTest::newRow("Return on default Yes") << "return" << int(QMessageBox::Yes) << true;
        QTest::newRow("Return on default No") << "return" << int(QMessageBox::No) << false;
    }
    void confirmAnswers()
    {
        QFETCH(QString, action);
        QFETCH(int, defaultButton);
        QFETCH(bool, result);
        MessageBoxDriver driver([&](QMessageBox *box) {
            if (action == u"yes")
                box->button(QMessageBox::Yes)->click();
            else if (action == u"no")
                box->button(QMessageBox::No)->click();
            else if (action == u"close")
                box->close();
            else if (action == u"escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(ConfirmDialog(QPoint(50, 50), QStringLiteral("Proceed?"),
                               static_cast<QMessageBox::StandardButton>(defaultButton)),
                 result);
        QVERIFY(driver.handled());
        QCOMPARE(driver.title(), QStringLiteral("Confirm"));
    }

    void boxPlacement_data()
    {
        QTest::addColumn<QPoint>("asked");
        QTest::newRow("fits") << QPoint(100, 80);
        QTest::newRow("beyond bottom right") << QPoint(100000, 100000);
        QTest::newRow("above left") << QPoint(-3000, -3000);
    }
    void boxPlacement()
    {
        QFETCH(QPoint, asked);
        // The available geometry leaves out areas the desktop reserves, such as panels.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QRect placed;
        MessageBoxDriver driver([&](QMessageBox *box) { placed = box->frameGeometry(); });
        InfoDialog(asked, QStringLiteral("Placed"));
        QVERIFY(driver.handled());
        QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(placed.x()).arg(placed.y())
                                                       .arg(placed.width()).arg(placed.height())));
        // A point that fits is used exactly; points off the screen only have to end up inside the
        // area.
        if (asked == QPoint(100, 80))
            QCOMPARE(placed.topLeft(), asked);
    }

    void centredOnMainWindow()
    {
        QWidget main;
        main.setGeometry(40, 60, 500, 400);
        // After markAsMainWindow, mainWindow() returns this widget, and InfoDialog without a point
        // centres on it; 1 pixel of tolerance covers rounding of odd sizes.
        markAsMainWindow(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(mainWindow(), &main);

        QRect placed;
        MessageBoxDriver driver([&](QMessageBox *box) { placed = box->frameGeometry(); });
        InfoDialog(QStringLiteral("Centred"));
        QVERIFY(driver.handled());
        QVERIFY(qAbs(placed.center().x() - main.frameGeometry().center().x()) <= 1);
        QVERIFY(qAbs(placed.center().y() - main.frameGeometry().center().y()) <= 1);
    }

    void cornerPositions_data()
    {
        QTest::addColumn<QString>("corner");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QPoint>("expected");
        // The window is at 100,200 and the control at 10,20 with size 30x40. Top left is 110,220;
        // bottom left y is 220+40+2 = 262; top right x is 110+30 = 140; bottom right is 140-5,
        // 260+10 = 135,270.
        QTest::newRow("top left") << "TL" << QPoint() << QPoint(110, 220);
        QTest::newRow("bottom left, 2 down") << "BL" << QPoint(0, 2) << QPoint(110, 262);
        QTest::newRow("top right") << "TR" << QPoint() << QPoint(140, 220);
        QTest::newRow("bottom right, offset") << "BR" << QPoint(-5, 10) << QPoint(135, 270);
    }
    void cornerPositions()
    {
        QFETCH(QString, corner);
        QFETCH(QPoint, offset);
        QFETCH(QPoint, expected);
        QWidget window;
        window.setGeometry(100, 200, 300, 300);
        QWidget control(&window);
        control.setGeometry(10, 20, 30, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto pos = [&](const QWidget *w) {
            if (corner == u"TL")
                return TopLeftPos(w, offset.x(), offset.y());
            if (corner == u"BL")
                return BottomLeftPos(w, offset.x(), offset.y());
            if (corner == u"TR")
                return TopRightPos(w, offset.x(), offset.y());
            return BottomRightPos(w, offset.x(), offset.y());
        };
        QCOMPARE(pos(&control), expected);
        // A window without a parent uses its own frame.
        const QRect frame = window.frameGeometry();
        // For a top-level window the corners are taken from its frame, one past the right and
        // bottom edges, as for the control.
        const QPoint ownCorner = corner == u"TL" ? frame.topLeft()
                                 : corner == u"BL" ? QPoint(frame.x(), frame.y() + frame.height())
                                 : corner == u"TR" ? QPoint(frame.x() + frame.width(), frame.y())
                                                   : QPoint(frame.x() + frame.width(), frame.y() + frame.height());
        QCOMPARE(pos(&window), ownCorner + offset);
    }

    void placeDialog()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.setGeometry(area.x() + 50, area.y() + 10, 400, 300);
        auto *button = new QPushButton(&window);
        button->setGeometry(10, 5, 80, 25);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QDialog dialog;
        dialog.resize(200, 150);
        // Above a button near the top of the screen: moved below the work area's top.
        PlaceDialog(&dialog, TopLeftPos(button), true);
        // Passing true with a point near the top of the screen puts the dialog's top 20 pixels
        // below the work area's top, while x is kept.
        QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(TopLeftPos(button).x(), area.y() + 20));

        PlaceDialog(&dialog, BottomLeftPos(button, 0, 2));
        // Below the button there is room, so the requested point is used exactly.
        QCOMPARE(dialog.frameGeometry().topLeft(), BottomLeftPos(button, 0, 2));

        // A negative coordinate keeps the dialog's current one.
        PlaceDialog(&dialog, QPoint(-5, area.y() + 40));
        // x keeps the value from the previous placement, and only y changes.
        QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(BottomLeftPos(button).x(), area.y() + 40));

        // The dialog starts mostly beyond the right edge. FitToWorkArea pulls it back so that a
        // scaled margin of 20 pixels remains; right() is the last pixel, hence the +1.
        dialog.move(area.x() + area.width() - 50, area.y() + 30);
        FitToWorkArea(&dialog);
        QCOMPARE(dialog.frameGeometry().right() + 1, area.x() + area.width() - scaledPixels(20, &dialog));
    }

    // A program started with a name that is not UTF-8 says which argument it refuses.
    void argumentsThatAreNotUtf8()
    {
        // The third string holds a valid two-byte UTF-8 sequence; the count 3 leaves out the
        // closing nullptr.
        const char *good[] = {"lexfuse", "-noedit", "lat\xc3\xa9n.po", nullptr};
        {
            // A handler that does nothing, together with handled() being false, shows that no box
            // appeared for valid arguments.
            MessageBoxDriver none([](QMessageBox *) {});
            QVERIFY(CheckArgumentsAreUtf8(3, good));
            QVERIFY(!none.handled());
        }

        // This path holds a byte that is not valid UTF-8 at that position. The message shows the
        // whole argument, with that byte written as \xE9.
        const char *bad[] = {"lexfuse", "-noedit", "/home/me/lat\xe9n.po", nullptr};
        MessageBoxDriver driver([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        QVERIFY(!CheckArgumentsAreUtf8(3, bad));
        QVERIFY(driver.handled());
        QCOMPARE(driver.text(), QStringLiteral("The argument \"/home/me/lat\\xE9n.po\" is not valid UTF-8; names in "
                                               "another encoding cannot be used."));
    }
};

LEXMINT_GUI_TEST_MAIN(TestMessageDialogs)
#include "tst_messagedialogs.moc"
