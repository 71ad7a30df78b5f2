// Lexfuse on a small screen: 800 x 600 pixels shown at 150 % (QT_SCALE_FACTOR=1.5, set
// by the test's environment) leave a work area of 533 x 400. The window, its file
// dialog, a message box and the help window all stay inside it.

#include "TestFiles.h"
#include "mergetool/MergeMain.h"

#include "GuiTestMain.h"
#include "MessageBoxDriver.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QAbstractTextDocumentLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTemporaryDir>
#include <QTest>

using namespace lexmint;

namespace {

// True only when the whole frame, title bar and borders included, lies within the usable area of
// the widget's own screen. The work area excludes panels, which is why it is used rather than the
// screen's full geometry.
bool insideWorkArea(const QWidget *w)
{
    return w->screen()->availableGeometry().contains(w->frameGeometry());
}

// Builds the failure text from the class name, the frame rectangle and the work area, so a failed
// check shows how far the window overhangs.
QString describe(const QWidget *w)
{
    QString text;
    QDebug(&text) << w->metaObject()->className() << w->frameGeometry() << "in" << w->screen()->availableGeometry();
    return text;
}

} // namespace

class TestFrmMergeSmallScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Both checks stop the test early when the environment differs. 600 pixels at a factor of
        // 1.5 leave 400, which is under the 450 required.
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.height() < 450, qPrintable(QStringLiteral("%1 x %2").arg(area.width()).arg(area.height())));
    }

    void windowsStayInsideTheWorkArea()
    {
        QTemporaryDir dir;
        const QString translation = dir.filePath(QStringLiteral("de.po"));
        writeFile(translation, "msgid \"\"\nmsgstr \"\"\n\nmsgid \"Open\"\nmsgstr \"Öffnen\"\n");

        // Started without a translation, the window asks for one at once.
        QString dialogPlace;
        bool dialogInside = false;
        // The file dialog is modal and opens while the window starts, so nothing after show() can
        // reach it in time. A 10 ms timer runs inside the dialog's event loop, waits until the
        // dialog is visible, then records its placement, types the path and accepts it.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            // Stopped first, so the dialog is handled exactly once even if accept() lets more
            // timeouts run.
            poll.stop();
            dialogInside = insideWorkArea(d);
            dialogPlace = describe(d);
            // Relies on the widget-based Qt dialog, whose file name field has this object name.
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(translation);
            QMetaObject::invokeMethod(d, "accept");
        });
        poll.start();
        TfrmMerge frm({}, QStringLiteral(LEXMINT_BIN_DIR "/help/en"));
        frm.show();
        // Waits until the dialog has been accepted and the translation chosen; only then are the
        // two recorded results meaningful.
        QTRY_VERIFY(frm.isPrepared());
        QVERIFY2(dialogInside, qPrintable(dialogPlace));
        QVERIFY2(insideWorkArea(&frm), qPrintable(describe(&frm)));

        // A template path that names no file, so the merge answers with a message box.
        frm.EditTemplate->setText(dir.filePath(QStringLiteral("missing.pot")));
        QString boxPlace;
        bool boxInside = false;
        // Records where the box appears and clicks OK, so the merge call returns.
        MessageBoxDriver driver([&](QMessageBox *box) {
            boxInside = insideWorkArea(box);
            boxPlace = describe(box);
            box->button(QMessageBox::Ok)->click();
        });
        frm.btnMerge->click();
        QVERIFY(driver.handled());
        QVERIFY2(boxInside, qPrintable(boxPlace));

        frm.btnHelp->click();
        HelpWindow *help = nullptr;
        // Takes the visible help window among the top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *h = qobject_cast<HelpWindow *>(w); h && h->isVisible())
                help = h;
        QVERIFY(help);
        QVERIFY2(insideWorkArea(help), qPrintable(describe(help)));
        // The topic's heading is at the top of the page as laid out in the fitted window.
        QTextBrowser *browser = help->browser();
        const QScrollBar *bar = browser->verticalScrollBar();
        QTextBlock block = browser->document()->begin();
        // Walks the blocks until one carries the anchor "merge", either in the block's own
        // character format or in its first fragment.
        while (block.isValid() && !block.charFormat().anchorNames().contains(u"merge")
               && !(block.begin() != block.end() && block.begin().fragment().charFormat().anchorNames().contains(u"merge")))
            block = block.next();
        QVERIFY(block.isValid());
        const int top = qRound(browser->document()->documentLayout()->blockBoundingRect(block).top());
        // The heading must be within 2 pixels of the scroll position. Being scrolled fully down
        // also passes, since a heading near the end of the page cannot reach the top.
        QVERIFY2(bar->value() == bar->maximum() || qAbs(bar->value() - top) <= 2,
                 qPrintable(QStringLiteral("scrolled to %1, heading at %2").arg(bar->value()).arg(top)));
        frm.close();
    }
};

LEXMINT_GUI_TEST_MAIN(TestFrmMergeSmallScreen)
#include "tst_frmmerge_smallscreen.moc"
