/*
 * Shows the program's HTML help pages in top-level browser windows and opens its PDF manual with
 * the desktop. HelpWindows keeps weak pointers to the HelpWindow instances it creates: a topic
 * reuses a window already showing that page or opens a new one, all are closed when the program
 * hides the main window, and the rest are deleted with HelpWindows. Each HelpWindow follows its
 * browser, enabling back and forward with its history and taking its title from the page.
 */
#include "frame/Help.h"

#include "frame/InitProg.h"
#include "frame/MessageDialogs.h"
#include "frame/ScaledPixels.h"
#include "platform/DataFolder.h"
#include "platform/Paths.h"
#include "uitranslate/UiText.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace lexmint {

namespace {

const QString ContentsPage = QStringLiteral("index.html");
const QString ManualName = QStringLiteral("manual.pdf");

// Lets "tools.html#a" and "tools.html#b" count as the same page when a window to reuse is looked
// for.
QUrl withoutFragment(QUrl url)
{
    url.setFragment({});
    return url;
}

} // namespace

HelpWindow::HelpWindow(const QUrl &contents, QWidget *parent)
    : QWidget(parent, Qt::Window), m_contents(contents), m_browser(new QTextBrowser(this)),
      m_back(new QToolButton(this)), m_forward(new QToolButton(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing deletes the window; the QPointer entries in HelpWindows then turn null.
    setAttribute(Qt::WA_DeleteOnClose);

    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->document()->setDocumentMargin(scaledPixels(8, this));
    m_browser->setOpenLinks(true);
    // Links leaving the help pages open in the desktop's browser.
    m_browser->setOpenExternalLinks(true);

    m_back->setObjectName(QStringLiteral("btBack"));
    m_back->setText(_("Back"));
    // Stays disabled until the browser reports history in that direction through the connections
    // below.
    m_back->setEnabled(false);
    m_forward->setObjectName(QStringLiteral("btForward"));
    m_forward->setText(_("Forward"));
    m_forward->setEnabled(false);
    auto *home = new QToolButton(this);
    home->setObjectName(QStringLiteral("btContents"));
    home->setText(_("Contents"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(home);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(home, &QToolButton::clicked, this, [this] { showPage(m_contents); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);
    // Escape closes the window, as it closes a dialog; the pages take no keys of their own.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Shown, the window is fitted into the work area (frame/DesktopApp.h).
    resize(scaledPixels(720, this), scaledPixels(560, this));
}

void HelpWindow::showPage(const QUrl &page)
{
    m_browser->setSource(page);
    updateTitle();
}

QUrl HelpWindow::page() const
{
    return m_browser->source();
}

void HelpWindow::updateTitle()
{
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? _("Help") : title);
}

// With a main window as parent it is destroyed along with it; an empty helpFolder selects
// defaultHelpFolder().
HelpWindows::HelpWindows(QWidget *mainWindow, QString helpFolder)
    : QObject(mainWindow), m_folder(helpFolder.isEmpty() ? defaultHelpFolder() : std::move(helpFolder))
{
    if (mainWindow)
        mainWindow->installEventFilter(this);
}

HelpWindows::~HelpWindows()
{
    // The windows have no parent, so Qt does not delete them; entries already deleted hold null,
    // and deleting null does nothing.
    for (const QPointer<HelpWindow> &w : m_windows)
        delete w.data();
}

QString HelpWindows::defaultHelpFolder()
{
    // The folder of the pages in the user interface's language, below the program folder
    // or the installed data folder; a translation names its own ("help/de").
    return findDataPath(_("help/en"), startupValues().PrgPath);
}

bool HelpWindows::OpenHelpTopic(QStringView topic)
{
    // The topic is split at its first "#": "tools.html#merge" opens tools.html at anchor merge,
    // while "#merge" and an empty topic fall back to index.html.
    const qsizetype hash = topic.indexOf(QLatin1Char('#'));
    QString pageName = (hash >= 0 ? topic.left(hash) : topic).toString();
    if (pageName.isEmpty())
        pageName = ContentsPage;
    const QString file = includeTrailingDelimiter(m_folder) + pageName;
    // A missing page shows the error and opens no window.
    if (!QFileInfo(file).isFile()) {
        ErrorDialog(MainFormCenterPos, _("Help is not available on this system!"));
        return false;
    }
    QUrl url = QUrl::fromLocalFile(file);
    if (hash >= 0)
        url.setFragment(topic.mid(hash + 1).toString());

    // Windows closed, and so deleted, since the last call are dropped first, so the loop below
    // never reaches through a null pointer.
    std::erase_if(m_windows, [](const QPointer<HelpWindow> &w) { return w.isNull(); });
    HelpWindow *window = nullptr;
    // Each window's current page is compared, so one the user has navigated elsewhere is not
    // reused; with several matches the last wins.
    for (const QPointer<HelpWindow> &w : m_windows)
        if (withoutFragment(w->page()) == withoutFragment(url))
            window = w;
    if (!window) {
        // A new window's Contents button always leads to index.html of the help folder, whatever
        // topic opened it.
        window = new HelpWindow(QUrl::fromLocalFile(includeTrailingDelimiter(m_folder) + ContentsPage));
        m_windows.emplace_back(window);
    }
    window->showPage(url);
    window->show();
    // Showing fits the window into the work area, which lays the page out anew.
    if (url.hasFragment())
        window->browser()->scrollToAnchor(url.fragment());
    window->raise();
    window->activateWindow();
    return true;
}

void HelpWindows::closeAll()
{
    for (const QPointer<HelpWindow> &w : m_windows)
        if (w)
            w->close();
    m_windows.clear();
}

QList<HelpWindow *> HelpWindows::openWindows() const
{
    QList<HelpWindow *> open;
    for (const QPointer<HelpWindow> &w : m_windows)
        if (w && w->isVisible())
            open.append(w);
    return open;
}

bool HelpWindows::eventFilter(QObject *watched, QEvent *event)
{
    // The main window has closed (a hide the program asked for, not a minimise).
    if (event->type() == QEvent::Hide && !event->spontaneous())
        closeAll();
    // The event is never consumed, so the main window still receives its hide.
    return QObject::eventFilter(watched, event);
}

QString ManualFile()
{
    return findDataPath(ManualName, startupValues().PrgPath);
}

void OpenManual(const QString &programFolder)
{
    // A given program folder is the only place looked in; otherwise ManualFile() searches, and the
    // error names whichever path was tried.
    const QString manual = programFolder.isEmpty() ? ManualFile()
                                                   : includeTrailingDelimiter(programFolder) + ManualName;
    if (QFileInfo(manual).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
    else
        ErrorDialog(MainFormCenterPos, fmt(_("Manual not found: %s"), {manual}));
}

} // namespace lexmint
