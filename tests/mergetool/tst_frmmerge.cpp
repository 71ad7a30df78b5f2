/*
 * GUI tests for the merge window `TfrmMerge`. `Fixture` writes a translation and a template into a
 * temporary folder, and `open` builds the window on them and waits up to five seconds for it to be
 * prepared. Modal dialogs are answered by drivers constructed before the action that shows them,
 * because that action blocks in the dialog's own event loop until the driver's handler closes it.
 * The tests cover control names and kinds, start values, code-page choice, settings remembered in
 * a per-translation file, and message-box placement. They also check that error paths leave the
 * translation untouched, and that help opens its merge topic.
 */
#include "TestFiles.h"
#include "frame/Placement.h"
#include "mergetool/MergeMain.h"
#include "mergetool/MergeSettings.h"
#include "platform/IniFile.h"

#include "MessageBoxDriver.h"
#include "GuiTestMain.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <memory>

using namespace lexmint;

namespace {

// An existing translation with one translated entry; merged with `Template`, "Open" is kept and
// "New" is added untranslated, matching the counts the merge message reports.
const QByteArray OldTranslation = "msgid \"\"\nmsgstr \"Project-Id-Version: Demo\\n\"\n\n"
                                  "msgid \"Open\"\nmsgstr \"Öffnen\"\n";
const QByteArray Template = "msgid \"\"\nmsgstr \"Project-Id-Version: PACKAGE VERSION\\n\"\n\n"
                            "msgid \"Open\"\nmsgstr \"\"\n\nmsgid \"New\"\nmsgstr \"\"\n";

// Answers the next modal file dialog.
class FileDialogDriver {
public:
    // The timer keeps firing inside the modal dialog's nested event loop, which is how the handler
    // gets to run while `exec` blocks the caller.
    explicit FileDialogDriver(std::function<void(QFileDialog *)> handler) : m_handler(std::move(handler))
    {
        m_timer.setInterval(10);
        // Ticks before the dialog exists or is shown do nothing, so the driver may be created well
        // ahead of the dialog.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopping first makes the handler run once, even if it leaves the dialog open for a
            // while.
            m_timer.stop();
            // Title and name are recorded before the handler, since the handler may close or
            // destroy the dialog.
            m_title = dialog->windowTitle();
            m_name = dialog->objectName();
            m_handled = true;
            m_handler(dialog);
        });
        m_timer.start();
    }
    bool handled() const { return m_handled; }
    const QString &title() const { return m_title; }
    const QString &name() const { return m_name; }

private:
    std::function<void(QFileDialog *)> m_handler;
    QTimer m_timer;
    bool m_handled = false;
    QString m_title;
    QString m_name;
};

// A translation and a template in a folder of their own, and the window on them.
struct Fixture {
    // dir must stay declared before translation and templ: members are built in declaration order,
    // and both paths are taken from dir.filePath.
    QTemporaryDir dir;
    QString translation;
    QString templ = dir.filePath(QStringLiteral("default.pot"));

    // The translation's content and file name can be replaced to test load errors and unusual
    // names; the template is always `Template`.
    Fixture(const QByteArray &old = OldTranslation, const QString &name = QStringLiteral("de.po"))
        : translation(dir.filePath(name))
    {
        writeFile(translation, old);
        writeFile(templ, Template);
    }
    std::unique_ptr<TfrmMerge> open(const QStringList &extra = {}) const
    {
        auto frm = std::make_unique<TfrmMerge>(QStringList{translation} + extra, QStringLiteral(LEXMINT_BIN_DIR "/help/en"));
        frm->show();
        // A window that is not prepared within five seconds yields nullptr, which every caller
        // checks with QVERIFY.
        if (!QTest::qWaitFor([&] { return frm->isPrepared(); }, 5000))
            return nullptr;
        return frm;
    }
};

QPoint boxPosition(const TfrmMerge &frm, const QMessageBox *box)
{
    // A message box is expected at the window's stored point wx,wy, moved into the work area for
    // the box's size; startState shows that point lies 10 pixels below the window.
    QPoint p(frm.wx, frm.wy);
    ClampToWorkArea(p, box->height(), box->width());
    return p;
}

} // namespace

class TestFrmMerge : public QObject {
    Q_OBJECT
private slots:
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("EditTranslation") << "EditTranslation" << "QLineEdit";
        QTest::newRow("ButtonChooseTranslation") << "ButtonChooseTranslation" << "QToolButton";
        QTest::newRow("EditTemplate") << "EditTemplate" << "QLineEdit";
        QTest::newRow("ButtonChooseTemplate") << "ButtonChooseTemplate" << "QToolButton";
        QTest::newRow("gbEncoding") << "gbEncoding" << "QGroupBox";
        QTest::newRow("rbUtf") << "rbUtf" << "QRadioButton";
        QTest::newRow("rbOther") << "rbOther" << "QRadioButton";
        QTest::newRow("cbCodePage") << "cbCodePage" << "QComboBox";
        QTest::newRow("cbMergeSimilar") << "cbMergeSimilar" << "QCheckBox";
        QTest::newRow("cbSimilarMethod") << "cbSimilarMethod" << "QComboBox";
        QTest::newRow("edSimLength") << "edSimLength" << "QLineEdit";
        QTest::newRow("udSimLength") << "udSimLength" << "QSpinBox";
        QTest::newRow("cbMergeAutoComments") << "cbMergeAutoComments" << "QCheckBox";
        QTest::newRow("cbMergeHistory") << "cbMergeHistory" << "QCheckBox";
        QTest::newRow("cbCreateBackup") << "cbCreateBackup" << "QCheckBox";
        QTest::newRow("cbSaveSettings") << "cbSaveSettings" << "QCheckBox";
        QTest::newRow("laVersion") << "laVersion" << "QLabel";
        QTest::newRow("btnManual") << "btnManual" << "QPushButton";
        QTest::newRow("btnHelp") << "btnHelp" << "QPushButton";
        QTest::newRow("btnMerge") << "btnMerge" << "QPushButton";
        QTest::newRow("btnClose") << "btnClose" << "QPushButton";
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        // Built with no arguments and never shown, so only the children's object names and classes
        // are checked.
        TfrmMerge frm({});
        QWidget *w = frm.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // inherits() compares by class name, so a subclass of the expected widget also passes.
        QVERIFY2(w->inherits(kind.toLatin1().constData()), w->metaObject()->className());
    }

    void startState()
    {
        Fixture f;
        const auto frm = f.open();
        QVERIFY(frm);
        QVERIFY(frm->windowTitle().endsWith(QLatin1String(" (Lexfuse)")));
        // 96 pixels per inch here; wide enough for the whole caption.
        QCOMPARE(frm->height(), 346);   // the similarity method has a row of its own
        QVERIFY(frm->width() >= 466);
        QFont captionFont = frm->font();
        captionFont.setBold(true);
        // The window must be wider than the caption drawn in bold, so the full title fits in the
        // title bar.
        QVERIFY(frm->width() > QFontMetrics(captionFont).horizontalAdvance(frm->windowTitle()));
        QVERIFY(frm->laVersion->text().startsWith(QLatin1String("Version ")));
        // The point for message boxes is recorded as 10 pixels below the window's bottom edge.
        QCOMPARE(frm->wy, frm->y() + frm->height() + 10);
        QVERIFY(frm->EditTemplate->hasFocus());
        QVERIFY(frm->btnMerge->isDefault());
        // Without a settings file: UTF-8, measure 5, no option ticked but the backup.
        QVERIFY(!frm->cbSaveSettings->isChecked());
        QVERIFY(frm->rbUtf->isChecked());
        QVERIFY(!frm->cbCodePage->isEnabled());
        // The code-page list already has a current entry, even though it is disabled while UTF-8
        // is chosen.
        QCOMPARE(frm->cbCodePage->currentData().toInt(), 28591);
        QCOMPARE(frm->cbCodePage->maxVisibleItems(), 15);
        QCOMPARE(frm->udSimLength->value(), 5);
        QCOMPARE(frm->edSimLength->text(), QStringLiteral("5"));
        QVERIFY(frm->edSimLength->isReadOnly());
        // The key length is for the sound-alike method only.
        QCOMPARE(frm->cbSimilarMethod->currentData().toString(), QStringLiteral("text"));
        QVERIFY(!frm->udSimLength->isEnabled());
        QVERIFY(!frm->cbMergeSimilar->isChecked());
        QVERIFY(!frm->cbMergeAutoComments->isChecked());
        QVERIFY(!frm->cbMergeHistory->isChecked());
        QVERIFY(frm->cbCreateBackup->isChecked());
        // The code page in effect is the UTF-8 value, not the list's current entry.
        QCOMPARE(frm->CodePage, quint32(65001));
    }

    void codePageChoice()
    {
        Fixture f;
        const auto frm = f.open();
        QVERIFY(frm);
        // Choosing "other" takes the list's current entry as the code page.
        frm->rbOther->click();
        QCOMPARE(frm->CodePage, quint32(28591));
        QVERIFY(frm->cbCodePage->isEnabled());
        const int cp1252 = frm->cbCodePage->findData(1252);
        QVERIFY(cp1252 >= 0);
        frm->cbCodePage->setCurrentIndex(cp1252);
        // setCurrentIndex does not emit activated, which Qt raises only for user choices, so the
        // signal is sent by hand.
        emit frm->cbCodePage->activated(cp1252);   // the list closes after a choice
        QCOMPARE(frm->CodePage, quint32(1252));
        frm->rbUtf->click();
        QCOMPARE(frm->CodePage, quint32(65001));
        QVERIFY(!frm->cbCodePage->isEnabled());
    }

    void withoutTranslationTheDialogOpens_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("cancelled: the program ends") << false;
        QTest::newRow("chosen") << true;
    }
    void withoutTranslationTheDialogOpens()
    {
        QFETCH(bool, choose);
        Fixture f;
        // Without a translation argument, showing the window opens a file dialog; cancelling must
        // end the program, and a chosen file must prepare the window.
        FileDialogDriver driver([&](QFileDialog *d) {
            if (!choose)
                return d->reject();
            // Typed into the name field, as a user would.
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(f.translation);
            QMetaObject::invokeMethod(d, "accept");
            if (d->isVisible())   // not taken: fail below instead of waiting for ever
                d->reject();
        });
        // The driver already exists, so the dialog that show() opens is answered.
        TfrmMerge frm({});
        frm.show();
        QTRY_VERIFY(driver.handled());
        QCOMPARE(driver.name(), QStringLiteral("TranslationFileDialog"));
        QCOMPARE(driver.title(), QStringLiteral("Select po file to be merged"));
        if (choose) {
            QTRY_VERIFY(frm.isPrepared());
            // The edit shows native separators, so it is converted back before comparing with the
            // fixture's path.
            QCOMPARE(QDir::fromNativeSeparators(frm.EditTranslation->text()), f.translation);
            QVERIFY(frm.isVisible());
        } else {
            // Cancelling must hide the window; it is polled because this happens after the
            // dialog's loop returns.
            QTRY_VERIFY(!frm.isVisible());
        }
    }

    void mergeWithAndWithoutBackup_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("backup") << true;
        QTest::newRow("no backup") << false;
    }
    void mergeWithAndWithoutBackup()
    {
        QFETCH(bool, backup);
        Fixture f;
        const auto frm = f.open();
        QVERIFY(frm);
        frm->EditTemplate->setText(f.templ);
        frm->cbCreateBackup->setChecked(backup);
        QPoint shownAt;
        QPoint expectedAt;
        // No keeps the program from trying to open an editor; the box's position is read while it
        // is shown.
        MessageBoxDriver driver([&](QMessageBox *box) {
            shownAt = box->pos();
            expectedAt = boxPosition(*frm, box);
            box->button(QMessageBox::No)->click();
        });
        // The click returns only after the box is answered, so handled() can be checked without
        // waiting.
        QTest::mouseClick(frm->btnMerge, Qt::LeftButton);
        QVERIFY(driver.handled());
        QCOMPARE(driver.text(), QStringLiteral("The template was merged into the translation file.\n"
                                               "Do you want to open the translation file now?\n"
                                               "(This requires you to have a .po file editor installed)\n\n"
                                               "1 kept, 0 from another context, 0 from obsolete entries, 0 similar, "
                                               "0 from compendia, 1 untranslated, 0 obsolete"));
        QCOMPARE(shownAt, expectedAt);
        QVERIFY(!frm->isVisible());
        QVERIFY(readFile(f.translation).contains("msgid \"New\""));
        // Hidden files are listed too, so any backup is seen whatever its name; with backup on, it
        // is "de.~po" beside the translation.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 backup ? QStringList({"de.po", "de.~po", "default.pot"}) : QStringList({"de.po", "default.pot"}));
        // Settings were not ticked, so no settings file may appear.
        QVERIFY(!MergeSettingsFileExists(f.translation));
    }

    void noeditAsksNothing()
    {
        Fixture f;
        // The short switch must set noedit, which drops the question about opening an editor.
        const auto frm = f.open({QStringLiteral("-N")});
        QVERIFY(frm);
        QVERIFY(frm->noedit);
        frm->EditTemplate->setText(f.templ);
        MessageBoxDriver driver([](QMessageBox *box) { box->close(); });
        frm->btnMerge->click();
        QVERIFY(!frm->isVisible());
        // The driver would close any box, so handled() being false proves none was shown.
        QVERIFY(!driver.handled());
        QVERIFY(readFile(f.translation).contains("msgid \"New\""));
    }

    void rememberedSettingsComeBack()
    {
        // The inner scope destroys the first window before the second opens, so the second reads
        // only what the first saved.
        Fixture f;
        {
            const auto frm = f.open({QStringLiteral("--noedit")});
            QVERIFY(frm);
            frm->move(60, 50);
            frm->EditTemplate->setText(f.templ);
            frm->cbMergeSimilar->setChecked(true);
            frm->udSimLength->setValue(8);
            // The sound-alike method is chosen so that reopening can check that the key-length
            // spin box comes back enabled.
            frm->cbSimilarMethod->setCurrentIndex(frm->cbSimilarMethod->findData(QStringLiteral("soundalike")));
            frm->cbMergeAutoComments->setChecked(true);
            frm->cbMergeHistory->setChecked(true);
            frm->cbCreateBackup->setChecked(false);
            frm->rbOther->click();
            const int cp1252 = frm->cbCodePage->findData(1252);
            frm->cbCodePage->setCurrentIndex(cp1252);
            emit frm->cbCodePage->activated(cp1252);
            // Only with this ticked does the merge write the settings file.
            frm->cbSaveSettings->setChecked(true);
            frm->btnMerge->click();
            QVERIFY(!frm->isVisible());
        }
        QVERIFY(MergeSettingsFileExists(f.translation));
        const IniFile ini(MergeSettingsFileName(f.translation));
        // The template beside the translation is stored by file name alone.
        QCOMPARE(ini.readString(QStringLiteral("Lexfuse"), QStringLiteral("Template")), QStringLiteral("default.pot"));

        const auto again = f.open();
        QVERIFY(again);
        QCOMPARE(again->pos(), QPoint(60, 50));
        QVERIFY(again->cbSaveSettings->isChecked());
        // On reading back, the stored name is turned into the full path in native form.
        QCOMPARE(again->EditTemplate->text(), QDir::toNativeSeparators(f.templ));
        QVERIFY(again->cbMergeSimilar->isChecked());
        QCOMPARE(again->udSimLength->value(), 8);
        QCOMPARE(again->cbSimilarMethod->currentData().toString(), QStringLiteral("soundalike"));
        QVERIFY(again->udSimLength->isEnabled());
        QVERIFY(again->cbMergeAutoComments->isChecked());
        QVERIFY(again->cbMergeHistory->isChecked());
        QVERIFY(!again->cbCreateBackup->isChecked());
        QVERIFY(again->rbOther->isChecked());
        QVERIFY(again->cbCodePage->isEnabled());
        QCOMPARE(again->cbCodePage->currentData().toInt(), 1252);
        QCOMPARE(again->CodePage, quint32(1252));
    }

    void storedPositionStaysOnScreen()
    {
        Fixture f;
        // A position far outside any screen; opening must move the window back.
        writeFile(MergeSettingsFileName(f.translation), "[Lexfuse]\r\nLeft=30000\r\nTop=-4000\r\n");
        const auto frm = f.open();
        QVERIFY(frm);
        const QRect area = frm->screen()->availableGeometry();
        // The whole frame, title bar included, must lie inside the available geometry.
        QVERIFY2(area.contains(frm->frameGeometry()), "window inside the work area");
    }

    void loadErrorClosesWithTranslationUnchanged()
    {
        const QByteArray broken = "msgid \"a\"\nmsgstr \"b\"\n\nmsgtxt \"x\"\nmsgid \"c\"\nmsgstr \"\"\n";
        Fixture f(broken, QStringLiteral("de|x.po"));   // a bar in a path is not a caption
        const auto frm = f.open({QStringLiteral("-noedit")});
        QVERIFY(frm);
        frm->EditTemplate->setText(f.templ);
        frm->cbSaveSettings->setChecked(true);
        QPoint shownAt;
        QPoint expectedAt;
        MessageBoxDriver driver([&](QMessageBox *box) {
            shownAt = box->pos();
            expectedAt = boxPosition(*frm, box);
            box->button(QMessageBox::Ok)->click();
        });
        frm->btnMerge->click();
        QVERIFY(driver.handled());
        // The error names the file by its full path and the failing line.
        QCOMPARE(driver.text(), QStringLiteral("Error in line 4 of file \"%1\"").arg(f.translation));
        QCOMPARE(driver.title(), QStringLiteral("Error"));
        QCOMPARE(shownAt, expectedAt);
        // After a load error the window closes, unlike the failures below, where it stays open.
        QVERIFY(!frm->isVisible());
        QCOMPARE(readFile(f.translation), broken);
        QVERIFY(MergeSettingsFileExists(f.translation));   // settings are written all the same
        // The settings file takes the translation's base name with ".ini", and no backup is made
        // when the merge fails.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files),
                 QStringList({"default.pot", "de|x.ini", "de|x.po"}));
    }

    // The merge does not start; the window stays open with the message.
    void failuresKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing template") << "missing.pot" << "de.po" << "The specified template file does not exist.";
        // The folder in the path does not exist, so creating the new translation from the template
        // fails with the system's error text.
        QTest::newRow("template cannot be copied to a new translation")
            << "default.pot" << "no/such/folder/de.po" << "Error creating \"%1/no/such/folder/de.po\": No such file or directory";
    }
    void failuresKeepTheWindowOpen()
    {
        QFETCH(QString, templ);
        QFETCH(QString, translation);
        QFETCH(QString, message);
        Fixture f;
        const auto frm = f.open({QStringLiteral("-noedit")});
        QVERIFY(frm);
        frm->EditTemplate->setText(f.dir.filePath(templ));
        frm->EditTranslation->setText(f.dir.filePath(translation));
        frm->cbSaveSettings->setChecked(true);
        MessageBoxDriver driver([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        frm->btnMerge->click();
        QVERIFY(driver.handled());
        // "%1" in the expected text stands for the temporary folder's path.
        QCOMPARE(driver.text(), message.replace(QLatin1String("%1"), f.dir.path()));
        QVERIFY(frm->isVisible());
        QCOMPARE(readFile(f.translation), OldTranslation);
        // AllEntries also catches folders, so neither a created directory nor a settings file may
        // appear, even with settings ticked.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"de.po", "default.pot"}));
    }

    void codePageListShowsFifteenRows()
    {
        Fixture f;
        const auto frm = f.open();
        QVERIFY(frm);
        frm->rbOther->click();
        // With more entries than 15, the popup's height shows the row limit rather than the list's
        // length.
        QVERIFY(frm->cbCodePage->count() > 15);
        frm->cbCodePage->showPopup();
        QAbstractItemView *view = frm->cbCodePage->view();
        QTRY_VERIFY(view->isVisible());
        // The integer division counts whole rows; a partly shown row does not count.
        const int rows = view->viewport()->height() / view->sizeHintForRow(0);
        frm->cbCodePage->hidePopup();
        QCOMPARE(rows, 15);
    }

    // A code page the settings name but this system does not offer: "Other" with no
    // entry chosen and a notice; Merge asks for a choice instead of failing in the engine.
    void unknownCodePageAsksForAChoice()
    {
        Fixture f;
        // A settings file naming only a code page that the list does not hold.
        writeFile(MergeSettingsFileName(f.translation), "[Lexfuse]\r\nCodePage=4242\r\n");
        const auto frm = f.open({QStringLiteral("-noedit")});
        QVERIFY(frm);
        QVERIFY(frm->rbOther->isChecked());
        // Index -1: no entry of the list is chosen for the unknown value.
        QCOMPARE(frm->cbCodePage->currentIndex(), -1);
        QVERIFY(frm->cbCodePage->isEnabled());
        QVERIFY(frm->laCodePageNotice->isVisible());
        QVERIFY(frm->laCodePageNotice->text().contains(QLatin1String("4242")));

        frm->EditTemplate->setText(f.templ);
        MessageBoxDriver driver([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        // The merge must stop at the missing choice with the notice text as its message, leaving
        // the translation as it was.
        frm->btnMerge->click();
        QVERIFY(driver.handled());
        // The message box repeats the notice label's text word for word.
        QCOMPARE(driver.text(), frm->laCodePageNotice->text());
        QVERIFY(frm->isVisible());
        QCOMPARE(readFile(f.translation), OldTranslation);

        const int cp1252 = frm->cbCodePage->findData(1252);
        frm->cbCodePage->setCurrentIndex(cp1252);
        emit frm->cbCodePage->activated(cp1252);
        QCOMPARE(frm->CodePage, quint32(1252));
        QVERIFY(!frm->laCodePageNotice->isVisible());
    }

    // A template in another encoding read as UTF-8: the message names the template and
    // the group where the encoding is chosen; nothing is changed. Read in its own code
    // page, the same template merges.
    void templateInAnotherEncoding()
    {
        Fixture f;
        // The template's non-ASCII bytes are not valid UTF-8, so reading it as UTF-8 fails on its
        // fourth line.
        writeFile(f.templ, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n"
                           "msgid \"Gr\xfc\xdf" "e\"\nmsgstr \"\"\n");
        const auto frm = f.open({QStringLiteral("-noedit")});
        QVERIFY(frm);
        frm->EditTemplate->setText(f.templ);
        MessageBoxDriver driver([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        frm->btnMerge->click();
        QVERIFY(driver.handled());
        // The message names the template in native form, so the user knows which file to check.
        QVERIFY2(driver.text().contains(QDir::toNativeSeparators(f.templ)), qPrintable(driver.text()));
        QVERIFY2(driver.text().contains(QStringLiteral("\"Encoding of template\"")), qPrintable(driver.text()));
        QVERIFY2(driver.text().contains(QStringLiteral("line 4")), qPrintable(driver.text()));
        QVERIFY(frm->isVisible());
        QCOMPARE(readFile(f.translation), OldTranslation);

        // The "other" choice takes the list's default entry, under which the same template reads.
        frm->rbOther->click();
        QCOMPARE(frm->CodePage, quint32(28591));
        // The window stays open after the failed merge, so the same window can merge again.
        frm->btnMerge->click();
        QVERIFY(!frm->isVisible());
        QVERIFY(readFile(f.translation).contains("msgid \"Grüße\""));
    }

    void helpOpensTheMergeTopic_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("button") << false;
        QTest::newRow("F1") << true;
    }
    void helpOpensTheMergeTopic()
    {
        QFETCH(bool, byKey);
        Fixture f;
        const auto frm = f.open();
        QVERIFY(frm);
        // F1 needs an active window with a focused widget, so the test waits for activation before
        // sending the key.
        if (byKey) {
            QVERIFY(QTest::qWaitForWindowActive(frm.get()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        } else {
            frm->btnHelp->click();
        }
        // Gathered again on each call, so each check sees the help windows visible at that moment.
        const auto openHelp = [] {
            QList<HelpWindow *> open;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *h = qobject_cast<HelpWindow *>(w); h && h->isVisible())
                    open.append(h);
            return open;
        };
        QCOMPARE(openHelp().size(), 1);
        QCOMPARE(openHelp().constFirst()->page().fileName(), QStringLiteral("basics.html"));
        QCOMPARE(openHelp().constFirst()->page().fragment(), QStringLiteral("merge"));
        // Ctrl+Q in one case and the Close button in the other must both close the merge window
        // and every help window with it.
        if (byKey)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
        else
            frm->btnClose->click();
        QVERIFY(!frm->isVisible());
        QVERIFY(openHelp().isEmpty());
    }
};

LEXMINT_GUI_TEST_MAIN(TestFrmMerge)
#include "tst_frmmerge.moc"
