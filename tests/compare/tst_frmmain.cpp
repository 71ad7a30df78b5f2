/*
 * Drives the main comparison window through its widgets, keys and modal dialogs: loading two po
 * catalogues, moving between the entries whose translations differ, taking over or typing
 * translations, saving, and remembering the file pairs between runs. Every test builds its
 * catalogues with entry() and numbered() inside a Fixture, which opens the window and waits until
 * it reports that it is prepared. MessageBoxDriver and ModalDialogDriver answer the modal boxes
 * the window raises. initTestCase moves HOME and XDG_CONFIG_HOME into a temporary folder, and
 * cleanup deletes the window's settings file after each test, so every test starts with nothing
 * remembered.
 */
#include "compare/PoCompMain.h"
#include "compare/TextEingabe.h"
#include "dialogs/EditHistListDialog.h"
#include "frame/InitProg.h"
#include "frame/Mnemonics.h"
#include "platform/IniFile.h"

#include "MessageBoxDriver.h"
#include "GuiTestMain.h"
#include "ModalDialogDriver.h"
#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace lexmint;

namespace {

// Types a file name into an open file dialog and accepts it.
void chooseFile(QFileDialog *dialog, const QString &file)
{
    // This looks up the name field by its object name inside the widget-based QFileDialog. A
    // failing QVERIFY returns from this helper before the dialog is accepted.
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(file);
    // accept is a slot, so it is called through the meta-object, just as a click on the dialog's
    // button would do.
    QMetaObject::invokeMethod(dialog, "accept");
}

QByteArray entry(const QByteArray &msgid, const QByteArray &msgstr, bool fuzzy = false)
{
    // Builds one PO entry ended by a blank line, with a fuzzy flag line in front when asked. For
    // example, entry("a", "A") gives msgid "a", msgstr "A" and an empty line.
    return QByteArray(fuzzy ? "#, fuzzy\n" : "") + "msgid \"" + msgid + "\"\nmsgstr \"" + msgstr + "\"\n\n";
}

// count differences m1000..., each "old" in the edited file and "new" in the comparison.
QByteArray numbered(int count, const char *msgstr)
{
    QByteArray text = "msgid \"\"\nmsgstr \"Language: de\\n\"\n\n";
    for (int i = 0; i < count; ++i)
        text += entry("m" + QByteArray::number(1000 + i), msgstr);
    return text;
}

// dir is declared first so that the initialisers of edited and comparison can already use its
// path; members are built in declaration order.
struct Fixture {
    QTemporaryDir dir;
    QString edited = dir.filePath(QStringLiteral("de.po"));
    QString comparison = dir.filePath(QStringLiteral("new.po"));

    // By default both files hold the same 25 msgids with different translations, which gives 25
    // differences.
    Fixture(const QByteArray &editedText = numbered(25, "old"), const QByteArray &comparisonText = numbered(25, "new"))
    {
        writeFile(edited, editedText);
        writeFile(comparison, comparisonText);
    }
    // The window's settings file, resolved under the HOME that initTestCase set; cleanup deletes
    // it after each test.
    static QString iniName() { return QDir::home().filePath(QStringLiteral(".config/Lexdesk/tst_frmmain.ini")); }
    std::unique_ptr<TfrmMain> open(const QStringList &arguments) const
    {
        // The second argument is the help folder inside the build tree.
        auto frm = std::make_unique<TfrmMain>(arguments, QStringLiteral(LEXMINT_BIN_DIR "/help"));
        frm->show();
        // Returns nullptr after 5 seconds without isPrepared(), so callers check the result with
        // QVERIFY before using it; the unprepared window is destroyed here.
        if (!QTest::qWaitFor([&] { return frm->isPrepared(); }, 5000))
            return nullptr;
        return frm;
    }
    std::unique_ptr<TfrmMain> open() const { return open({edited, comparison}); }
};

QString msgIdShown(const TfrmMain &frm)
{
    return frm.meID->toPlainText();
}

} // namespace

class TestFrmMain : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        // The window keeps its settings below the user's configuration folder.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        InitPaths(QStringLiteral("Lexdesk/"), QString(), {}, LanguageForm::TwoLetter);
    }
    void cleanup() { QFile::remove(Fixture::iniName()); }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // Each row pairs a widget's objectName with the class it must inherit; the tests below
        // reach widgets through these names and members.
        for (const char *label : {"laEditFile", "Label5", "laEntry", "Label1", "laRefLine", "laEdLine", "Label3", "Label4"})
            QTest::newRow(label) << label << "QLabel";
        for (const char *box : {"cbEdit", "cbComp"})
            QTest::newRow(box) << box << "QComboBox";
        for (const char *memo : {"meID", "meRef", "meEdit"})
            QTest::newRow(memo) << memo << "QPlainTextEdit";
        for (const char *button : {"bbEditFile", "bbCopyName", "bbComp", "bbHeader", "bbUndo", "bbSaveChanges", "bbCopyAll",
                                   "bbCopyId", "bbCopyAndNext", "bbDown", "bbUp", "bbMDn", "bbMUp", "bbLast", "bbFirst",
                                   "bbEditList", "bbReload", "bbEditPo", "bbSave", "btnHelp", "bbInfo", "bbExit"})
            QTest::newRow(button) << button << "QAbstractButton";
        QTest::newRow("pmFileList") << "pmFileList" << "QMenu";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        // A window without arguments is enough here, because only its widget tree is inspected and
        // nothing is loaded.
        TfrmMain frm({});
        QObject *o = frm.findChild<QObject *>(name);
        QVERIFY2(o, qPrintable(name));
        // inherits() takes a C string; on failure the message shows the class actually found.
        QVERIFY2(o->inherits(kind.toLatin1().constData()), o->metaObject()->className());
    }

    void startWithTwoFilesShowsTheFirstDifference()
    {
        Fixture f(numbered(3, "old") + entry("same", "x"), numbered(3, "new") + entry("same", "x"));
        const auto frm = f.open();
        QVERIFY(frm);
        QCOMPARE(frm->model().LoadedEditFile(), f.edited);
        QCOMPARE(frm->laEntry->text(), QStringLiteral("Entry 1 of 3 different strings"));
        QCOMPARE(withoutMnemonic(frm->laEditFile->text()), QStringLiteral("po file to be edited: (4 strings)"));
        QCOMPARE(msgIdShown(*frm), QStringLiteral("m1000"));
        QCOMPARE(frm->meRef->toPlainText(), QStringLiteral("old"));
        QCOMPARE(frm->meEdit->toPlainText(), QStringLiteral("new"));
        QCOMPARE(frm->laRefLine->text(), QStringLiteral("Line number: 4"));
        QCOMPARE(frm->laEdLine->text(), QStringLiteral("Line number: 4"));
        QCOMPARE(frm->cbEdit->currentText(), f.edited);
        QCOMPARE(frm->cbComp->currentText(), f.comparison);
        // Nothing has been edited yet, so none of the three saving or undo buttons is enabled.
        QVERIFY(!frm->bbSave->isEnabled());
        QVERIFY(!frm->bbUndo->isEnabled());
        QVERIFY(!frm->bbSaveChanges->isEnabled());
    }

    void navigation_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("index");
        // Alt+Page Down and Alt+Page Up move ten entries. In the 100-entry row: last gives 99,
        // Alt+Page Up 89, Alt+Page Down 99, four previous steps 95, and the final Alt+Page Down
        // stops at 99 instead of going to 105.
        QTest::newRow("next twice") << 25 << QStringList{"next", "next"} << 2;
        QTest::newRow("previous at the start") << 25 << QStringList{"previous"} << 0;
        QTest::newRow("last") << 25 << QStringList{"last"} << 24;
        QTest::newRow("last, previous") << 25 << QStringList{"last", "previous"} << 23;
        QTest::newRow("last, first") << 25 << QStringList{"last", "first"} << 0;
        QTest::newRow("Alt+Page Down") << 25 << QStringList{"alt+pgdn"} << 10;
        QTest::newRow("Alt+Page Down twice, Alt+Page Up") << 25 << QStringList{"alt+pgdn", "alt+pgdn", "alt+pgup"} << 10;
        QTest::newRow("Alt+Page Down near the end") << 100 << QStringList{"last", "alt+pgup", "alt+pgdn", "previous",
                                                                           "previous", "previous", "previous", "alt+pgdn"}
                                                    << 99;
        QTest::newRow("Alt+Down and Alt+Up") << 25 << QStringList{"alt+down", "alt+down", "alt+up"} << 1;
        QTest::newRow("Alt+End and Alt+Home") << 25 << QStringList{"alt+end", "alt+home"} << 0;
    }
    void navigation()
    {
        QFETCH(int, count);
        QFETCH(QStringList, steps);
        QFETCH(int, index);
        Fixture f(numbered(count, "old"), numbered(count, "new"));
        const auto frm = f.open();
        QVERIFY(frm);
        frm->activateWindow();
        // The Alt key steps below are sent to meRef, so the window is activated and meRef takes
        // focus first.
        frm->meRef->setFocus();
        for (const QString &step : steps) {
            if (step == u"next")
                frm->bbDown->click();
            else if (step == u"previous")
                frm->bbUp->click();
            else if (step == u"first")
                frm->bbFirst->click();
            else if (step == u"last")
                frm->bbLast->click();
            else if (step == u"alt+pgdn")
                QTest::keyClick(frm->meRef, Qt::Key_PageDown, Qt::AltModifier);
            else if (step == u"alt+pgup")
                QTest::keyClick(frm->meRef, Qt::Key_PageUp, Qt::AltModifier);
            else if (step == u"alt+down")
                QTest::keyClick(frm->meRef, Qt::Key_Down, Qt::AltModifier);
            else if (step == u"alt+up")
                QTest::keyClick(frm->meRef, Qt::Key_Up, Qt::AltModifier);
            else if (step == u"alt+end")
                QTest::keyClick(frm->meRef, Qt::Key_End, Qt::AltModifier);
            else if (step == u"alt+home")
                QTest::keyClick(frm->meRef, Qt::Key_Home, Qt::AltModifier);
        }
        QCOMPARE(frm->model().IdIndex(), index);
        QCOMPARE(msgIdShown(*frm), QStringLiteral("m%1").arg(1000 + index));
        // The caption counts from 1, so index 2 reads "Entry 3 of 25 different strings".
        QCOMPARE(frm->laEntry->text(), QStringLiteral("Entry %1 of %2 different strings").arg(index + 1).arg(count));
    }

    // Each labelled box is reached with Alt and its label's letter, also after a load
    // has changed the edited file's caption.
    void altLettersReachTheLabelledControls_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("control");
        QTest::newRow("edited file") << "laEditFile" << "cbEdit";
        QTest::newRow("comparison file") << "Label5" << "cbComp";
        QTest::newRow("msgid") << "Label1" << "meID";
        QTest::newRow("edited translation") << "Label3" << "meRef";
        QTest::newRow("compared translation") << "Label4" << "meEdit";
    }
    void altLettersReachTheLabelledControls()
    {
        QFETCH(QString, label);
        QFETCH(QString, control);
        Fixture f;
        const auto frm = f.open();
        QVERIFY(frm);
        frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        // Focus is first moved to a button away from every labelled box, so reaching the target
        // proves that the Alt letter moved it.
        frm->bbExit->setFocus();
        const QString caption = frm->findChild<QLabel *>(label)->text();
        // The mnemonic letter follows the first & that is not followed by another &, since a
        // doubled && shows a literal ampersand.
        const qsizetype marker = caption.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        QVERIFY2(marker >= 0, qPrintable(caption));
        const QChar letter = caption.at(marker + 1).toLower();
        QTest::keyClick(frm.get(), letter.toLatin1(), Qt::AltModifier);
        QWidget *target = frm->findChild<QWidget *>(control);
        // An editable combo box gives focus to its inner line edit, so a focused descendant of the
        // target also counts.
        QVERIFY2(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(caption + QStringLiteral(" -> ") + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString())));
    }

    void copyAndNextForgetsTheUndo()
    {
        Fixture f;
        const auto frm = f.open();
        QVERIFY(frm);
        // Copying the comparison's translation puts it into the edited box in bold and enables
        // both Undo and Save; Undo puts back "old" and disables itself again.
        frm->bbCopyId->click();
        QCOMPARE(frm->meRef->toPlainText(), QStringLiteral("new"));
        QVERIFY(frm->meRef->font().bold());   // taken over
        QVERIFY(frm->bbUndo->isEnabled());
        QVERIFY(frm->bbSave->isEnabled());
        frm->bbUndo->click();
        QCOMPARE(frm->meRef->toPlainText(), QStringLiteral("old"));
        QVERIFY(!frm->bbUndo->isEnabled());

        // Copy-and-next stores "new" into the edited catalogue, marks entry 0 in the difference
        // list, moves on to index 1 and leaves nothing to undo.
        frm->bbCopyAndNext->click();
        QCOMPARE(frm->model().IdIndex(), 1);
        QVERIFY(!frm->bbUndo->isEnabled());
        QCOMPARE(frm->model().RefList().FindEntry(QStringLiteral("m1000"))->MsgStr, QStringLiteral("new"));
        QVERIFY(frm->model().IdList()[0].marked);
    }

    void typingEnablesSaveChanges()
    {
        Fixture f;
        const auto frm = f.open();
        QVERIFY(frm);
        QVERIFY(!frm->bbSaveChanges->isEnabled());
        frm->meRef->setFocus();
        // Typing into the translation box enables Save changes before anything reaches the model.
        QTest::keyClicks(frm->meRef, QStringLiteral("er"));
        QVERIFY(frm->bbSaveChanges->isEnabled());
        // Moving on without accepting drops the typing.
        frm->bbDown->click();
        frm->bbUp->click();
        QCOMPARE(frm->meRef->toPlainText(), QStringLiteral("old"));
        QVERIFY(!frm->bbSaveChanges->isEnabled());
        QVERIFY(!frm->model().Changed());

        // The cursor moves to the end first so that "er" is appended to "old", which gives
        // "older".
        frm->meRef->moveCursor(QTextCursor::End);
        QTest::keyClicks(frm->meRef, QStringLiteral("er"));
        frm->bbSaveChanges->click();
        QCOMPARE(frm->model().PeRef()->MsgStr, QStringLiteral("older"));
        QVERIFY(!frm->bbSaveChanges->isEnabled());
        QVERIFY(frm->bbUndo->isEnabled());
        QVERIFY(frm->bbSave->isEnabled());
    }

    void anEditThatFailsACheckIsShownFirst_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept anyway") << true;
        QTest::newRow("taken back") << false;
    }
    void anEditThatFailsACheckIsShownFirst()
    {
        QFETCH(bool, keep);
        // The header declares two plural forms. The two catalogues differ only in the second form
        // ("Dateien" against "Dateien!"), so this entry is the one shown.
        const QByteArray header = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                  "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
        const QByteArray plural = "msgid \"%d file\\n\"\nmsgid_plural \"%d files\\n\"\nmsgstr[0] \"%d Datei\\n\"\nmsgstr[1] \"%1\"\n\n";
        Fixture f(header + QByteArray(plural).replace("%1", "%d Dateien\\n"), header + QByteArray(plural).replace("%1", "%d Dateien!\\n"));
        const auto frm = f.open();
        QVERIFY(frm);
        // The second form loses its line feed and the form mark with it.
        const QString before = frm->model().PeRef()->MsgStr;
        // The new text has a single form, which fails the check against the header's count of 2.
        // The box asks whether to keep it: Yes stores the text, No leaves the earlier MsgStr.
        frm->meRef->setPlainText(QStringLiteral("%d Datei\n"));
        QString shown;
        MessageBoxDriver driver([&](QMessageBox *box) {
            shown = box->text();
            box->button(keep ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        frm->bbSaveChanges->click();
        QVERIFY(driver.handled());
        QVERIFY2(shown.contains(QLatin1String("has 1 plural forms, the header's Plural-Forms says 2")), qPrintable(shown));
        QCOMPARE(frm->model().PeRef()->MsgStr, keep ? QStringLiteral("%d Datei\n") : before);

        // An edit that passes is kept without a question.
        frm->meRef->setPlainText(QStringLiteral("%d Datei\n\u00A6%d Dateien\n"));
        frm->bbSaveChanges->click();
        QCOMPARE(frm->model().PeRef()->MsgStr, QStringLiteral("%d Datei\n") + QChar(0) + QStringLiteral("%d Dateien\n"));
    }

    void pluralFormsStayApart()
    {
        const QByteArray plural = "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"%1\"\n\n";
        Fixture f(QByteArray(plural).replace("%1", "Datein"), QByteArray(plural).replace("%1", "Dateien"));
        const auto frm = f.open();
        QVERIFY(frm);
        // The two stored forms are shown joined by U+00A6; Backspace removes the final "n" of
        // "Datein" and "en" makes it "Dateien".
        QCOMPARE(frm->meRef->toPlainText(), QStringLiteral("Datei\u00A6Datein"));
        frm->meRef->moveCursor(QTextCursor::End);
        QTest::keyClick(frm->meRef, Qt::Key_Backspace);
        QTest::keyClicks(frm->meRef, QStringLiteral("en"));
        frm->bbSaveChanges->click();
        QCOMPARE(frm->model().PeRef()->MsgStr, QStringLiteral("Datei") + QChar(0) + QStringLiteral("Dateien"));
    }

    void contextIsShown()
    {
        // msgctxt belongs only to the first entry, and only that entry's translation differs
        // ("Offnen" against "Öffnen"), so the list holds one difference. It is shown with its
        // context line before the msgid.
        Fixture f("msgctxt \"menu\"\n" + entry("Open", "Offnen") + entry("Open", "Offnen"),
                  "msgctxt \"menu\"\n" + entry("Open", "Öffnen") + entry("Open", "Offnen"));
        const auto frm = f.open();
        QVERIFY(frm);
        QCOMPARE(frm->model().IdList().size(), size_t(1));
        QCOMPARE(msgIdShown(*frm), QStringLiteral("Context: menu\nOpen"));
    }

    // A fuzzy translation shows the text it was made for; one that is not fuzzy does not.
    void previousTextOfAFuzzyEntryIsShown_data()
    {
        QTest::addColumn<QByteArray>("edited");
        QTest::addColumn<QString>("shown");
        // A fuzzy entry's "#|" previous msgid is shown under "Translated for:"; a previous msgctxt
        // adds a Context line; without the fuzzy flag the "#|" lines are not shown.
        QTest::newRow("fuzzy") << QByteArray("#, fuzzy\n#| msgid \"Open fiel\"\nmsgid \"Open file\"\nmsgstr \"Offnen\"\n\n")
                               << "Open file\n\nTranslated for: Open fiel";
        QTest::newRow("other context") << QByteArray("#, fuzzy\n#| msgctxt \"menu\"\n#| msgid \"Open file\"\n"
                                                     "msgid \"Open file\"\nmsgstr \"Offnen\"\n\n")
                                       << "Open file\n\nTranslated for: Open file\nContext: menu";
        QTest::newRow("not fuzzy") << QByteArray("#| msgid \"Open fiel\"\nmsgid \"Open file\"\nmsgstr \"Offnen\"\n\n")
                                   << "Open file";
    }
    void previousTextOfAFuzzyEntryIsShown()
    {
        QFETCH(QByteArray, edited);
        QFETCH(QString, shown);
        // The comparison's "Datei öffnen" differs from "Offnen", so the entry is among the
        // differences in every row.
        Fixture f(edited, entry("Open file", "Datei öffnen"));
        const auto frm = f.open();
        QVERIFY(frm);
        QCOMPARE(msgIdShown(*frm), shown);
    }

    void emptyListDisablesTheEntryButtons()
    {
        // Identical catalogues give no differences; every entry button stays disabled, and the Alt
        // keys neither move the index from 0 nor change the model.
        Fixture f(entry("a", "A"), entry("a", "A"));
        const auto frm = f.open();
        QVERIFY(frm);
        QCOMPARE(frm->laEntry->text(), QStringLiteral("No different strings found!"));
        for (QToolButton *b : {frm->bbCopyAll, frm->bbCopyId, frm->bbCopyAndNext, frm->bbDown, frm->bbUp, frm->bbMDn,
                               frm->bbMUp, frm->bbLast, frm->bbFirst, frm->bbUndo, frm->bbSaveChanges})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QTest::keyClick(frm->meRef, Qt::Key_End, Qt::AltModifier);
        QTest::keyClick(frm->meRef, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(frm->model().IdIndex(), 0);
        QCOMPARE(frm->laEntry->text(), QStringLiteral("No different strings found!"));
        QVERIFY(!frm->model().Changed());
    }

    void closingWithUnsavedChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes);
        QTest::newRow("no") << int(QMessageBox::No);
        QTest::newRow("cancel") << int(QMessageBox::Cancel);
    }
    void closingWithUnsavedChanges()
    {
        QFETCH(int, answer);
        Fixture f;
        const QByteArray before = readFile(f.edited);
        const auto frm = f.open();
        QVERIFY(frm);
        frm->bbCopyId->click();
        // The button is rebuilt from the int stored in the test data.
        MessageBoxDriver driver([answer](QMessageBox *box) { box->button(QMessageBox::StandardButton(answer))->click(); });
        frm->bbExit->click();
        QVERIFY(driver.handled());
        QCOMPARE(driver.text(), QStringLiteral("Save changed po file?"));
        const bool closed = answer != QMessageBox::Cancel;
        QCOMPARE(frm->isVisible(), !closed);
        // The settings file is written only when the window really closes, that is on Yes or No.
        QCOMPARE(QFile::exists(Fixture::iniName()), closed);
        if (answer == QMessageBox::Yes) {
            // Yes saves with CRLF line ends and keeps the previous file content as de.po.bak; No
            // and Cancel leave the file as it was.
            QVERIFY(readFile(f.edited).contains("msgid \"m1000\"\r\nmsgstr \"new\"\r\n"));
            QCOMPARE(readFile(f.edited + ".bak"), before);
        } else {
            QCOMPARE(readFile(f.edited), before);
        }
    }

    // Another edited file is picked while changes are unsaved; the question is answered
    // with Cancel. The window keeps the catalogue it holds, the boxes name it again, and
    // a save writes it to its own file, not to the one picked.
    void cancelledSwitchKeepsBoxesAndCatalogueTogether_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("picked from the list") << "list";
        QTest::newRow("typed and reloaded") << "reload";
    }
    void cancelledSwitchKeepsBoxesAndCatalogueTogether()
    {
        QFETCH(QString, how);
        Fixture f;
        const QString other = f.dir.filePath(QStringLiteral("fr.po"));
        const QString otherComparison = f.dir.filePath(QStringLiteral("fr-new.po"));
        writeFile(other, numbered(2, "vieux"));
        writeFile(otherComparison, numbered(2, "nouveau"));
        const QByteArray otherBefore = readFile(other);
        const auto frm = f.open();
        QVERIFY(frm);
        frm->bbCopyId->click();
        QVERIFY(frm->model().Changed());

        MessageBoxDriver cancel([](QMessageBox *box) { box->button(QMessageBox::Cancel)->click(); });
        if (how == u"list") {
            // The item's data holds its comparison file; emitting activated imitates the user
            // picking row 1 from the list.
            frm->cbEdit->insertItem(1, other, otherComparison);
            emit frm->cbEdit->activated(1);
        } else {
            // The second route types both names and asks for a reload instead of picking from the
            // list.
            frm->cbEdit->setEditText(other);
            frm->cbComp->setEditText(otherComparison);
            frm->bbReload->click();
        }
        QVERIFY(cancel.handled());
        QCOMPARE(cancel.text(), QStringLiteral("Save changed po file?"));

        // After Cancel, both the model and the two boxes name the first pair again, and the copied
        // "new" is still pending.
        QCOMPARE(frm->model().LoadedEditFile(), f.edited);
        QCOMPARE(frm->model().EditFile, f.edited);
        QCOMPARE(frm->model().CompFile, f.comparison);
        QCOMPARE(frm->cbEdit->currentText(), f.edited);
        QCOMPARE(frm->cbComp->currentText(), f.comparison);
        QCOMPARE(frm->meRef->toPlainText(), QStringLiteral("new"));
        QVERIFY(frm->bbSave->isEnabled());

        frm->bbSave->click();
        QVERIFY(readFile(f.edited).contains("msgid \"m1000\"\r\nmsgstr \"new\"\r\n"));
        // Saving touched only de.po: fr.po is unchanged and no backup of it was made.
        QCOMPARE(readFile(other), otherBefore);
        QVERIFY(!QFile::exists(other + QStringLiteral(".bak")));
    }

    // The work starts at the first difference: its translation has the keys, so Alt+Down
    // moves on at once, and Ctrl+S keeps what was typed and saves the file.
    void keysFromTheStart()
    {
        Fixture f;
        const auto frm = f.open();
        QVERIFY(frm);
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        // Right after loading, the translation box of the first difference has focus, so Alt+Down
        // works without any click.
        QCOMPARE(QApplication::focusWidget(), frm->meRef);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(frm->model().IdIndex(), 1);
        QCOMPARE(msgIdShown(*frm), QStringLiteral("m1001"));

        frm->meRef->setFocus();
        frm->meRef->moveCursor(QTextCursor::End);
        QTest::keyClicks(frm->meRef, QStringLiteral("er"));
        // Ctrl+S first accepts the typed "older" for m1001 and then writes the file, leaving
        // nothing changed and Save disabled.
        QTest::keyClick(frm->meRef, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(readFile(f.edited).contains("msgid \"m1001\"\r\nmsgstr \"older\"\r\n"));
        QVERIFY(!frm->model().Changed());
        QVERIFY(!frm->bbSave->isEnabled());
        // Nothing left to save: Ctrl+Q quits without a question.
        QTest::keyClick(frm->meRef, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!frm->isVisible());
    }

    void thePairComesBackAtTheNextStart()
    {
        Fixture f;
        {
            const auto frm = f.open();
            QVERIFY(frm);
            frm->close();
        }
        const IniFile ini(Fixture::iniName());
        // The pair is stored as Config/LastName and Files/FileName0 with CompareName0, in a file
        // that starts with a UTF-8 byte order mark.
        QCOMPARE(ini.readString(QStringLiteral("Config"), QStringLiteral("LastName")), f.edited);
        QCOMPARE(ini.readString(QStringLiteral("Files"), QStringLiteral("FileName0")), f.edited);
        QCOMPARE(ini.readString(QStringLiteral("Files"), QStringLiteral("CompareName0")), f.comparison);
        QVERIFY(readFile(Fixture::iniName()).startsWith("\xEF\xBB\xBF"));

        // One argument: the comparison file remembered with it.
        const auto again = f.open({f.edited});
        QVERIFY(again);
        QCOMPARE(again->model().CompFile, f.comparison);
        QCOMPARE(again->model().IdList().size(), size_t(25));
        again->close();
        // No argument: the edited file of the last close.
        const auto third = f.open({});
        QVERIFY(third);
        QCOMPARE(third->model().LoadedEditFile(), f.edited);
    }

    void firstTimeEditedFileAsksForTheComparison()
    {
        Fixture f;
        // fr.po lies in a folder with nothing remembered for it, so the window asks for a
        // comparison file in a dialog that opens in fr.po's own folder.
        const QString folder = f.dir.filePath(QStringLiteral("other"));
        writeFile(folder + QStringLiteral("/fr.po"), entry("m1000", "vieux"));
        QString title;
        QString name;
        ModalDialogDriver<QFileDialog> driver([&](QFileDialog *d) {
            title = d->windowTitle();
            name = d->objectName();
            QCOMPARE(QDir(d->directory()).absolutePath(), folder);
            chooseFile(d, f.comparison);
        });
        const auto frm = f.open({folder + QStringLiteral("/fr.po")});
        QVERIFY(frm);
        QVERIFY(driver.handled());
        QCOMPARE(name, QStringLiteral("CompFileDialog"));
        QCOMPARE(title, QStringLiteral("Select po file used for comparison with %1/fr.po").arg(folder));
        // The chosen file becomes the comparison, the window title and the first history entry,
        // and it is stored as the data of cbEdit's item 0. fr.po holds only m1000, and one
        // difference is expected.
        QCOMPARE(frm->model().CompFile, f.comparison);
        QCOMPARE(frm->windowTitle(), f.comparison);
        QCOMPARE(frm->compareHistory(), QStringList{f.comparison});
        QCOMPARE(frm->cbEdit->itemData(0).toString(), f.comparison);
        QCOMPARE(frm->model().IdList().size(), size_t(1));
    }

    void cancelledChoiceAtStartEndsTheProgram()
    {
        Fixture f;
        ModalDialogDriver<QFileDialog> driver([](QFileDialog *d) { d->reject(); });
        // cleanup has removed the settings, so nothing is remembered for de.po. Rejecting the
        // dialog leaves the window hidden.
        const auto frm = f.open({f.edited});   // nothing remembered with it
        QVERIFY(frm);
        QVERIFY(driver.handled());
        QVERIFY(!frm->isVisible());
    }

    void headerDialog_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("caption");
        // The caption takes the folder holding the file, in upper case: LC_MESSAGES stays as it is
        // and de becomes DE.
        QTest::newRow("message folder") << "proj/locale/de/LC_MESSAGES/default.po" << "default.po - Language: LC_MESSAGES";
        QTest::newRow("language folder") << "proj/de/default.po" << "default.po - Language: DE";
    }
    void headerDialog()
    {
        QFETCH(QString, relative);
        QFETCH(QString, caption);
        Fixture f;
        const QString edited = f.dir.filePath(relative);
        writeFile(edited, numbered(2, "old"));
        const auto frm = f.open({edited, f.comparison});
        QVERIFY(frm);
        // The dialog's single field is filled from LastPrj with all its text selected and the
        // second field hidden. OK stores the new name, enables Save, and the save writes it into
        // Project-Id-Version.
        frm->model().LastPrj = QStringLiteral("Demo 1");
        QString field;
        bool selected = false;
        QString title;
        ModalDialogDriver<TTextEingabe> driver([&](TTextEingabe *d) {
            title = d->windowTitle();
            field = d->edText->text();
            selected = d->edText->selectedText() == field;
            QVERIFY(d->edText2->isHidden());
            d->edText->setText(QStringLiteral("Demo 2"));
            d->btOk->click();
        });
        frm->bbHeader->click();
        QVERIFY(driver.handled());
        QCOMPARE(title, caption);
        QCOMPARE(field, QStringLiteral("Demo 1"));
        QVERIFY(selected);
        QCOMPARE(frm->model().LastPrj, QStringLiteral("Demo 2"));
        QVERIFY(frm->bbSave->isEnabled());
        frm->bbSave->click();
        QVERIFY(readFile(edited).contains("Project-Id-Version: Demo 2\\n"));
    }

    // Removing the edited file from the list selects the first one and takes its
    // remembered comparison file; nothing is read again.
    void fileListEditor()
    {
        Fixture f;
        const QString other = f.dir.filePath(QStringLiteral("fr.po"));
        writeFile(other, numbered(1, "vieux"));
        {
            // A first run records fr.po in the file list, so the second run with de.po shows two
            // entries, de.po current and listed first.
            const auto first = f.open({other, f.comparison});
            QVERIFY(first);
            first->close();
        }
        const auto frm = f.open();
        QVERIFY(frm);
        QCOMPARE(frm->cbEdit->count(), 2);
        QCOMPARE(frm->cbEdit->currentText(), f.edited);
        QStringList shown;
        ModalDialogDriver<TEditHistListDialog> driver([&](TEditHistListDialog *d) {
            for (int i = 0; i < d->lbxStringList->count(); ++i)
                shown << d->lbxStringList->item(i)->text();
            QVERIFY(d->gbxMove->isHidden());
            QVERIFY(d->btnEdit->isHidden());
            QCOMPARE(d->lbxStringList->currentRow(), 0);
            // Deleting row 0 removes de.po. The list then selects fr.po with its remembered
            // comparison, while LoadedEditFile still names de.po because nothing is read again.
            d->btnDelete->click();
            d->OKBtn->click();
        });
        frm->bbEditList->click();
        QVERIFY(driver.handled());
        QCOMPARE(shown, QStringList({f.edited, other}));
        QCOMPARE(frm->cbEdit->count(), 1);
        QCOMPARE(frm->cbEdit->currentText(), other);
        QCOMPARE(frm->model().EditFile, other);
        QCOMPARE(frm->model().CompFile, f.comparison);
        QCOMPARE(frm->model().LoadedEditFile(), f.edited);
        // Closing the editor records its width in ElWidth.
        QVERIFY(frm->ElWidth > 0);
    }

    void fileChangedElsewhereIsNotOverwritten()
    {
        Fixture f;
        const auto frm = f.open();
        QVERIFY(frm);
        frm->bbCopyId->click();
        // The file is changed on disk after loading. Save then raises a box with a btReload
        // button, and choosing it reads their version without writing.
        writeFile(f.edited, numbered(26, "changed elsewhere"));
        const QByteArray theirs = readFile(f.edited);
        MessageBoxDriver driver([](QMessageBox *box) {
            auto *reload = box->findChild<QAbstractButton *>(QStringLiteral("btReload"));
            QVERIFY2(reload, qPrintable(box->text()));
            reload->click();
        });
        frm->bbSave->click();
        QVERIFY(driver.handled());
        QCOMPARE(readFile(f.edited), theirs);
        QVERIFY(!frm->model().Changed());
        // The reloaded file has 26 msgids, but only the 25 it shares with the comparison are
        // counted, and m1000 now shows "changed elsewhere".
        QCOMPARE(frm->model().IdList().size(), size_t(25));
        QCOMPARE(frm->meRef->toPlainText(), QStringLiteral("changed elsewhere"));
        QVERIFY(!frm->bbSave->isEnabled());
    }
};

// Builds the test's main function for this GUI test class.
LEXMINT_GUI_TEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
