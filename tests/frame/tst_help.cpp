/*
 * Tests HelpWindows, which is built with a main widget and a folder of help pages and opens topics
 * of the form "page#anchor" through OpenHelpTopic. Each page file gets one HelpWindow, listed by
 * openWindows(). Asking again for the same page reuses that window and moves it to the new
 * fragment. The windows go away when the main widget is closed or destroyed, or when Escape is
 * pressed in the browser. A missing page or manual is reported in a message box, which
 * MessageBoxDriver answers so that the modal box does not block the test.
 */
#include "frame/Help.h"

#include "MessageBoxDriver.h"
#include "GuiTestMain.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTest>

using namespace lexmint;

namespace {

// The folder comes from LEXMINT_BIN_DIR at compile time, so these tests read the English pages
// installed in the build's binary directory.
const QString HelpFolder = QStringLiteral(LEXMINT_BIN_DIR "/help/en");

// Returns true at the first match, and false when no block and no fragment carries the name.
bool documentHasAnchor(const QTextDocument *doc, const QString &anchor)
{
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        // An anchor can sit on the block's own character format or on a fragment inside the block,
        // so both places are searched.
        if (block.charFormat().anchorNames().contains(anchor))
            return true;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return true;
    }
    return false;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void pagesAreInstalledBesideThePrograms()
    {
        // The topics the programs ask for must be pages with those anchors.
        QWidget main;
        HelpWindows help(&main, HelpFolder);
        // The topic splits at '#' into the file name and the fragment that the window's page must
        // report.
        QVERIFY(help.OpenHelpTopic(u"basics.html#merge"));
        QCOMPARE(help.openWindows().size(), 1);
        HelpWindow *window = help.openWindows().first();
        QCOMPARE(window->page().fileName(), QStringLiteral("basics.html"));
        QCOMPARE(window->page().fragment(), QStringLiteral("merge"));
        // Checks that the anchor really exists in the loaded document, not only that the URL kept
        // the fragment.
        QVERIFY(documentHasAnchor(window->browser()->document(), QStringLiteral("merge")));
        QVERIFY(!window->windowTitle().isEmpty());
    }

    void samePageReusesItsWindow()
    {
        QWidget main;
        HelpWindows help(&main, HelpFolder);
        QVERIFY(help.OpenHelpTopic(u"basics.html#merge"));
        // Same file with another anchor: the window is reused, so there is still one window, now
        // on "settings".
        QVERIFY(help.OpenHelpTopic(u"basics.html#settings"));
        QCOMPARE(help.openWindows().size(), 1);
        QCOMPARE(help.openWindows().first()->page().fragment(), QStringLiteral("settings"));

        // An empty topic opens the contents page in a second window. Asking for index.html next
        // keeps the count at 2, so it lands in that same window.
        QVERIFY(help.OpenHelpTopic(u""));   // the contents page
        QCOMPARE(help.openWindows().size(), 2);
        QVERIFY(help.OpenHelpTopic(u"index.html"));
        QCOMPARE(help.openWindows().size(), 2);
    }

    void closingTheMainWindowClosesItsHelpWindows()
    {
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        HelpWindows help(&main, HelpFolder);
        QVERIFY(help.OpenHelpTopic(u"basics.html#merge"));
        QVERIFY(help.OpenHelpTopic(u"index.html"));
        const QList<HelpWindow *> windows = help.openWindows();
        QCOMPARE(windows.size(), 2);
        // QPointer turns null once the window is deleted, so deletion can be observed without
        // touching a dangling pointer.
        const QPointer<HelpWindow> first = windows[0];
        const QPointer<HelpWindow> second = windows[1];

        main.close();
        // The list is empty at once, but deletion may wait for the event loop, so the pointers are
        // polled with QTRY_VERIFY.
        QVERIFY(help.openWindows().isEmpty());
        QTRY_VERIFY(first.isNull() && second.isNull());
    }

    void destroyingTheMainWindowDestroysItsHelpWindows()
    {
        auto main = std::make_unique<QWidget>();
        // Never deleted here: HelpWindows is a child of the main widget and dies with it.
        auto *help = new HelpWindows(main.get(), HelpFolder);   // owned by the main window
        QVERIFY(help->OpenHelpTopic(u"index.html"));
        const QPointer<HelpWindow> window = help->openWindows().first();
        main.reset();
        // Plain QVERIFY, because destroying the parent deletes the windows synchronously.
        QVERIFY(window.isNull());
    }

    void escapeClosesTheHelpWindow()
    {
        QWidget main;
        HelpWindows help(&main, HelpFolder);
        QVERIFY(help.OpenHelpTopic(u"basics.html#merge"));
        const QPointer<HelpWindow> window = help.openWindows().first();
        // The window must be active for the key click to be handled by the browser.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window->browser(), Qt::Key_Escape);
        QTRY_VERIFY(window.isNull());
        QVERIFY(help.openWindows().isEmpty());
    }

    void missingPageIsReported()
    {
        QTemporaryDir empty;
        QWidget main;
        // The empty temporary folder holds no pages, so every topic fails.
        HelpWindows help(&main, empty.path());
        // Clicking Ok ends the modal box; otherwise OpenHelpTopic would never return.
        MessageBoxDriver driver([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        QVERIFY(!help.OpenHelpTopic(u"basics.html#merge"));
        QVERIFY(driver.handled());
        QCOMPARE(driver.text(), QStringLiteral("Help is not available on this system!"));
        QVERIFY(help.openWindows().isEmpty());
    }

    void missingManualNamesTheFullPath()
    {
        QTemporaryDir folder;
        MessageBoxDriver driver([](QMessageBox *box) { box->button(QMessageBox::Ok)->click(); });
        OpenManual(folder.path());
        QVERIFY(driver.handled());
        // The message names the folder joined with "/manual.pdf", so the user sees the full path
        // that was tried.
        QCOMPARE(driver.text(), QStringLiteral("Manual not found: ") + folder.path() + QStringLiteral("/manual.pdf"));
    }
};

LEXMINT_GUI_TEST_MAIN(TestHelp)
#include "tst_help.moc"
