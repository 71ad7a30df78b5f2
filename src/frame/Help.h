#pragma once
// The programs' help and the toolkit manual.
//
// Help is a set of HTML pages, one folder per language below "help" beside the programs
// (or below the installed data folder, platform/DataFolder.h); a topic is a page and an
// anchor ("basics.html#merge"). Each main window holds one HelpWindows
// object: the help windows opened through it are independent windows, and they close
// when the main window closes.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QWidget>

#include <vector>

class QTextBrowser;
class QToolButton;

namespace lexmint {

// One help window: a page viewer with back, forward and contents buttons; Escape closes it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QUrl &contents, QWidget *parent = nullptr);

    void showPage(const QUrl &page);
    QUrl page() const;
    QTextBrowser *browser() const { return m_browser; }

private:
    void updateTitle();

    QUrl m_contents;
    QTextBrowser *m_browser;
    QToolButton *m_back;
    QToolButton *m_forward;
};

class HelpWindows : public QObject {
    Q_OBJECT
public:
    // helpFolder empty: the folder of the help pages beside the running program.
    explicit HelpWindows(QWidget *mainWindow, QString helpFolder = {});
    ~HelpWindows() override;

    // Shows the page of topic ("page.html#anchor"; empty: the contents page). A help
    // window already showing that page is brought forward; otherwise a new one opens.
    // When the page cannot be shown the user is told, and the result is false.
    bool OpenHelpTopic(QStringView topic);
    void closeAll();
    QList<HelpWindow *> openWindows() const;

    // The pages' folder below the program folder or the installed data folder; its name
    // is a translatable text ("help/en"), so that a translated user interface brings
    // the pages in its own language.
    static QString defaultHelpFolder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_folder;
    std::vector<QPointer<HelpWindow>> m_windows;
};

// Opens "manual.pdf" from the program folder or the installed data folder
// (programFolder given: from that folder only) with the desktop's viewer, or tells the
// user the full path that was looked for.
void OpenManual(const QString &programFolder = {});
// Where OpenManual() looks: beside the program, else in the installed data folder.
QString ManualFile();

} // namespace lexmint
