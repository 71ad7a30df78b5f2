/*
 * Exercises the file-list editor, which takes a comma- or blank-separated list of file names and
 * returns the edited list as text. runEditor opens the dialog with Execute and lets a
 * ModalDialogDriver handler press its buttons. The returned string is what the tests compare, so
 * Cancel and an emptied list both show up as an empty result. The tests cover its controls,
 * reordering and deletion, adding files through the open-file dialog with paths made relative to
 * the base folder, and shortening a long base path in its label.
 */
#include "dialogs/FileListDialog.h"

#include "ModalDialogDriver.h"
#include "TestFiles.h"
#include "GuiTestMain.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

QStringList shown(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// Runs the editor on the list text; the handler works it and ends it.
QString runEditor(const QString &list, const std::function<void(TFileListDialog *)> &handler,
                  const QString &path = QStringLiteral("/tmp/project"), const QString &filter = {})
{
    TFileListDialog dialog;
    // Execute runs this dialog modally; the driver, created before the call, catches it once it is
    // shown.
    ModalDialogDriver<TFileListDialog> driver(handler);
    // Execute takes the caption, the file filter, the base folder and the list text, and returns
    // the edited list as text.
    const QString result = dialog.Execute(QStringLiteral("Edit file list"), filter, path, list);
    if (!driver.handled())
        qWarning("the editor was not shown");
    return result;
}

} // namespace

class TestFileListDialog : public QObject {
    Q_OBJECT
private slots:
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("lblPath") << "lblPath" << "QLabel";
        QTest::newRow("lbxFiles") << "lbxFiles" << "QListWidget";
        QTest::newRow("UpBtn") << "UpBtn" << "QPushButton";
        QTest::newRow("DownBtn") << "DownBtn" << "QPushButton";
        QTest::newRow("InsertBtn") << "InsertBtn" << "QPushButton";
        QTest::newRow("DeleteBtn") << "DeleteBtn" << "QPushButton";
        QTest::newRow("OKBtn") << "OKBtn" << "QPushButton";
        QTest::newRow("CancelBtn") << "CancelBtn" << "QPushButton";
        QTest::newRow("OpenDialog") << "OpenDialog" << "QFileDialog";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        TFileListDialog dialog;
        // The lookup goes by QObject, so it finds children of any kind, including the file dialog
        // the last row expects.
        QObject *w = dialog.findChild<QObject *>(name);
        QVERIFY2(w, qPrintable(name));
        QVERIFY2(w->inherits(kind.toLatin1().constData()), w->metaObject()->className());
    }

    // Each step works on the entries as the list shows them; the result is what OK gives.
    void editing_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("steps");   // up, down, delete, select:N, cancel
        QTest::addColumn<QStringList>("shownAfter");
        QTest::addColumn<int>("currentAfter");
        QTest::addColumn<QString>("result");

        QTest::newRow("opened as it was") << "a.pas,b.pas" << "" << QStringList{"a.pas", "b.pas"} << 0
                                          << "a.pas,b.pas";
        QTest::newRow("second moved up") << "a.pas,b.pas" << "select:1 up" << QStringList{"b.pas", "a.pas"} << 0
                                         << "b.pas,a.pas";
        // The input here is separated by blanks rather than commas, yet the result comes back
        // comma-separated; with no row chosen the first row is current, and it moves down to row
        // 1.
        QTest::newRow("first moved down") << "a.pas b.pas c.pas" << "down" << QStringList{"b.pas", "a.pas", "c.pas"}
                                          << 1 << "b.pas,a.pas,c.pas";
        QTest::newRow("first cannot move up") << "a.pas,b.pas" << "up" << QStringList{"a.pas", "b.pas"} << 0
                                              << "a.pas,b.pas";
        QTest::newRow("last cannot move down") << "a.pas,b.pas" << "select:1 down" << QStringList{"a.pas", "b.pas"}
                                               << 1 << "a.pas,b.pas";
        // A name containing a blank is shown without its quotes and quoted again in the result.
        QTest::newRow("name with a blank comes back quoted")
            << "\"my unit.pas\",b.pas" << "" << QStringList{"my unit.pas", "b.pas"} << 0 << "\"my unit.pas\",b.pas";
        QTest::newRow("removing keeps the place") << "a,b,c" << "select:1 delete" << QStringList{"a", "c"} << 1
                                                  << "a,c";
        QTest::newRow("removing the last selects the new last") << "a,b,c" << "select:2 delete"
                                                                << QStringList{"a", "b"} << 1 << "a,b";
        // Two deletes remove a and then b, because after each delete the current row stays on a
        // remaining entry; the emptied list has no current row.
        QTest::newRow("removing every entry gives an empty text") << "a,b" << "delete delete" << QStringList{} << -1
                                                                  << "";
        // After the delete the list shows b, but Cancel discards the edit and the result is empty.
        QTest::newRow("Cancel gives an empty text") << "a,b" << "delete cancel" << QStringList{"b"} << 0 << "";
        // An empty list text gives an empty list, on which delete, up and down do nothing.
        QTest::newRow("new list") << "" << "delete up down" << QStringList{} << -1 << "";
    }
    void editing()
    {
        QFETCH(QString, list);
        QFETCH(QString, steps);
        QFETCH(QStringList, shownAfter);
        QFETCH(int, currentAfter);
        QFETCH(QString, result);
        bool cancel = false;
        const QString text = runEditor(list, [&](TFileListDialog *d) {
            // Steps run in order; a cancel step only chooses which button ends the dialog after
            // the checks.
            const QStringList all = steps.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &step : all) {
                if (step.startsWith(u"select:"))
                    d->lbxFiles->setCurrentRow(step.mid(7).toInt());
                else if (step == u"up")
                    d->UpBtn->click();
                else if (step == u"down")
                    d->DownBtn->click();
                else if (step == u"delete")
                    d->DeleteBtn->click();
                else if (step == u"cancel")
                    cancel = true;
            }
            QCOMPARE(shown(d->lbxFiles), shownAfter);
            QCOMPARE(d->lbxFiles->currentRow(), currentAfter);
            // The current entry is expected to be selected as well, so the buttons act on what is
            // highlighted.
            if (currentAfter >= 0)
                QVERIFY(d->lbxFiles->currentItem()->isSelected());
            (cancel ? d->CancelBtn : d->OKBtn)->click();
        });
        QCOMPARE(text, result);
    }

    // Files chosen in the open-file dialog are added at the end, relative to the base
    // folder; the dialog starts there with the caller's filters.
    void addFiles()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("project"));
        writeFile(base + QStringLiteral("/main.pas"), "unit main;");
        writeFile(base + QStringLiteral("/Main Form.pas"), "unit form;");
        writeFile(dir.filePath(QStringLiteral("shared/util.pas")), "unit util;");
        QString startFolder;
        QStringList filters;
        const QString text = runEditor(
            "old.pas",
            [&](TFileListDialog *d) {
                ModalDialogDriver<QFileDialog> files([&](QFileDialog *f) {
                    startFolder = f->directory().absolutePath();
                    filters = f->nameFilters();
                    // fileNameEdit is the name field of Qt's own file dialog; typing several
                    // quoted names selects several files at once, and accept then closes it as if
                    // confirmed.
                    auto *name = f->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    QVERIFY(name);
                    name->setText(QStringLiteral("\"main.pas\" \"Main Form.pas\" \"../shared/util.pas\""));
                    QMetaObject::invokeMethod(f, "accept");
                });
                d->InsertBtn->click();
                QVERIFY(files.handled());
                d->OKBtn->click();
            },
            base, QStringLiteral("Delphi files (*.pas *.dfm);;all (*)"));
        QCOMPARE(startFolder, base);
        QCOMPARE(filters, QStringList({"Delphi files (*.pas *.dfm)", "all (*)"}));
        // The new names follow old.pas in the order chosen: main.pas comes back bare, Main
        // Form.pas quoted for its blank, and util.pas from the sibling folder as
        // ../shared/util.pas.
        QCOMPARE(text, QStringLiteral("old.pas,main.pas,\"Main Form.pas\",../shared/util.pas"));
    }

    void longPathIsShortened()
    {
        // Sixty x's make the path too long for the label at the dialog's first width.
        const QString path = QStringLiteral("/home/me/") + QString(60, QLatin1Char('x')) + QStringLiteral("/project");
        runEditor(
            {},
            [&](TFileListDialog *d) {
                QCOMPARE(d->lblPath->toolTip(), path);
                // U+2026 is the ellipsis; the shortened text keeps the path's end, while the
                // tooltip keeps the full path.
                QVERIFY(d->lblPath->text().contains(QChar(0x2026)));
                QVERIFY(d->lblPath->text().endsWith(QLatin1String("project")));
                QVERIFY(d->lblPath->fontMetrics().horizontalAdvance(d->lblPath->text()) <= d->lblPath->width());
                d->resize(d->width() * 3, d->height());
                // QTRY waits for the relayout after the resize, after which the whole path fits
                // and is shown unshortened.
                QTRY_COMPARE(d->lblPath->text(), path);
                d->CancelBtn->click();
            },
            path);
    }
};

LEXMINT_GUI_TEST_MAIN(TestFileListDialog)
#include "tst_filelistdialog.moc"
