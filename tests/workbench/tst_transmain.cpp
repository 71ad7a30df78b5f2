// Lexdesk's window on real temporary projects: start-up, the language list, the project
// box, the settings files it writes, and the actions it hands to the workflow.

#include "frame/Mnemonics.h"
#include "platform/IniFile.h"
#include "stats/PoStatDlg.h"
#include "dialogs/EditHistListDialog.h"
#include "dialogs/FileListDialog.h"
#include "dialogs/ListSelectDialog.h"
#include "dialogs/SelectListItemsDialog.h"
#include "dialogs/ShellDirDialog.h"
#include "frame/Help.h"
#include "workbench/LanguageListDelegate.h"
#include "workbench/TransMain.h"

#include "FakeDesktop.h"
#include "MessageBoxDriver.h"
#include "ModalDialogDriver.h"
#include "PermissionChecks.h"
#include "ProgramRun.h"
#include "TestFiles.h"
#include "GuiTestMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QBoxLayout>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace lexmint;

namespace {

// A template as extraction would write it: a header entry, then two untranslated entries, "Open"
// and "Close".
const QByteArray Template = "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: PACKAGE VERSION\\n\"\n"
                            "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                            "msgid \"Open\"\nmsgstr \"\"\n\nmsgid \"Close\"\nmsgstr \"\"\n";
// A translation of "Open" alone, with no "Close" entry at all, so nothing in it is untranslated
// and the window shows no incomplete mark for it.
const QByteArray Complete = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                            "msgid \"Open\"\nmsgstr \"Ouvrir\"\n";
// Complete plus an empty "Close" entry, which the window marks as incomplete ("!" in describe).
const QByteArray Incomplete = Complete + "\nmsgid \"Close\"\nmsgstr \"\"\n";

// A settings folder, a documents folder, projects and a text editor of their own, and
// the window on them.
class Desk {
public:
    // Each Desk owns a temporary tree: config holds the program ini, docs is the user folder, and
    // editor.sh is a fake text editor.
    Desk()
    {
        QDir().mkpath(m_tmp.filePath(QStringLiteral("config")));
        QDir().mkpath(m_tmp.filePath(QStringLiteral("docs")));
        editor = m_tmp.filePath(QStringLiteral("editor.sh"));
        // The fake editor appends each argument as a line to editor.log beside it and returns at
        // once, so editorCalls can show what was opened.
        writeFile(editor, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/editor.log\"\n");
        // Owner read, write and execute; without the execute bit the window could not start the
        // script.
        QFile(editor).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path(const QString &relative) const { return m_tmp.filePath(relative); }
    QString ini() const { return path(QStringLiteral("config/lexdesk.ini")); }
    QStringList editorCalls() const
    {
        // Empty pieces are skipped, so a missing log gives an empty list.
        return QString::fromUtf8(readFile(path(QStringLiteral("editor.log")))).split(u'\n', Qt::SkipEmptyParts);
    }

    // A project directory with a blank in its name, its lexkit.ini (when given) and the
    // template.
    QString project(const QString &name, const QByteArray &settings = {}) const
    {
        // The " project" suffix puts a blank into every path the window passes on.
        const QString dir = path(name + QStringLiteral(" project"));
        QDir().mkpath(dir);
        if (!settings.isEmpty())
            writeFile(dir + QStringLiteral("/lexkit.ini"), settings);
        // Every project gets the same template, so comparing a file with Template shows whether an
        // action replaced it.
        writeFile(dir + QStringLiteral("/default.po"), Template);
        return dir;
    }

    // The program settings: the given lines of the section Config (the text editor is
    // always set, so no dialog asks for one), and further sections.
    void config(const QByteArray &configLines, const QByteArray &more = {}) const
    {
        // Editor comes first; configLines follow within [Config], and more can open further
        // sections such as [Directories].
        writeFile(ini(), "[Config]\r\nEditor=" + editor.toUtf8() + "\r\n" + configLines + more);
    }

    WorkbenchPaths paths() const
    {
        WorkbenchPaths p;
        // AppPath is where the program ini lives and UserPath is the documents folder; both end in
        // a slash.
        p.folders.AppPath = path(QStringLiteral("config/"));
        p.folders.UserPath = path(QStringLiteral("docs/"));
        p.folders.ProgPath = QStringLiteral("/usr/bin/");
        p.IniName = ini();
        // LEXMINT_BIN_DIR is defined by the build, so the program and help files come from the
        // build tree.
        p.programFolder = QStringLiteral(LEXMINT_BIN_DIR "/");
        p.uiLanguage = QStringLiteral("en");
        p.helpFolder = QStringLiteral(LEXMINT_BIN_DIR "/help/en");
        return p;
    }

    std::unique_ptr<TfrmTransMain> open() const
    {
        auto frm = std::make_unique<TfrmTransMain>(paths());
        frm->show();
        // Waits up to ten seconds for the start to finish: either a project is loaded or the
        // window has hidden itself, as it does when the folder choice is cancelled. Only a timeout
        // returns null.
        if (!QTest::qWaitFor([&] { return frm->isPrepared() || !frm->isVisible(); }, 10000))
            return nullptr;
        return frm;
    }

    QString editor;

private:
    QTemporaryDir m_tmp;
};

QByteArray languagesSection(const QByteArray &entries, const QByteArray &more = {})
{
    // Entries are separated by single blanks: "de,4 fr,1" gives LanguageCount=2, Language0=de,4
    // and Language1=fr,1.
    const QList<QByteArray> list = entries.split(' ');
    // ProjectName is always "Demo 2.0", which several cases use to tell whose settings are on
    // show.
    QByteArray s = "[lexdesk]\r\nProjectName=Demo 2.0\r\nLanguageCount=" + QByteArray::number(list.size()) + "\r\n";
    for (int i = 0; i < list.size(); ++i)
        s += "Language" + QByteArray::number(i) + "=" + list.at(i) + "\r\n";
    // more is appended after the list, so it can add lexdesk keys or start further sections.
    return s + more;
}

QString iniValue(const QString &file, const char *section, const char *key)
{
    return IniFile(file).readString(QLatin1String(section), QLatin1String(key));
}

// The language list as "code:options", a "!" for the incomplete mark, selected rows in
// brackets.
QString describe(const TfrmTransMain &frm)
{
    QStringList rows;
    // The rows of lbLang are taken to stand in the same order as currentSettings().languages; the
    // text comes from the entry and the brackets from the widget.
    const ProjectSettings s = frm.currentSettings();
    for (int row = 0; row < s.languages.size(); ++row) {
        const LanguageEntry &e = s.languages.at(row);
        QString text = frm.selectableLanguages().code(e.listPosition()) + u':' + QString::number(e.optionsNumber())
                       + (e.incomplete() ? QStringLiteral("!") : QString());
        if (frm.lbLang->item(row)->isSelected())
            text = u'[' + text + u']';
        rows << text;
    }
    return rows.join(u' ');
}

void selectRows(QListWidget *list, const QList<int> &rows)
{
    list->clearSelection();
    for (const int row : rows)
        list->item(row)->setSelected(true);
    // rows must not be empty. Select, rather than ClearAndSelect, keeps the rows just selected
    // while making the first one current; for example, {0, 2} leaves both selected with row 0
    // current.
    list->setCurrentRow(rows.first(), QItemSelectionModel::Select);
}

// Runs `act` once from inside a running step (the window lets events through while it
// works), as soon as `ready` holds.
class DuringStep {
public:
    // The window lets events through while a step runs, so a timer started before the click fires
    // during the step; polling every 2 ms catches the moment ready first holds.
    DuringStep(std::function<bool()> ready, std::function<void()> act)
        : m_ready(std::move(ready)), m_act(std::move(act))
    {
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (!m_ready())
                return;
            // The timer is stopped and the flag set before act runs, so act fires once even if it
            // lets events through itself.
            m_timer.stop();
            m_done = true;
            m_act();
        });
        m_timer.start();
    }
    bool done() const { return m_done; }

private:
    std::function<bool()> m_ready;
    std::function<void()> m_act;
    QTimer m_timer;
    bool m_done = false;
};

// Pascal units below folder, each with a few resource strings of its own and a long body,
// so that scanning them takes a while; the number of units.
int writeLargeTree(const QString &folder, int units, int bodyLines)
{
    // One block of bodyLines identical lines, reused in every unit.
    QByteArray body;
    for (int line = 0; line < bodyLines; ++line)
        body += "  Inc(Counter); { keeps the scanner busy }\r\n";
    for (int unit = 0; unit < units; ++unit) {
        const QByteArray n = QByteArray::number(unit);
        QByteArray text = "unit Unit" + n + ";\r\ninterface\r\nresourcestring\r\n";
        // Three resource strings per unit, each made unique by the unit number.
        for (int k = 0; k < 3; ++k)
            text += "  S" + QByteArray::number(k) + " = 'Text " + QByteArray::number(k) + " of unit " + n + "';\r\n";
        text += "implementation\r\nprocedure Work;\r\nvar Counter: Integer;\r\nbegin\r\n" + body + "end;\r\nend.\r\n";
        // Units are spread over ten subfolders by number modulo ten; unit 23 goes to
        // part3/unit23.pas, so only a recursive scan finds them all.
        writeFile(QStringLiteral("%1/part%2/unit%3.pas").arg(folder).arg(unit % 10).arg(unit), text);
    }
    return units;
}

// The log's lines without the empty ones.
QStringList readLines(const QString &path)
{
    // Empty lines are dropped, so a trailing newline adds nothing.
    return QString::fromUtf8(readFile(path)).split(u'\n', Qt::SkipEmptyParts);
}

QStringList logLines(const TfrmTransMain &frm)
{
    return frm.meProgress->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

// The controls that must not be used while a step runs, by name, with those found
// enabled.
QStringList enabledDuringStep(const TfrmTransMain &frm)
{
    QStringList enabled;
    // The controls are listed in the order the idle window is expected to return them; an empty
    // result means every one was disabled.
    for (QWidget *w : std::initializer_list<QWidget *>{frm.paFiles, frm.gbCopy, frm.pcOptions, frm.btMerge, frm.btPoEdit,
                                                       frm.btEdit, frm.btEditIgnore, frm.btCopy, frm.btAssemble,
                                                       frm.btnInfo, frm.EndeBtn})
        if (w->isEnabled())
            enabled << w->objectName();
    return enabled;
}

// Recursion and the mask *.pas, so the trees of writeLargeTree are found. An overwrite=1 appended
// by a caller lands in the [lexkit] section that closes this text.
const QByteArray ExtractionSettings = "[lexmintkit]\r\nrecurse=1\r\nusemask=1\r\nCodePage=2\r\n"
                                      "[lexkit]\r\nmask=*.pas\r\n";

} // namespace

class TestTransMain : public QObject {
    Q_OBJECT

private slots:
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // One row per control: its object name and a class it must inherit.
        const QList<std::pair<const char *, const char *>> controls = {
            {"paFiles", "QWidget"},           {"cbProjDir", "QComboBox"},         {"btProjDir", "QToolButton"},
            {"ProjectName", "QLineEdit"},     {"rbMask", "QRadioButton"},         {"rbFiles", "QRadioButton"},
            {"EditMask", "QLineEdit"},        {"btDefMask", "QToolButton"},       {"cbRecurse", "QCheckBox"},
            {"ExcludeDirs", "QLineEdit"},     {"bbExclude", "QToolButton"},       {"cbFiles", "QComboBox"},
            {"btnNew", "QPushButton"},        {"btnEdit", "QPushButton"},         {"gbDomain", "QGroupBox"},
            {"rbDefault", "QRadioButton"},    {"rbOther", "QRadioButton"},        {"OutputName", "QLineEdit"},
            {"gbCopy", "QGroupBox"},          {"rbSingle", "QRadioButton"},       {"rbMulti", "QRadioButton"},
            {"edTargetDir", "QLineEdit"},     {"btCopyDir", "QToolButton"},       {"pcOptions", "QTabWidget"},
            {"lbLang", "QListWidget"},        {"edLangSubDir", "QLineEdit"},      {"cbLanguage", "QComboBox"},
            {"bbUp", "QToolButton"},          {"bbDown", "QToolButton"},          {"bbRem", "QToolButton"},
            {"bbImport", "QToolButton"},      {"btSelAll", "QPushButton"},        {"btSelNone", "QPushButton"},
            {"btUpdate", "QToolButton"},      {"btStatus", "QToolButton"},        {"bbAdd", "QPushButton"},
            {"rgEncoding", "QGroupBox"},      {"cbCreateIgnore", "QCheckBox"},    {"cbRemoveIgnore", "QCheckBox"},
            {"cbPoEdit", "QCheckBox"},        {"cbMergeSimilar", "QCheckBox"},    {"edSimLength", "QLineEdit"},
            {"udSimLength", "QSpinBox"},      {"cbSimilarMethod", "QComboBox"},   {"edCompendia", "QLineEdit"},      {"cbMergeAutoComments", "QCheckBox"}, {"cbMergeHistory", "QCheckBox"},
            {"cbOrder", "QCheckBox"},         {"cbOverwrite", "QCheckBox"},       {"cbBackup", "QCheckBox"},
            {"sbSetAllBu", "QPushButton"},    {"pnStatus", "QWidget"},            {"meProgress", "QPlainTextEdit"},
            {"laProgress", "QLabel"},         {"laLineNr", "QLabel"},             {"btExtract", "QPushButton"},
            {"cbKeepCr", "QCheckBox"},        {"cbLazarusCompatible", "QCheckBox"}, {"edCompilerOutput", "QLineEdit"},
            {"btCompilerOutput", "QToolButton"},
            {"btMerge", "QPushButton"},       {"btPoEdit", "QPushButton"},        {"btEdit", "QPushButton"},
            {"btEditIgnore", "QPushButton"},  {"btCopy", "QPushButton"},          {"btAssemble", "QPushButton"},
            {"btnClipBoard", "QToolButton"},  {"btnManual", "QToolButton"},       {"btnHelp", "QToolButton"},
            {"btnInfo", "QToolButton"},       {"EndeBtn", "QPushButton"},
        };
        for (const auto &[name, kind] : controls)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        const Desk desk;
        // The window is constructed but never shown, so no project is loaded; the controls must
        // exist from construction on.
        TfrmTransMain frm(desk.paths());
        QWidget *w = frm.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // On failure, the message names the class actually found.
        QVERIFY2(w->inherits(kind.toLatin1().constData()), w->metaObject()->className());
    }

    void startsInTheFirstExistingDirectoryOfTheHistory()
    {
        const Desk desk;
        const QString gone = desk.path(QStringLiteral("gone"));
        const QString first = desk.project(QStringLiteral("first"), languagesSection("fr,1"));
        const QString second = desk.project(QStringLiteral("second"), languagesSection("sv,2"));
        // LastDir and History0 are both gone, so History1 is the first entry that exists.
        // Language=3 picks row 3 of the table.
        desk.config("LastDir=" + gone.toUtf8() + "\r\nLanguage=3\r\nLanguageDir=lang\r\n",
                    "[Directories]\r\nHistory0=" + gone.toUtf8() + "/other\r\nHistory1=" + second.toUtf8()
                        + "\r\nHistory2=" + first.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm && frm->isPrepared());
        // The loaded folder also moves to the top of the box.
        QCOMPARE(frm->loadedProjectDir(), second);
        QCOMPARE(frm->cbProjDir->itemText(0), second);
        QCOMPARE(frm->cbProjDir->currentText(), second);
        QCOMPARE(frm->ProjectName->text(), QStringLiteral("Demo 2.0"));
        QCOMPARE(describe(*frm), QStringLiteral("[sv:2]"));
        // The project has no pattern of its own: the program-wide one stays in effect.
        QCOMPARE(frm->edLangSubDir->text(), QStringLiteral("lang"));
        // Row 3 of the built-in table is "de - German".
        QCOMPARE(frm->cbLanguage->currentText(), QStringLiteral("de - German"));
        QCOMPARE(frm->laProgress->text(), QStringLiteral("Settings loaded for this project"));
        QCOMPARE(frm->pcOptions->currentIndex(), 0);
        // A normal start leaves the log empty; the status line alone reports the load.
        QVERIFY(frm->meProgress->toPlainText().isEmpty());
    }

    void withoutAnyProjectCancellingTheChoiceEndsTheProgram()
    {
        const Desk desk;
        // No history and a LastDir that does not exist leave nothing to load, so the window asks
        // for a folder.
        desk.config("LastDir=" + desk.path(QStringLiteral("gone")).toUtf8() + "\r\n");
        QString title;
        // The driver answers the next modal dialog: it notes the title and cancels.
        ModalDialogDriver<QDialog> driver([&title](QDialog *d) {
            title = d->windowTitle();
            d->reject();
        });
        const auto frm = desk.open();
        QVERIFY(frm);
        QVERIFY(driver.handled());
        QCOMPARE(title, QStringLiteral("Select project directory"));
        // Cancelling hides the window without preparing it, which open() accepts as the end of the
        // start.
        QVERIFY(!frm->isVisible());
        QVERIFY(!frm->isPrepared());
    }

    void languageList_data()
    {
        // Each step is a verb with arguments: select rows, focus one row, add a code, or click a
        // named button.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        // The project starts as "[de:4] fr:1! sv:0": its French translation is incomplete.
        QTest::newRow("add with two selected: only the new entry is selected")
            << QStringList{"select 0 1", "add it"} << "de:4 fr:1! sv:0 [it:0]";
        // A code already in the list is appended again, with options 0, and becomes the only
        // selected row.
        QTest::newRow("a language already listed is added again")
            << QStringList{"add de"} << "de:4 fr:1! sv:0 [de:0]";
        // Row 2 moves up one place, past fr, and stays selected.
        QTest::newRow("up") << QStringList{"focus 2", "up"} << "de:4 [sv:0] fr:1!";
        QTest::newRow("up at the top stays") << QStringList{"up"} << "[de:4] fr:1! sv:0";
        // The first row, selected at start, moves below fr.
        QTest::newRow("down") << QStringList{"down"} << "fr:1! [de:4] sv:0";
        QTest::newRow("down at the bottom stays") << QStringList{"focus 2", "down"} << "de:4 fr:1! [sv:0]";
        // After rows 0 and 2 are removed, only fr is left, and it becomes selected.
        QTest::newRow("remove the selected: the first remaining is selected")
            << QStringList{"select 0 2", "remove"} << "[fr:1!]";
        QTest::newRow("remove every entry, then add") << QStringList{"all", "remove", "add fr"} << "[fr:0]";
        // fr starts at 1, auto comments: the auto click clears that bit and the backup click adds
        // 4, giving 4. Changing options also clears the incomplete mark.
        QTest::newRow("options go to the focused entry and clear its mark")
            << QStringList{"focus 1", "auto", "backup"} << "de:4 [fr:4] sv:0";
        // The obsolete click adds the bit worth 2 to sv's 0.
        QTest::newRow("obsolete translations") << QStringList{"focus 2", "obsolete"} << "de:4 fr:1! [sv:2]";
        // Every entry's options become 4, the backup alone: fr loses its 1, sv gains 4, and fr's
        // mark goes.
        QTest::newRow("tick for all: backup everywhere, nothing else, no mark")
            << QStringList{"focus 1", "setall"} << "de:4 [fr:4] sv:4";
        QTest::newRow("select all") << QStringList{"all"} << "[de:4] [fr:1!] [sv:0]";
        // Deselecting all leaves the first row selected rather than none.
        QTest::newRow("deselect all selects the first") << QStringList{"all", "none"} << "[de:4] fr:1! sv:0";
    }
    void languageList()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4 fr,1 sv,0"));
        // French is incomplete, Swedish complete, and German has no file, so only fr carries the
        // mark at start.
        writeFile(dir + QStringLiteral("/languages/fr/default.po"), Incomplete);
        writeFile(dir + QStringLiteral("/languages/sv/default.po"), Complete);
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        QCOMPARE(describe(*frm), QStringLiteral("[de:4] fr:1! sv:0"));

        // Steps run in order; a verb that is not in the button table fails the row.
        for (const QString &step : std::as_const(steps)) {
            const QStringList words = step.split(u' ');
            const QString &verb = words.first();
            if (verb == u"select") {
                QList<int> rows;
                for (const QString &w : words.mid(1))
                    rows << w.toInt();
                selectRows(frm->lbLang, rows);
            } else if (verb == u"focus") {
                // ClearAndSelect makes this row the only selected one and the current one.
                frm->lbLang->setCurrentRow(words.at(1).toInt(), QItemSelectionModel::ClearAndSelect);
            } else if (verb == u"add") {
                // find gives the table position of the code, which is also the combo box index.
                frm->cbLanguage->setCurrentIndex(frm->selectableLanguages().find(words.at(1)));
                frm->bbAdd->click();
            } else {
                const QHash<QString, QAbstractButton *> buttons = {
                    {"up", frm->bbUp},       {"down", frm->bbDown},
                    {"remove", frm->bbRem},  {"all", frm->btSelAll},
                    {"none", frm->btSelNone}, {"setall", frm->sbSetAllBu},
                    {"auto", frm->cbMergeAutoComments}, {"obsolete", frm->cbMergeHistory},
                    {"backup", frm->cbBackup}};
                QVERIFY2(buttons.contains(verb), qPrintable(step));
                // A disabled button would ignore the click, so the button is checked for being
                // enabled first.
                QVERIFY2(buttons.value(verb)->isEnabled(), qPrintable(step));
                buttons.value(verb)->click();
            }
        }
        QCOMPARE(describe(*frm), expected);
        // The options on show are the focused entry's.
        const int row = frm->lbLang->currentRow();
        // The option boxes and the language label must show the current row's entry, whichever
        // step changed it last.
        const LanguageEntry focused = frm->currentSettings().languages.at(row);
        QCOMPARE(frm->cbMergeAutoComments->isChecked(), focused.keepAutoComments());
        QCOMPARE(frm->cbMergeHistory->isChecked(), focused.keepObsolete());
        QCOMPARE(frm->cbBackup->isChecked(), focused.createBackup());
        QCOMPARE(frm->laSaveLanguage->text(), frm->lbLang->item(row)->text());

        // Quitting stores the list as shown, without the marks.
        frm->EndeBtn->click();
        // The quit button saved the project before the window went; loading the file back gives
        // the stored list.
        const ProjectSettings saved = LoadProjectSettings(dir, frm->selectableLanguages());
        QStringList stored, shown;
        for (const LanguageEntry &e : saved.languages)
            stored << frm->selectableLanguages().code(e.listPosition()) + u':' + QString::number(e.optionsNumber());
        // The expected text without brackets and marks is what must have been stored; neither the
        // selection nor the incomplete mark is saved.
        for (QString item : expected.split(u' ')) {
            item.remove(u'[').remove(u']').remove(u'!');
            shown << item;
        }
        QCOMPARE(stored, shown);
    }

    void emptyListLeavesNothingToActOn()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4 fr,1"));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        frm->btSelAll->click();
        // Selecting all and removing leaves an empty list.
        frm->bbRem->click();
        QCOMPARE(frm->lbLang->count(), 0);
        // Every control that needs an entry is disabled once none is left.
        for (QWidget *w : std::initializer_list<QWidget *>{frm->cbMergeAutoComments, frm->cbMergeHistory, frm->cbBackup,
                                                           frm->btSelNone, frm->btSelAll, frm->btStatus, frm->btUpdate,
                                                           frm->bbRem, frm->bbUp, frm->bbDown, frm->btMerge, frm->btCopy,
                                                           frm->btPoEdit, frm->btEdit, frm->sbSetAllBu})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Even when asked directly, they do nothing.
        frm->btSelNoneClick();
        // Calling the slots directly bypasses the disabled buttons; none of them may touch the
        // empty list or start a merge.
        frm->cbLangOptionClick();
        frm->btStatusClick();
        frm->btPoEditClick();
        frm->btMergeClick();
        QCOMPARE(frm->lbLang->count(), 0);
        QCOMPARE(frm->laMergeLanguage->text(), QString());
    }

    void enableAndCaptionRules_data()
    {
        // The rows to select, and whether that is exactly one.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("single");
        QTest::newRow("one entry") << QList<int>{1} << true;
        QTest::newRow("two entries") << QList<int>{0, 2} << false;
    }
    void enableAndCaptionRules()
    {
        QFETCH(QList<int>, selected);
        QFETCH(bool, single);
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4 fr,1 sv,0"));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        selectRows(frm->lbLang, selected);
        // Captions are compared without their mnemonic ampersand; one entry gives the singular
        // wording, several give the plural.
        QCOMPARE(withoutMnemonic(frm->btMerge->text()), single ? QStringLiteral("Merge translation with template")
                                              : QStringLiteral("Merge translations with template"));
        QCOMPARE(withoutMnemonic(frm->btCopy->text()), single ? QStringLiteral("Copy MO file to binary folder of project")
                                             : QStringLiteral("Copy MO files to binary folder of project"));
        // Opening in the PO editor and moving up or down work on a single entry only.
        for (QWidget *w : std::initializer_list<QWidget *>{frm->btPoEdit, frm->bbUp, frm->bbDown})
            QCOMPARE(w->isEnabled(), single);
        QVERIFY(frm->btMerge->isEnabled());

        QVERIFY(frm->btAssemble->isEnabled());
        // Copying into many program folders disables embedding and relabels the target folder.
        frm->rbMulti->click();
        QVERIFY(!frm->btAssemble->isEnabled());
        QCOMPARE(withoutMnemonic(frm->findChild<QLabel *>(QStringLiteral("laTargetDir"))->text()),
                 QStringLiteral("Parent directory holding the project executables:"));
        frm->rbSingle->click();
        QVERIFY(frm->btAssemble->isEnabled());

        // Exclusions matter only with recursion, and the output name only with another domain.
        QVERIFY(!frm->ExcludeDirs->isEnabled());
        frm->cbRecurse->click();
        QVERIFY(frm->ExcludeDirs->isEnabled());
        QVERIFY(!frm->OutputName->isEnabled());
        frm->rbOther->click();
        QVERIFY(frm->OutputName->isEnabled());
        frm->rbFiles->click();
        // Choosing the file list shows the second page of pcFiles.
        QCOMPARE(frm->pcFiles->currentIndex(), 1);
        QVERIFY(frm->btEditIgnore->isEnabled());   // the text editor is known
    }

    // The project box names the project of every save and action; a typed path with
    // settings of its own is loaded before anything is written, so they are not lost.
    void typedProjectDirectory_data()
    {
        // hasSettings means the typed folder has a lexkit.ini of its own. byEnter means Return is
        // pressed in the box; otherwise the window is quit with the path only typed.
        QTest::addColumn<bool>("hasSettings");
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("own settings, quit") << true << false;
        QTest::newRow("own settings, Enter") << true << true;
        QTest::newRow("no settings: those on show are carried over") << false << false;
    }
    void typedProjectDirectory()
    {
        QFETCH(bool, hasSettings);
        QFETCH(bool, byEnter);
        const Desk desk;
        const QString shownDir = desk.project(QStringLiteral("shown"), languagesSection("de,4 fr,1", "CopyPath=/srv/a\r\n"));
        // Without settings, the typed project has only its template.
        const QString typed =
            desk.project(QStringLiteral("typed"), hasSettings ? languagesSection("sv,2", "CopyPath=/srv/b\r\n") : QByteArray());
        desk.config("LastDir=" + shownDir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // An unsaved change made while the first project is on show.
        frm->ProjectName->setText(QStringLiteral("Changed"));
        // A trailing slash is typed; the window keeps it in the loaded path and in the history.
        frm->cbProjDir->setCurrentText(typed + u'/');
        if (byEnter) {
            // Return loads the typed folder at once and saves the project left first.
            QTest::keyClick(frm->cbProjDir->lineEdit(), Qt::Key_Return);
            QCOMPARE(frm->loadedProjectDir(), typed + u'/');
            QCOMPARE(describe(*frm), QStringLiteral("[sv:2]"));
            QCOMPARE(frm->laProgress->text(), QStringLiteral("Settings loaded for this project"));
        }
        // Quitting with the path only typed must still read that folder's own settings before
        // saving, so they are not replaced by those on show.
        frm->EndeBtn->click();
        QVERIFY(!frm->isVisible());

        const QString typedIni = typed + QStringLiteral("/lexkit.ini");
        if (hasSettings) {
            // The typed project's file keeps its own list, CopyPath and name.
            QCOMPARE(iniValue(typedIni, "lexdesk", "Language0"), QStringLiteral("sv,2"));
            QCOMPARE(iniValue(typedIni, "lexdesk", "LanguageCount"), QStringLiteral("1"));
            QCOMPARE(iniValue(typedIni, "lexdesk", "CopyPath"), QStringLiteral("/srv/b"));
            QCOMPARE(iniValue(typedIni, "lexdesk", "ProjectName"), QStringLiteral("Demo 2.0"));
            // The project on show kept what was changed in it.
            QCOMPARE(iniValue(shownDir + QStringLiteral("/lexkit.ini"), "lexdesk", "ProjectName"),
                     QStringLiteral("Changed"));
        } else {
            // With no file of its own, the typed project gets what was on show, the changed name
            // included, and the file of the project on show is not written.
            QCOMPARE(iniValue(typedIni, "lexdesk", "Language1"), QStringLiteral("fr,1"));
            QCOMPARE(iniValue(typedIni, "lexdesk", "ProjectName"), QStringLiteral("Changed"));
            QCOMPARE(iniValue(shownDir + QStringLiteral("/lexkit.ini"), "lexdesk", "ProjectName"),
                     QStringLiteral("Demo 2.0"));
        }
        // The typed path, slash included, becomes the first history entry.
        QCOMPARE(iniValue(desk.ini(), "Directories", "History0"), typed + u'/');
    }

    void unreadableSettingsAreNeverOverwritten_data()
    {
        QTest::addColumn<bool>("locked");
        // Either a NUL byte inside the file or a file that cannot be opened for reading.
        QTest::newRow("bytes that are no text") << false;
        QTest::newRow("a file that cannot be read") << true;
    }
    void unreadableSettingsAreNeverOverwritten()
    {
        QFETCH(bool, locked);
        const Desk desk;
        // The explicit length 18 keeps the NUL: "ProjectName=Caf" is 15 bytes, followed by NUL, CR
        // and LF.
        const QByteArray bytes = languagesSection("fr,1", locked ? QByteArray() : QByteArray("ProjectName=Caf\0\r\n", 18));
        const QString dir = desk.project(QStringLiteral("bad"), bytes);
        const QString other = desk.project(QStringLiteral("other"), languagesSection("sv,2"));
        const QString file = dir + QStringLiteral("/lexkit.ini");
        desk.config("LastDir=" + dir.toUtf8() + "\r\n",
                    "[Directories]\r\nHistory0=" + dir.toUtf8() + "\r\nHistory1=" + other.toUtf8() + "\r\n");
        const EnforcedPermissions enforced;
        // Write-only for the owner, so the load cannot open the file.
        if (locked)
            QVERIFY(QFile(file).setPermissions(QFileDevice::WriteOwner));
        {
            // The driver's handler does nothing, so the box is left to close itself.
            MessageBoxDriver driver([](QMessageBox *) {});
            const auto frm = desk.open();
            QVERIFY(frm && frm->isPrepared());
            QVERIFY(driver.handled());
            QVERIFY2(driver.text().contains(QDir::toNativeSeparators(file)), qPrintable(driver.text()));
            QCOMPARE(driver.title(), QStringLiteral("Error"));
            // Defaults are on show in its place.
            QCOMPARE(describe(*frm), QStringLiteral("[de:0]"));
            // The status line names the failure rather than a successful load.
            QCOMPARE(frm->laProgress->text(), QStringLiteral("The settings of this project could not be read"));
            // Neither leaving the project nor quitting writes them.
            frm->cbProjDir->setCurrentIndex(1);
            // setCurrentIndex alone does not emit activated, which Qt sends only for a choice made
            // by the user, so the signal is emitted by hand to switch projects.
            emit frm->cbProjDir->activated(1);
            QCOMPARE(frm->loadedProjectDir(), other);
            // Back to it by typing its path: told again, and again nothing written.
            MessageBoxDriver again([](QMessageBox *) {});
            // A second driver is armed before the Return that loads the bad folder again.
            frm->cbProjDir->setCurrentText(dir);
            QTest::keyClick(frm->cbProjDir->lineEdit(), Qt::Key_Return);
            QVERIFY(again.handled());
            QCOMPARE(frm->loadedProjectDir(), dir);
            frm->EndeBtn->click();
        }
        // Permissions are restored before the final read so that it can open the file.
        QVERIFY(QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // The file is unchanged byte for byte after the load, the switch, the reload and the quit.
        QCOMPARE(readFile(file), bytes);
    }

    void changingProjectSavesTheProjectLeft()
    {
        const Desk desk;
        const QString first = desk.project(QStringLiteral("first"), languagesSection("de,4"));
        const QString second = desk.project(QStringLiteral("second"), languagesSection("sv,2", "LanguageDir=lang\r\n"));
        desk.config("LastDir=" + first.toUtf8() + "\r\n",
                    "[Directories]\r\nHistory0=" + first.toUtf8() + "\r\nHistory1=" + second.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // Changes made to the first project, including a page other than the first.
        frm->ProjectName->setText(QStringLiteral("First 3.0"));
        frm->cbLanguage->setCurrentIndex(frm->selectableLanguages().find(QStringLiteral("it")));
        frm->bbAdd->click();
        frm->cbCreateIgnore->click();
        frm->cbKeepCr->click();
        frm->cbLazarusCompatible->click();
        frm->edCompilerOutput->setText(QStringLiteral("lib/x86_64-linux"));
        frm->pcOptions->setCurrentIndex(2);
        frm->cbProjDir->setCurrentIndex(1);
        // The signal is emitted by hand, since setCurrentIndex does not emit it.
        emit frm->cbProjDir->activated(1);

        const QString firstIni = first + QStringLiteral("/lexkit.ini");
        // Leaving saved the first project: the new name, "it" at position 1, and the switches in
        // [lexmintkit].
        QCOMPARE(iniValue(firstIni, "lexdesk", "ProjectName"), QStringLiteral("First 3.0"));
        QCOMPARE(iniValue(firstIni, "lexdesk", "Language1"), QStringLiteral("it,0"));
        QCOMPARE(iniValue(firstIni, "lexmintkit", "updateignore"), QStringLiteral("1"));
        QCOMPARE(iniValue(firstIni, "lexmintkit", "keepcr"), QStringLiteral("1"));
        QCOMPARE(iniValue(firstIni, "lexmintkit", "lazaruscompatible"), QStringLiteral("1"));
        QCOMPARE(iniValue(firstIni, "lexmintkit", "compileroutput"), QStringLiteral("lib/x86_64-linux"));
        // These now show the second project's values, with nothing carried over.
        QVERIFY(!frm->cbKeepCr->isChecked());   // the second project's own settings
        QVERIFY(!frm->cbLazarusCompatible->isChecked());
        QCOMPARE(frm->edCompilerOutput->text(), QString());
        QCOMPARE(frm->loadedProjectDir(), second);
        QCOMPARE(frm->cbProjDir->itemText(0), second);
        QCOMPARE(frm->ProjectName->text(), QStringLiteral("Demo 2.0"));
        QCOMPARE(frm->edLangSubDir->text(), QStringLiteral("lang"));
        QCOMPARE(describe(*frm), QStringLiteral("[sv:2]"));
        // Each project load returns to the first options page.
        QCOMPARE(frm->pcOptions->currentIndex(), 0);

        // The next project without a pattern of its own keeps the one in effect.
        QFile::remove(first + QStringLiteral("/lexkit.ini"));
        // Index 1 is now the first project, because the loaded one moved to the top.
        frm->cbProjDir->setCurrentIndex(1);
        emit frm->cbProjDir->activated(1);
        QCOMPARE(frm->loadedProjectDir(), first);
        // The first project, now without a file, has no pattern, so the second project's "lang"
        // stays in effect.
        QCOMPARE(frm->edLangSubDir->text(), QStringLiteral("lang"));
    }

    // The folder chooser names the folder; what it is used for is the window's business.
    void foldersChosenInTheFolderChooser()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4"));
        const QString other = desk.project(QStringLiteral("other"), languagesSection("sv,2 it,1"));
        const QString empty = desk.path(QStringLiteral("no settings"));
        QDir().mkpath(empty);
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // A handler factory: each handler notes the chooser's title, types folder into its path
        // box and presses OK.
        const auto choose = [](const QString &folder, QStringList *titles) {
            return [folder, titles](TShellDirDialog *d) {
                *titles << d->windowTitle();
                d->cbxSelectedDir->setCurrentText(folder);
                d->btbOK->click();
            };
        };
        QStringList titles;

        // The language list of another project; a folder without settings is refused and
        // the chooser opens again.
        std::unique_ptr<ModalDialogDriver<TShellDirDialog>> again;
        // Each later driver is created inside the earlier handler, so it is armed just before the
        // dialog it answers opens.
        std::unique_ptr<MessageBoxDriver> refused;
        ModalDialogDriver<TShellDirDialog> import([&](TShellDirDialog *d) {
            refused = std::make_unique<MessageBoxDriver>([&](QMessageBox *box) {
                titles << box->text();
                again = std::make_unique<ModalDialogDriver<TShellDirDialog>>(choose(other, &titles));
            });
            // The first choice is a folder without lexkit.ini, which the import refuses.
            choose(empty, &titles)(d);
        });
        frm->bbImport->click();
        QVERIFY(again && again->handled());
        QCOMPARE(titles.value(0), QStringLiteral("Select project directory for the import"));
        // The refusal's text, recorded in titles, names the missing file.
        QVERIFY2(titles.value(1).startsWith(QStringLiteral("File not found: ")), qPrintable(titles.value(1)));
        // The imported list replaces the one on show, and the loaded project stays the same.
        QCOMPARE(describe(*frm), QStringLiteral("[sv:2] it:1"));
        QCOMPARE(frm->loadedProjectDir(), dir);

        // Another project: the one left keeps the imported list.
        titles.clear();
        // The same chooser, opened from the project button this time.
        ModalDialogDriver<TShellDirDialog> project(choose(other, &titles));
        frm->btProjDir->click();
        QVERIFY(project.handled());
        QCOMPARE(titles, QStringList{"Select project source directory"});
        // A chosen folder gets a trailing slash.
        QCOMPARE(frm->loadedProjectDir(), other + u'/');
        // Leaving the project saved the imported list to its file.
        QCOMPARE(iniValue(dir + QStringLiteral("/lexkit.ini"), "lexdesk", "Language1"), QStringLiteral("it,1"));

        // The folder of executables.
        titles.clear();
        ModalDialogDriver<TShellDirDialog> target(choose(empty, &titles));
        frm->btCopyDir->click();
        QVERIFY(target.handled());
        QCOMPARE(titles, QStringList{"Select program directory of project"});
        // The chosen folder fills the target field with a slash appended.
        QCOMPARE(frm->edTargetDir->text(), empty + u'/');
    }

    void directoryHistoryMenu()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4"));
        const QString other = desk.project(QStringLiteral("other"), languagesSection("fr,4"));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n",
                    "[Directories]\r\nHistory0=" + dir.toUtf8() + "\r\nHistory1=" + other.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        QCOMPARE(frm->cbProjDir->count(), 2);
        // Delete the second entry in the history editor, then accept.
        ModalDialogDriver<TEditHistListDialog> edit([](TEditHistListDialog *d) {
            d->lbxStringList->item(1)->setSelected(true);
            d->btnDelete->click();
            d->OKBtn->click();
        });
        frm->pmiEditListClick();
        QVERIFY(edit.handled());
        QCOMPARE(frm->cbProjDir->count(), 1);
        QCOMPARE(frm->cbProjDir->itemText(0), dir);

        // Answer Yes to the confirmation.
        MessageBoxDriver confirm([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        frm->pmiClearListClick();
        QCOMPARE(confirm.text(), QStringLiteral("Clear whole directory list?"));
        QCOMPARE(frm->cbProjDir->count(), 0);
        // The project on show stays the project.
        QCOMPARE(frm->cbProjDir->currentText(), dir);
        // Clearing the history keeps the project loaded and its path in the box.
        QCOMPARE(frm->loadedProjectDir(), dir);
        frm->close();
        // Closing writes the now empty history and LastDir.
        QCOMPARE(iniValue(desk.ini(), "Directories", "History0"), QString());
        QCOMPARE(iniValue(desk.ini(), "Config", "LastDir"), dir);
    }

    void filesToScan()
    {
        const Desk desk;
        // usemask=0 chooses the file list; files is a comma-separated list in which a name with a
        // blank is quoted.
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4")
                                                             + "[lexmintkit]\r\nusemask=0\r\nfiles=a.pas,\"my b.pas\"\r\n");
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        QVERIFY(frm->rbFiles->isChecked());
        QCOMPARE(frm->pcFiles->currentIndex(), 1);
        QCOMPARE(frm->cbFiles->currentText(), QStringLiteral("a.pas,\"my b.pas\""));

        QString title;
        ModalDialogDriver<TFileListDialog> edit([&title](TFileListDialog *d) {
            title = d->windowTitle();
            // Moving the second file up swaps the two names.
            d->lbxFiles->setCurrentRow(1);
            d->UpBtn->click();
            d->OKBtn->click();
        });
        frm->btnEdit->click();
        QVERIFY(edit.handled());
        QCOMPARE(title, QStringLiteral("Edit file list"));
        QCOMPARE(frm->cbFiles->currentText(), QStringLiteral("\"my b.pas\",a.pas"));
        // The new list is also put at the top of the box's own entries.
        QCOMPARE(frm->cbFiles->itemText(0), frm->cbFiles->currentText());
        // A new list is saved with the project at once.
        QCOMPARE(iniValue(dir + QStringLiteral("/lexkit.ini"), "lexmintkit", "files"), frm->cbFiles->currentText());

        // Excluded folders are added one after the other, relative to the project.
        frm->rbMask->click();
        // Each folder is created, then picked by typing its full path into the name field of Qt's
        // own file dialog; the window stores it relative to the project.
        for (const char *sub : {"gen", "doc/old"}) {
            QDir().mkpath(dir + u'/' + QLatin1String(sub));
            ModalDialogDriver<QFileDialog> pick([&](QFileDialog *d) {
                // Typed into the name field, as a user would.
                d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(dir + u'/' + QLatin1String(sub));
                QMetaObject::invokeMethod(d, "accept");
            });
            frm->bbExclude->click();
            QVERIFY(pick.handled());
        }
        // Relative paths, joined with commas in the order they were picked.
        QCOMPARE(frm->ExcludeDirs->text(), QStringLiteral("gen,doc/old"));

        // The presets put their masks into the mask field.
        frm->btDefMask->click();
        // The preset list is checked for being visible straight after the click, with no dialog
        // driver.
        TListSelectDialog *presets = frm->maskPresetList();
        QVERIFY(presets && presets->isVisible());
        QCOMPARE(presets->count(), 3);
        QListWidget *rows = presets->lbxList;
        // A real mouse click on the second row puts its mask into the field and closes the list.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(1)).center());
        QCOMPARE(frm->EditMask->text(), QStringLiteral("*.pas *.lfm *.inc *.rc *.lpr"));
        QVERIFY(!presets->isVisible());
    }

    void embeddingAsksForTheCataloguesAndThePrograms()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4"));
        // The catalogue's content does not matter; only its path is offered.
        writeFile(dir + QStringLiteral("/locale/de/LC_MESSAGES/default.mo"), "not looked at before the choice");
        writeFile(dir + QStringLiteral("/prog.exe"), "MZ");
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        QStringList seen;
        std::unique_ptr<ModalDialogDriver<TSelectListItemsDialog>> second;
        ModalDialogDriver<TSelectListItemsDialog> first([&](TSelectListItemsDialog *d) {
            seen << d->windowTitle() << d->clItems->item(0)->text();
            // Armed during the first dialog, so it answers the second one, the list of
            // executables.
            second = std::make_unique<ModalDialogDriver<TSelectListItemsDialog>>([&](TSelectListItemsDialog *d2) {
                seen << d2->windowTitle() << d2->clItems->item(0)->text();
                d2->CancelBtn->click();
            });
            // OK on the catalogues moves on to the executables; Cancel there stops with nothing
            // processed.
            d->OKBtn->click();
        });
        frm->btAssemble->click();
        QVERIFY(second && second->handled());
        QCOMPARE(seen, (QStringList{"Embed translations", "locale/de/LC_MESSAGES/default.mo", "Executable files",
                                    "prog.exe"}));
        QCOMPARE(frm->laProgress->text(), QStringLiteral("No files processed"));
        QCOMPARE(frm->runningStep(), WorkbenchStep::Idle);
    }

    // The merge options show the project's similarity method and compendia, and quitting
    // stores them as edited.
    void similarityMethodAndCompendia()
    {
        const Desk desk;
        // The project names its similarity method and one compendium.
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4", "SimilarityMethod=soundalike\r\n"
                                                                                      "Compendia=../team/glossary.po\r\n"));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        QCOMPARE(frm->cbSimilarMethod->currentData().toString(), QStringLiteral("soundalike"));
        // Compendia are shown with the platform's separators.
        QCOMPARE(frm->edCompendia->text(), QDir::toNativeSeparators(QStringLiteral("../team/glossary.po")));
        frm->cbSimilarMethod->setCurrentIndex(frm->cbSimilarMethod->findData(QStringLiteral("text")));
        // Blanks around the names and an empty piece between semicolons: the saved list keeps two
        // trimmed names, with the blank inside the second name kept.
        frm->edCompendia->setText(QStringLiteral(" ../team/glossary.po ; ; /srv/other product.po"));
        // The quit button saves the project.
        frm->EndeBtn->click();
        const ProjectSettings saved = LoadProjectSettings(dir, frm->selectableLanguages());
        QCOMPARE(saved.SimilarMethod, SimilarityMethod::Text);
        QCOMPARE(saved.Compendia, (QStringList{"../team/glossary.po", "/srv/other product.po"}));
    }

    void programSettingsAreWrittenWhenTheWindowCloses()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4"));
        // An unknown key in [Config] and a section belonging to another dialog, both of which must
        // be kept.
        desk.config("LastDir=" + dir.toUtf8() + "\r\nOwnKey=kept\r\n", "[PoStat]\r\nWidth=500\r\nHeight=400\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        frm->cbLanguage->setCurrentIndex(frm->selectableLanguages().find(QStringLiteral("fr")));
        frm->edLangSubDir->setText(QStringLiteral("po/%s"));
        frm->resize(1000, 820);
        // close() rather than the quit button, so only the program settings are written.
        frm->close();
        const QString ini = desk.ini();
        // The language is stored as its code.
        QCOMPARE(iniValue(ini, "Config", "Language"), QStringLiteral("fr"));
        QCOMPARE(iniValue(ini, "Config", "LanguageDir"), QStringLiteral("po/%s"));
        QCOMPARE(iniValue(ini, "Config", "LastDir"), dir);
        // The size set by resize is stored.
        QCOMPARE(iniValue(ini, "Config", "Width"), QStringLiteral("1000"));
        QCOMPARE(iniValue(ini, "Config", "Height"), QStringLiteral("820"));
        QCOMPARE(iniValue(ini, "Config", "Editor"), desk.editor);
        QCOMPARE(iniValue(ini, "Config", "OwnKey"), QStringLiteral("kept"));
        QCOMPARE(iniValue(ini, "Directories", "History0"), dir);
        // Sections the window does not use are left as they were.
        QCOMPARE(iniValue(ini, "PoStat", "Width"), QStringLiteral("500"));
        // Closing by other means than the quit button leaves the project's settings alone.
        QCOMPARE(iniValue(dir + QStringLiteral("/lexkit.ini"), "lexdesk", "StartEditor"), QString());
    }

    void checkTranslationsListsFindingsByLanguage()
    {
        const Desk desk;
        // MaxFuzzy=0 under [release] makes any fuzzy entry an error.
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4 fr,1", "[release]\r\nMaxFuzzy=0\r\n"));
        writeFile(dir + QStringLiteral("/languages/de/default.po"),
                  Complete + "\n#: unit1.rsclose\nmsgid \"&Close\"\nmsgstr \"Schlie\xc3\x9f" "en\"\n");
        // French carries one fuzzy entry.
        writeFile(dir + QStringLiteral("/languages/fr/default.po"), Complete + "\n#, fuzzy\nmsgid \"Close\"\nmsgstr \"Fermer\"\n");
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // The log is emptied so the count of lines is exact.
        frm->meProgress->clear();
        frm->btSelAll->click();
        frm->btCheck->click();
        const QStringList log = logLines(*frm);
        // For each language: a heading naming the file, its finding and a summary, so two
        // languages give six lines.
        QCOMPARE(log.size(), 6);
        QVERIFY2(log[0].startsWith(QLatin1String("Checking ")) && log[0].contains(QLatin1String("languages/de/default.po")),
                 qPrintable(log[0]));
        QVERIFY2(log[1].startsWith(QLatin1String("  line 9: error: [accelerator] \"&Close\" has an accelerator")), qPrintable(log[1]));
        QCOMPARE(log[2], QStringLiteral("  1 errors, 0 warnings"));
        QVERIFY(log[3].contains(QLatin1String("languages/fr/default.po")));
        QVERIFY2(log[4].startsWith(QLatin1String("  line 1: error: [completeness] 1 fuzzy entries")), qPrintable(log[4]));
        QCOMPARE(log[5], QStringLiteral("  1 errors, 0 warnings"));

        // The statistics dialog counts them too.
        frm->lbLang->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        // The statistics dialog works on the current row, German here.
        QString counted;
        ModalDialogDriver<TPoStatDialog> close([&](TPoStatDialog *d) {
            counted = d->laFindings->text();
            d->reject();
        });
        frm->btStatus->click();
        QVERIFY(close.handled());
        QCOMPARE(counted, QStringLiteral("1 errors, 0 warnings"));
    }

    void statisticsMarkOnlyFromTheirOwnCounts()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4 fr,1"));
        const QString french = dir + QStringLiteral("/languages/fr/default.po");
        // German starts incomplete and French complete.
        writeFile(dir + QStringLiteral("/languages/de/default.po"), Incomplete);
        writeFile(french, Complete);
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        QCOMPARE(describe(*frm), QStringLiteral("[de:4!] fr:1"));

        // Shows the statistics for one row, closes the dialog, and tells whether it appeared.
        const auto showStatistics = [&](int row) {
            frm->lbLang->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            ModalDialogDriver<TPoStatDialog> close([](TPoStatDialog *d) { d->reject(); });
            frm->btStatus->click();
            return close.handled();
        };
        // The German counts mark German; the French file, completed meanwhile, is
        // counted on its own.
        writeFile(french, Incomplete);
        // French was made incomplete after the load; only its own statistics update its mark, not
        // German's.
        QVERIFY(showStatistics(0));
        QVERIFY(showStatistics(1));
        QCOMPARE(describe(*frm), QStringLiteral("de:4! [fr:1!]"));
        // A file that is gone shows no counts and changes no mark.
        QFile::remove(french);
        // The driver catches the box that reports the missing file.
        MessageBoxDriver missing([](QMessageBox *) {});
        QVERIFY(showStatistics(1));
        QVERIFY(missing.text().startsWith(QStringLiteral("File not found: ")));
        QCOMPARE(describe(*frm), QStringLiteral("de:4! [fr:1!]"));
        // The dialog shows no entry counts for a file that is gone.
        QCOMPARE(frm->statDialog()->laEntries->text(), QString());
        // "Check for incomplete translations" looks at every file again.
        frm->btUpdate->click();
        // btUpdate reads every file again; French has none now and loses the mark.
        QCOMPARE(describe(*frm), QStringLiteral("de:4! [fr:1]"));
    }

    void templateCreationReportsInTheWindow()
    {
        const Desk desk;
        // US-ASCII sources: a Latin-1 string is refused with a warning naming its line.
        const QString dir = desk.project(QStringLiteral("p"),
                                         languagesSection("de,4", "[lexmintkit]\r\nusemask=1\r\nCodePage=0\r\n"
                                                                  "updateignore=1\r\n[lexkit]\r\nmask=*.pas\r\noverwrite=1\r\n"));
        // The second string holds Latin-1 bytes, and SName's "Label1" is the text later proposed
        // for ignore.po. updateignore=1 makes the run propose strings, and overwrite=1 skips the
        // question.
        writeFile(dir + QStringLiteral("/unit1.pas"), "unit Unit1;\r\ninterface\r\nresourcestring\r\n"
                                                      "  SOpen = 'Open the file';\r\n  SSize = 'Gr\xf6\xdf" "e';\r\n"
                                                      "  SName = 'Label1';\r\nimplementation\r\nend.\r\n");
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // Old log text that the run must clear.
        frm->meProgress->setPlainText(QStringLiteral("left from before"));
        frm->btExtract->click();
        const QString project = QDir::toNativeSeparators(dir);
        QCOMPARE(logLines(*frm), (QStringList{
                                     QStringLiteral("Reading ") + project + QStringLiteral("/unit1.pas"),
                                     QStringLiteral("* msgid contains non-ascii characters: \"Gr\u00f6\u00dfe\""),
                                     QStringLiteral("  Line: 5"),
                                     QStringLiteral("  Last line read: SSize = 'Gr\u00f6\u00dfe';"),
                                     QStringLiteral("Writing ") + project + QStringLiteral("/default.po"),
                                     QStringLiteral("==> 1 warnings or errors"),
                                     QStringLiteral("==> 1 new string proposed for ") + project + QStringLiteral("/ignore.po"),
                                 }));
        // The log ends with a newline.
        QVERIFY(frm->meProgress->toPlainText().endsWith(u'\n'));
        QCOMPARE(frm->laProgress->text(), QStringLiteral("Template was created"));
        QCOMPARE(frm->laLineNr->text(), QString());
        QVERIFY(readFile(dir + QStringLiteral("/default.po")).contains("msgid \"Open the file\""));
        QVERIFY(readFile(dir + QStringLiteral("/ignore.po")).contains("msgid \"Label1\""));

        // The proposals of the first run are in the catalogue: the second has none.
        frm->btExtract->click();
        // The second run finds "Label1" already in ignore.po and proposes nothing new.
        QCOMPARE(logLines(*frm).constLast(),
                 QStringLiteral("==> No new strings proposed for ") + project + QStringLiteral("/ignore.po"));
    }

    void overwriteQuestion_data()
    {
        QTest::addColumn<bool>("ticked");          // "Overwrite template file"
        QTest::addColumn<int>("answer");           // -1: no question expected
        QTest::addColumn<bool>("replaced");
        // With the box ticked, the template is replaced without a question.
        QTest::newRow("ticked: replaced without a question") << true << -1 << true;
        QTest::newRow("asked, yes") << false << int(QMessageBox::Yes) << true;
        QTest::newRow("asked, no") << false << int(QMessageBox::No) << false;
    }
    void overwriteQuestion()
    {
        QFETCH(bool, ticked);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4", ExtractionSettings));
        writeFile(dir + QStringLiteral("/unit1.pas"),
                  "unit Unit1;\r\ninterface\r\nresourcestring\r\n  SOpen = 'Open the file';\r\nimplementation\r\nend.\r\n");
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        frm->cbOverwrite->setChecked(ticked);
        const QString templateFile = dir + QStringLiteral("/default.po");
        // answer is a QMessageBox::StandardButton value, and the handler presses that button; with
        // -1, no box is expected and the handler is never called.
        MessageBoxDriver question([&](QMessageBox *box) { box->button(QMessageBox::StandardButton(answer))->click(); });
        frm->btExtract->click();
        QCOMPARE(question.handled(), answer >= 0);
        if (answer >= 0)
            QCOMPARE(question.text(), QStringLiteral("Do you want to overwrite the file named ")
                                          + QDir::toNativeSeparators(templateFile) + u'?');
        QCOMPARE(readFile(templateFile).contains("msgid \"Open the file\""), replaced);
        // When not replaced, the file still equals the template that Desk::project wrote.
        QCOMPARE(readFile(templateFile) == Template, !replaced);
        if (!replaced)
            QVERIFY(logLines(*frm).contains(QStringLiteral("Overwrite ") + QDir::toNativeSeparators(templateFile)
                                            + QStringLiteral(" aborted")));
        // After a declined question the step ends and the window is usable again.
        QCOMPARE(frm->runningStep(), WorkbenchStep::Idle);
        QVERIFY(frm->btMerge->isEnabled());
    }

    void cancelOfRunningExtraction()
    {
        const Desk desk;
        // overwrite=1 lands in the [lexkit] section opened by ExtractionSettings, so no question
        // stops the run.
        const QString dir = desk.project(QStringLiteral("big"), languagesSection("de,4", ExtractionSettings + "overwrite=1\r\n"));
        // 200 units with 2000 body lines each, over 400000 lines to scan.
        const int units = writeLargeTree(dir + QStringLiteral("/src"), 200, 2000);
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // On a thread per processor the whole tree may be read before the click gets
        // through; on one it takes long enough.
        frm->setTemplateJobs(1);
        // Values taken inside the running step, checked once the click has returned.
        QString caption, lineField;
        QStringList enabled;
        bool cancelEnabled = false;
        // Once the window shows which file and line it is at, the same button stops it.
        DuringStep press(
            [&] { return frm->laProgress->text().startsWith(QStringLiteral("Reading ")) && !frm->laLineNr->text().isEmpty(); },
            [&] {
                caption = withoutMnemonic(frm->btExtract->text());
                lineField = frm->laLineNr->text();
                enabled = enabledDuringStep(*frm);
                cancelEnabled = frm->btExtract->isEnabled();
                // A real mouse click on the same button, which has become the cancel button, made
                // from inside the running step.
                QTest::mouseClick(frm->btExtract, Qt::LeftButton);
            });
        // The click runs the whole step; DuringStep acts while it runs.
        frm->btExtract->click();
        QVERIFY(press.done());
        QCOMPARE(caption, QStringLiteral("Cancel template creation"));
        QVERIFY(cancelEnabled);
        // Every listed control was disabled while reading.
        QCOMPARE(enabled, QStringList());
        QVERIFY2(lineField.startsWith(QStringLiteral("Line: ")), qPrintable(lineField));

        const QStringList log = logLines(*frm);
        QCOMPARE(log.constLast(), QStringLiteral("Canceled by user"));
        // The status line says how the run ended, not which file it was reading.
        QCOMPARE(frm->laProgress->text(), QStringLiteral("Canceled by user"));
        // Fewer files were read than were written, so the cancel stopped the run early.
        QVERIFY(log.filter(QRegularExpression(QStringLiteral("^Reading "))).size() < units);
        // The cancelled run left the template as it was.
        QCOMPARE(readFile(dir + QStringLiteral("/default.po")), Template);
        QCOMPARE(withoutMnemonic(frm->btExtract->text()), QStringLiteral("Create template from project sources"));
        QCOMPARE(frm->laLineNr->text(), QString());
        QCOMPARE(frm->runningStep(), WorkbenchStep::Idle);
        // Every control is enabled again, in the listed order.
        QCOMPARE(enabledDuringStep(*frm),
                 (QStringList{"paFiles", "gbCopy", "pcOptions", "btMerge", "btPoEdit", "btEdit", "btEditIgnore", "btCopy",
                              "btAssemble", "btnInfo", "EndeBtn"}));
    }

    // A project folder nothing can be written to: the settings and the template both
    // fail, the user is told once, and the log and the status line keep what happened.
    void readOnlyProjectGivesOneMessage()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("locked"), languagesSection("de,4", ExtractionSettings + "overwrite=1\r\n"));
        writeFile(dir + QStringLiteral("/unit1.pas"),
                  "unit Unit1;\r\ninterface\r\nresourcestring\r\n  SOpen = 'Open the file';\r\nimplementation\r\nend.\r\n");
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        frm->ProjectName->setText(QStringLiteral("Changed 3.0"));
        const EnforcedPermissions enforced;
        // Read and execute only: files in the folder can be read, but none can be created or
        // replaced.
        QVERIFY(QFile(dir).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // If the system writes despite the permissions, there is nothing to check.
        if (!EnforcedPermissions::effective())
            QSKIP("the system does not refuse writing here");
        QStringList boxes;
        QTimer closer;
        closer.setInterval(10);
        // Any message box that appears is recorded and closed within about 10 ms, so no box blocks
        // the run.
        connect(&closer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
                boxes << box->text();
                box->close();
            }
        });
        closer.start();
        frm->btExtract->click();
        // A short wait catches a box that would come after the step.
        QTest::qWait(50);
        closer.stop();
        // Write permission is restored before the checks.
        QVERIFY(QFile(dir).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        // Only one box, about the template, although both the settings and the template failed.
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QDir::toNativeSeparators(dir + QStringLiteral("/default.po"))), qPrintable(boxes.first()));
        QCOMPARE(frm->laProgress->text(), QStringLiteral("Template creation failed"));
        const QStringList failures = logLines(*frm).filter(QRegularExpression(QStringLiteral("^\\*\\*\\* ")));
        // Both failures are in the log, marked with "***", the settings file first.
        QCOMPARE(failures.size(), 2);
        QVERIFY2(failures.first().contains(QStringLiteral("lexkit.ini")), qPrintable(failures.join(u'\n')));
        QCOMPARE(frm->runningStep(), WorkbenchStep::Idle);
        QCOMPARE(readFile(dir + QStringLiteral("/default.po")), Template);
    }

    void quittingDuringExtraction_data()
    {
        QTest::addColumn<bool>("atQuestion");   // else while the sources are read
        QTest::newRow("while reading") << false;
        QTest::newRow("at the overwrite question") << true;
    }
    void quittingDuringExtraction()
    {
        QFETCH(bool, atQuestion);
        const Desk desk;
        // Without overwrite=1, the existing template brings the question.
        const QString dir = desk.project(QStringLiteral("big"), languagesSection("de,4", ExtractionSettings));
        // Two small units reach the question quickly; 200 large ones keep the reading going long
        // enough.
        writeLargeTree(dir + QStringLiteral("/src"), atQuestion ? 2 : 200, 2000);
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        auto frm = desk.open();
        QVERIFY(frm);
        // On a thread per processor the whole tree may be read before the close gets
        // through; on one it takes long enough.
        frm->setTemplateJobs(1);
        bool closedAtOnce = true;
        // close() during a step returns false, and the window stays until the step has ended.
        const auto quit = [&] { closedAtOnce = frm->close(); };
        // Only the reading row closes here; in the question row this never becomes ready.
        DuringStep reading([&] { return !atQuestion && frm->laProgress->text().startsWith(QStringLiteral("Reading ")); },
                           quit);
        // In the question row, close is requested first and Yes pressed second; the quit still
        // cancels before anything is written.
        MessageBoxDriver question([&](QMessageBox *box) {
            quit();
            box->button(QMessageBox::Yes)->click();
        });
        frm->btExtract->click();
        QVERIFY(reading.done() || question.handled());
        QVERIFY(!closedAtOnce);
        // The window closes once the step has ended.
        QTRY_VERIFY(!frm->isVisible());
        QCOMPARE(logLines(*frm).constLast(), QStringLiteral("Canceled by user"));
        QCOMPARE(readFile(dir + QStringLiteral("/default.po")), Template);
        // QDir::Files leaves out the src folder, so this shows that no other file was written into
        // the project folder.
        QCOMPARE(QDir(dir).entryList(QDir::Files), (QStringList{"default.po", "lexkit.ini"}));
        // The project still went into the program settings on closing.
        QCOMPARE(iniValue(desk.ini(), "Config", "LastDir"), dir);
        // The window is destroyed while the Desk and its folders still exist.
        frm.reset();
    }

    void quittingWhileMergeWaitsForTheEditor()
    {
        const FakeDesktop desktop;
        const QString release = desktop.path(QStringLiteral("release"));
        const QString calls = desktop.path(QStringLiteral("calls"));
        const QString gone = desktop.path(QStringLiteral("gone"));
        // A PO editor that stays open until the test lets it go (or 20 s have passed), the
        // window's close notwithstanding.
        const QString editor = desktop.writeScript(
            QStringLiteral("po-editor.sh"),
            QStringLiteral("printf 'open %s\\n' \"$1\" >> '%1'\n"
                           "n=0; while [ ! -e '%2' ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n + 1)); done\n"
                           "printf 'gone\\n' > '%3'\n")
                .arg(calls, release, gone));
        // The script polls every 0.05 s, at most 400 times (20 s), and writes "gone" when it ends;
        // it is registered for PO files and plain text.
        desktop.installApplication(QStringLiteral("po-editor.desktop"), editor + QStringLiteral(" %f"),
                                   {QStringLiteral("text/x-gettext-translation"), QStringLiteral("text/plain")});
        const Desk desk;
        // StartEditor=1 opens each merged translation in the PO editor in turn.
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4 fr,0", "StartEditor=1\r\n"));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        auto frm = desk.open();
        QVERIFY(frm);
        frm->btSelAll->click();
        QVERIFY(frm->cbPoEdit->isChecked());
        QStringList enabled;
        bool closedAtOnce = true;
        // The log shows what was done before the wait, though the editor reports nothing.
        DuringStep quit([&] {
                            // Ready once the editor has logged its file and the window has logged
                            // the German merge.
                            return readFile(calls).startsWith("open ")
                                && logLines(*frm).contains(QStringLiteral("Merging with German template"));
                        },
                        [&] {
                            enabled = enabledDuringStep(*frm);
                            // The close requested while the window waits for the editor.
                            closedAtOnce = frm->close();
                        });
        frm->btMerge->click();
        // The editor is released only after the click has returned; until then the script keeps
        // running.
        writeFile(release, "");
        QVERIFY(quit.done());
        QCOMPARE(enabled, QStringList());
        // close() was refused at first because the step was still running.
        QVERIFY(!closedAtOnce);
        QTRY_VERIFY(!frm->isVisible());
        // German was merged and opened; the loop ended there.
        QCOMPARE(readFile(calls), "open " + dir.toUtf8() + "/languages/de/default.po\n");
        // German's options 4 made the backup default.~po.
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/languages/de/default.~po")));
        // French, next in line, was never created.
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/languages/fr")));
        const QStringList log = logLines(*frm);
        QVERIFY2(!log.contains(QStringLiteral("Merging with French template")), qPrintable(log.join(u'\n')));
        QCOMPARE(log.constLast(), QStringLiteral("Canceled by user"));
        // The window goes before the editor script ends.
        frm.reset();
        // The editor outlives the window; the test's folders wait for it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(gone), 5000);
    }

    // The whole cycle on a new project, through the window's controls only: templates from
    // the sources, two languages merged (each opened in the PO editor in turn, German
    // translated there), statistics, MO files compiled and copied, and embedded into a
    // small localised program, which then speaks German from anywhere.
    void wholeCycle()
    {
        const FakeDesktop desktop;
        const QString calls = desktop.path(QStringLiteral("calls"));
        // The fake PO editor logs open and close around its work. For a German file it fills the
        // empty msgstr lines that follow the two known msgids, writes CRLF lines, and then waits
        // 0.2 s.
        const QString editor = desktop.writeScript(
            QStringLiteral("po-editor.sh"),
            QStringLiteral("printf 'open %s\\n' \"$1\" >> '%1'\n"
                           "case \"$1\" in */de/*)\n"
                           "  awk 'BEGIN { ORS = \"\\r\\n\"\n"
                           "         t[\"msgid \\\"The catalogue travels inside the program\\\"\"] = \"Der Katalog reist im Programm mit\"\n"
                           "         t[\"msgid \\\"Save the file\\\"\"] = \"Datei speichern\" }\n"
                           "       { sub(/\\r$/, \"\") }\n"
                           "       (prev in t) && $0 == \"msgstr \\\"\\\"\" { $0 = \"msgstr \\\"\" t[prev] \"\\\"\" }\n"
                           "       { print; prev = $0 }' \"$1\" > \"$1.new\" && mv \"$1.new\" \"$1\" ;;\n"
                           "esac\nsleep 0.2\nprintf 'close %s\\n' \"$1\" >> '%1'\n")
                .arg(calls));
        desktop.installApplication(QStringLiteral("po-editor.desktop"), editor + QStringLiteral(" %f"),
                                   {QStringLiteral("text/x-gettext-translation"), QStringLiteral("text/plain")});

        const Desk desk;
        const QString dir = desk.path(QStringLiteral("cycle project"));
        // A new project: no template yet, two languages without files, and CopyPath=bin relative
        // to the project.
        writeFile(dir + QStringLiteral("/lexkit.ini"),
                  languagesSection("de,4 fr,0", "StartEditor=1\r\nCopyPath=bin\r\n" + ExtractionSettings));
        writeFile(dir + QStringLiteral("/src/unit1.pas"),
                  "unit Unit1;\r\ninterface\r\nresourcestring\r\n  SCatalogue = 'The catalogue travels inside the program';\r\n"
                  "  SSave = 'Save the file';\r\nimplementation\r\nend.\r\n");
        const QString bin = dir + QStringLiteral("/bin/");
        QVERIFY(QDir().mkpath(bin));
        // SAY_TEXTS_PATH, defined by the build, is a small program whose first output line is a
        // localised text.
        QVERIFY(QFile::copy(QStringLiteral(SAY_TEXTS_PATH), bin + QStringLiteral("prog")));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);

        frm->btExtract->click();
        QCOMPARE(frm->laProgress->text(), QStringLiteral("Template was created"));
        QVERIFY(readFile(dir + QStringLiteral("/default.po")).contains("msgid \"The catalogue travels inside the program\""));

        frm->btSelAll->click();
        frm->btMerge->click();
        // Two languages, two merges.
        QCOMPARE(frm->laProgress->text(), QStringLiteral("2 translations were successfully merged with template"));
        const QString german = dir + QStringLiteral("/languages/de/default.po");
        const QString french = dir + QStringLiteral("/languages/fr/default.po");
        // Each translation in the editor in turn; the next merge waited for the editor.
        QCOMPARE(QString::fromUtf8(readFile(calls)).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{"open " + german, "close " + german, "open " + french, "close " + french}));
        // Started as copies of the template; German kept a backup, French none; German,
        // translated in the editor, is complete now, French is not.
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/languages/de/default.~po")));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/languages/fr/default.~po")));
        // German is complete now; French is marked, with both entries untranslated.
        QCOMPARE(describe(*frm), QStringLiteral("[de:4] [fr:0!]"));
        // Each language's options are kept beside its translation for the merge tool.
        QCOMPARE(iniValue(dir + QStringLiteral("/languages/de/default.ini"), "Lexfuse", "createbackup"), QStringLiteral("1"));
        // French's options 0 give createbackup 0, and German's 4 gave 1.
        QCOMPARE(iniValue(dir + QStringLiteral("/languages/fr/default.ini"), "Lexfuse", "createbackup"), QStringLiteral("0"));

        // Selects one row, reads the translated count from the statistics dialog, and closes it.
        const auto statistics = [&](int row) {
            selectRows(frm->lbLang, {row});
            QString translated;
            ModalDialogDriver<TPoStatDialog> look([&](TPoStatDialog *d) {
                translated = d->laTranslated->text();
                d->reject();
            });
            frm->btStatus->click();
            return translated;
        };
        // German has 2 translated entries and French 0.
        QVERIFY(statistics(0).startsWith(u'2'));
        QVERIFY(statistics(1).startsWith(u'0'));
        // The selection is left where the last statistics call put it.
        QCOMPARE(describe(*frm), QStringLiteral("de:4 [fr:0!]"));

        frm->btSelAll->click();
        frm->btCopy->click();
        // One folder mode: one bin/locale/<code>/LC_MESSAGES per language.
        QCOMPARE(frm->laProgress->text(), QStringLiteral("2 files processed (2 copies - No error)"));
        QVERIFY(QFileInfo::exists(bin + QStringLiteral("locale/de/LC_MESSAGES/default.mo")));
        QVERIFY(QFileInfo::exists(bin + QStringLiteral("locale/fr/LC_MESSAGES/default.mo")));

        QStringList offered;
        std::unique_ptr<ModalDialogDriver<TSelectListItemsDialog>> programs;
        ModalDialogDriver<TSelectListItemsDialog> catalogues([&](TSelectListItemsDialog *d) {
            for (int i = 0; i < d->clItems->count(); ++i)
                offered << d->clItems->item(i)->text();
            programs = std::make_unique<ModalDialogDriver<TSelectListItemsDialog>>([&](TSelectListItemsDialog *d2) {
                for (int i = 0; i < d2->clItems->count(); ++i)
                    offered << d2->clItems->item(i)->text();
                d2->OKBtn->click();
            });
            d->OKBtn->click();
        });
        frm->btAssemble->click();
        // Offered first the two catalogues below bin, then the one program.
        QCOMPARE(offered, (QStringList{"locale/de/LC_MESSAGES/default.mo", "locale/fr/LC_MESSAGES/default.mo", "prog"}));
        QCOMPARE(frm->laProgress->text(), QStringLiteral("1 files processed"));
        QVERIFY(logLines(*frm).contains(QStringLiteral("Embedding translation in prog")));

        // The program, alone in another folder, carries its catalogues.
        QTemporaryDir elsewhere;
        // Copied elsewhere, with no locale folder beside it, so it must carry its catalogues
        // inside.
        const QString copy = elsewhere.filePath(QStringLiteral("prog"));
        QVERIFY(QFile::copy(bin + QStringLiteral("prog"), copy));
        const auto say = [&](const QString &lang) {
            // Only the first output line is compared.
            return runProgram(copy, {QStringLiteral("--lang=") + lang}, {.workDir = elsewhere.path()}).out.section(u'\n', 0, 0);
        };
        QCOMPARE(say(QStringLiteral("de")), QStringLiteral("Der Katalog reist im Programm mit"));
        // French has no translations, so the original text comes out.
        QCOMPARE(say(QStringLiteral("fr")), QStringLiteral("The catalogue travels inside the program"));
    }

    void copyingMoFiles_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("folders");   // below the project's "bin"; made beforehand in the multi mode
        QTest::addColumn<QStringList>("copies");    // below the same
        QTest::addColumn<QString>("summary");
        // In one folder mode, bin/locale/fr/LC_MESSAGES is created by the copy, and the incomplete
        // French catalogue is copied too.
        QTest::newRow("one folder, one language")
            << false << QList<int>{1} << QStringList() << QStringList{"locale/fr/LC_MESSAGES/default.mo"}
            << "1 file processed (1 copy - No error)";
        // Two rows give two compiled catalogues and two copies.
        QTest::newRow("one folder, two languages")
            << false << QList<int>{0, 1} << QStringList()
            << QStringList{"locale/de/LC_MESSAGES/default.mo", "locale/fr/LC_MESSAGES/default.mo"}
            << "2 files processed (2 copies - No error)";
        // Every program folder of the tree that has the language's folder gets a copy;
        // none is made.
        QTest::newRow("every matching folder")
            << true << QList<int>{0, 1}
            << QStringList{"app/locale/de/LC_MESSAGES", "tools/x/locale/de/LC_MESSAGES", "tools/x/locale/it/LC_MESSAGES"}
            << QStringList{"app/locale/de/LC_MESSAGES/default.mo", "tools/x/locale/de/LC_MESSAGES/default.mo"}
            << "2 files processed (2 copies - No error)";
    }
    void copyingMoFiles()
    {
        QFETCH(bool, multi);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, copies);
        QFETCH(QString, summary);
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4 fr,0", "CopyPath=bin\r\n"));
        writeFile(dir + QStringLiteral("/languages/de/default.po"), Complete);
        writeFile(dir + QStringLiteral("/languages/fr/default.po"), Incomplete);
        const QString bin = dir + QStringLiteral("/bin/");
        QVERIFY(QDir().mkpath(bin));
        for (const QString &folder : folders)
            QVERIFY(QDir().mkpath(bin + folder));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        (multi ? frm->rbMulti : frm->rbSingle)->click();
        // The selected rows decide which languages are compiled and copied.
        selectRows(frm->lbLang, rows);
        frm->btCopy->click();
        QCOMPARE(frm->laProgress->text(), summary);
        QStringList found;
        QDirIterator it(bin, {QStringLiteral("*.mo")}, QDir::Files, QDirIterator::Subdirectories);
        // Paths are cut to what follows bin, then sorted to compare with copies.
        while (it.hasNext())
            found << it.next().mid(bin.size());
        found.sort();
        QCOMPARE(found, copies);
        // Compiled beside each translation first.
        for (const int row : rows)
            QVERIFY(QFileInfo::exists(dir + QStringLiteral("/languages/%1/default.mo").arg(row == 0 ? "de" : "fr")));
        // The chosen mode is stored with the project.
        QCOMPARE(iniValue(dir + QStringLiteral("/lexkit.ini"), "lexdesk", "MultiCopy"), multi ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // With the folder of executables emptied (and the chooser cancelled) neither action
    // works on the project folder in its place.
    void noFolderOfExecutables_data()
    {
        QTest::addColumn<bool>("embed");
        QTest::newRow("copy") << false;
        QTest::newRow("embed") << true;
    }
    void noFolderOfExecutables()
    {
        QFETCH(bool, embed);
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4"));
        writeFile(dir + QStringLiteral("/languages/de/default.po"), Complete);
        writeFile(dir + QStringLiteral("/languages/de/default.mo"), "compiled");
        writeFile(dir + QStringLiteral("/prog.exe"), "MZ");
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // An empty target field makes the copy ask for a folder; embedding asks for none.
        frm->edTargetDir->clear();
        selectRows(frm->lbLang, {0});
        ModalDialogDriver<TShellDirDialog> chooser([](TShellDirDialog *d) { d->btbCancel->click(); });
        MessageBoxDriver error([](QMessageBox *) {});
        (embed ? frm->btAssemble : frm->btCopy)->click();
        QCOMPARE(chooser.handled(), !embed);
        QVERIFY(error.handled());
        // The message ends with the empty folder name.
        QCOMPARE(error.text(), QStringLiteral("Folder for executables not found: "));
        // Nothing fell back onto the project folder: there is no locale folder and prog.exe is
        // unchanged.
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/locale")));
        QCOMPARE(readFile(dir + QStringLiteral("/prog.exe")), "MZ");
        QCOMPARE(frm->runningStep(), WorkbenchStep::Idle);
    }

    void mergeRunsThroughTheWindow()
    {
        const Desk desk;
        // StartEditor=0 leaves the PO editor box unticked, so the merge runs without stopping.
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4 fr,0", "StartEditor=0\r\n"));
        // French exists, and German has no file yet.
        writeFile(dir + QStringLiteral("/languages/fr/default.po"), Complete);
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        QVERIFY(!frm->cbPoEdit->isChecked());
        frm->btSelAll->click();
        frm->btMerge->click();
        QCOMPARE(frm->runningStep(), WorkbenchStep::Idle);
        QCOMPARE(frm->laProgress->text(), QStringLiteral("2 translations were successfully merged with template"));
        const QString log = frm->meProgress->toPlainText();
        QVERIFY2(log.contains(QStringLiteral("Merging with German template")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("Merging with French template")), qPrintable(log));
        // Each language with its own options: German keeps a backup, French none.
        QVERIFY(QFileInfo::exists(dir + QStringLiteral("/languages/de/default.~po")));
        QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/languages/fr/default.~po")));
        // Both now lack "Close": both are marked.
        QCOMPARE(describe(*frm), QStringLiteral("[de:4!] [fr:0!]"));
        QVERIFY(frm->btMerge->isEnabled());
    }

    // Each language shows how far it has got as a bar of translated, fuzzy and
    // untranslated entries, drawn in proportion, and renewed as soon as it is merged.
    void languagesShowTheirProgressAsABar()
    {
        const Desk desk;
        // French has one translated, one fuzzy and one untranslated entry; German has one
        // translated.
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,0 fr,0", "StartEditor=0\r\n"));
        writeFile(dir + QStringLiteral("/languages/fr/default.po"),
                  Complete + "\n#, fuzzy\nmsgid \"Close\"\nmsgstr \"Fermer\"\n\nmsgid \"Save\"\nmsgstr \"\"\n");
        writeFile(dir + QStringLiteral("/languages/de/default.po"), Complete);
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        const auto counts = [&](int row) {
            const QListWidgetItem *item = frm->lbLang->item(row);
            // The counts are stored on each item under the delegate's roles.
            return QList<int>{item->data(LanguageListDelegate::TranslatedRole).toInt(),
                              item->data(LanguageListDelegate::FuzzyRole).toInt(),
                              item->data(LanguageListDelegate::UntranslatedRole).toInt()};
        };
        QCOMPARE(counts(0), (QList<int>{1, 0, 0}));
        QCOMPARE(counts(1), (QList<int>{1, 1, 1}));
        // The tooltip gives the same three counts in words.
        QCOMPARE(frm->lbLang->item(1)->toolTip(), QStringLiteral("1 translated, 1 fuzzy, 1 untranslated"));

        // The French bar in thirds: translated, fuzzy, untranslated from left to right.
        frm->lbLang->clearSelection();
        // With no selection and no current row, the grab shows the bar in its plain colours.
        frm->lbLang->setCurrentRow(-1);
        const QImage shot = frm->lbLang->viewport()->grab().toImage();
        const QRect row = frm->lbLang->visualItemRect(frm->lbLang->item(1));
        // The bar's rectangle, as the delegate computes it from the row and its font.
        const QRect bar = LanguageListDelegate::barRect(row, QFontMetrics(LanguageListDelegate::rowFont(LanguageListDelegate::Kind::ProjectList)));
        QVERIFY(!bar.isEmpty());
        const qreal ratio = shot.devicePixelRatio();
        // Samples at 1/6, 3/6 and 5/6 of the width, the middles of the three thirds, scaled from
        // logical to image pixels by the device pixel ratio.
        const auto colourAt = [&](double fraction) {
            return shot.pixelColor(QPointF(bar.left() + bar.width() * fraction, bar.center().y()).toPoint() * ratio);
        };
        QCOMPARE(colourAt(1.0 / 6), LanguageListDelegate::translatedColour());
        QCOMPARE(colourAt(3.0 / 6), LanguageListDelegate::fuzzyColour());
        QCOMPARE(colourAt(5.0 / 6), LanguageListDelegate::untranslatedColour());

        // German has no "Close" yet: once merged, its bar counts it.
        selectRows(frm->lbLang, {0});
        frm->btMerge->click();
        QCOMPARE(frm->runningStep(), WorkbenchStep::Idle);
        // The merge added "Close" to German untranslated, giving 1, 0 and 1 together with the
        // mark.
        QCOMPARE(counts(0), (QList<int>{1, 0, 1}));
        QCOMPARE(describe(*frm), QStringLiteral("[de:0!] fr:0!"));
    }

    // Ctrl+A selects every language, except in a text field, which selects its own
    // text; F1 shows the help; Ctrl+Q quits.
    void standardKeys()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,0 fr,0 it,0"));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // Keys reach the focused widget only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        frm->ProjectName->setFocus();
        // In a text field, Ctrl+A selects the field's text and leaves the language list alone.
        QTest::keyClick(frm->ProjectName, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(frm->ProjectName->selectedText(), frm->ProjectName->text());
        QCOMPARE(describe(*frm), QStringLiteral("[de:0] fr:0 it:0"));
        frm->btExtract->setFocus();
        // On a button, Ctrl+A selects every language.
        QTest::keyClick(frm->btExtract, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(describe(*frm), QStringLiteral("[de:0] [fr:0] [it:0]"));

        QTest::keyClick(frm->btExtract, Qt::Key_F1);
        bool helpShown = false;
        // The help window is a top-level widget of its own.
        for (QWidget *w : QApplication::topLevelWidgets())
            helpShown = helpShown || (qobject_cast<HelpWindow *>(w) && w->isVisible());
        QVERIFY(helpShown);
        // Ctrl+Q closes the window.
        QTest::keyClick(frm->btExtract, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!frm->isVisible());
    }

    // Too narrow for the settings side by side, the window puts the language pages below
    // the project's settings, where they scroll up and down; wide again, side by side.
    void narrowWindowStacksTheSettings()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,0"));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // The scroll area whose inner box layout switches direction with the width.
        auto *pane = frm->findChild<QScrollArea *>(QStringLiteral("sbSettings"));
        QVERIFY(pane);
        auto *layout = qobject_cast<QBoxLayout *>(pane->widget()->layout());
        QVERIFY(layout);
        QCOMPARE(layout->direction(), QBoxLayout::LeftToRight);
        // At the minimum width, the settings no longer fit side by side.
        frm->resize(frm->minimumSizeHint().width(), frm->height());
        // QTRY, because the switch may follow the resize only after events have been processed.
        QTRY_COMPARE(layout->direction(), QBoxLayout::TopToBottom);
        // pcOptions now starts below the middle of paFiles.
        QTRY_VERIFY(frm->pcOptions->y() > frm->paFiles->y() + frm->paFiles->height() / 2);
        // 100 pixels wider than the size hint, the settings are side by side again.
        frm->resize(frm->sizeHint().width() + 100, frm->height());
        QTRY_COMPARE(layout->direction(), QBoxLayout::LeftToRight);
    }

    void editorButtons()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4"));
        const QString german = dir + QStringLiteral("/languages/de/default.po");
        writeFile(german, Incomplete);
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // TextEditor is the configured script.
        QCOMPARE(frm->TextEditor, desk.editor);
        QCOMPARE(describe(*frm), QStringLiteral("[de:4!]"));
        // Completed while "in the editor": the mark follows the file afterwards.
        writeFile(german, Complete);
        // The file was completed before the click; the fake editor returns at once, and the mark
        // is worked out again afterwards.
        frm->btEdit->click();
        // The editor got the German file as its one argument.
        QCOMPARE(desk.editorCalls(), QStringList{german});
        QCOMPARE(describe(*frm), QStringLiteral("[de:4]"));

        frm->btEditIgnore->click();
        // Two more calls, one for the template and one for the ignore list; their order is not
        // fixed, so they are sorted.
        QVERIFY(QTest::qWaitFor([&] { return desk.editorCalls().size() == 3; }, 10000));
        QStringList both = desk.editorCalls().mid(1);
        both.sort();
        QCOMPARE(both, (QStringList{dir + QStringLiteral("/default.po"), dir + QStringLiteral("/ignore.po")}));
    }

    // The desktop's text editor is a terminal program: it opens inside the terminal
    // emulator, the window waits saying so and is usable again when the terminal ends,
    // and the settings never take the desktop's editor for the user's choice.
    void terminalEditorOpensInTheTerminalEmulator()
    {
        const FakeDesktop desktop;
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4"));
        const QString german = dir + QStringLiteral("/languages/de/default.po");
        writeFile(german, Incomplete);
        // vi writes its arguments to vi.log.
        const QString vi = desktop.writeScript(QStringLiteral("vi"), QStringLiteral("printf '%s\\n' \"$@\" > '%1'\n")
                                                                         .arg(desktop.path(QStringLiteral("vi.log"))));
        desktop.installApplication(QStringLiteral("vi.desktop"), vi + QStringLiteral(" %F"), {QStringLiteral("text/plain")},
                                   "Terminal=true\n");
        QString statusWhileWaiting;
        // The terminal logs its arguments, waits 0.5 s, drops the first one (-e), and runs the
        // rest.
        const QString terminal = desktop.writeScript(
            QStringLiteral("terminal"), QStringLiteral("printf '%s\\n' \"$@\" > '%1'\nsleep 0.5\nshift\n\"$@\"\n")
                                            .arg(desktop.path(QStringLiteral("terminal.log"))));
        qputenv("TERMINAL", QFile::encodeName(terminal));
        // No Editor line, so the desktop's editor is used.
        writeFile(desk.ini(), "[Config]\r\nLastDir=" + dir.toUtf8() + "\r\n");
        {
            const auto frm = desk.open();
            QVERIFY(frm && frm->isPrepared());
            QCOMPARE(frm->TextEditor, QString());
            // Read 200 ms in, while the terminal is still sleeping.
            QTimer::singleShot(200, frm.get(), [&] { statusWhileWaiting = frm->laProgress->text(); });
            frm->btEdit->click();
            QCOMPARE(statusWhileWaiting, QStringLiteral("Waiting for terminal to end"));
            // The terminal got -e, vi and the file.
            QCOMPARE(readLines(desktop.path(QStringLiteral("terminal.log"))), (QStringList{"-e", vi, german}));
            QCOMPARE(readLines(desktop.path(QStringLiteral("vi.log"))), QStringList{german});
            QCOMPARE(frm->runningStep(), WorkbenchStep::Idle);
            QVERIFY(frm->btEdit->isEnabled());
            QVERIFY(frm->btMerge->isEnabled());
            // The waiting status is cleared afterwards.
            QCOMPARE(frm->laProgress->text(), QString());
            frm->EndeBtn->click();
        }
        // Quitting leaves Editor empty, so the desktop's editor is not stored as the user's
        // choice.
        QCOMPARE(iniValue(desk.ini(), "Config", "Editor"), QString());
    }

    // No editor anywhere: the window says what to install or set, and starts nothing.
    void withoutAnyEditorTheWindowSaysWhatToDo()
    {
        const FakeDesktop desktop;
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4"));
        writeFile(dir + QStringLiteral("/languages/de/default.po"), Incomplete);
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        // The configured editor is removed after start, and the fake desktop registers no
        // application.
        QVERIFY(QFile::remove(desk.editor));
        // The text editor button and the PO editor button must both give the message.
        for (QPushButton *button : {frm->btEdit, frm->btPoEdit}) {
            MessageBoxDriver told([](QMessageBox *) {});
            button->click();
            QVERIFY2(told.handled(), qPrintable(button->objectName()));
            QVERIFY2(told.text().contains(QStringLiteral("Install")), qPrintable(told.text()));
            QVERIFY2(told.text().contains(QStringLiteral("xdg-mime default")), qPrintable(told.text()));
            QCOMPARE(frm->runningStep(), WorkbenchStep::Idle);
        }
    }

    void altShortcutsOfControlsShownTogetherDiffer()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4"));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        for (int page = 0; page < frm->pcOptions->count(); ++page) {
            frm->pcOptions->setCurrentIndex(page);
            // Letters seen on this page, each with the control that uses it.
            QHash<QChar, QString> seen;
            const auto take = [&](const QString &text, const QString &who) {
                // The first & marks the mnemonic letter, compared without letter case.
                const qsizetype at = text.indexOf(QLatin1Char('&'));
                if (at < 0)
                    return;
                const QChar letter = text.at(at + 1).toLower();
                QVERIFY2(!seen.contains(letter), qPrintable(who + QStringLiteral(" and ") + seen.value(letter)));
                seen.insert(letter, who);
            };
            // Visible buttons, labels under their buddy's name, and every tab title, since the
            // tabs show on every page.
            for (const QAbstractButton *b : frm->findChildren<QAbstractButton *>())
                if (b->isVisible())
                    take(b->text(), b->objectName());
            for (const QLabel *l : frm->findChildren<QLabel *>())
                if (l->isVisible() && l->buddy())
                    take(l->text(), l->buddy()->objectName());
            for (int tab = 0; tab < frm->pcOptions->count(); ++tab)
                take(frm->pcOptions->tabText(tab), QStringLiteral("tab %1").arg(tab));
        }
        // The tabs and the workflow's buttons are reached first.
        for (const QString &text : {frm->pcOptions->tabText(0), frm->pcOptions->tabText(3), frm->btExtract->text(),
                                    frm->btMerge->text(), frm->btCopy->text(), frm->EndeBtn->text()})
            QVERIFY2(text.contains(QLatin1Char('&')), qPrintable(text));
    }

    void smallCommands()
    {
        const Desk desk;
        const QString dir = desk.project(QStringLiteral("p"), languagesSection("de,4"));
        desk.config("LastDir=" + dir.toUtf8() + "\r\n");
        const auto frm = desk.open();
        QVERIFY(frm);
        frm->meProgress->setPlainText(QStringLiteral("first line\nsecond line"));
        // With no selection, the whole log is copied.
        frm->btnClipBoard->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("first line\nsecond line"));
        QTextCursor cursor = frm->meProgress->textCursor();
        // Positions 6 to 10 of "first line\nsecond line" cover "line".
        cursor.setPosition(6);
        cursor.setPosition(10, QTextCursor::KeepAnchor);
        frm->meProgress->setTextCursor(cursor);
        frm->btnClipBoard->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("line"));
        // Copying a selection also clears it.
        QVERIFY(!frm->meProgress->textCursor().hasSelection());

        MessageBoxDriver info([](QMessageBox *) {});
        frm->btnInfo->click();
        QVERIFY(info.handled());
        // The info box starts with the program's name and version, which is also the window title.
        QVERIFY2(info.text().startsWith(frm->ProgVersName + QStringLiteral(" - ")), qPrintable(info.text()));
        QCOMPARE(frm->windowTitle(), frm->ProgVersName);
        QVERIFY(frm->ProgVersName.startsWith(QStringLiteral("Process Lexmint translations for Delphi (Version ")));
    }
};

LEXMINT_GUI_TEST_MAIN(TestTransMain)
#include "tst_transmain.moc"
