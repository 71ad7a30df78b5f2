// The shared dialogs speak German when the user interface does: every fixed text, caption
// and hint comes from the German catalogue of the domain "dialogs" that the build
// compiled into the locale folder beside this test.

#include "catalog/PoEntryList.h"
#include "dialogs/CharTableDialog.h"
#include "dialogs/EditHistListDialog.h"
#include "dialogs/FileListDialog.h"
#include "dialogs/InputTextDialog.h"
#include "dialogs/SelectDialog.h"
#include "dialogs/SelectListItemsDialog.h"
#include "dialogs/ShellDirDialog.h"
#include "dialogs/SizeText.h"
#include "frame/Mnemonics.h"
#include "uitranslate/UiTranslator.h"
#include "GuiTestMain.h"

#include "MessageBoxDriver.h"
#include "ModalDialogDriver.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <memory>

using namespace lexmint;

namespace {

// Maps a kind keyword from the data table to a new dialog; an unknown keyword yields nullptr,
// which texts() rejects with QVERIFY.
std::unique_ptr<QDialog> createDialog(const QString &kind)
{
    if (kind == u"history")
        return std::make_unique<TEditHistListDialog>();
    if (kind == u"input")
        return std::make_unique<TInputTextDialog>();
    if (kind == u"table")
        return std::make_unique<TCharTableDialog>();
    if (kind == u"files")
        return std::make_unique<TFileListDialog>();
    if (kind == u"chooser")
        return std::make_unique<TSelectListItemsDialog>();
    if (kind == u"folders")
        return std::make_unique<TShellDirDialog>();
    return nullptr;
}

// "title" and "hint" are checked before the widget type, so they work on any widget; otherwise the
// text is taken from a button, label or group box, and any other widget kind gives an empty
// string.
QString shownText(const QWidget *w, const QString &what)
{
    if (what == u"title")
        return w->windowTitle();
    if (what == u"hint")
        return w->toolTip();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    return {};
}

} // namespace

// Loads the German "dialogs" catalogue and switches the interface to German once, so every dialog
// the test functions create is built in German and can be compared against the catalogue.
class TestDialogsGerman : public QObject {
    Q_OBJECT

    TPoEntryList m_german;

    // The German text for an English one, as the translation in the repository has it.
    QString german(const QString &english) const
    {
        const TPoEntry *entry = m_german.FindEntry(english);
        return entry ? entry->MsgStr : QString();
    }

private slots:
    void initTestCase()
    {
        // LoadFromFile gives 0 on success; an empty catalogue would make every lookup below fail.
        QCOMPARE(m_german.LoadFromFile(QStringLiteral(LEXMINT_PO_DIR "/de/dialogs.po")), 0);
        // useLanguage must succeed here; a failed switch would leave the dialogs in English.
        QVERIFY(useLanguage(QStringLiteral("de")));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("name");   // empty: the window
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("english");

        // Each row names the dialog kind, the child's object name, which text to read, and the
        // English msgid whose translation must appear.
        QTest::newRow("list editor caption") << "history" << "" << "title" << "Edit list entries";
        QTest::newRow("btnEdit") << "history" << "btnEdit" << "text" << "&Edit";
        QTest::newRow("btnEdit hint") << "history" << "btnEdit" << "hint" << "Edit item";
        QTest::newRow("btnDelete") << "history" << "btnDelete" << "text" << "&Remove";
        QTest::newRow("btnDelete hint") << "history" << "btnDelete" << "hint" << "Remove item";
        QTest::newRow("gbxMove") << "history" << "gbxMove" << "text" << "Move entry";
        QTest::newRow("UpBtn hint") << "history" << "UpBtn" << "hint" << "Move item up";
        QTest::newRow("DownBtn hint") << "history" << "DownBtn" << "hint" << "Move item down";
        QTest::newRow("list editor Cancel") << "history" << "CancelBtn" << "text" << "Cancel";
        QTest::newRow("text dialog caption") << "input" << "" << "title" << "Edit text";
        QTest::newRow("CharTabBtn") << "input" << "CharTabBtn" << "text" << "&Character table";
        QTest::newRow("text dialog Cancel") << "input" << "CancelBtn" << "text" << "Cancel";
        QTest::newRow("table caption") << "table" << "" << "title" << "Character table";
        QTest::newRow("Hex value") << "table" << "leValueLabel" << "text" << "&Hex value:";
        QTest::newRow("Select") << "table" << "OKBtn" << "text" << "Select";
        QTest::newRow("Common path") << "files" << "lblPathCaption" << "text" << "Common path:";
        QTest::newRow("List of files") << "files" << "lbxFilesLabel" << "text" << "&List of files:";
        QTest::newRow("file UpBtn") << "files" << "UpBtn" << "text" << "Move file &up";
        QTest::newRow("file DownBtn") << "files" << "DownBtn" << "text" << "Move file &down";
        QTest::newRow("InsertBtn") << "files" << "InsertBtn" << "text" << "&Add files";
        QTest::newRow("DeleteBtn") << "files" << "DeleteBtn" << "text" << "&Remove file";
        QTest::newRow("open-file dialog caption") << "files" << "OpenDialog" << "title" << "Add files";
        QTest::newRow("file list Cancel") << "files" << "CancelBtn" << "text" << "Cancel";
        QTest::newRow("btSelNone") << "chooser" << "btSelNone" << "text" << "Select &none";
        QTest::newRow("btSelAll") << "chooser" << "btSelAll" << "text" << "Select &all";
        QTest::newRow("item chooser Cancel") << "chooser" << "CancelBtn" << "text" << "Cancel";
        QTest::newRow("spbMyFiles") << "folders" << "spbMyFiles" << "text" << "Documents";
        QTest::newRow("spbNetwork") << "folders" << "spbNetwork" << "text" << "Network";
        QTest::newRow("directory label") << "folders" << "laSelectedDir" << "text" << "Directory:";
        QTest::newRow("cbxSelectedDir hint") << "folders" << "cbxSelectedDir" << "hint" << "Directory";
        QTest::newRow("spbUp hint") << "folders" << "spbUp" << "hint" << "One folder up";
        QTest::newRow("spbNew hint") << "folders" << "spbNew" << "hint" << "Create new folder";
        QTest::newRow("spbHome hint") << "folders" << "spbHome" << "hint" << "Go to default folder";
        QTest::newRow("cbxFiles") << "folders" << "cbxFiles" << "text" << "Show files";
        QTest::newRow("btbCancel") << "folders" << "btbCancel" << "text" << "Cancel";
        // The pmi rows are found as actions, so their texts are compared as they stand and the
        // "what" column is not used.
        QTest::newRow("pmiDeleteFolder") << "folders" << "pmiDeleteFolder" << "text" << "Delete folder";
        QTest::newRow("pmiNewFolder") << "folders" << "pmiNewFolder" << "text" << "Create folder";
        QTest::newRow("pmiUpdate") << "folders" << "pmiUpdate" << "text" << "Update";
    }
    void texts()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, name);
        QFETCH(QString, what);
        QFETCH(QString, english);
        const auto d = createDialog(dialog);
        QVERIFY(d);
        const TPoEntry *entry = m_german.FindEntry(english);
        // The translation must exist and be non-empty, so a missing entry cannot pass by matching
        // an empty text.
        QVERIFY2(entry && !entry->MsgStr.isEmpty(), qPrintable(english));
        // It must also differ from the English, so a dialog that stayed in English cannot pass.
        QVERIFY2(entry->MsgStr != english, qPrintable(english));
        // Actions are checked first and compared unchanged, keeping any ampersand.
        if (const auto *action = d->findChild<QAction *>(name)) {
            QCOMPARE(action->text(), entry->MsgStr);
            return;
        }
        // An empty name means the dialog window itself, as for the caption rows.
        const QWidget *w = name.isEmpty() ? d.get() : d->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // Alt letters are chosen when a window is built, in its language.
        QCOMPARE(withoutMnemonic(shownText(w, what)), withoutMnemonic(entry->MsgStr));
    }

    void choiceDialogTitlesAndCancel_data()
    {
        // The message type is carried as an int and cast back to TMsgDlgType when the dialog is
        // run.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");

        QTest::newRow("warning") << int(mtWarning) << "Warning";
        QTest::newRow("error") << int(mtError) << "Error";
        QTest::newRow("information") << int(mtInformation) << "Information";
        QTest::newRow("confirmation") << int(mtConfirmation) << "Confirm";
    }
    void choiceDialogTitlesAndCancel()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);

        TSelectDialog dialog;
        QString shownTitle;
        QString cancel;
        // The driver's callback receives the open dialog; title and Cancel text are copied into
        // locals so they can be checked after Execute returns.
        ModalDialogDriver<TSelectDialog> driver([&](TSelectDialog *d) {
            shownTitle = d->windowTitle();
            cancel = withoutMnemonic(d->findChild<QPushButton *>(QStringLiteral("btCancel"))->text());
        });
        // Runs the choice dialog centred on the screen with message "?", the row's type and a
        // single choice "A".
        dialog.Execute(ScreenCenterPos, {}, QStringLiteral("?"), TMsgDlgType(kind), {}, {QStringLiteral("A")});
        // Confirms the callback actually ran, otherwise the empty locals would be compared.
        QVERIFY(driver.handled());
        // Guards against the catalogue lacking the title, which would turn the next comparison
        // into one between empty strings.
        QVERIFY(!german(title).isEmpty());
        QCOMPARE(shownTitle, german(title));
        QCOMPARE(cancel, german(QStringLiteral("Cancel")));
        // Ensures the Cancel button was really translated rather than left in English.
        QVERIFY(cancel != QLatin1String("Cancel"));
    }

    void folderMessagesInGerman()
    {
        QTemporaryDir tmp;
        // The folder "gone" is never created, so the home path given to the dialog does not exist.
        const QString home = tmp.filePath(QStringLiteral("gone"));
        TShellDirDialog dialog;
        // Closes whatever message box appears by clicking Ok and records its text.
        MessageBoxDriver box([](QMessageBox *b) { b->button(QMessageBox::Ok)->click(); });
        // Presses the home button while the dialog is open; with the home folder missing, the test
        // expects the "Directory not found" message.
        ModalDialogDriver<TShellDirDialog> driver([](TShellDirDialog *d) { d->spbHome->click(); });
        QString dir = tmp.path();
        // The home path "gone" is passed next to the temporary directory as the starting folder.
        dialog.Execute(QStringLiteral("?"), false, true, false, home, dir);
        QVERIFY(driver.handled() && box.handled());
        const QString pattern = german(QStringLiteral("Directory not found:\n%s!"));
        QVERIFY(!pattern.isEmpty());
        // The expected text is the translated pattern with "%s" replaced by the missing path.
        QCOMPARE(box.text(), QString(pattern).replace(QLatin1String("%s"), home));
    }

    void sizeUnitsComeFromTheCatalogue()
    {
        // 1536 bytes in binary units is 1536 / 1024 = 1.5 KiB; the German locale prints it with a
        // decimal comma and two decimals as "1,50", followed by a blank and the catalogue's
        // translation of "KiB".
        QCOMPARE(FormatFileSize(1536, SizeUnits::Binary, QLocale(QLocale::German)),
                 QStringLiteral("1,50 ") + german(QStringLiteral("KiB")));
    }
};

LEXMINT_GUI_TEST_MAIN(TestDialogsGerman)
#include "tst_dialogs_german.moc"
