/*
 * Builds and runs the main window of the translation workbench: it lays out the project,
 * file-scan, copy and option controls, wires them to click handlers, and moves a project's
 * settings between its settings file and the controls. showProjectSettings puts a loaded
 * ProjectSettings into the controls, and currentSettings gathers them back, together with
 * projectDir(), for every action (template extraction, merge, MO copy, embedding, checks) and
 * every save. Each action first passes prepareAction, which settles a typed directory and refuses
 * while another step runs. It then holds a RunningStep, so m_step, the reporter's batching and the
 * enable rules change together on entry and on exit. Program-wide settings come from the ini file
 * at creation and go back on close; each language's options are packed into its list item under
 * EntryRole.
 */
#include "workbench/TransMain.h"

#include "assemble/EmbedAction.h"
#include "check/CheckReport.h"
#include "dialogs/FileListDialog.h"
#include "dialogs/ListSelectDialog.h"
#include "dialogs/SelectListItemsDialog.h"
#include "dialogs/ShellDirDialog.h"
#include "frame/DropDownRows.h"
#include "frame/HelpTopics.h"
#include "dialogs/HistoryCombo.h"
#include "frame/InitProg.h"
#include "frame/MessageDialogs.h"
#include "frame/Mnemonics.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "frame/ScrollPane.h"
#include "frame/VersionInfo.h"
#include "frame/WindowShortcut.h"
#include "lexmint_version.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ShellOpen.h"
#include "platform/Text.h"
#include "stats/PoStatDlg.h"
#include "stats/PoStatistics.h"
#include "stats/ReleaseGate.h"
#include "uitranslate/UiText.h"
#include "workbench/CompileAction.h"
#include "workbench/LanguageListDelegate.h"
#include "workbench/MergeAction.h"
#include "workbench/QueuedReporter.h"
#include "workbench/TemplateAction.h"
#include "workbench/TextEditorLookup.h"
#include "workbench/WorkbenchConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lexmint {

namespace {

// The ignore catalogue the extraction writes into the project directory.
const QString IgnoreCatalogue = QStringLiteral("ignore.po");

// Sets the object name and hands back the same pointer, so creating, naming and storing a widget
// fit in one expression; readProgramSettings finds the splitter again through findChild by its
// name "spMain".
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Makes a named tool button with one of the style's standard icons. Because the button has no
// caption, the hint is both its tooltip and its accessible name. StrongFocus lets it take focus by
// Tab as well as by click.
QToolButton *iconButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *button = named(new QToolButton(parent), name);
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// The up-down arrows and the read-only edit they drive are one widget here; the edit
// is made reachable so that it can carry its own name.
class SimLengthUpDown : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    using QSpinBox::lineEdit;
};

// Form of a path for display: the platform's native separators, so "C:/p/src" shows as "C:\p\src"
// on Windows and stays unchanged elsewhere. Paths read back from controls pass through
// normalizeDelimiters before use.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Two overlapping sheets, for styles without an icon theme (they have no "copy" icon).
QIcon copyIcon(const QWidget *button)
{
    // The pixmap is sized in device pixels but marked with the screen ratio. A 16-pixel icon at
    // ratio 2 is drawn on 32x32 pixels and still counts as 16x16 logical, so it stays sharp on
    // dense screens.
    const int size = button->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, button);
    const qreal ratio = button->devicePixelRatioF();
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sheet coordinates are on a 16-unit grid and scaled by unit. At a size of 24 a unit is 1.5
    // px, so the back sheet starts at (2.25, 2.25) and the pen is 1.8 px wide.
    const qreal unit = size / 16.0;
    painter.setPen(QPen(button->palette().color(QPalette::ButtonText), 1.2 * unit));
    painter.setBrush(button->palette().color(QPalette::Base));
    // The back sheet is drawn first; the front sheet, filled with the base colour, then covers its
    // lower right part, so the two read as overlapping.
    for (const QRectF &sheet : {QRectF(1.5, 1.5, 8.5, 10), QRectF(6, 4.5, 8.5, 10)})
        painter.drawRect(QRectF(sheet.topLeft() * unit, sheet.size() * unit));
    painter.end();
    return QIcon(pixmap);
}

// Sets a caption that changes with the window's state; an unchanged one keeps its
// shortcut.
template <typename W>
void setCaption(W *widget, const QString &text)
{
    // The current text is compared with its mnemonic marker removed. "&Merge translation with
    // template" equals "Merge translation with template", so no setText happens and the marker
    // stays.
    if (withoutMnemonic(widget->text()) != text)
        widget->setText(text);
}

// A named group of wildcard patterns: name is the translated label shown in the preset list and in
// file dialog filters, and mask holds the patterns separated by spaces.
struct MaskPreset {
    QString name;
    QString mask;
};

// The order is significant. The preset dialog reports a row number, which FormShow's handler looks
// up again in a fresh call of this list, and editFileList builds its filters from it in the same
// order.
QList<MaskPreset> maskPresets()
{
    return {{_("Delphi files"), QStringLiteral("*.pas *.dfm *.inc *.rc *.xfm *.dpr")},
            {_("Lazarus files"), QStringLiteral("*.pas *.lfm *.inc *.rc *.lpr")},
            {_("Cpp Builder files"), QStringLiteral("*.cpp *.c *.dfm *.inc")}};
}

// The workbench's choice of MO files and executables to embed: the item chooser, every
// item ticked at first.
class WindowEmbedChooser : public EmbedChooser {
public:
    // owner parents the selection dialog; pos is where that dialog appears on screen.
    WindowEmbedChooser(QWidget *owner, QPoint pos) : m_owner(owner), m_pos(pos) {}

    // Each item enters the dialog with the number 1, i.e. ticked, and the dialog edits the list in
    // place. A cancelled dialog returns false and leaves ticked as it was. An accepted one
    // replaces its whole content with the texts still ticked, so unticking everything yields an
    // empty list and true.
    bool choose(EmbedChoice, const QString &title, const QString &folder, const QString &prompt,
                const QStringList &items, QStringList &ticked) override
    {
        QList<NumberedText> list;
        for (const QString &item : items)
            list.append({item, 1});
        TSelectListItemsDialog dialog(m_owner);
        if (!dialog.Execute(m_pos, title, prompt, shown(folder), list))
            return false;
        ticked.clear();
        for (const NumberedText &item : std::as_const(list))
            if (item.ticked())
                ticked << item.text;
        return true;
    }

private:
    QWidget *m_owner;
    QPoint m_pos;
};

} // namespace

// ---- Paths ----

WorkbenchPaths WorkbenchPaths::fromStartup()
{
    // Collects what the window needs from the values fixed at program start: the application
    // folders, an ini file named after the program inside AppPath with the extension "ini", the
    // program folder and the interface language code.
    const StartupValues &start = startupValues();
    WorkbenchPaths p;
    p.folders = GetAppPaths(true);
    p.IniName = MakeFileName(p.folders.AppPath, start.PrgName, u"ini");
    p.programFolder = start.PrgPath;
    p.uiLanguage = start.LangCode;
    return p;
}

// ---- A running step ----

// While an action runs, the window is busy with it; the step ends however the action
// ends, and a close asked for meanwhile happens then.
class TfrmTransMain::RunningStep {
public:
    // Entering a step resets the cancel flag, so a request left over from an earlier step cannot
    // stop this one. The reporter then collects output in batches, and updateEnables disables what
    // the step uses. Steps never nest: callers check m_step through prepareAction before creating
    // one.
    RunningStep(TfrmTransMain &window, WorkbenchStep step) : m_window(window)
    {
        m_window.m_step = step;
        m_window.m_cancelRequested = false;
        m_window.m_reporter->setBatching(true);
        m_window.updateEnables();
    }
    // Runs on every way out of the step's scope, exceptions included, so the window always returns
    // to Idle. A close asked for during the step was ignored by closeEvent. It is posted again as
    // a queued call, so it runs after the action's stack has unwound, and closeEvent then sees an
    // idle window.
    ~RunningStep()
    {
        m_window.m_reporter->setBatching(false);
        m_window.m_step = WorkbenchStep::Idle;
        m_window.m_cancelRequested = false;
        m_window.updateEnables();
        if (m_window.m_closeRequested)
            QMetaObject::invokeMethod(&m_window, &QWidget::close, Qt::QueuedConnection);
    }
    // Copying is forbidden: a copy would leave the step a second time when destroyed.
    RunningStep(const RunningStep &) = delete;
    RunningStep &operator=(const RunningStep &) = delete;

private:
    TfrmTransMain &m_window;
};

// ---- Creation ----

TfrmTransMain::TfrmTransMain(WorkbenchPaths paths, QWidget *parent)
    : QMainWindow(parent),
      m_paths(std::move(paths)),
      m_help(this, m_paths.helpFolder)
{
    // The controls must exist before the reporter, which gets the log, the progress label and the
    // line label. Its cancel test reads both flags each time it is asked, so a cancel or a close
    // during a step reaches the running action.
    buildControls();
    m_reporter = std::make_unique<WindowReporter>(meProgress, laProgress, laLineNr,
                                                  [this] { return m_cancelRequested || m_closeRequested; });
    // FormCreate needs both the controls and the reporter, so it comes last.
    FormCreate();
}

// Defaulted here, where the full WindowReporter type is known, because the unique_ptr member must
// destroy it.
TfrmTransMain::~TfrmTransMain() = default;

// Puts the project and copy boxes in a left column beside the option tabs. That upper part and the
// log panel become the two panes of a vertical splitter, and the status bar labels are added. The
// signal connections come last because they refer to widgets from every build function.
void TfrmTransMain::buildControls()
{
    setObjectName(QStringLiteral("frmTransMain"));

    auto *upper = new QWidget(this);
    auto *upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(buildProjectBox());
    leftColumn->addWidget(buildCopyBox());
    leftColumn->addStretch();
    // Stretch 5 to 4: of any extra width, the left column gets five ninths and the option tabs
    // four ninths.
    upperLayout->addLayout(leftColumn, 5);
    upperLayout->addWidget(buildOptionPages(), 4);

    // On a small screen the settings and the log with its buttons share the height the
    // user gives them; what does not fit scrolls.
    auto *splitter = named(new QSplitter(Qt::Vertical, this), "spMain");
    splitter->setChildrenCollapsible(false);
    auto *settingsPane = named(new ScrollPane(upper, splitter), "sbSettings");
    settingsPane->stackWhenNarrow(upperLayout);
    splitter->addWidget(settingsPane);
    splitter->addWidget(named(new ScrollPane(buildStatusPanel(), splitter), "sbStatus"));
    // Extra height goes only to the log pane; the settings pane keeps its height when the window
    // grows.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    auto *central = new QWidget(this);
    auto *centralLayout = new QVBoxLayout(central);
    // The margin scales with the screen. There is none at the bottom because the status bar
    // follows directly.
    const int margin = scaledPixels(6, this);
    centralLayout->setContentsMargins(margin, margin, margin, 0);
    centralLayout->addWidget(splitter);
    setCentralWidget(central);

    laProgress = named(new QLabel(this), "laProgress");
    laProgress->setTextFormat(Qt::PlainText);
    laLineNr = named(new QLabel(this), "laLineNr");
    laLineNr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for "Line: 000000" keeps the label from changing width while line numbers of up to six
    // digits change.
    laLineNr->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Line: 000000")));
    statusBar()->addWidget(laProgress, 1);
    statusBar()->addPermanentWidget(laLineNr);

    connectControls();
}

// Builds the project panel: the directory box with its history and context menu, the project name,
// the choice between a file mask and an explicit file list, and the text domain group. The two
// ways of choosing files are pages of pcFiles, with index 0 for the mask and 1 for the list, which
// rbMaskClick, rbFilesClick and showProjectSettings rely on.
QWidget *TfrmTransMain::buildProjectBox()
{
    paFiles = named(new QWidget(this), "paFiles");

    cbProjDir = named(new QComboBox(paFiles), "cbProjDir");
    cbProjDir->setEditable(true);
    // NoInsert: a typed path enters the history only through AddToHistory, when a project is
    // loaded or adopted, and not on every Enter.
    cbProjDir->setInsertPolicy(QComboBox::NoInsert);
    SetDropDownRows(cbProjDir, DirectoriesHistoryMax);
    cbProjDir->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbProjDir->setMinimumContentsLength(20);
    // Both the combo box and its line edit ask for a custom menu, so the history menu appears
    // wherever the user right-clicks. connectControls shows pmProjDir for each of them.
    cbProjDir->setContextMenuPolicy(Qt::CustomContextMenu);
    cbProjDir->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *laProjDir = new QLabel(_("Project directory:"), paFiles);
    laProjDir->setBuddy(cbProjDir);
    btProjDir = iconButton(paFiles, "btProjDir", QStyle::SP_DirOpenIcon, _("Select project directory"));

    pmProjDir = named(new QMenu(this), "pmProjDir");
    pmProjDir->addAction(_("Edit list"), this, &TfrmTransMain::pmiEditListClick)->setObjectName(QStringLiteral("pmiEditList"));
    pmProjDir->addAction(_("Clear list"), this, &TfrmTransMain::pmiClearListClick)->setObjectName(QStringLiteral("pmiClearList"));
    pmProjDir->addSeparator();
    // The Cancel entry has no slot; choosing it only closes the menu.
    pmProjDir->addAction(_("Cancel"))->setObjectName(QStringLiteral("pmiCancel"));

    ProjectName = named(new QLineEdit(paFiles), "ProjectName");
    auto *laProjectName = new QLabel(_("Project name and version:"), paFiles);
    laProjectName->setBuddy(ProjectName);

    rbMask = named(new QRadioButton(_("All files matching to mask"), paFiles), "rbMask");
    rbFiles = named(new QRadioButton(_("Only the following files"), paFiles), "rbFiles");
    // Mask scanning is the default until a project's settings say otherwise.
    rbMask->setChecked(true);

    pcFiles = named(new QStackedWidget(paFiles), "pcFiles");
    auto *maskPage = named(new QWidget(pcFiles), "tsMask");
    // The initial mask equals the first preset's mask, so a new project starts with that preset.
    EditMask = named(new QLineEdit(QStringLiteral("*.pas *.dfm *.inc *.rc *.xfm *.dpr"), maskPage), "EditMask");
    EditMask->setToolTip(_("Here you can specify which files you want to scan."));
    auto *laMask = new QLabel(_("Filemask:"), maskPage);
    laMask->setBuddy(EditMask);
    btDefMask = iconButton(maskPage, "btDefMask", QStyle::SP_ArrowDown, _("File mask presets"));
    cbRecurse = named(new QCheckBox(_("Also scan subdirectories"), maskPage), "cbRecurse");
    ExcludeDirs = named(new QLineEdit(maskPage), "ExcludeDirs");
    auto *laExclude = new QLabel(_("Exclude subdirectories (comma separated):"), maskPage);
    laExclude->setBuddy(ExcludeDirs);
    bbExclude = iconButton(maskPage, "bbExclude", QStyle::SP_DirOpenIcon, _("Select subdirectories to be excluded"));
    auto *maskLayout = new QGridLayout(maskPage);
    maskLayout->setContentsMargins(0, 0, 0, 0);
    maskLayout->addWidget(laMask, 0, 0);
    maskLayout->addWidget(EditMask, 0, 1);
    maskLayout->addWidget(btDefMask, 0, 2);
    maskLayout->addWidget(cbRecurse, 1, 1, 1, 2);
    maskLayout->addWidget(laExclude, 2, 0, 1, 3);
    maskLayout->addWidget(ExcludeDirs, 3, 0, 1, 2);
    maskLayout->addWidget(bbExclude, 3, 2);
    maskLayout->setColumnStretch(1, 1);

    auto *filesPage = named(new QWidget(pcFiles), "tsFiles");
    cbFiles = named(new QComboBox(filesPage), "cbFiles");
    cbFiles->setEditable(true);
    cbFiles->setInsertPolicy(QComboBox::NoInsert);
    SetDropDownRows(cbFiles, FilesHistoryMax);
    cbFiles->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbFiles->setMinimumContentsLength(20);
    auto *laFiles = new QLabel(_("Files to be scanned:"), filesPage);
    laFiles->setBuddy(cbFiles);
    btnNew = named(new QPushButton(_("Create new file list"), filesPage), "btnNew");
    btnEdit = named(new QPushButton(_("Edit file list"), filesPage), "btnEdit");
    auto *filesLayout = new QGridLayout(filesPage);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->addWidget(laFiles, 0, 0, 1, 3);
    filesLayout->addWidget(cbFiles, 1, 0, 1, 3);
    filesLayout->addWidget(btnNew, 2, 0);
    filesLayout->addWidget(btnEdit, 2, 1);
    filesLayout->setColumnStretch(2, 1);
    filesLayout->setRowStretch(3, 1);

    // Page order fixes the indexes: the mask page is 0 and the file-list page is 1.
    pcFiles->addWidget(maskPage);
    pcFiles->addWidget(filesPage);

    gbDomain = named(new QGroupBox(_("Text domain"), paFiles), "gbDomain");
    rbDefault = named(new QRadioButton(_("default"), gbDomain), "rbDefault");
    rbOther = named(new QRadioButton(_("other"), gbDomain), "rbOther");
    // The default domain is preselected. OutputName is enabled only while "other" is checked (see
    // updateEnables).
    rbDefault->setChecked(true);
    OutputName = named(new QLineEdit(gbDomain), "OutputName");
    auto *laOutput = new QLabel(_("Name:"), gbDomain);
    laOutput->setBuddy(OutputName);
    auto *domainLayout = new QHBoxLayout(gbDomain);
    domainLayout->addWidget(rbDefault);
    domainLayout->addWidget(rbOther);
    domainLayout->addSpacing(scaledPixels(12, this));
    domainLayout->addWidget(laOutput);
    domainLayout->addWidget(OutputName, 1);

    auto *layout = new QGridLayout(paFiles);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(laProjDir, 0, 0, 1, 2);
    layout->addWidget(cbProjDir, 1, 0);
    layout->addWidget(btProjDir, 1, 1);
    layout->addWidget(laProjectName, 2, 0, 1, 2);
    layout->addWidget(ProjectName, 3, 0, 1, 2);
    auto *choice = new QHBoxLayout;
    choice->addWidget(rbMask);
    choice->addWidget(rbFiles);
    choice->addStretch();
    layout->addLayout(choice, 4, 0, 1, 2);
    layout->addWidget(pcFiles, 5, 0, 1, 2);
    layout->addWidget(gbDomain, 6, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    return paFiles;
}

// Target of the MO copy: one directory, or with rbMulti a parent directory. laTargetDir is a
// member because its caption switches between the two meanings.
QWidget *TfrmTransMain::buildCopyBox()
{
    gbCopy = named(new QGroupBox(_("Copy mo file to \"locale/../LC_MESSAGES/\""), this), "gbCopy");
    rbSingle = named(new QRadioButton(_("In single directory"), gbCopy), "rbSingle");
    rbMulti = named(new QRadioButton(_("In multiple directories"), gbCopy), "rbMulti");
    rbSingle->setChecked(true);
    edTargetDir = named(new QLineEdit(gbCopy), "edTargetDir");
    laTargetDir = named(new QLabel(_("Directory of project executables:"), gbCopy), "laTargetDir");
    laTargetDir->setBuddy(edTargetDir);
    btCopyDir = iconButton(gbCopy, "btCopyDir", QStyle::SP_DirOpenIcon, _("Select program directory of project"));
    auto *layout = new QGridLayout(gbCopy);
    auto *choice = new QHBoxLayout;
    choice->addWidget(rbSingle);
    choice->addWidget(rbMulti);
    choice->addStretch();
    layout->addLayout(choice, 0, 0, 1, 2);
    layout->addWidget(laTargetDir, 1, 0, 1, 2);
    layout->addWidget(edTargetDir, 2, 0);
    layout->addWidget(btCopyDir, 2, 1);
    layout->setColumnStretch(0, 1);
    return gbCopy;
}

// The project's language list uses ExtendedSelection, so merge, copy and check can act on several
// rows at once. Each item keeps its packed LanguageEntry under EntryRole, and the delegate draws
// the rows and their progress from the item data.
QWidget *TfrmTransMain::buildLanguagesPage()
{
    tsLanguages = named(new QWidget(this), "tsLanguages");

    lbLang = named(new QListWidget(tsLanguages), "lbLang");
    lbLang->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbLang->setFont(LanguageListDelegate::rowFont(LanguageListDelegate::Kind::ProjectList));
    lbLang->setItemDelegate(new LanguageListDelegate(LanguageListDelegate::Kind::ProjectList, lbLang));
    // Uniform sizes let the view skip measuring each row; every row uses the same font.
    lbLang->setUniformItemSizes(true);

    bbUp = iconButton(tsLanguages, "bbUp", QStyle::SP_ArrowUp, _("Move item up"));
    bbDown = iconButton(tsLanguages, "bbDown", QStyle::SP_ArrowDown, _("Move item down"));
    bbRem = iconButton(tsLanguages, "bbRem", QStyle::SP_DialogDiscardButton, _("Remove selected language from list"));
    bbImport = iconButton(tsLanguages, "bbImport", QStyle::SP_DialogOpenButton,
                          _("Import language list from another project"));
    btUpdate = iconButton(tsLanguages, "btUpdate", QStyle::SP_BrowserReload, _("Check for incomplete translations"));
    btStatus = iconButton(tsLanguages, "btStatus", QStyle::SP_FileDialogInfoView,
                          _("Show statistics of selected translation"));
    btCheck = iconButton(tsLanguages, "btCheck", QStyle::SP_MessageBoxWarning,
                         _("Check translations: formats, accelerators, line ends, plural forms"));
    btSelAll = named(new QPushButton(_("Select all"), tsLanguages), "btSelAll");
    btSelNone = named(new QPushButton(_("Deselect all"), tsLanguages), "btSelNone");

    cbLanguage = named(new QComboBox(tsLanguages), "cbLanguage");
    cbLanguage->setFont(LanguageListDelegate::rowFont(LanguageListDelegate::Kind::AvailableBox));
    cbLanguage->setItemDelegate(new LanguageListDelegate(LanguageListDelegate::Kind::AvailableBox, cbLanguage));
    SetDropDownRows(cbLanguage, 16);
    cbLanguage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbLanguage->setMinimumContentsLength(12);
    auto *laLanguage = new QLabel(_("Available languages:"), tsLanguages);
    laLanguage->setBuddy(cbLanguage);
    bbAdd = named(new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), _("Add to list"), tsLanguages), "bbAdd");
    bbAdd->setToolTip(_("Add selected language to list"));

    // The default translations subdirectory, until the ini file or a project's settings replace
    // it.
    edLangSubDir = named(new QLineEdit(QStringLiteral("languages"), tsLanguages), "edLangSubDir");
    auto *laSubDir = new QLabel(_("Translations subdirectory:"), tsLanguages);
    laSubDir->setBuddy(edLangSubDir);

    auto *side = new QVBoxLayout;
    for (QToolButton *b : {bbUp, bbDown, bbRem, bbImport})
        side->addWidget(b);
    side->addSpacing(scaledPixels(8, this));
    side->addWidget(btUpdate);
    side->addWidget(btStatus);
    side->addWidget(btCheck);
    side->addStretch();

    auto *selection = new QHBoxLayout;
    selection->addWidget(btSelAll);
    selection->addWidget(btSelNone);
    selection->addStretch();

    auto *add = new QHBoxLayout;
    add->addWidget(cbLanguage, 1);
    add->addWidget(bbAdd);

    auto *layout = new QGridLayout(tsLanguages);
    layout->addWidget(lbLang, 0, 0);
    layout->addLayout(side, 0, 1);
    layout->addLayout(selection, 1, 0, 1, 2);
    layout->addWidget(laLanguage, 2, 0, 1, 2);
    layout->addLayout(add, 3, 0, 1, 2);
    layout->addWidget(laSubDir, 4, 0, 1, 2);
    layout->addWidget(edLangSubDir, 5, 0, 1, 2);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    return tsLanguages;
}

// Four tabs: languages, processing, merging and saving. The language-dependent groups on the
// merging and saving tabs show the focused language's name in a bold label and act on that row
// only.
QWidget *TfrmTransMain::buildOptionPages()
{
    pcOptions = named(new QTabWidget(this), "pcOptions");
    pcOptions->addTab(buildLanguagesPage(), _("Languages"));

    // Processing
    auto *processing = named(new QWidget(pcOptions), "tsProcessing");
    rgEncoding = named(new QGroupBox(_("Encoding of source files:"), processing), "rgEncoding");
    rbAscii = named(new QRadioButton(_("US-ASCII"), rgEncoding), "rbAscii");
    rbLatin1 = named(new QRadioButton(_("ISO-8859-1"), rgEncoding), "rbLatin1");
    rbUtf8 = named(new QRadioButton(_("UTF-8"), rgEncoding), "rbUtf8");
    // ASCII starts checked, so one of the three is always set. currentSettings also falls back to
    // ASCII when neither of the others is checked.
    rbAscii->setChecked(true);
    auto *encodingLayout = new QVBoxLayout(rgEncoding);
    for (QRadioButton *rb : {rbAscii, rbLatin1, rbUtf8})
        encodingLayout->addWidget(rb);
    cbCreateIgnore = named(new QCheckBox(_("Add likely ignores to ignore.po file"), processing), "cbCreateIgnore");
    cbRemoveIgnore = named(new QCheckBox(_("Remove items from text domain present in ignore.po file"), processing),
                           "cbRemoveIgnore");
    cbKeepCr = named(new QCheckBox(_("Keep carriage returns"), processing), "cbKeepCr");
    cbKeepCr->setToolTip(_("Templates keep the carriage returns of the strings (written as \\r), for programs "
                           "that look their strings up byte for byte"));
    cbLazarusCompatible = named(new QCheckBox(_("Lazarus-compatible catalogues"), processing), "cbLazarusCompatible");
    cbLazarusCompatible->setToolTip(_("References and contexts as the Lazarus tools write them, so that a Lazarus "
                                      "project's translations match entry for entry"));
    edCompilerOutput = named(new QLineEdit(processing), "edCompilerOutput");
    laCompilerOutput = named(new QLabel(_("Unit output directory of the compiler (.rsj files):"), processing),
                             "laCompilerOutput");
    laCompilerOutput->setBuddy(edCompilerOutput);
    btCompilerOutput = iconButton(processing, "btCompilerOutput", QStyle::SP_DirOpenIcon,
                                  _("Select the unit output directory of the compiler"));
    cbPoEdit = named(new QCheckBox(_("Edit translation immediately after merging"), processing), "cbPoEdit");
    // Editing after merging is on by default; cbPoEditClick shows the choice in the merge button's
    // icon.
    cbPoEdit->setChecked(true);
    auto *processingLayout = new QVBoxLayout(processing);
    processingLayout->addWidget(rgEncoding);
    processingLayout->addWidget(cbCreateIgnore);
    processingLayout->addWidget(cbRemoveIgnore);
    processingLayout->addWidget(cbKeepCr);
    processingLayout->addWidget(cbLazarusCompatible);
    processingLayout->addWidget(laCompilerOutput);
    auto *compilerOutput = new QHBoxLayout;
    compilerOutput->addWidget(edCompilerOutput, 1);
    compilerOutput->addWidget(btCompilerOutput);
    processingLayout->addLayout(compilerOutput);
    processingLayout->addWidget(cbPoEdit);
    processingLayout->addStretch();
    pcOptions->addTab(processing, _("Processing"));

    // Makes the group box for per-language options and creates its bold label through the
    // reference, which sets the caller's member (laMergeLanguage or laSaveLanguage). Plain text
    // keeps a language name from being read as markup.
    const auto languageGroup = [this](QWidget *page, QLabel *&label, const char *labelName) {
        auto *group = new QGroupBox(_("Language-dependent settings"), page);
        label = named(new QLabel(group), labelName);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setTextFormat(Qt::PlainText);
        return group;
    };

    // Merging
    auto *merging = named(new QWidget(pcOptions), "tsMerging");
    cbMergeSimilar = named(new QCheckBox(_("Accept similar strings and mark as Fuzzy"), merging), "cbMergeSimilar");
    // The subclass exposes the spin box's protected line edit, so the edit can get its own name
    // and be made read-only. The value then changes only through the arrows, within MinSimMeasure
    // to MaxSimMeasure.
    auto *upDown = new SimLengthUpDown(merging);
    udSimLength = named(static_cast<QSpinBox *>(upDown), "udSimLength");
    udSimLength->setRange(MinSimMeasure, MaxSimMeasure);
    udSimLength->setValue(DefaultSimMeasure);
    udSimLength->setToolTip(_("Similarity measure"));
    udSimLength->setAccessibleName(_("Similarity measure"));
    edSimLength = named(upDown->lineEdit(), "edSimLength");
    edSimLength->setReadOnly(true);
    edSimLength->setToolTip(_("Similarity measure"));
    auto *mergeGroup = languageGroup(merging, laMergeLanguage, "laMergeLanguage");
    mergeGroup->setObjectName(QStringLiteral("gbMergeLanguage"));
    cbMergeAutoComments = named(new QCheckBox(_("Retain automatic comments"), mergeGroup), "cbMergeAutoComments");
    cbMergeHistory = named(new QCheckBox(_("Retain obsolete translations"), mergeGroup), "cbMergeHistory");
    auto *mergeGroupLayout = new QVBoxLayout(mergeGroup);
    mergeGroupLayout->addWidget(laMergeLanguage);
    mergeGroupLayout->addWidget(cbMergeAutoComments);
    mergeGroupLayout->addWidget(cbMergeHistory);
    cbSimilarMethod = named(new QComboBox(merging), "cbSimilarMethod");
    cbSimilarMethod->addItem(_("whole text"), SimilarityMethodName(SimilarityMethod::Text));
    cbSimilarMethod->addItem(_("sound-alike key"), SimilarityMethodName(SimilarityMethod::SoundAlike));
    cbSimilarMethod->setToolTip(_("How similar strings are found"));
    // The number is the length of the sound-alike key, and means nothing to the other method.
    const auto showKeyLength = [this] {
        udSimLength->setEnabled(cbSimilarMethod->currentData().toString()
                                == SimilarityMethodName(SimilarityMethod::SoundAlike));
    };
    // Connected before the first call, so the enable state follows every later change, including
    // the index that showProjectSettings sets.
    connect(cbSimilarMethod, &QComboBox::currentIndexChanged, this, showKeyLength);
    // addItem already set index 0 before the connection existed, so the starting state is applied
    // by hand once.
    showKeyLength();
    auto *compendiaLabel = new QLabel(_("Compendia (catalogues separated by \";\"):"), merging);
    edCompendia = named(new QLineEdit(merging), "edCompendia");
    edCompendia->setToolTip(_("Catalogues whose translations fill what a language's translation lacks"));
    compendiaLabel->setBuddy(edCompendia);
    // The method and the key length on a line of their own keep the page as narrow as before.
    auto *similar = new QHBoxLayout;
    similar->addWidget(cbSimilarMethod);
    similar->addWidget(udSimLength);
    similar->addStretch();
    auto *mergingLayout = new QVBoxLayout(merging);
    mergingLayout->addWidget(cbMergeSimilar);
    mergingLayout->addLayout(similar);
    mergingLayout->addWidget(compendiaLabel);
    mergingLayout->addWidget(edCompendia);
    mergingLayout->addWidget(mergeGroup);
    mergingLayout->addStretch();
    pcOptions->addTab(merging, _("Merging"));

    // Saving
    auto *saving = named(new QWidget(pcOptions), "tsSaving");
    cbOrder = named(new QCheckBox(_("Sort entries by original strings (msgid)"), saving), "cbOrder");
    cbOverwrite = named(new QCheckBox(_("Overwrite template file"), saving), "cbOverwrite");
    auto *saveGroup = languageGroup(saving, laSaveLanguage, "laSaveLanguage");
    saveGroup->setObjectName(QStringLiteral("gbSaveLanguage"));
    cbBackup = named(new QCheckBox(_("Create backup file of old translation"), saveGroup), "cbBackup");
    // Sets the backup option in every row at once; see sbSetAllBuClick.
    sbSetAllBu = named(new QPushButton(_("Tick for all languages"), saveGroup), "sbSetAllBu");
    auto *saveGroupLayout = new QVBoxLayout(saveGroup);
    saveGroupLayout->addWidget(laSaveLanguage);
    saveGroupLayout->addWidget(cbBackup);
    auto *setAll = new QHBoxLayout;
    setAll->addWidget(sbSetAllBu);
    setAll->addStretch();
    saveGroupLayout->addLayout(setAll);
    auto *savingLayout = new QVBoxLayout(saving);
    savingLayout->addWidget(cbOrder);
    savingLayout->addWidget(cbOverwrite);
    savingLayout->addWidget(saveGroup);
    savingLayout->addStretch();
    pcOptions->addTab(saving, _("Saving"));

    return pcOptions;
}

// The log and the column of action buttons. The log is read-only, unwrapped and in a fixed-width
// font, so columns in tool output line up, and it stays selectable for the clipboard button.
QWidget *TfrmTransMain::buildStatusPanel()
{
    pnStatus = named(new QWidget(this), "pnStatus");

    meProgress = named(new QPlainTextEdit(pnStatus), "meProgress");
    meProgress->setReadOnly(true);
    meProgress->setLineWrapMode(QPlainTextEdit::NoWrap);
    meProgress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meProgress->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    meProgress->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    btExtract = named(new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder),
                                      _("Create template from project sources"), pnStatus),
                      "btExtract");
    btMerge = named(new QPushButton(_("Merge translation with template"), pnStatus), "btMerge");
    gbEdit = named(new QGroupBox(_("Edit translation"), pnStatus), "gbEdit");
    btPoEdit = named(new QPushButton(_("Po editor"), gbEdit), "btPoEdit");
    btPoEdit->setToolTip(_("Edit translation (po file)"));
    btEdit = named(new QPushButton(_("As text"), gbEdit), "btEdit");
    btEdit->setToolTip(_("Edit translation in text editor"));
    btEditIgnore = named(new QPushButton(_("Ignores"), gbEdit), "btEditIgnore");
    btEditIgnore->setToolTip(_("Edit ignore.po"));
    auto *editLayout = new QHBoxLayout(gbEdit);
    editLayout->addWidget(btPoEdit);
    editLayout->addWidget(btEdit);
    editLayout->addWidget(btEditIgnore);
    btCopy = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                   _("Copy MO file to binary folder of project"), pnStatus),
                   "btCopy");
    btAssemble = named(new QPushButton(style()->standardIcon(QStyle::SP_ComputerIcon),
                                       _("Embed translations in executables"), pnStatus),
                       "btAssemble");
    btnClipBoard = iconButton(pnStatus, "btnClipBoard", QStyle::SP_DialogSaveButton, _("Copy log to clipboard"));
    // The theme's "edit-copy" icon is used where the icon theme has one; copyIcon draws the
    // fallback for styles without it.
    btnClipBoard->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy"), copyIcon(btnClipBoard)));
    btnManual = iconButton(pnStatus, "btnManual", QStyle::SP_FileDialogContentsView, _("Show Lexkit manual"));
    btnHelp = iconButton(pnStatus, "btnHelp", QStyle::SP_MessageBoxQuestion, _("Show program help"));
    btnInfo = iconButton(pnStatus, "btnInfo", QStyle::SP_MessageBoxInformation, _("Program information"));
    EndeBtn = named(new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), _("Quit program"), pnStatus),
                    "EndeBtn");

    // The four small icon buttons share one row at the bottom of the column, above the quit
    // button.
    auto *small = new QHBoxLayout;
    for (QToolButton *b : {btnClipBoard, btnManual, btnHelp, btnInfo})
        small->addWidget(b);
    small->addStretch();

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btExtract);
    buttons->addWidget(btMerge);
    buttons->addWidget(gbEdit);
    buttons->addWidget(btCopy);
    buttons->addWidget(btAssemble);
    buttons->addStretch();
    buttons->addLayout(small);
    buttons->addWidget(EndeBtn);

    auto *layout = new QHBoxLayout(pnStatus);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(meProgress, 1);
    layout->addLayout(buttons);
    return pnStatus;
}

void TfrmTransMain::connectControls()
{
    connect(btProjDir, &QToolButton::clicked, this, &TfrmTransMain::btProjDirClick);
    connect(cbProjDir, &QComboBox::activated, this, &TfrmTransMain::cbProjDirSelect);
    connect(cbProjDir->lineEdit(), &QLineEdit::returnPressed, this, &TfrmTransMain::cbProjDirEnter);
    // The menu opens at the cursor, not at the reported point, because that point is relative to
    // whichever of the two widgets asked.
    const auto showMenu = [this](const QPoint &) { pmProjDir->popup(QCursor::pos()); };
    connect(cbProjDir, &QWidget::customContextMenuRequested, this, showMenu);
    connect(cbProjDir->lineEdit(), &QWidget::customContextMenuRequested, this, showMenu);
    connect(rbMask, &QRadioButton::clicked, this, &TfrmTransMain::rbMaskClick);
    connect(rbFiles, &QRadioButton::clicked, this, &TfrmTransMain::rbFilesClick);
    connect(btDefMask, &QToolButton::clicked, this, &TfrmTransMain::btDefMaskClick);
    connect(cbRecurse, &QCheckBox::clicked, this, &TfrmTransMain::cbRecurseClick);
    connect(bbExclude, &QToolButton::clicked, this, &TfrmTransMain::bbExcludeClick);
    connect(btnNew, &QPushButton::clicked, this, &TfrmTransMain::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfrmTransMain::btnEditClick);
    // The hint depends on whether the text fits, so it is refreshed on every change of the text.
    connect(cbFiles, &QComboBox::currentTextChanged, this, &TfrmTransMain::updateFileListHint);
    connect(rbDefault, &QRadioButton::clicked, this, &TfrmTransMain::rbDefaultClick);
    connect(rbOther, &QRadioButton::clicked, this, &TfrmTransMain::rbOtherClick);
    connect(rbSingle, &QRadioButton::clicked, this, &TfrmTransMain::rbSingleClick);
    connect(rbMulti, &QRadioButton::clicked, this, &TfrmTransMain::rbMultiClick);
    connect(btCopyDir, &QToolButton::clicked, this, &TfrmTransMain::btCopyDirClick);
    connect(btCompilerOutput, &QToolButton::clicked, this, &TfrmTransMain::btCompilerOutputClick);

    // Selection and current row can change apart from each other (a Ctrl-click changes the
    // selection but may keep the current row), so both refresh the per-language options and the
    // enables.
    connect(lbLang, &QListWidget::itemSelectionChanged, this, &TfrmTransMain::lbLangClick);
    connect(lbLang, &QListWidget::currentRowChanged, this, &TfrmTransMain::lbLangClick);
    connect(lbLang, &QListWidget::itemDoubleClicked, this, &TfrmTransMain::lbLangDblClick);
    for (QCheckBox *option : {cbMergeAutoComments, cbMergeHistory, cbBackup})
        connect(option, &QCheckBox::clicked, this, &TfrmTransMain::cbLangOptionClick);
    connect(sbSetAllBu, &QPushButton::clicked, this, &TfrmTransMain::sbSetAllBuClick);
    connect(bbAdd, &QPushButton::clicked, this, &TfrmTransMain::bbAddClick);
    connect(bbRem, &QToolButton::clicked, this, &TfrmTransMain::bbRemClick);
    connect(bbUp, &QToolButton::clicked, this, &TfrmTransMain::bbUpClick);
    connect(bbDown, &QToolButton::clicked, this, &TfrmTransMain::bbDownClick);
    connect(bbImport, &QToolButton::clicked, this, &TfrmTransMain::bbImportClick);
    connect(btSelAll, &QPushButton::clicked, this, &TfrmTransMain::btSelAllClick);
    connect(btSelNone, &QPushButton::clicked, this, &TfrmTransMain::btSelNoneClick);
    connect(btUpdate, &QToolButton::clicked, this, &TfrmTransMain::btUpdateClick);
    connect(btStatus, &QToolButton::clicked, this, &TfrmTransMain::btStatusClick);
    connect(btCheck, &QToolButton::clicked, this, &TfrmTransMain::btCheckClick);
    // toggled, not clicked, so the merge icon also follows setChecked calls from
    // showProjectSettings.
    connect(cbPoEdit, &QCheckBox::toggled, this, &TfrmTransMain::cbPoEditClick);

    connect(btExtract, &QPushButton::clicked, this, &TfrmTransMain::btExtractClick);
    connect(btMerge, &QPushButton::clicked, this, &TfrmTransMain::btMergeClick);
    connect(btPoEdit, &QPushButton::clicked, this, &TfrmTransMain::btPoEditClick);
    connect(btEdit, &QPushButton::clicked, this, &TfrmTransMain::btEditClick);
    connect(btEditIgnore, &QPushButton::clicked, this, &TfrmTransMain::btEditIgnoreClick);
    connect(btCopy, &QPushButton::clicked, this, &TfrmTransMain::btCopyClick);
    connect(btAssemble, &QPushButton::clicked, this, &TfrmTransMain::btAssembleClick);
    connect(btnClipBoard, &QToolButton::clicked, this, &TfrmTransMain::btnClipBoardClick);
    connect(btnHelp, &QToolButton::clicked, this, &TfrmTransMain::btnHelpClick);
    connect(btnManual, &QToolButton::clicked, this, &TfrmTransMain::btnManualClick);
    connect(btnInfo, &QToolButton::clicked, this, &TfrmTransMain::btnInfoClick);
    connect(EndeBtn, &QPushButton::clicked, this, &TfrmTransMain::EndeBtnClick);

    // The keys of every desktop program. Ctrl+A selects every language unless a text
    // field has the keys, which then selects its own text.
    const auto shortcut = [this](const char *name, const QKeySequence &keys, void (TfrmTransMain::*slot)(),
                                 QAbstractButton *button) {
        // A shortcut does nothing while its button is disabled. Ctrl+Q during a step therefore
        // obeys the same rule as the quit button.
        connect(AddWindowShortcut(this, name, keys), &QAction::triggered, this, [this, slot, button] {
            if (button->isEnabled())
                (this->*slot)();
        });
        // The tooltip gains the key in the platform's notation, e.g. "Quit program (Ctrl+Q)". A
        // button without a tooltip uses its caption with the mnemonic marker removed.
        const QString hint = button->toolTip().isEmpty() ? withoutMnemonic(button->text()) : button->toolTip();
        button->setToolTip(hint + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    };
    shortcut("acOpen", QKeySequence::Open, &TfrmTransMain::btProjDirClick, btProjDir);
    shortcut("acQuit", QKeySequence(Qt::CTRL | Qt::Key_Q), &TfrmTransMain::EndeBtnClick, EndeBtn);
    shortcut("acHelp", QKeySequence::HelpContents, &TfrmTransMain::btnHelpClick, btnHelp);
    shortcut("acSelectAll", QKeySequence::SelectAll, &TfrmTransMain::btSelAllClick, btSelAll);
}

// Second phase of construction: version text and window title, paths, then the selectable
// languages. These fill cbLanguage, so a combo index is a position in m_languages. The statistics
// dialog and the stored settings follow, and finally the enable state.
void TfrmTransMain::FormCreate()
{
    markAsMainWindow(this);
    const ProgramVersion version =
        ProgVersionText(_("Process Lexmint translations for Delphi"), QStringLiteral(LEXMINT_VERSION_STRING),
                        QStringLiteral("Copyright (C) the Lexmint developers"), 3);
    ProgVersName = version.ProgVersName;
    ProgVersDate = version.ProgVersDate;
    m_copyright = version.info.Copyright;
    setWindowTitle(ProgVersName);
    AppPath = m_paths.folders.AppPath;
    UserPath = m_paths.folders.UserPath;
    ProgPath = m_paths.folders.ProgPath;
    IniName = m_paths.IniName;

    m_languages = SelectableLanguages::load(m_paths.programFolder, m_paths.uiLanguage);
    cbLanguage->addItems(m_languages.displayTexts());

    m_statDialog = new TPoStatDialog(this);
    // The statistics dialog gets its finding count from a check of the file with default options.
    m_statDialog->setFindingCounter([](const QString &path) { return FindingCountText(CheckTranslationFile(path, {})); });
    // A first size only; readProgramSettings resizes again.
    resize(scaledPixels(826, this), scaledPixels(631, this));
    readProgramSettings();
    updateEnables();
}

void TfrmTransMain::readProgramSettings()
{
    // Without a size of its own the window shows every control (the system would give it
    // at most two thirds of the screen; the splitter's hint leaves its handle out); when
    // it is shown it is made to fit the screen.
    const auto *splitter = findChild<QSplitter *>(QStringLiteral("spMain"));
    resize(sizeHint() + QSize(0, splitter->handleWidth() * 2));
    try {
        // The first failing read throws. Everything after it in this block keeps its default, and
        // the message waits in m_startupError until FormShow can show it with the window as owner.
        const IniFile ini(IniName);
        const WorkbenchConfig config = ReadWorkbenchConfig(ini);
        edLangSubDir->setText(config.LanguageDir);
        // ConfigLanguagePosition maps the stored code to a position in m_languages. That position
        // matches a cbLanguage row, because FormCreate filled the box from the same list.
        cbLanguage->setCurrentIndex(ConfigLanguagePosition(config.Language, m_languages));
        LastDir = config.LastDir;
        // Either stored coordinate alone moves the window, and the missing one keeps its current
        // value: Left 100 without Top moves it to (100, y()).
        if (config.Left || config.Top)
            move(config.Left.value_or(x()), config.Top.value_or(y()));
        // The stored size is never smaller than the layout's minimum size hint. With a hint of
        // 640x480, a stored 300x200 becomes 640x480 and 1000x300 becomes 1000x480.
        if (config.Width && config.Height)
            resize(QSize(*config.Width, *config.Height).expandedTo(minimumSizeHint()));
        TextEditor = config.Editor;
        LoadHistory(ini, QLatin1String(DirectoriesHistorySection), cbProjDir);
        LoadHistory(ini, QLatin1String(FilesHistorySection), cbFiles);
    } catch (const Exception &e) {
        // Told once the window is up; the defaults serve meanwhile.
        m_startupError = e.message();
    }
}

// Called from closeEvent. It stores the statistics dialog's own settings first, then the window's
// into the ini file. A failure is shown in a dialog and the close goes on.
void TfrmTransMain::writeProgramSettings()
{
    try {
        m_statDialog->SaveToIni();
        IniFile ini(IniName);
        WorkbenchConfig config;
        config.LanguageDir = edLangSubDir->text();
        config.Language = m_languages.code(cbLanguage->currentIndex());
        // LastDir is whatever the directory box shows at this point, loaded or not.
        config.LastDir = cbProjDir->currentText();
        config.Top = y();
        config.Left = x();
        config.Width = width();
        config.Height = height();
        config.Editor = TextEditor;
        WriteWorkbenchConfig(ini, config);
        // Each history keeps at most its own maximum number of entries.
        SaveHistory(ini, QLatin1String(DirectoriesHistorySection), true, DirectoriesHistoryMax, cbProjDir);
        SaveHistory(ini, QLatin1String(FilesHistorySection), true, FilesHistoryMax, cbFiles);
        ini.save();
    } catch (const Exception &e) {
        ErrorDialog(DialogMessage(e.message()));
    }
}

void TfrmTransMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // m_showSeen keeps later shows, after minimizing for example, from preparing the window again.
    if (!m_showSeen) {
        m_showSeen = true;
        // Prepared once the window is up, so that a dialog opened now has it as owner.
        QMetaObject::invokeMethod(this, &TfrmTransMain::FormShow, Qt::QueuedConnection);
    }
}

// Runs once, queued after the first show. It fits the window to the screen, reports a deferred ini
// error, loads the statistics settings, builds the mask presets, then settles the editor and the
// starting project. Without a project directory the program closes, and m_prepared is set only
// when all of this got through.
void TfrmTransMain::FormShow()
{
    FitToWorkArea(this);
    if (!m_startupError.isEmpty())
        ErrorDialog(DialogMessage(m_startupError));
    try {
        m_statDialog->LoadFromIni(IniName, QLatin1String(StatisticsDialogSection));
    } catch (const Exception &e) {
        ErrorDialog(DialogMessage(e.message()));
    }
    m_maskPresets = new TListSelectDialog(this);
    m_maskPresets->setObjectName(QStringLiteral("MaskPresets"));
    for (const MaskPreset &preset : maskPresets())
        m_maskPresets->Add(preset.name);
    // The preset number indexes a fresh maskPresets() list. value() gives an empty preset for a
    // number outside it, which empties the mask.
    connect(m_maskPresets, &TListSelectDialog::OnSelect, this, [this](int number) {
        EditMask->setText(maskPresets().value(number).mask);
    });
    pcOptions->setCurrentWidget(tsLanguages);
    // Applies the icon for the current checkbox state; toggled fires only on a change, and none
    // may have happened yet.
    cbPoEditClick();
    determineTextEditor();
    if (!determineStartDirectory()) {
        // close() runs closeEvent with an idle window, so the program settings are still written.
        close();
        return;
    }
    m_prepared = true;
}

// The settings keep an editor only when the user chose it; the desktop's default is
// looked up at each use, so that a change of the default takes effect. The user is asked
// only on a system without any text editor; one that cannot be started here (a terminal
// editor without a terminal emulator) is told about when it is used.
void TfrmTransMain::determineTextEditor()
{
    // findTextEditor starts from the configured editor, which may be empty. Only an empty result
    // makes the user pick a program file. Cancelling leaves TextEditor as it was.
    if (findTextEditor(TextEditor).isEmpty()) {
        const QString chosen = QFileDialog::getOpenFileName(this, _("Select text editor"), ProgPath,
                                                            _("Programs") + QStringLiteral(" (*);;")
                                                                + _("all") + QStringLiteral(" (*)"));
        if (!chosen.isEmpty())
            TextEditor = chosen;
    }
    updateEnables();
}

bool TfrmTransMain::determineStartDirectory()
{
    // StartupProjectDirectory picks from the last directory and the history. An empty result makes
    // the user choose, starting in LastDir. Returning false means there is no project, and
    // FormShow then quits.
    QString dir = StartupProjectDirectory(LastDir, historyTexts(comboHistory(cbProjDir)));
    if (dir.isEmpty()) {
        const std::optional<QString> chosen = chooseDirectory(_("Select project directory"), true, UserPath, LastDir);
        if (!chosen)
            return false;
        dir = *chosen;
    }
    // The project loaded is the one the box shows once the path has been added to its history, so
    // the box and m_loadedDir start with the same text.
    addToDirectoryHistory(dir);
    loadProject(cbProjDir->currentText());
    return true;
}

// Wraps the shared folder dialog. startDir is the initial selection and is replaced by the user's
// choice; a cancel gives nullopt. hidden and homeDir are passed on as they are, while the other
// two flags are the same for every caller here.
std::optional<QString> TfrmTransMain::chooseDirectory(const QString &title, bool hidden, const QString &homeDir,
                                                      const QString &startDir)
{
    QString dir = startDir;
    if (!dirDialog().Execute(title, hidden, true, false, homeDir, dir))
        return std::nullopt;
    return dir;
}

// The folder chooser and the file-list editor live for the run once used (the chooser
// keeps its history); made on first use, they cost the start nothing.
TShellDirDialog &TfrmTransMain::dirDialog()
{
    // Built on first use and parented to the window, so Qt deletes it with the window.
    if (!m_dirDialog) {
        m_dirDialog = new TShellDirDialog(this);
        m_dirDialog->setObjectName(QStringLiteral("ShellDirDialog"));
    }
    return *m_dirDialog;
}

TFileListDialog &TfrmTransMain::fileListDialog()
{
    if (!m_fileListDialog) {
        m_fileListDialog = new TFileListDialog(this);
        m_fileListDialog->setObjectName(QStringLiteral("FileListDialog"));
    }
    return *m_fileListDialog;
}

// History entries are kept in native-separator form, as the user sees them.
void TfrmTransMain::addToDirectoryHistory(const QString &dir)
{
    AddToHistory(cbProjDir, shown(dir));
}

// ---- Projects ----

QString TfrmTransMain::projectDir() const
{
    // The loaded directory, trimmed, with normalized separators and ending in a delimiter, so
    // callers can append a file name directly, as btEditIgnoreClick does with the ignore
    // catalogue.
    return includeTrailingDelimiter(normalizeDelimiters(trimmed(m_loadedDir)));
}

QString TfrmTransMain::translationOf(int row) const
{
    // The row's entry gives a position in m_languages, turned into a language code. The path
    // combines project directory, subdirectory, code and the current domain. A change in the
    // domain or subdirectory controls therefore changes every translation path at once, before
    // anything is saved.
    const QString code = m_languages.code(entryAt(row).listPosition());
    return TranslationPath(projectDir(), normalizeDelimiters(edLangSubDir->text()), code, currentSettings().domain());
}

QString TfrmTransMain::templatePath() const
{
    return TemplatePath(projectDir(), currentSettings().domain());
}

void TfrmTransMain::loadProject(const QString &dir)
{
    ProjectSettings settings;
    // Cleared before loading: only a failed load of this directory marks it unreadable.
    m_settingsUnreadable = false;
    try {
        settings = LoadProjectSettings(dir, m_languages, normalizeDelimiters(edLangSubDir->text()));
    } catch (const Exception &e) {
        // The file stays as it is: what the controls show in its place are defaults.
        m_settingsUnreadable = true;
        settings = ProjectSettings();
        settings.LanguageDir = normalizeDelimiters(edLangSubDir->text());
        settings.CopyPath = normalizeDelimiters(dir);
        // The fallback list holds one language: the position of "de" in m_languages, or position 0
        // when find gives a negative result.
        settings.languages = {LanguageEntry(std::max(0, m_languages.find(QStringLiteral("de"))), 0)};
        ErrorDialog(DialogMessage(e.message() + QStringLiteral("\n\n")
                                  + _("The settings of this project are not saved while its settings file cannot "
                                      "be read.")));
    }
    // m_loadedDir changes even after a failure, so the unreadable flag now belongs to this
    // directory and writeLoadedProject skips it.
    m_loadedDir = dir;
    showProjectSettings(settings);
    // The marks and bars are read from the translation files after the list is filled, since they
    // are stored in its items.
    checkTranslations();
    // The log is cleared, so it shows output about this project only.
    meProgress->clear();
    laLineNr->clear();
    laProgress->setText(m_settingsUnreadable ? _("The settings of this project could not be read")
                                             : _("Settings loaded for this project"));
}

// Puts every field of s into its control. currentSettings does the reverse, so a field added to
// ProjectSettings needs a line in both.
void TfrmTransMain::showProjectSettings(const ProjectSettings &s)
{
    ProjectName->setText(s.ProjectName);
    (s.usemask ? rbMask : rbFiles)->setChecked(true);
    pcFiles->setCurrentIndex(s.usemask ? 0 : 1);
    EditMask->setText(s.mask);
    cbRecurse->setChecked(s.recurse);
    ExcludeDirs->setText(s.exclude);
    cbFiles->setCurrentText(s.files);
    updateFileListHint();
    (s.nodefault ? rbOther : rbDefault)->setChecked(true);
    // A default domain shows an empty name; currentSettings writes "default" for it instead of the
    // field's text.
    OutputName->setText(s.nodefault ? s.output : QString());
    (s.MultiCopy ? rbMulti : rbSingle)->setChecked(true);
    setCaption(laTargetDir, s.MultiCopy ? _("Parent directory holding the project executables:")
                                         : _("Directory of project executables:"));
    edTargetDir->setText(shown(s.CopyPath));
    switch (s.CodePage) {
    case SourceEncoding::UsAscii:
        rbAscii->setChecked(true);
        break;
    case SourceEncoding::Iso8859_1:
        rbLatin1->setChecked(true);
        break;
    case SourceEncoding::Utf8:
        rbUtf8->setChecked(true);
        break;
    }
    cbCreateIgnore->setChecked(s.updateignore);
    cbRemoveIgnore->setChecked(s.useignore);
    cbKeepCr->setChecked(s.keepcr);
    cbLazarusCompatible->setChecked(s.lazaruscompatible);
    edCompilerOutput->setText(shown(s.compileroutput));
    cbPoEdit->setChecked(s.StartEditor);
    cbMergeSimilar->setChecked(s.MergeSimilar);
    // A stored method name that is not among the items falls back to row 0, the whole-text method.
    cbSimilarMethod->setCurrentIndex(std::max(0, cbSimilarMethod->findData(SimilarityMethodName(s.SimilarMethod))));
    {
        QStringList compendia;
        for (const QString &file : s.Compendia)
            compendia.append(QDir::toNativeSeparators(file));
        // Compendia are joined with "; " for reading. currentSettings splits on ";" and trims, so
        // the added spaces never reach the stored paths.
        edCompendia->setText(compendia.join(QStringLiteral("; ")));
    }
    // QSpinBox clamps a stored value outside MinSimMeasure to MaxSimMeasure to the nearest bound.
    udSimLength->setValue(s.SimMeasure);
    cbOrder->setChecked(s.sort);
    cbOverwrite->setChecked(s.overwrite);
    edLangSubDir->setText(shown(s.LanguageDir));

    lbLang->clear();
    for (const LanguageEntry &entry : s.languages)
        appendEntry(entry);
    // The first language becomes current and selected, so the language-dependent options have a
    // row to show.
    if (lbLang->count() > 0)
        lbLang->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    showEntryOptions();
    updateEnables();
}

ProjectSettings TfrmTransMain::currentSettings() const
{
    ProjectSettings s;
    s.recurse = cbRecurse->isChecked();
    s.exclude = ExcludeDirs->text();
    s.usemask = rbMask->isChecked();
    s.updateignore = cbCreateIgnore->isChecked();
    s.useignore = cbRemoveIgnore->isChecked();
    s.keepcr = cbKeepCr->isChecked();
    s.lazaruscompatible = cbLazarusCompatible->isChecked();
    s.compileroutput = normalizeDelimiters(edCompilerOutput->text());
    // UTF-8 wins over ISO-8859-1, and ASCII is taken when neither is checked.
    s.CodePage = rbUtf8->isChecked()     ? SourceEncoding::Utf8
                 : rbLatin1->isChecked() ? SourceEncoding::Iso8859_1
                                         : SourceEncoding::UsAscii;
    s.nodefault = rbOther->isChecked();
    s.files = cbFiles->currentText();
    s.output = s.nodefault ? OutputName->text() : QStringLiteral("default");
    s.mask = EditMask->text();
    s.sort = cbOrder->isChecked();
    s.overwrite = cbOverwrite->isChecked();
    s.ProjectName = ProjectName->text();
    s.LanguageDir = normalizeDelimiters(edLangSubDir->text());
    s.StartEditor = cbPoEdit->isChecked();
    s.MultiCopy = rbMulti->isChecked();
    s.SimMeasure = udSimLength->value();
    s.MergeSimilar = cbMergeSimilar->isChecked();
    s.SimilarMethod =
        SimilarityMethodFromName(cbSimilarMethod->currentData().toString()).value_or(SimilarityMethod::Text);
    // " a.po ; ;b.po" gives "a.po" and "b.po": split drops the empty parts, and the trim test
    // drops the blank one.
    for (const QString &file : edCompendia->text().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!file.trimmed().isEmpty())
            s.Compendia.append(normalizeDelimiters(file.trimmed()));
    s.CopyPath = normalizeDelimiters(edTargetDir->text());
    for (int row = 0; row < lbLang->count(); ++row)
        s.languages.append(entryAt(row));
    // With no current row the stored selected row is 0.
    s.selected = std::max(0, focusedRow());
    return s;
}

void TfrmTransMain::writeLoadedProject()
{
    // Defaults shown in place of an unreadable file never take its place.
    if (m_loadedDir.isEmpty() || m_settingsUnreadable)
        return;
    // Exceptions pass on to the caller: saveLoadedProject catches and shows them, while the
    // compile action's saveSettings hook receives them.
    SaveProjectSettings(m_loadedDir, currentSettings(), m_languages);
}

void TfrmTransMain::saveLoadedProject()
{
    try {
        writeLoadedProject();
    } catch (const Exception &e) {
        ErrorDialog(DialogMessage(e.message()));
    }
}

// The project being left is saved before the new one's settings replace the controls. The
// Languages tab comes to the front, and the new directory is loaded from the box's text once it is
// in the history.
void TfrmTransMain::changeProject(const QString &dir)
{
    saveLoadedProject();
    addToDirectoryHistory(dir);
    pcOptions->setCurrentWidget(tsLanguages);
    loadProject(cbProjDir->currentText());
}

// The box names the project for every action and save; a path typed into it (and not
// yet loaded) must not receive the settings of the project on show when it has its own.
TfrmTransMain::TypedDirectory TfrmTransMain::syncTypedProjectDirectory()
{
    const QString typed = trimmed(cbProjDir->currentText());
    // An emptied box is refilled with the loaded directory, and nothing else changes.
    if (typed.isEmpty()) {
        cbProjDir->setCurrentText(shown(m_loadedDir));
        return TypedDirectory::Unchanged;
    }
    // A path that SameProjectDirectory takes for the loaded project counts as unchanged.
    if (SameProjectDirectory(typed, m_loadedDir))
        return TypedDirectory::Unchanged;
    // The typed directory has a settings file of its own: the current project is saved and that
    // one is loaded. Callers that see Loaded must let the user look at it before acting.
    const QString settingsFile = includeTrailingDelimiter(normalizeDelimiters(typed)) + QLatin1String(ProjectSettingsFileName);
    if (QFileInfo::exists(settingsFile)) {
        changeProject(typed);
        return TypedDirectory::Loaded;
    }
    // A directory without settings of its own takes over the settings on show.
    m_loadedDir = typed;
    // With no file of its own nothing is unreadable; the shown settings go there at the next save.
    m_settingsUnreadable = false;
    addToDirectoryHistory(typed);
    return TypedDirectory::Adopted;
}

// The gate for each action. It returns false while a step runs, after loading a project for a
// typed path, or when the project directory does not exist, the last with an error dialog. On
// success the reporter's messages are placed at the window's centre.
bool TfrmTransMain::prepareAction()
{
    if (m_step != WorkbenchStep::Idle)
        return false;
    // A project just loaded for a typed path is shown first; the user then starts the
    // action on what the window shows.
    if (syncTypedProjectDirectory() == TypedDirectory::Loaded)
        return false;
    if (m_loadedDir.isEmpty() || !QFileInfo(projectDir()).isDir()) {
        ErrorDialog(DialogMessage::fromPattern(_("Directory %s doesn't exist"), {shown(m_loadedDir)}));
        return false;
    }
    m_reporter->setMessagePosition(MainFormCenterPos);
    return true;
}

// The tooltip shows the whole list when it is wider than the visible edit, e.g. a 600-pixel list
// in a 300-pixel edit; otherwise it explains the format.
void TfrmTransMain::updateFileListHint()
{
    const QString list = cbFiles->currentText();
    const bool wider = cbFiles->fontMetrics().horizontalAdvance(list) > cbFiles->lineEdit()->width();
    cbFiles->setToolTip(wider ? list : _("Insert filenames separated by commas"));
}

void TfrmTransMain::btProjDirClick()
{
    const std::optional<QString> dir =
        chooseDirectory(_("Select project source directory"), false, QString(), normalizeDelimiters(cbProjDir->currentText()));
    if (dir)
        changeProject(*dir);
}

void TfrmTransMain::cbProjDirSelect(int index)
{
    // activated can report -1, and the project must not change while a step uses its settings.
    if (index < 0 || m_step != WorkbenchStep::Idle)
        return;
    changeProject(cbProjDir->itemText(index));
}

void TfrmTransMain::cbProjDirEnter()
{
    // Enter only loads or adopts the typed directory; no action starts.
    if (m_step == WorkbenchStep::Idle)
        syncTypedProjectDirectory();
}

void TfrmTransMain::pmiEditListClick()
{
    EditHistList(MousePos(), _("Project directories"), _("Project directory:"), cbProjDir);
}

void TfrmTransMain::pmiClearListClick()
{
    if (!ConfirmDialog(MousePos(), DialogMessage(_("Clear whole directory list?"))))
        return;
    // Clearing empties the history only; the loaded project stays as it is.
    setComboHistory(cbProjDir, {});
}

// ---- Files to scan ----

void TfrmTransMain::rbMaskClick()
{
    pcFiles->setCurrentIndex(0);
}

void TfrmTransMain::rbFilesClick()
{
    pcFiles->setCurrentIndex(1);
}

void TfrmTransMain::btDefMaskClick()
{
    // The preset list opens just below the button's left edge; a choice runs the handler connected
    // in FormShow.
    m_maskPresets->ShowList(BottomLeftPos(btDefMask, 0, 2));
}

void TfrmTransMain::cbRecurseClick()
{
    // The recursion box decides whether ExcludeDirs is enabled.
    updateEnables();
}

void TfrmTransMain::bbExcludeClick()
{
    // Before any project is loaded, the dialog starts in the user folder.
    const QString base = m_loadedDir.isEmpty() ? UserPath : projectDir();
    // The desktop's folder dialog picks one folder; each further use adds one more.
    QFileDialog dialog(this, _("Select subdirectories to be excluded"), base);
    dialog.setObjectName(QStringLiteral("ExcludeDirsDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, _("Select"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList relative;
    for (const QString &dir : dialog.selectedFiles())
        relative << QDir(base).relativeFilePath(excludeTrailingDelimiter(dir));
    const QString current = ExcludeDirs->text();
    const QString added = relative.join(QLatin1Char(','));
    // Appended after a comma, never replacing earlier exclusions: "bin" plus "src/old" gives
    // "bin,src/old".
    ExcludeDirs->setText(current.isEmpty() ? added : current + QLatin1Char(',') + added);
}

void TfrmTransMain::btnNewClick()
{
    editFileList(false);
}

void TfrmTransMain::btnEditClick()
{
    // Editing an empty list is the same as creating a new one.
    editFileList(!cbFiles->currentText().isEmpty());
}

// The filter is each preset plus "all", joined by ";;" as Qt file dialogs expect, e.g. "Name
// (*.pas *.inc);;all (*)". An empty result changes nothing. Otherwise the list becomes the current
// history entry, and the project is saved at once, after a typed directory has been settled.
void TfrmTransMain::editFileList(bool existing)
{
    QStringList filters;
    for (const MaskPreset &preset : maskPresets())
        filters << preset.name + QStringLiteral(" (") + preset.mask + QLatin1Char(')');
    filters << _("all") + QStringLiteral(" (*)");
    const QString title = existing ? _("Edit file list") : _("Create new file list");
    const QString list = fileListDialog().Execute(title, filters.join(QStringLiteral(";;")), projectDir(),
                                                   existing ? cbFiles->currentText() : QString());
    if (list.isEmpty())
        return;
    AddToHistory(cbFiles, list);
    updateFileListHint();
    syncTypedProjectDirectory();
    saveLoadedProject();
}

void TfrmTransMain::rbDefaultClick()
{
    // Leaving the other domain empties its name, so switching back starts blank.
    OutputName->clear();
    updateEnables();
}

void TfrmTransMain::rbOtherClick()
{
    updateEnables();
}

void TfrmTransMain::rbSingleClick()
{
    setCaption(laTargetDir, _("Directory of project executables:"));
    updateEnables();
}

void TfrmTransMain::rbMultiClick()
{
    setCaption(laTargetDir, _("Parent directory holding the project executables:"));
    updateEnables();
}

void TfrmTransMain::btCopyDirClick()
{
    // The chooser starts at the current target. Without one it starts at extractFilePath of the
    // project directory text, and the project directory is its home.
    QString start = normalizeDelimiters(edTargetDir->text());
    if (trimmed(start).isEmpty())
        start = extractFilePath(normalizeDelimiters(cbProjDir->currentText()));
    const std::optional<QString> dir = chooseDirectory(_("Select program directory of project"), false,
                                                       normalizeDelimiters(cbProjDir->currentText()), start);
    if (dir)
        edTargetDir->setText(shown(*dir));
}

void TfrmTransMain::btCompilerOutputClick()
{
    const QString project = normalizeDelimiters(cbProjDir->currentText());
    QString start = normalizeDelimiters(edCompilerOutput->text());
    // A relative output directory is read against the project: "lib" in project "/p" starts the
    // chooser at "/p/lib".
    if (trimmed(start).isEmpty())
        start = project;
    else if (!isAbsolutePath(start))
        start = includeTrailingDelimiter(project) + start;
    const std::optional<QString> dir =
        chooseDirectory(_("Select the unit output directory of the compiler"), false, project, start);
    if (dir)
        edCompilerOutput->setText(shown(*dir));
}

// ---- The language list ----

LanguageEntry TfrmTransMain::entryAt(int row) const
{
    // The entry is packed into a 16-bit word under EntryRole. A row that does not exist gives a
    // default entry.
    const QListWidgetItem *item = lbLang->item(row);
    return item ? LanguageEntry::fromWord(quint16(item->data(LanguageListDelegate::EntryRole).toUInt()))
                : LanguageEntry();
}

void TfrmTransMain::setEntryAt(int row, LanguageEntry entry)
{
    if (QListWidgetItem *item = lbLang->item(row)) {
        item->setData(LanguageListDelegate::EntryRole, uint(entry.word()));
        // The text is the display name at the entry's position; value() gives an empty string for
        // a position outside the list.
        item->setText(m_languages.displayTexts().value(entry.listPosition()));
    }
}

void TfrmTransMain::appendEntry(LanguageEntry entry)
{
    auto *item = new QListWidgetItem(lbLang);
    // Same data and text as setEntryAt, for a new item at the end of the list.
    item->setData(LanguageListDelegate::EntryRole, uint(entry.word()));
    item->setText(m_languages.displayTexts().value(entry.listPosition()));
}

QList<int> TfrmTransMain::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : lbLang->selectionModel()->selectedIndexes())
        rows << index.row();
    // selectedIndexes has no fixed order. Sorted rows let bbRemClick delete from the end, so the
    // earlier rows keep their numbers.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TfrmTransMain::focusedRow() const
{
    const int row = lbLang->currentRow();
    // currentRow is -1 when no row is current; the range check gives -1 for any row outside the
    // list as well.
    return row >= 0 && row < lbLang->count() ? row : -1;
}

void TfrmTransMain::showEntryOptions()
{
    // Mirrors the focused row into the language-dependent groups; with no focused row the labels
    // empty and the boxes untick. setChecked does not emit clicked, so this never writes back
    // through cbLangOptionClick.
    const int row = focusedRow();
    const LanguageEntry entry = row >= 0 ? entryAt(row) : LanguageEntry();
    const QString text = row >= 0 ? lbLang->item(row)->text() : QString();
    laMergeLanguage->setText(text);
    laSaveLanguage->setText(text);
    cbMergeAutoComments->setChecked(row >= 0 && entry.keepAutoComments());
    cbMergeHistory->setChecked(row >= 0 && entry.keepObsolete());
    cbBackup->setChecked(row >= 0 && entry.createBackup());
}

void TfrmTransMain::markIncomplete(int row, bool incomplete)
{
    // Rows outside the list are ignored, so callers may pass a row that has just gone.
    if (row < 0 || row >= lbLang->count())
        return;
    LanguageEntry entry = entryAt(row);
    entry.setIncomplete(incomplete);
    setEntryAt(row, entry);
}

// The language's mark and its bar follow its file as it is now.
void TfrmTransMain::showTranslationState(int row)
{
    QListWidgetItem *item = lbLang->item(row);
    if (!item)
        return;
    // No progress, because the file is missing or unreadable, clears the bars, the tooltip and the
    // incomplete mark.
    const std::optional<TranslationProgress> progress = TranslationProgressOf(translationOf(row));
    markIncomplete(row, progress && progress->incomplete);
    item->setData(LanguageListDelegate::TranslatedRole, progress ? QVariant(progress->translated) : QVariant());
    item->setData(LanguageListDelegate::FuzzyRole, progress ? QVariant(progress->fuzzy) : QVariant());
    item->setData(LanguageListDelegate::UntranslatedRole, progress ? QVariant(progress->untranslated) : QVariant());
    // For example "120 translated, 3 fuzzy, 7 untranslated".
    item->setToolTip(progress ? fmt(_("%u translated, %u fuzzy, %u untranslated"),
                                    {progress->translated, progress->fuzzy, progress->untranslated})
                              : QString());
}

void TfrmTransMain::checkTranslations()
{
    for (int row = 0; row < lbLang->count(); ++row)
        showTranslationState(row);
    // One repaint after all rows, since the delegate draws the bars from the item data.
    lbLang->viewport()->update();
}

void TfrmTransMain::lbLangClick()
{
    showEntryOptions();
    updateEnables();
}

void TfrmTransMain::lbLangDblClick()
{
    btPoEditClick();
}

void TfrmTransMain::cbLangOptionClick()
{
    const int row = focusedRow();
    if (row < 0)
        return;
    // All three options are read back together, so the entry always matches the boxes. A change of
    // option also clears the incomplete mark.
    LanguageEntry entry = entryAt(row);
    entry.setOption(LanguageEntry::KeepAutoComments, cbMergeAutoComments->isChecked());
    entry.setOption(LanguageEntry::KeepObsolete, cbMergeHistory->isChecked());
    entry.setOption(LanguageEntry::CreateBackup, cbBackup->isChecked());
    entry.setIncomplete(false);
    setEntryAt(row, entry);
}

void TfrmTransMain::sbSetAllBuClick()
{
    for (int row = 0; row < lbLang->count(); ++row) {
        LanguageEntry entry = entryAt(row);
        // Every row gets CreateBackup as its whole options number, unlike cbLangOptionClick, which
        // sets options one by one. showEntryOptions then shows the focused row's result.
        entry.setOptionsNumber(LanguageEntry::CreateBackup);
        entry.setIncomplete(false);
        setEntryAt(row, entry);
    }
    showEntryOptions();
}

void TfrmTransMain::bbAddClick()
{
    // cbLanguage's index is a position in m_languages; -1 means no language is chosen.
    const int position = cbLanguage->currentIndex();
    if (position < 0)
        return;
    // A new entry starts with options number 0 and becomes the only selected row.
    appendEntry(LanguageEntry(position, 0));
    lbLang->setCurrentRow(lbLang->count() - 1, QItemSelectionModel::ClearAndSelect);
    showEntryOptions();
    updateEnables();
}

void TfrmTransMain::bbRemClick()
{
    const QList<int> rows = selectedRows();
    // From the highest row down, so each takeItem leaves the lower numbers valid: rows 1 and 3
    // remove 3, then 1.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        delete lbLang->takeItem(*it);
    if (lbLang->count() > 0)
        lbLang->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    showEntryOptions();
    updateEnables();
}

void TfrmTransMain::bbUpClick()
{
    const int row = focusedRow();
    // Row 0 cannot move up. The moved item stays current and is the only one selected.
    if (row <= 0)
        return;
    QListWidgetItem *item = lbLang->takeItem(row);
    lbLang->insertItem(row - 1, item);
    lbLang->setCurrentRow(row - 1, QItemSelectionModel::ClearAndSelect);
}

void TfrmTransMain::bbDownClick()
{
    const int row = focusedRow();
    // The last row cannot move down.
    if (row < 0 || row >= lbLang->count() - 1)
        return;
    QListWidgetItem *item = lbLang->takeItem(row);
    lbLang->insertItem(row + 1, item);
    lbLang->setCurrentRow(row + 1, QItemSelectionModel::ClearAndSelect);
}

void TfrmTransMain::bbImportClick()
{
    // The chooser starts in the parent of the project directory. A directory whose file cannot be
    // opened reopens the chooser there; any other error ends the import. An empty import becomes
    // one entry for "de", or position 0. The imported list replaces the current one rather than
    // joining it.
    QString start = extractFilePath(excludeTrailingDelimiter(projectDir()));
    QList<LanguageEntry> entries;
    for (;;) {
        const std::optional<QString> dir =
            chooseDirectory(_("Select project directory for the import"), false, start, start);
        if (!dir)
            return;
        try {
            entries = ImportLanguageList(*dir, m_languages);
            break;
        } catch (const EFOpenError &e) {
            ErrorDialog(DialogMessage(e.message()));
            // The next round starts in the directory the user just chose.
            start = *dir;
        } catch (const Exception &e) {
            ErrorDialog(DialogMessage(e.message()));
            return;
        }
    }
    if (entries.isEmpty())
        entries.append(LanguageEntry(std::max(0, m_languages.find(QStringLiteral("de"))), 0));
    lbLang->clear();
    for (const LanguageEntry &entry : std::as_const(entries))
        appendEntry(entry);
    lbLang->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    showEntryOptions();
    updateEnables();
}

void TfrmTransMain::btSelAllClick()
{
    // Selects every row; the current row stays where it was.
    lbLang->selectAll();
}

void TfrmTransMain::btSelNoneClick()
{
    if (lbLang->count() == 0)
        return;
    // The first row ends up current and selected, so the language-dependent options still have a
    // row to show.
    lbLang->clearSelection();
    lbLang->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
}

void TfrmTransMain::btUpdateClick()
{
    if (!prepareAction())
        return;
    // Runs as a step, so the controls are disabled and the cursor busy while every file is read.
    const RunningStep step(*this, WorkbenchStep::CheckingTranslations);
    checkTranslations();
}

void TfrmTransMain::btStatusClick()
{
    const int row = focusedRow();
    if (row < 0 || !prepareAction())
        return;
    // Execute reports whether the translation counts as incomplete.
    const bool incomplete = m_statDialog->Execute(translationOf(row));
    // Only counts of this translation may mark it.
    if (m_statDialog->loaded()) {
        showTranslationState(row);
        markIncomplete(row, incomplete);
    }
}

// The findings of the selected translations (all, when none is selected) in the log,
// language by language, with the project's release thresholds for completeness.
void TfrmTransMain::btCheckClick()
{
    // The selected rows in order, or every row when none is selected; an empty list leaves nothing
    // to check.
    QList<int> rows = selectedRows();
    if (rows.isEmpty())
        for (int row = 0; row < lbLang->count(); ++row)
            rows.append(row);
    if (rows.isEmpty() || !prepareAction())
        return;
    // An unreadable file counts as one error; each finding counts by its severity.
    int errors = 0, warnings = 0;
    for (const int row : std::as_const(rows)) {
        const QString code = m_languages.code(entryAt(row).listPosition());
        const QString translation = translationOf(row);
        m_reporter->appendLog(fmt(_("Checking %s (%s)"), {lbLang->item(row)->text(), QDir::toNativeSeparators(translation)}));
        CheckOptions options;
        // The thresholds come from the project, per language code.
        const ReleaseThresholds thresholds = ReadReleaseThresholds(projectDir(), code);
        options.minTranslatedPercent = thresholds.minTranslatedPercent;
        options.maxFuzzy = thresholds.maxFuzzy;
        const CheckedFile checked = CheckTranslationFile(translation, options);
        if (!checked.error.isEmpty()) {
            m_reporter->appendLog(QStringLiteral("  ") + checked.error);
            ++errors;
            continue;
        }
        for (const CheckFinding &f : checked.findings) {
            (f.severity == CheckSeverity::Error ? errors : warnings)++;
            m_reporter->appendLog(QStringLiteral("  ") + fmt(_("line %d: %s: [%s] %s"),
                                                             {f.line, CheckSeverityName(f.severity), f.id, f.message}));
        }
        m_reporter->appendLog(QStringLiteral("  ") + FindingCountText(checked));
        // Events are handled after each language, so its lines show before the next file is read.
        m_reporter->processEvents();
    }
    m_reporter->appendLog(QString());
    // A closing empty line separates the run in the log from what follows.
    m_reporter->setStatus(fmt(_("Check: %d errors, %d warnings"), {errors, warnings}));
}

void TfrmTransMain::cbPoEditClick()
{
    btMerge->setIcon(style()->standardIcon(cbPoEdit->isChecked() ? QStyle::SP_FileDialogDetailedView
                                                                 : QStyle::SP_DialogApplyButton));
}

// ---- Actions ----

void TfrmTransMain::btExtractClick()
{
    // While a template extraction runs, this button cancels it; m_templateAction is set only for
    // the length of the run.
    if (m_templateAction) {
        m_templateAction->cancel();
        return;
    }
    if (!prepareAction())
        return;
    // The project's settings are saved beside the window as well: a safe save waits for
    // the disk.
    std::function<void()> saveProject = [] {};
    // The save is prepared here, with copies of the directory, the settings and the languages
    // captured by value, so the other thread never reads the controls.
    if (!m_loadedDir.isEmpty() && !m_settingsUnreadable)
        saveProject = [dir = m_loadedDir, settings = currentSettings(), languages = m_languages] {
            SaveProjectSettings(dir, settings, languages);
        };
    std::optional<QString> unsaved;
    {
        const RunningStep step(*this, WorkbenchStep::CreatingTemplate);
        meProgress->clear();
        // Errors shown during the run are counted, so the save's message appears afterwards only
        // if the run showed none of its own. With 2 before and 3 after, the stored message is
        // dropped.
        const int errorsBefore = m_reporter->errorsShown();
        {
            // The extraction runs beside the window, which stays responsive on its own;
            // reports and the overwrite question come back to this thread.
            QueuedReporter reporter(*m_reporter);
            TemplateRunOptions options;
            options.jobs = m_templateJobs;
            TemplateAction action(projectDir(), currentSettings(), reporter, options);
            // Points at the local action only until the run returns; it is cleared before the
            // action goes out of scope.
            m_templateAction = &action;
            RunOnThreadOfItsOwn([&] {
                // A project folder that cannot be written fails the extraction as well:
                // the user hears of it once, from the extraction; the log keeps both.
                try {
                    saveProject();
                } catch (const Exception &e) {
                    unsaved = e.message();
                    reporter.appendLog(QStringLiteral("*** ") + e.message());
                }
                action.run();
            });
            m_templateAction = nullptr;
        }
        if (m_reporter->errorsShown() != errorsBefore)
            unsaved.reset();
    }
    // Shown after RunningStep has ended, so the window is idle again behind the dialog.
    if (unsaved)
        ErrorDialog(DialogMessage(*unsaved));
}

void TfrmTransMain::btMergeClick()
{
    // Merges the selected rows. The callback's index is a row as well, which showTranslationState
    // takes.
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || !prepareAction())
        return;
    const RunningStep step(*this, WorkbenchStep::Merging);
    MergeRunOptions options;
    options.editAfterMerge = cbPoEdit->isChecked();
    // Each merged language shows its new state at once.
    options.languageChanged = [this](int index) {
        showTranslationState(index);
        lbLang->viewport()->update();
    };
    MergeAction action(projectDir(), currentSettings(), m_languages, *m_reporter, options);
    action.run(rows);
}

// Opens the focused translation with the desktop's program for its type and waits. The row then
// reads its state again, since the file may have changed.
void TfrmTransMain::btPoEditClick()
{
    const int row = focusedRow();
    if (row < 0 || !prepareAction())
        return;
    const QString translation = translationOf(row);
    const QStringList command = openCommandForDocument(translation);
    if (command.isEmpty()) {
        ErrorDialog(DialogMessage(fmt(_("No program was found that opens %s.\n\nInstall a PO editor or a text editor, "
                                        "or make one the default application for this type of file "
                                        "(xdg-mime default)."),
                                      {shown(translation)})));
        return;
    }
    waitForEditor(command);
    showTranslationState(row);
}

void TfrmTransMain::btEditClick()
{
    const int row = focusedRow();
    if (row < 0 || !prepareAction())
        return;
    const QString translation = translationOf(row);
    // The configured editor, or one that can be found; an empty command means there is none.
    const QStringList command = textEditorCommand(TextEditor, translation);
    if (command.isEmpty()) {
        showNoTextEditor();
        return;
    }
    waitForEditor(command);
    showTranslationState(row);
}

// The window waits for the editor, saying so; closing it ends the wait, not the editor.
void TfrmTransMain::waitForEditor(const QStringList &command)
{
    const RunningStep step(*this, WorkbenchStep::Editing);
    // Only the program's file name is shown: "/usr/bin/editor" gives "editor".
    laProgress->setText(fmt(_("Waiting for %s to end"), {QFileInfo(command.first()).fileName()}));
    // The wait ends when the program exits or the reporter reports cancelled, which a close during
    // the step sets through m_closeRequested. False means the program could not be started.
    if (!RunAndWait(command, [this] { return m_reporter->isCancelled(); }))
        laProgress->setText(fmt(_("%s could not be started"), {shown(command.first())}));
    else
        laProgress->clear();
}

void TfrmTransMain::showNoTextEditor()
{
    ErrorDialog(DialogMessage(_("No text editor was found.\n\nInstall one, make one the default application for text "
                                "files (xdg-mime default), or name one as Editor in the settings file of Lexdesk.")));
}

void TfrmTransMain::btEditIgnoreClick()
{
    if (!prepareAction())
        return;
    // Opens the project's ignore catalogue and then the template, without waiting. The editor
    // check uses the first command only; both commands come from the same TextEditor.
    const QStringList ignores = textEditorCommand(TextEditor, projectDir() + IgnoreCatalogue);
    if (ignores.isEmpty()) {
        showNoTextEditor();
        return;
    }
    RunDetached(ignores);
    RunDetached(textEditorCommand(TextEditor, templatePath()));
}

void TfrmTransMain::btCopyClick()
{
    // Copies the selected rows. Without a target directory the user is asked first, and a cancel
    // leaves it empty, so programFolder gives an empty folder.
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || !prepareAction())
        return;
    if (trimmed(edTargetDir->text()).isEmpty())
        btCopyDirClick();
    const RunningStep step(*this, WorkbenchStep::Copying);
    CompileRunOptions options;
    options.targetDir = programFolder();
    // The tool's output lines are kept in ErrorOutput, and the action can save the project through
    // writeLoadedProject.
    options.toolOutput = [this](int, const QStringList &lines) { ErrorOutput = lines; };
    options.saveSettings = [this] { writeLoadedProject(); };
    CompileAction action(projectDir(), currentSettings(), m_languages, *m_reporter, options);
    action.run(rows);
}

void TfrmTransMain::btAssembleClick()
{
    // Enabled only with single-directory copying (see updateEnables). The chooser opens near the
    // button, and the release gate is built from the current settings.
    if (!prepareAction())
        return;
    const RunningStep step(*this, WorkbenchStep::Embedding);
    WindowEmbedChooser chooser(this, TopRightPos(btAssemble, 0, -100));
    runEmbedAction(programFolder(), chooser, *m_reporter, ProjectReleaseGate(projectDir(), currentSettings()));
}

// A relative folder lies in the project. No folder (the chooser cancelled) stays none:
// made absolute it would name the project itself, which nobody chose.
QString TfrmTransMain::programFolder() const
{
    const QString text = edTargetDir->text();
    // "bin" in project "/p/" gives "/p/bin", following the rule in the comment above.
    return trimmed(text).isEmpty() ? QString() : expandFileName(normalizeDelimiters(text), projectDir());
}

// ---- Small commands ----

void TfrmTransMain::btnClipBoardClick()
{
    // Copies the selection, or the whole log when nothing is selected. selectedText separates
    // lines with U+2029, which becomes a newline. The selection is cleared afterwards.
    QTextCursor cursor = meProgress->textCursor();
    QString text = cursor.hasSelection() ? cursor.selectedText() : meProgress->toPlainText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QGuiApplication::clipboard()->setText(text);
    cursor.clearSelection();
    meProgress->setTextCursor(cursor);
}

void TfrmTransMain::btnHelpClick()
{
    m_help.OpenHelpTopic(LexdeskHelpTopic);
}

void TfrmTransMain::btnManualClick()
{
    OpenManual(m_paths.programFolder);
}

void TfrmTransMain::btnInfoClick()
{
    InfoDialog(BottomLeftPos(btExtract, 0, 10),
               DialogMessage(ProgVersName + QStringLiteral(" - ") + ProgVersDate + QLatin1Char('\n') + m_copyright
                             + QLatin1Char('\n') + _("Contact: the Lexmint developers")));
}

// Quitting settles the typed directory, saves the project, then closes. A close from the title bar
// goes through closeEvent alone, which writes the program settings but not the project.
void TfrmTransMain::EndeBtnClick()
{
    if (m_step != WorkbenchStep::Idle)
        return;
    syncTypedProjectDirectory();
    saveLoadedProject();
    close();
}

void TfrmTransMain::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open; RunningStep's destructor posts the close again
    // once the step has ended.
    if (m_step != WorkbenchStep::Idle) {
        // The running step stops first; the window closes when it has ended.
        m_closeRequested = true;
        m_cancelRequested = true;
        if (m_templateAction)
            m_templateAction->cancel();
        event->ignore();
        return;
    }
    // Help windows close first, then the program settings are written, before the base class
    // accepts the close.
    m_help.closeAll();
    writeProgramSettings();
    QMainWindow::closeEvent(event);
}

// ---- Enable rules ----

void TfrmTransMain::updateEnables()
{
    // Derives every enable state and changeable caption from the step, the selection and a few
    // checkboxes. It keeps no state of its own, so it can be called after any change of these.
    const bool idle = m_step == WorkbenchStep::Idle;
    const int selected = int(selectedRows().size());
    const bool one = selected == 1;
    const bool focused = focusedRow() >= 0;
    const bool any = lbLang->count() > 0;

    // The project's settings are in use while a step runs.
    paFiles->setEnabled(idle);
    gbCopy->setEnabled(idle);
    pcOptions->setEnabled(idle);

    // The button that starts a template creation stops a running one.
    const bool extracting = m_step == WorkbenchStep::CreatingTemplate;
    setCaption(btExtract, extracting ? _("Cancel template creation") : _("Create template from project sources"));
    btExtract->setIcon(style()->standardIcon(extracting ? QStyle::SP_BrowserStop : QStyle::SP_FileDialogNewFolder));
    // The whole window shows the busy cursor during a step, except the extract button while it
    // serves as the cancel button.
    if (idle)
        unsetCursor();
    else
        setCursor(Qt::BusyCursor);
    if (extracting)
        btExtract->setCursor(Qt::ArrowCursor);
    else
        btExtract->unsetCursor();

    btPoEdit->setEnabled(idle && one);
    // Moving acts on the focused row and is enabled only when exactly one row is selected.
    bbUp->setEnabled(one);
    bbDown->setEnabled(one);
    // Singular or plural captions follow the number of selected rows: one row keeps the singular.
    setCaption(btMerge, one ? _("Merge translation with template") : _("Merge translations with template"));
    setCaption(btCopy,
               one ? _("Copy MO file to binary folder of project") : _("Copy MO files to binary folder of project"));
    btMerge->setEnabled(idle && selected > 0);
    btCopy->setEnabled(idle && selected > 0);
    btEdit->setEnabled(idle && focused);
    btEditIgnore->setEnabled(idle);
    // During an extraction the extract button stays enabled, since it then cancels.
    btExtract->setEnabled(idle || m_step == WorkbenchStep::CreatingTemplate);
    btAssemble->setEnabled(idle && rbSingle->isChecked());
    EndeBtn->setEnabled(idle);
    // Its message box would hold the running step until it is closed.
    btnInfo->setEnabled(idle);

    // Exclusions matter only when subdirectories are scanned.
    ExcludeDirs->setEnabled(cbRecurse->isChecked());
    OutputName->setEnabled(rbOther->isChecked());

    // Commands on the focused or selected entries have nothing to act on in an empty list.
    bbRem->setEnabled(selected > 0);
    btSelAll->setEnabled(any);
    btSelNone->setEnabled(any);
    btStatus->setEnabled(focused);
    btCheck->setEnabled(any);
    btUpdate->setEnabled(any);
    sbSetAllBu->setEnabled(any);
    for (QCheckBox *option : {cbMergeAutoComments, cbMergeHistory, cbBackup})
        option->setEnabled(focused);

    // Mnemonics are assigned after the captions above may have changed.
    AssignMnemonics(this);
}

// ---- Start ----

std::unique_ptr<TfrmTransMain> StartWorkbench()
{
    // InitPaths runs first; WorkbenchPaths::fromStartup then reads the startup values to build the
    // window's paths.
    InitPaths(QStringLiteral("Lexdesk/"), QString(), {QStringLiteral("delphi10"), QStringLiteral("units")});
    return std::make_unique<TfrmTransMain>(WorkbenchPaths::fromStartup());
}

} // namespace lexmint
