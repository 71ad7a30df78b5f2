/*
 * Tests the single-line text input dialog and the character table it can open. ask runs the input
 * dialog's Execute at a fixed place with a fixed title and label and lets a ModalDialogDriver
 * handler work it. The text passed by reference is the value going in and, on OK, the one coming
 * out. The character table is tested inside the input dialog, where a chosen character is appended
 * to the box, and on its own, for hex entry, grid contents and double click. Each TInputTextDialog
 * keeps a history that accepted texts join, that an ini file can load and save, and that InputText
 * returns to the caller.
 */
#include "dialogs/CharTableDialog.h"
#include "dialogs/InputTextDialog.h"
#include "platform/IniFile.h"

#include "ModalDialogDriver.h"
#include "TestFiles.h"
#include "GuiTestMain.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

bool ask(TInputTextDialog &dialog, QString &text, const std::function<void(TInputTextDialog *)> &handler,
         bool showTable = false)
{
    ModalDialogDriver<TInputTextDialog> driver(handler);
    // The fourth argument decides whether the character-table button shows, as the tests with and
    // without it check.
    const bool ok = dialog.Execute(QPoint(40, 40), QStringLiteral("Title"), QStringLiteral("Name:"), showTable, {}, text);
    if (!driver.handled())
        qWarning("the dialog was not shown");
    return ok;
}

} // namespace

class TestInputTextDialog : public QObject {
    Q_OBJECT
private slots:
    void controls_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("Descriptor") << "input" << "Descriptor" << "QLabel";
        QTest::newRow("TextFeld") << "input" << "TextFeld" << "QComboBox";
        QTest::newRow("CharTabBtn") << "input" << "CharTabBtn" << "QPushButton";
        QTest::newRow("input OKBtn") << "input" << "OKBtn" << "QPushButton";
        QTest::newRow("input CancelBtn") << "input" << "CancelBtn" << "QPushButton";
        QTest::newRow("CharGrid") << "table" << "CharGrid" << "QTableWidget";
        QTest::newRow("leValue") << "table" << "leValue" << "QLineEdit";
        QTest::newRow("table OKBtn") << "table" << "OKBtn" << "QPushButton";
        QTest::newRow("table CancelBtn") << "table" << "CancelBtn" << "QPushButton";
    }
    void controls()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        TInputTextDialog input;
        TCharTableDialog table;
        // Both dialogs are built for each row so one table can cover the controls of either.
        const QDialog *d = dialog == u"input" ? static_cast<QDialog *>(&input) : &table;
        QWidget *w = d->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QVERIFY2(w->inherits(kind.toLatin1().constData()), w->metaObject()->className());
    }

    void execute()
    {
        TInputTextDialog dialog;
        QString text = QStringLiteral("old");
        const bool ok = ask(dialog, text, [](TInputTextDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Title"));
            QCOMPARE(d->Descriptor->text(), QStringLiteral("Name:"));
            // The label text doubles as the box's tooltip.
            QCOMPARE(d->TextFeld->toolTip(), QStringLiteral("Name:"));
            QCOMPARE(d->TextFeld->currentText(), QStringLiteral("old"));
            QVERIFY(!d->CharTabBtn->isVisible());
            QVERIFY(d->OKBtn->isDefault());
            // The drop-down is expected to show up to 15 history entries.
            QCOMPARE(d->TextFeld->maxVisibleItems(), 15);
            QTRY_VERIFY(d->TextFeld->hasFocus());
            d->TextFeld->setEditText(QStringLiteral("new"));
            d->OKBtn->click();
        });
        QVERIFY(ok);
        QCOMPARE(text, QStringLiteral("new"));
    }

    void keysInTheBox_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("Enter confirms") << int(Qt::Key_Return) << true << "old typed";
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << false << "old";
    }
    void keysInTheBox()
    {
        QFETCH(int, key);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        TInputTextDialog dialog;
        dialog.setHistory({QStringLiteral("older")});
        QString value = QStringLiteral("old");
        const bool result = ask(dialog, value, [&](TInputTextDialog *d) {
            // Keys go where the application sends them: to the focused box.
            QTRY_COMPARE(QApplication::focusWidget(), d->TextFeld);
            // End puts the caret after old, so the typed text is appended to it.
            QTest::keyClick(d->TextFeld, Qt::Key_End);
            QTest::keyClicks(d->TextFeld, QStringLiteral(" typed"));
            QTest::keyClick(d->TextFeld, Qt::Key(key));
        });
        QCOMPARE(result, ok);
        QCOMPARE(value, text);
        // An accepted text goes to the front of the history, ahead of older; Escape leaves the
        // history untouched.
        QCOMPARE(dialog.history(), ok ? QStringList({"old typed", "older"}) : QStringList({"older"}));
    }

    void widthFollowsTheText_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("wider");
        QTest::addColumn<bool>("fits");
        // W is a wide glyph, so 40 of them need more than the designed width, and 200 need more
        // than the work area, where the dialog stops growing and the text no longer fits the
        // field.
        QTest::newRow("short text: designed width") << 3 << false << true;
        QTest::newRow("long text: wider") << 40 << true << true;
        QTest::newRow("text wider than the screen: as wide as the work area") << 200 << true << false;
    }
    void widthFollowsTheText()
    {
        QFETCH(int, length);
        QFETCH(bool, wider);
        QFETCH(bool, fits);
        TInputTextDialog dialog;
        QString text(length, QLatin1Char('W'));
        ask(dialog, text, [&](TInputTextDialog *d) {
            if (wider)
                QVERIFY(d->width() > d->defWidth());
            else
                QCOMPARE(d->width(), d->defWidth());
            const QLineEdit *edit = d->TextFeld->lineEdit();
            if (fits)
                QVERIFY(edit->width() >= edit->fontMetrics().horizontalAdvance(text));
            QVERIFY(d->screen()->availableGeometry().contains(d->frameGeometry()));
            d->CancelBtn->click();
        });
    }

    // The chosen character is appended to the box's text, with the caret after it.
    void characterTable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("text");
        QTest::newRow("41 and Select") << "41" << true << "BA";
        QTest::newRow("lower-case hex") << "e4" << true << QStringLiteral("B\u00e4");
        QTest::newRow("Cancel") << "41" << false << "B";
        QTest::newRow("code 0 appends nothing") << "0" << true << "B";
    }
    void characterTable()
    {
        QFETCH(QString, typed);
        QFETCH(bool, select);
        QFETCH(QString, text);
        TInputTextDialog dialog;
        QString value = QStringLiteral("B");
        int caret = -1;
        bool tableShown = false;
        ask(
            dialog, value,
            [&](TInputTextDialog *d) {
                QVERIFY(d->CharTabBtn->isVisible());
                // The caret is put at the start before the table opens, to show that an appended
                // character moves it to the end of the text.
                d->TextFeld->lineEdit()->setCursorPosition(0);
                ModalDialogDriver<TCharTableDialog> table([&](TCharTableDialog *t) {
                    tableShown = true;
                    QCOMPARE(t->windowTitle(), QStringLiteral("Character table"));
                    QTest::keyClicks(t->leValue, typed);
                    (select ? t->OKBtn : t->CancelBtn)->click();
                });
                d->CharTabBtn->click();
                QVERIFY(table.handled());
                QCOMPARE(d->TextFeld->currentText(), text);
                caret = d->TextFeld->lineEdit()->cursorPosition();
                // (the offscreen platform does not give the focus back to the dialog)
                QCOMPARE(d->focusWidget(), d->TextFeld);
                d->CancelBtn->click();
            },
            true);
        QVERIFY(tableShown);
        // Worked case: "41" appends A to B, giving BA with the caret at 2; after Cancel or code 0
        // the text stays B and the caret stays where it was put, at 0.
        QCOMPARE(caret, select && text != u"B" ? int(text.size()) : 0);
        QCOMPARE(value, QStringLiteral("B"));   // the input dialog itself was cancelled
    }

    // Typing a hexadecimal number moves the current cell; anything else leaves it.
    void hexValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code");
        QTest::newRow("41") << "41" << 0x41;
        QTest::newRow("FF: last cell") << "FF" << 0xFF;
        QTest::newRow("leading zeros") << "0041" << 0x41;
        // Typing 1, 0, 0 moves the cell to 0x1 and then 0x10; 0x100 is past the last cell FF, so
        // the cell stays at 0x10. Likewise 4g stops at 4 because g is not a hex digit.
        QTest::newRow("above FF is ignored") << "100" << 0x10;
        QTest::newRow("no hex number") << "4g" << 0x4;
    }
    void hexValue()
    {
        QFETCH(QString, typed);
        QFETCH(int, code);
        TCharTableDialog table;
        table.CharGrid->setCurrentCell(0, 0);
        QTest::keyClicks(table.leValue, typed);
        QCOMPARE(table.currentCode(), code);
        // The grid is 16 by 16 with codes in row order, so 0x41 is row 4, column 1.
        QCOMPARE(table.CharGrid->currentRow(), code / 16);
        QCOMPARE(table.CharGrid->currentColumn(), code % 16);
    }

    void gridShowsTheCharacters()
    {
        TCharTableDialog table;
        QCOMPARE(table.CharGrid->rowCount(), 16);
        QCOMPARE(table.CharGrid->columnCount(), 16);
        // Headers are two-digit hex: column 15 reads 0F and row 10 reads 0A.
        QCOMPARE(table.CharGrid->horizontalHeaderItem(15)->text(), QStringLiteral("0F"));
        QCOMPARE(table.CharGrid->verticalHeaderItem(10)->text(), QStringLiteral("0A"));
        QCOMPARE(table.CharGrid->item(4, 1)->text(), QStringLiteral("A"));
        // Row 0xE, column 4 is code 0xE4, shown as ä.
        QCOMPARE(table.CharGrid->item(0xE, 4)->text(), QStringLiteral("\u00e4"));
        // Every glyph fits its cell.
        const QFontMetrics metrics(table.CharGrid->font());
        const int side = table.CharGrid->horizontalHeader()->sectionSize(0);
        QCOMPARE(table.CharGrid->verticalHeader()->sectionSize(0), side);
        // Codes below 32 are control characters and are left out of the width check.
        for (int code = 32; code < 256; ++code)
            QVERIFY2(metrics.horizontalAdvance(QChar(char16_t(code))) < side, qPrintable(QString::number(code)));
        QVERIFY(metrics.height() < side);
    }

    void doubleClickSelects()
    {
        TCharTableDialog table;
        ModalDialogDriver<TCharTableDialog> driver([](TCharTableDialog *t) {
            // Row 5, column 10 is code 0x5A, which Execute is expected to return for a double
            // click on that cell.
            const QRect cell = t->CharGrid->visualItemRect(t->CharGrid->item(5, 10));
            // A double click as the item view sees it: a click, then a second press.
            QTest::mouseClick(t->CharGrid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(t->CharGrid->viewport(), Qt::LeftButton, {}, cell.center());
        });
        // The double click ends the dialog, so Execute returns the chosen code without any button
        // press.
        QCOMPARE(table.Execute(QPoint(10, 10), QString()), 0x5A);
        QVERIFY(driver.handled());
    }

    void historyOfItsOwn()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("input.ini"));
        // The file uses CRLF line ends, which the loader is expected to read as plain lines.
        writeFile(name, "[Texts]\r\nHistory0=first\r\nHistory1=second\r\n");
        {
            // The inner block ends the dialog's lifetime before the file is read back, and the
            // saved history is expected to be there by then.
            TInputTextDialog dialog;
            dialog.LoadFromIni(name, QStringLiteral("Texts"));
            QCOMPARE(dialog.history(), QStringList({"first", "second"}));
            QString text = QStringLiteral("third");
            QVERIFY(ask(dialog, text, [](TInputTextDialog *d) { d->OKBtn->click(); }));
        }
        const IniFile ini(name);
        QCOMPARE(ini.keys(QStringLiteral("Texts")), QStringList({"History0", "History1", "History2"}));
        // The accepted text third is saved first, ahead of the two loaded entries.
        QCOMPARE(ini.readString(QStringLiteral("Texts"), QStringLiteral("History0")), QStringLiteral("third"));
    }

    void inputTextGivesTheListBack_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("after");
        // Unsorted, the history is offered as given; sorted, as a, b. Either way the accepted A
        // replaces a, which matches it when case is ignored, and goes to the front.
        QTest::newRow("as given") << false << QStringList{"b", "a"} << QStringList{"A", "b"};
        QTest::newRow("sorted") << true << QStringList{"a", "b"} << QStringList{"A", "b"};
    }
    void inputTextGivesTheListBack()
    {
        QFETCH(bool, sorted);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, after);
        QStringList history{QStringLiteral("b"), QStringLiteral("a")};
        QStringList shown;
        QString text = QStringLiteral("A");
        ModalDialogDriver<TInputTextDialog> driver([&](TInputTextDialog *d) {
            shown = d->history();
            d->OKBtn->click();
        });
        // InputText takes the caller's list by pointer and writes the updated history back into
        // it.
        QVERIFY(InputText(QPoint(10, 10), QString(), QStringLiteral("x"), text, &history, sorted));
        QCOMPARE(shown, offered);
        QCOMPARE(history, after);
    }
};

LEXMINT_GUI_TEST_MAIN(TestInputTextDialog)
#include "tst_inputtextdialog.moc"
