/*
 * Tests the folder-choosing dialog by running its modal Execute while a ModalDialogDriver works
 * the shown dialog through a handler, then checking what Execute returned and what the dialog
 * kept. execute() passes one Call's start folder, default folder, hidden flag and file-view flag
 * to Execute and collects an Outcome. All folders are made under one QTemporaryDir that lives as
 * long as the test object, so the cases each use their own subfolder names. Nested dialogs (the
 * name prompt, the delete question and message boxes) are answered by further drivers that are set
 * up before execute is called. Cases that need Desktop or Documents folders build them under a
 * FakeDesktop's path.
 */
#include "dialogs/SelectDialog.h"
#include "dialogs/ShellDirDialog.h"
#include "platform/NetworkMounts.h"

#include "FakeDesktop.h"
#include "GuiTestMain.h"
#include "MessageBoxDriver.h"
#include "ModalDialogDriver.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>
#include <QTest>

#include <functional>
#include <memory>

using namespace lexmint;

namespace {

using Handler = std::function<void(TShellDirDialog *)>;

// Result of one Execute run: whether the handler got to work the shown dialog, whether Execute
// reported acceptance, and the in/out folder string after the call.
struct Outcome {
    bool shown = false;
    bool accepted = false;
    QString dir;
};

// Arguments for one run. A brace list such as {start}, {start, home} or {start, {}, hidden} fills
// the fields in order and leaves the rest at their defaults: no default folder, hidden folders
// left out, and the file view offered.
struct Call {
    Call(QString start_ = {}, QString home_ = {}, bool hidden_ = false, bool fileView_ = true)
        : start(std::move(start_)), home(std::move(home_)), hidden(hidden_), fileView(fileView_)
    {
    }
    // Folder the dialog opens in. It also seeds the in/out string that Execute writes back.
    QString start;
    // Default folder. When it is empty, spbHome is hidden.
    QString home;
    // True lets hidden folders appear in the tree.
    bool hidden;
    // False hides both the file checkbox and the file list, even when the box is ticked.
    bool fileView;
};

// Runs the dialog with the handler working it while it is shown.
Outcome execute(TShellDirDialog &dialog, const Call &call, const Handler &handler)
{
    // dir doubles as Execute's in/out argument, so after a cancel it still holds the start folder.
    Outcome outcome;
    outcome.dir = call.start;
    // The driver has to exist before Execute starts its modal loop, so that it can run the handler
    // on the dialog once it is shown.
    ModalDialogDriver<TShellDirDialog> driver(handler);
    outcome.accepted = dialog.Execute(QStringLiteral("Choose"), call.hidden, call.fileView, false, call.home, outcome.dir);
    // Read after Execute has returned. It is false if the handler never ran, so tests can tell
    // "not shown" apart from "shown and cancelled".
    outcome.shown = driver.handled();
    return outcome;
}

// Checks that OK is enabled before clicking it. A refused folder then fails the test here, instead
// of showing up later as an unaccepted outcome.
void pressOk(TShellDirDialog *d)
{
    QVERIFY(d->btbOK->isEnabled());
    d->btbOK->click();
}

// The names of the folders the tree shows right below a folder, once it is read. Indexes
// are looked up afresh after waiting: rows arriving move them.
QStringList shownChildren(TShellDirDialog *d, const QString &folder, int expected = 1)
{
    // static_cast checks nothing: the tree's model is assumed to be a QSortFilterProxyModel over a
    // QFileSystemModel.
    auto *proxy = static_cast<QSortFilterProxyModel *>(d->ShellTreeView->model());
    auto *files = static_cast<QFileSystemModel *>(proxy->sourceModel());
    const auto parent = [&] { return proxy->mapFromSource(files->index(folder)); };
    // Expanding the folder makes the file model start reading it.
    d->ShellTreeView->expand(parent());
    // Waits up to three seconds until the folder has nothing left to fetch and shows at least the
    // expected number of rows. A timeout only warns, but init turns any warning into a failure.
    if (!QTest::qWaitFor([&] { return !files->canFetchMore(files->index(folder)) && proxy->rowCount(parent()) >= expected; },
                         3000))
        qWarning("the folder was not read");
    QStringList names;
    const QModelIndex shown = parent();
    for (int row = 0; row < proxy->rowCount(shown); ++row)
        names << proxy->index(row, 0, shown).data().toString();
    // Sorted, so comparisons do not depend on the proxy's row order.
    names.sort();
    return names;
}

// Names at the list view's root, in the view's own order, once at least the expected number of
// rows have arrived.
QStringList listedFiles(TShellDirDialog *d, int expected)
{
    QAbstractItemModel *model = d->ShellListView->model();
    // The row count keeps rising while the model reads the folder, so the root index is read
    // afresh on every poll.
    if (!QTest::qWaitFor([&] { return model->rowCount(d->ShellListView->rootIndex()) >= expected; }, 3000))
        qWarning("the files were not listed");
    QStringList names;
    const QModelIndex root = d->ShellListView->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    return names;
}

} // namespace

// Each private slot is one Qt Test case. m_tmp lives for the whole object, so folders made by
// earlier cases are still on disk during later ones.
class TestShellDirDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    // Counts createFolder runs, so that each data row gets its own create-N folder (create-1,
    // create-2, create-3). A shared folder would already hold the folders made by the previous
    // row.
    int m_created = 0;
    // Joins a name under the temporary folder without creating anything.
    QString path(const QString &relative) const { return m_tmp.path() + QLatin1Char('/') + relative; }
    // Like path, but first creates the folder and any missing parents. A folder that already
    // exists is left as it is.
    QString folder(const QString &relative) const
    {
        const QString p = path(relative);
        QDir().mkpath(p);
        return p;
    }

private slots:
    // Any warning fails the test: the file-system models must stay quiet too. The one
    // exception is the offscreen platform's own note that it cannot pass a resized
    // window's size limits on, which a real window system takes.
    void init()
    {
        // The negative lookahead matches every message except those that begin with the offscreen
        // note, so only that note is let through.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints).*")));
    }

    // One row per object name the dialog's children must carry. The other cases look controls up
    // by these names through the dialog's members and findChild.
    void controlsCarryTheirNames_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"ShellTreeView", "spbDesktop", "spbMyFiles", "spbComputer", "spbNetwork", "cbxSelectedDir",
                                 "spbHome", "spbUp", "spbNew", "cbxFiles", "ShellListView", "laVolHint", "btbOK",
                                 "btbCancel", "PopupMenu"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void controlsCarryTheirNames()
    {
        QFETCH(QString, name);
        TShellDirDialog dialog;
        // findChild searches all descendants, so a control nested inside layouts or splitters is
        // still found.
        QVERIFY(dialog.findChild<QWidget *>(name));
    }

    // Starts from a path with a trailing slash. For example, /tmp/x/ok/chosen/ shows as
    // /tmp/x/ok/chosen in the box and in selectedPath, while the string Execute writes back is
    // /tmp/x/ok/chosen/ again.
    void okReturnsTheFolderWithDelimiter()
    {
        TShellDirDialog dialog;
        const QString start = folder(QStringLiteral("ok/chosen"));
        QString box;
        const Outcome r = execute(dialog, {start + QLatin1Char('/')}, [&](TShellDirDialog *d) {
            box = d->cbxSelectedDir->currentText();
            pressOk(d);
        });
        QVERIFY(r.shown && r.accepted);
        QCOMPARE(box, start);
        QCOMPARE(r.dir, start + QLatin1Char('/'));
        QCOMPARE(dialog.selectedPath(), start);
        // An ordinary folder opens under the Computer root.
        QVERIFY(dialog.spbComputer->isChecked());
    }

    // Cancel must leave the in/out folder exactly as it was passed and must add nothing to the
    // history.
    void cancelLeavesDirAlone()
    {
        TShellDirDialog dialog;
        const QString start = folder(QStringLiteral("cancel"));
        const Outcome r = execute(dialog, {start}, [](TShellDirDialog *d) { d->btbCancel->click(); });
        QVERIFY(r.shown && !r.accepted);
        QCOMPARE(r.dir, start);
        QVERIFY(dialog.DirList().isEmpty());
    }

    void enterIsOk_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("in the tree") << "ShellTreeView";
        QTest::newRow("in the directory box") << "cbxSelectedDir";
    }
    // Return pressed in the tree or in the box accepts the dialog just as OK does, trailing slash
    // included.
    void enterIsOk()
    {
        QFETCH(QString, control);
        TShellDirDialog dialog;
        const QString start = folder(QStringLiteral("enter"));
        const Outcome r = execute(dialog, {start}, [&](TShellDirDialog *d) {
            QWidget *w = d->findChild<QWidget *>(control);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
        });
        QVERIFY(r.accepted);
        QCOMPARE(r.dir, start + QLatin1Char('/'));
    }

    // Sixteen folders named 00 to 15 give a history one entry longer than the fifteen it keeps.
    void historyKeepsOneEntryPerFolderAndTheNewestFifteen()
    {
        TShellDirDialog dialog;
        QStringList folders;
        for (int i = 0; i < 16; ++i)
            folders << folder(QStringLiteral("history/%1").arg(i, 2, 10, QLatin1Char('0')));

        // The same folder chosen twice is stored only once.
        for (int i = 0; i < 2; ++i)
            QVERIFY(execute(dialog, {folders[0]}, pressOk).accepted);
        QCOMPARE(dialog.DirList(), QStringList{folders[0]});

        // After 01 to 15 are chosen, the list runs newest first, from 15 down to 01. That makes
        // sixteen distinct folders, so 00, the oldest, is the one pushed out.
        for (int i = 1; i < 16; ++i)
            QVERIFY(execute(dialog, {folders[i]}, pressOk).accepted);
        QStringList expected;
        for (int i = 15; i >= 1; --i)
            expected << folders[i];
        QCOMPARE(dialog.DirList(), expected);

        // Chosen again: moved to the top, nothing dropped; the box lists the history.
        int listed = 0;
        QVERIFY(execute(dialog, {folders[5]}, [&](TShellDirDialog *d) {
                    listed = d->cbxSelectedDir->count();
                    pressOk(d);
                }).accepted);
        // The box offers all fifteen history entries while the dialog is open.
        QCOMPARE(listed, 15);
        QCOMPARE(dialog.DirList().size(), 15);
        QCOMPARE(dialog.DirList().first(), folders[5]);
        QCOMPARE(dialog.DirList().count(folders[5]), 1);
    }

    // A start folder that does not exist falls back to Documents under the FakeDesktop home, shown
    // under the Computer root.
    void missingStartFolderOpensInDocuments()
    {
        FakeDesktop desktop;
        const QString documents = desktop.path(QStringLiteral("home/Documents"));
        QVERIFY(QDir().mkpath(documents));
        TShellDirDialog dialog;
        bool computer = false;
        QString selected;
        execute(dialog, {path(QStringLiteral("does/not/exist"))}, [&](TShellDirDialog *d) {
            computer = d->spbComputer->isChecked();
            selected = d->selectedPath();
        });
        QVERIFY(computer);
        QCOMPARE(dialog.rootKind(), rkComputer);
        QCOMPARE(selected, documents);
    }

    // With neither a start nor a default folder, the Desktop root button is pressed and the root
    // is the desktop folder.
    void emptyStartWithoutDefaultShowsTheDesktop()
    {
        FakeDesktop desktop;
        const QString desk = desktop.path(QStringLiteral("home/Desktop"));
        QVERIFY(QDir().mkpath(desk));
        TShellDirDialog dialog;
        bool pressed = false;
        execute(dialog, {}, [&](TShellDirDialog *d) { pressed = d->spbDesktop->isChecked(); });
        QVERIFY(pressed);
        QCOMPARE(dialog.rootKind(), rkDesktop);
        QCOMPARE(dialog.rootPath(), desk);
    }

    // An empty start with a default folder selects the default folder.
    void emptyStartGoesToTheDefaultFolder()
    {
        TShellDirDialog dialog;
        const QString home = folder(QStringLiteral("default/home"));
        QString selected;
        execute(dialog, {QString(), home}, [&](TShellDirDialog *d) { selected = d->selectedPath(); });
        QCOMPARE(selected, home);
    }

    // Text typed into the box moves the tree only once it names an existing folder.
    void typingMovesTheTreeAndEnablesOkOnlyForFolders()
    {
        TShellDirDialog dialog;
        const QString start = folder(QStringLiteral("typing"));
        const QString target = folder(QStringLiteral("typing/target-folder"));
        bool okWhilePartial = true;
        QString selectedWhilePartial;
        bool okWhenComplete = false;
        QString selectedWhenComplete;
        const Outcome r = execute(dialog, {start}, [&](TShellDirDialog *d) {
            QLineEdit *edit = d->cbxSelectedDir->lineEdit();
            edit->setFocus();
            edit->clear();
            // Types all but the last three characters. For typing/target-folder this stops at
            // typing/target-fol, which is not a folder.
            QTest::keyClicks(edit, target.chopped(3));
            // OK must be off while the text names no folder.
            okWhilePartial = d->btbOK->isEnabled();
            selectedWhilePartial = d->selectedPath();
            QTest::keyClicks(edit, target.right(3));
            okWhenComplete = d->btbOK->isEnabled();
            selectedWhenComplete = d->selectedPath();
            QCOMPARE(edit->text(), target);   // the box keeps what was typed
            pressOk(d);
        });
        QVERIFY(!okWhilePartial);
        QCOMPARE(selectedWhilePartial, start);   // a half-typed path leaves the tree alone
        QVERIFY(okWhenComplete);
        QCOMPARE(selectedWhenComplete, target);
        QCOMPARE(r.dir, target + QLatin1Char('/'));
    }

    void homeButtonShownOnlyWithDefault_data()
    {
        QTest::addColumn<bool>("withDefault");
        QTest::newRow("without default") << false;
        QTest::newRow("with default") << true;
    }
    // spbHome is visible only when a default folder is given, and its tooltip then names that
    // folder.
    void homeButtonShownOnlyWithDefault()
    {
        QFETCH(bool, withDefault);
        TShellDirDialog dialog;
        const QString home = folder(QStringLiteral("homebutton"));
        // Starts at the opposite of the expected value, so a handler that never ran fails the
        // comparison.
        bool visible = !withDefault;
        QString hint;
        execute(dialog, {home, withDefault ? home : QString()}, [&](TShellDirDialog *d) {
            visible = d->spbHome->isVisible();
            hint = d->spbHome->toolTip();
        });
        QCOMPARE(visible, withDefault);
        if (withDefault)
            QCOMPARE(hint, QStringLiteral("Default: ") + home);
    }

    // Switching to My Files first means the Home click has to bring back the Computer root as
    // well.
    void homeButtonGoesToTheDefaultFolder()
    {
        TShellDirDialog dialog;
        const QString home = folder(QStringLiteral("home/default"));
        const QString start = folder(QStringLiteral("home/elsewhere"));
        QString selected;
        bool computer = false;
        // Recorded to check that moving around the dialog does not change the process's working
        // folder.
        const QString cwd = QDir::currentPath();
        execute(dialog, {start, home}, [&](TShellDirDialog *d) {
            d->spbMyFiles->click();
            d->spbHome->click();
            selected = d->selectedPath();
            computer = d->spbComputer->isChecked();
        });
        QCOMPARE(selected, home);
        QVERIFY(computer);
        QCOMPARE(QDir::currentPath(), cwd);
    }

    void missingDefaultFolderIsReportedAndLeavesTheHistory()
    {
        TShellDirDialog dialog;
        const QString home = folder(QStringLiteral("vanishing"));
        const QString other = folder(QStringLiteral("vanishing-other"));
        // These two accepted runs leave home first and other second in the history.
        QVERIFY(execute(dialog, {other}, pressOk).accepted);
        QVERIFY(execute(dialog, {home}, pressOk).accepted);
        QCOMPARE(dialog.DirList(), (QStringList{home, other}));
        const QString cwd = QDir::currentPath();

        QString box;
        MessageBoxDriver box1([](QMessageBox *b) { b->button(QMessageBox::Ok)->click(); });
        // The default folder is removed while the dialog is open, so it is only found missing when
        // Home is clicked.
        execute(dialog, {other, home}, [&](TShellDirDialog *d) {
            QVERIFY(QDir(home).removeRecursively());
            d->spbHome->click();
            box = d->cbxSelectedDir->currentText();
        });
        // The message box driver answered the error that the Home click raised.
        QVERIFY(box1.handled());
        QCOMPARE(box1.text(), QStringLiteral("Directory not found:\n%1!").arg(home));
        // The vanished folder is dropped from the history, and the box still shows the start
        // folder.
        QCOMPARE(dialog.DirList(), QStringList{other});
        QCOMPARE(box, other);
        QCOMPARE(QDir::currentPath(), cwd);
    }

    void upButtonSelectsTheParent()
    {
        FakeDesktop desktop;
        const QString documents = desktop.path(QStringLiteral("home/Documents"));
        QVERIFY(QDir().mkpath(documents));
        TShellDirDialog dialog;
        const QString start = folder(QStringLiteral("up/a/b"));
        QString afterOne;
        QString top;
        QString afterTop;
        bool computer = false;
        execute(dialog, {start}, [&](TShellDirDialog *d) {
            // From up/a/b, one step up selects up/a.
            d->spbUp->click();
            afterOne = d->selectedPath();
            // From the top of another root, one folder up is the computer's view.
            d->spbMyFiles->click();
            top = d->selectedPath();
            // Documents is the top of the My Files root here, so Up from it lands on its parent,
            // the FakeDesktop home.
            d->spbUp->click();
            afterTop = d->selectedPath();
            computer = d->spbComputer->isChecked();
        });
        QCOMPARE(afterOne, path(QStringLiteral("up/a")));
        QCOMPARE(top, documents);
        QCOMPARE(afterTop, desktop.path(QStringLiteral("home")));
        QVERIFY(computer);
    }

    // A start path that is a symbolic link shows and returns the link's target, not the link's own
    // path.
    void linkToAFolderShowsItsTarget()
    {
        TShellDirDialog dialog;
        const QString real = folder(QStringLiteral("links/real"));
        const QString link = path(QStringLiteral("links/alias"));
        QVERIFY(QFile::link(real, link));
        QString box;
        const Outcome r = execute(dialog, {link}, [&](TShellDirDialog *d) {
            box = d->cbxSelectedDir->currentText();
            pressOk(d);
        });
        QCOMPARE(box, real);
        QCOMPARE(r.dir, real + QLatin1Char('/'));
    }

    void hiddenFoldersFollowTheFlag_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("hidden shown") << true << QStringList{".secret", "plain"};
        QTest::newRow("hidden left out") << false << QStringList{"plain"};
    }
    void hiddenFoldersFollowTheFlag()
    {
        QFETCH(bool, hidden);
        QFETCH(QStringList, shown);
        const QString start = folder(QStringLiteral("hiding"));
        folder(QStringLiteral("hiding/.secret"));
        folder(QStringLiteral("hiding/plain"));
        // The file appears in neither row's expected list, because the tree shows folders only.
        writeFile(path(QStringLiteral("hiding/file.txt")), "x");
        TShellDirDialog dialog;
        QStringList children;
        // No default folder; the hidden flag comes from the row.
        execute(dialog, {start, {}, hidden}, [&](TShellDirDialog *d) { children = shownChildren(d, start); });
        QCOMPARE(children, shown);
    }

    void showFilesListsTheFilesOfTheFolder()
    {
        const QString start = folder(QStringLiteral("files"));
        folder(QStringLiteral("files/sub"));
        for (const char *name : {"b.po", "a.pas", "c.zip"})
            writeFile(start + QLatin1Char('/') + QLatin1String(name), "x");
        TShellDirDialog dialog;
        QStringList listed;
        bool listVisible = false;
        int narrow = 0;
        int wide = 0;
        execute(dialog, {start}, [&](TShellDirDialog *d) {
            // With the file view offered, the checkbox shows and the list stays hidden until the
            // box is ticked.
            QVERIFY(d->cbxFiles->isVisible());
            QVERIFY(!d->ShellListView->isVisible());
            // Ticking the box widens the dialog to make room for the list, and unticking it brings
            // back the narrow width.
            narrow = d->width();
            d->cbxFiles->click();
            wide = d->width();
            listVisible = d->ShellListView->isVisible();
            // Waits for all three files. The subfolder sub is not among the names listed.
            listed = listedFiles(d, 3);
            d->cbxFiles->click();
            QVERIFY(!d->ShellListView->isVisible());
            QVERIFY(d->btbOK->isEnabled());
        });
        QVERIFY(listVisible);
        QVERIFY(wide > narrow);
        // The files were written in the order b, a, c, but the list shows them sorted by name.
        QCOMPARE(listed, (QStringList{"a.pas", "b.po", "c.zip"}));
        QCOMPARE(dialog.width(), narrow);

        // Without the file view the box and the list stay hidden, ticked or not.
        dialog.cbxFiles->setChecked(true);
        bool boxVisible = true;
        // The fourth field set to false turns the file view off for this run.
        execute(dialog, {start, {}, false, false}, [&](TShellDirDialog *d) {
            boxVisible = d->cbxFiles->isVisible();
            listVisible = d->ShellListView->isVisible();
        });
        QVERIFY(!boxVisible);
        QVERIFY(!listVisible);
    }

    // The hint reads like "12.3 GiB free of 100 GiB": a number with optional decimals, an optional
    // K, M or G with an optional i, then B.
    void volumeHintTellsTheFreeSpace()
    {
        TShellDirDialog dialog;
        QString hint;
        execute(dialog, {folder(QStringLiteral("volume"))}, [&](TShellDirDialog *d) { hint = d->laVolHint->text(); });
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)? [KMG]?i?B free of \\d+(\\.\\d+)? [KMG]?i?B$"))
                     .match(hint)
                     .hasMatch(),
                 qPrintable(hint));
    }

    // The expected root is computed with the same network-mount helpers, so the case holds whether
    // or not anything is mounted.
    void networkShowsTheMountedNetworkFileSystems()
    {
        TShellDirDialog dialog;
        const QStringList mounts = networkMountPoints();
        QString root;
        int rows = -1;
        bool ok = true;
        execute(dialog, {folder(QStringLiteral("net"))}, [&](TShellDirDialog *d) {
            d->spbNetwork->click();
            root = d->rootPath();
            rows = d->ShellTreeView->model()->rowCount(d->ShellTreeView->rootIndex());
            ok = d->btbOK->isEnabled();
        });
        QCOMPARE(root, commonParentFolder(mounts));
        QCOMPARE(dialog.rootKind(), rkNetwork);
        // With no mounts, the tree is empty and OK is off. Otherwise the root shows exactly one
        // row.
        if (mounts.isEmpty()) {
            QCOMPARE(rows, 0);
            QVERIFY(!ok);
        } else {
            QCOMPARE(rows, 1);
        }
    }

    void createFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("created");   // empty: refused
        QTest::newRow("one folder") << "fresh" << "fresh";
        QTest::newRow("with missing parents") << "one/two" << "one/two";
        // blocker is a plain file written by the test, so blocker/sub cannot be created.
        QTest::newRow("a file in the way") << "blocker/sub" << "";
    }
    void createFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, created);
        // Each row gets a fresh folder, numbered through m_created.
        const QString start = folder(QStringLiteral("create-%1").arg(++m_created));
        writeFile(start + QStringLiteral("/blocker"), "x");
        TShellDirDialog dialog;
        QString asked;
        QString title;
        // Answers the name prompt with the row's name and records the prompt's label and title.
        ModalDialogDriver<QInputDialog> input([&](QInputDialog *d) {
            asked = d->labelText();
            title = d->windowTitle();
            d->setTextValue(name);
            d->accept();
        });
        MessageBoxDriver error([](QMessageBox *b) { b->button(QMessageBox::Ok)->click(); });
        QString selected;
        bool computer = false;
        execute(dialog, {start}, [&](TShellDirDialog *d) {
            d->spbNew->click();
            selected = d->selectedPath();
            computer = d->spbComputer->isChecked();
        });
        QVERIFY(input.handled());
        QCOMPARE(asked, QStringLiteral("New subdirectory:"));
        // The prompt's window title is the folder the new folder goes into.
        QCOMPARE(title, start);
        const QString full = start + QLatin1Char('/') + name;
        if (created.isEmpty()) {
            QVERIFY(error.handled());
            // Uses startsWith because the message may carry more text after the path.
            QVERIFY2(error.text().startsWith(QStringLiteral("Could not create directory:\n%1!").arg(full)),
                     qPrintable(error.text()));
            QVERIFY(!QFileInfo::exists(full));
        } else {
            QVERIFY(!error.handled());
            QVERIFY(QFileInfo(full).isDir());
            QCOMPARE(selected, full);
            QVERIFY(computer);
        }
    }

    void deleteDefinitelyKeepsWhatALinkPointsTo()
    {
        const QString parent = folder(QStringLiteral("del"));
        const QString doomed = folder(QStringLiteral("del/doomed"));
        const QString outside = folder(QStringLiteral("del-outside"));
        writeFile(outside + QStringLiteral("/keep.txt"), "keep");
        writeFile(doomed + QStringLiteral("/a.txt"), "a");
        writeFile(doomed + QStringLiteral("/sub/b.txt"), "b");
        // The link inside the doomed tree points outside it. Deleting must remove the link but
        // leave keep.txt alone.
        QVERIFY(QFile::link(outside, doomed + QStringLiteral("/sub/out")));

        TShellDirDialog dialog;
        QString question;
        QString questionTitle;
        bool bold = false;
        ModalDialogDriver<TSelectDialog> ask([&](TSelectDialog *d) {
            question = d->stCaption->text();
            questionTitle = d->windowTitle();
            bold = d->stCaption->font().bold();
            // btChoice0, the first choice, deletes for good here.
            d->findChild<QPushButton *>(QStringLiteral("btChoice0"))->click();
        });
        MessageBoxDriver info([](QMessageBox *b) { b->button(QMessageBox::Ok)->click(); });
        QString selectedAfter;
        execute(dialog, {doomed}, [&](TShellDirDialog *d) {
            d->pmiDeleteFolder->trigger();
            selectedAfter = d->selectedPath();
        });
        QVERIFY(ask.handled());
        QCOMPARE(questionTitle, QStringLiteral("Delete directory"));
        QCOMPARE(question, QStringLiteral("Delete \"%1\"").arg(doomed));
        QVERIFY(bold);
        QVERIFY(info.handled());
        // The counts cover doomed and sub as directories, and a.txt, b.txt and the link out as the
        // three files.
        QCOMPARE(info.text(), QStringLiteral("2 directories with 3 files deleted!"));
        QVERIFY(!QFileInfo::exists(doomed));
        QVERIFY(QFileInfo(parent).isDir());
        QCOMPARE(readFile(outside + QStringLiteral("/keep.txt")), QByteArray("keep"));
        // After the deletion, the selection moves to the parent folder.
        QCOMPARE(selectedAfter, parent);
    }

    // Cancelling the question leaves both the folder and the selection where they were.
    void deleteCancelledDeletesNothing()
    {
        const QString doomed = folder(QStringLiteral("kept/doomed"));
        TShellDirDialog dialog;
        ModalDialogDriver<TSelectDialog> ask([](TSelectDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btCancel"))->click(); });
        QString selectedAfter;
        execute(dialog, {doomed}, [&](TShellDirDialog *d) {
            d->pmiDeleteFolder->trigger();
            selectedAfter = d->selectedPath();
        });
        QVERIFY(ask.handled());
        QVERIFY(QFileInfo(doomed).isDir());
        QCOMPARE(selectedAfter, doomed);
    }

    void deleteToTheTrash()
    {
        FakeDesktop desktop;
        const QString doomed = folder(QStringLiteral("trash/doomed"));
        writeFile(doomed + QStringLiteral("/a.txt"), "a");
        TShellDirDialog dialog;
        // btChoice1, the second choice, moves the folder to the trash.
        ModalDialogDriver<TSelectDialog> ask([](TSelectDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btChoice1"))->click(); });
        MessageBoxDriver info([](QMessageBox *b) { b->button(QMessageBox::Ok)->click(); });
        execute(dialog, {doomed}, [&](TShellDirDialog *d) { d->pmiDeleteFolder->trigger(); });
        QVERIFY(ask.handled());
        QVERIFY(info.handled());
        // An Error title means the trash could not take the folder, so the case is skipped instead
        // of failed.
        if (info.title() == QLatin1String("Error"))
            QSKIP("this system offers no trash for the temporary folder");
        QCOMPARE(info.text(), QStringLiteral("%1 moved to Recycle Bin!").arg(doomed));
        QVERIFY(!QFileInfo::exists(doomed));
        // Only the folder goes; its parent stays.
        QVERIFY(QFileInfo::exists(path(QStringLiteral("trash"))));
    }

    void updateKeepsTheSelectionAndShowsNewFolders()
    {
        const QString start = folder(QStringLiteral("update"));
        folder(QStringLiteral("update/first"));
        TShellDirDialog dialog;
        QString selected;
        QString box;
        QStringList children;
        execute(dialog, {start}, [&](TShellDirDialog *d) {
            // Loads the start folder's children before the second folder appears on disk.
            shownChildren(d, start);
            folder(QStringLiteral("update/second"));
            const QAbstractItemModel *before = d->ShellTreeView->model();
            // F5 in the tree rereads the file system, which swaps in a new model.
            QTest::keyClick(d->ShellTreeView, Qt::Key_F5);
            QVERIFY(d->ShellTreeView->model() != before);   // read anew
            selected = d->selectedPath();
            box = d->cbxSelectedDir->currentText();
            // Waits for two children now that second exists.
            children = shownChildren(d, start, 2);
        });
        QCOMPARE(selected, start);
        QCOMPARE(box, start);
        QCOMPARE(children, (QStringList{"first", "second"}));
    }

    // ResetPosition moves the dialog to (50, 50).
    void resetPosition()
    {
        TShellDirDialog dialog;
        dialog.ResetPosition();
        QCOMPARE(dialog.pos(), QPoint(50, 50));
    }
};

LEXMINT_GUI_TEST_MAIN(TestShellDirDialog)
#include "tst_shelldirdialog.moc"
