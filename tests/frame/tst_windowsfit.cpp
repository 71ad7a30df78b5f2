// Every window and dialog of the three programs fits a small screen: 800 x 600 pixels
// shown at 150 % (QT_SCALE_FACTOR=1.5 and the screen are set by the test's environment)
// leave 533 x 400 for windows, less the title bar the window manager adds. The test runs
// in English and, with LEXMINT_TEST_LANGUAGE=de, in German, whose texts are longer.

#include "compare/PoCompMain.h"
#include "compare/TextEingabe.h"
#include "dialogs/CharTableDialog.h"
#include "dialogs/EditHistListDialog.h"
#include "dialogs/FileListDialog.h"
#include "dialogs/InputTextDialog.h"
#include "dialogs/ListSelectDialog.h"
#include "dialogs/SelectDialog.h"
#include "dialogs/SelectListItemsDialog.h"
#include "dialogs/ShellDirDialog.h"
#include "frame/Help.h"
#include "frame/InitProg.h"
#include "mergetool/MergeMain.h"
#include "stats/PoStatDlg.h"
#include "uitranslate/UiTranslator.h"
#include "workbench/TransMain.h"

#include "GuiTestMain.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

#include <functional>
#include <memory>

using namespace lexmint;

namespace {

// The title bar and borders a window manager draws around a window at this scale, in
// the window's own pixels.
constexpr int TitleBar = 20;

using WindowMaker = std::function<std::unique_ptr<QWidget>(const QString &settingsFolder)>;

// Makes a WindowMaker that ignores the settings folder and default-constructs the dialog, for
// windows that need no setup.
template <typename Dialog>
WindowMaker dialog()
{
    return [](const QString &) { return std::make_unique<Dialog>(); };
}

} // namespace

// QTest data columns and QFETCH need a registered metatype, so WindowMaker can be a row value.
Q_DECLARE_METATYPE(WindowMaker)

class TestWindowsFit : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    // Points HOME and XDG_CONFIG_HOME at a temporary folder, so the programs read and write
    // settings there. Then it starts the paths with the test language, if one is set.
    void initTestCase()
    {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        const QString language = qEnvironmentVariable("LEXMINT_TEST_LANGUAGE");
        QStringList arguments;
        if (!language.isEmpty())
            arguments << QStringLiteral("-lang:") + language;
        InitPaths(QStringLiteral("Lexdesk/"), QString(), {QStringLiteral("delphi10"), QStringLiteral("units")},
                  LanguageForm::TwoLetter, arguments);
        // The interface language has to be the one the variable asked for; with the variable
        // unset, both are empty.
        QCOMPARE(currentLanguage(), language);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // 540 x 410 lies just above the expected 533 x 400, so this fails when the environment has
        // not set up the small screen, and prints the size it found.
        QVERIFY2(area.width() < 540 && area.height() < 410, qPrintable(QStringLiteral("%1 x %2").arg(area.width()).arg(area.height())));
    }

    void minimumSizeFitsTheScreen_data()
    {
        QTest::addColumn<WindowMaker>("make");
        QTest::newRow("Lexdesk") << WindowMaker([](const QString &folder) -> std::unique_ptr<QWidget> {
            // The workbench takes all its paths from this record, so every folder points into the
            // row's temporary folder.
            WorkbenchPaths p;
            p.folders.AppPath = folder;
            p.folders.UserPath = folder;
            p.folders.ProgPath = QStringLiteral("/usr/bin/");
            p.IniName = folder + QStringLiteral("lexdesk.ini");
            p.programFolder = QStringLiteral(LEXMINT_BIN_DIR "/");
            p.uiLanguage = currentLanguage();
            return std::make_unique<TfrmTransMain>(p);
        });
        QTest::newRow("Lexpair") << WindowMaker([](const QString &folder) -> std::unique_ptr<QWidget> {
            return std::make_unique<TfrmMain>(QStringList{}, QString(), folder + QStringLiteral("lexpair.ini"));
        });
        QTest::newRow("Lexfuse") << WindowMaker([](const QString &) -> std::unique_ptr<QWidget> {
            return std::make_unique<TfrmMerge>(QStringList{});
        });
        QTest::newRow("statistics") << dialog<TPoStatDialog>();
        QTest::newRow("header data") << dialog<TTextEingabe>();
        QTest::newRow("character table") << dialog<TCharTableDialog>();
        QTest::newRow("list editor") << dialog<TEditHistListDialog>();
        QTest::newRow("file list") << dialog<TFileListDialog>();
        QTest::newRow("text input") << dialog<TInputTextDialog>();
        QTest::newRow("list choice") << dialog<TListSelectDialog>();
        QTest::newRow("selection") << dialog<TSelectDialog>();
        QTest::newRow("items to tick") << dialog<TSelectListItemsDialog>();
        QTest::newRow("folder chooser") << dialog<TShellDirDialog>();
        QTest::newRow("help") << WindowMaker([](const QString &) -> std::unique_ptr<QWidget> {
            return std::make_unique<HelpWindow>(QUrl::fromLocalFile(QStringLiteral(LEXMINT_BIN_DIR "/help/en/index.html")));
        });
    }
    // Each row builds a window with its own temporary settings folder, polishes it so style and
    // fonts count, and takes the larger of its layout hint and any explicit minimum. The height
    // must leave room for the title bar: on 533 x 400 the minimum height may be at most 380.
    void minimumSizeFitsTheScreen()
    {
        QFETCH(WindowMaker, make);
        QTemporaryDir settings;
        const std::unique_ptr<QWidget> window = make(settings.path() + QLatin1Char('/'));
        window->ensurePolished();
        const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
        const QRect area = window->screen()->availableGeometry();
        QVERIFY2(minimum.width() <= area.width() && minimum.height() <= area.height() - TitleBar,
                 qPrintable(QStringLiteral("minimum %1 x %2 on %3 x %4")
                                .arg(minimum.width())
                                .arg(minimum.height())
                                .arg(area.width())
                                .arg(area.height())));
        // Every window can be made that small: none keeps a fixed size.
        QVERIFY2(window->maximumSize().width() > minimum.width() && window->maximumSize().height() > minimum.height(),
                 "the window cannot be resized");
    }
};

LEXMINT_GUI_TEST_MAIN(TestWindowsFit)
#include "tst_windowsfit.moc"
