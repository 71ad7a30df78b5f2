/*
 * Compares a PO file being edited with a second PO file of changed translations: the differing
 * entries are shown one at a time and can be copied, typed over, undone and saved. TfrmMain owns
 * the TCompareModel m_model, which loads, compares and stores. The window serves as the model's
 * CompareView, answering its questions with dialogs and showing its status in laEntry. The
 * constructor reads the settings and the starting pair (FormCreate), may load both files on a
 * second thread while buildControls runs, then applies the settings; the first show queues
 * FormShow, which finishes loading or asks for missing files. Each change of file or entry ends in
 * refresh or ShowEntry, which redraw the fields from the model and set the buttons.
 */
#include "compare/PoCompMain.h"

#include "check/TranslationChecks.h"
#include "compare/CompareGlyphs.h"
#include "compare/TextEingabe.h"
#include "dialogs/EditHistListDialog.h"
#include "frame/AppPaths.h"
#include "frame/DropDownRows.h"
#include "frame/FileDialogs.h"
#include "frame/HelpTopics.h"
#include "dialogs/HistoryCombo.h"
#include "frame/InitProg.h"
#include "frame/MessageDialogs.h"
#include "frame/Mnemonics.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "frame/VersionInfo.h"
#include "frame/WindowShortcut.h"
#include "merge/MergeTranslation.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/HeapTuning.h"
#include "platform/Paths.h"
#include "platform/ShellOpen.h"
#include "platform/Text.h"
#include "uitranslate/UiText.h"

#include <lexmint_version.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QGroupBox>

#include <algorithm>
#include <future>
#include <utility>
#include <limits>

namespace lexmint {

namespace {

// Only how many rows the drop-down shows at once; the list itself has no cap, since addEditFile
// passes the largest int as its limit.
constexpr int EditListCount = 15;   // rows the edited-file box shows

// Plural forms are joined by U+0000, which a text field cannot show or take; between
// forms the fields show a broken bar (a character every font has), and in a plural
// entry's typed translation it stands for the separator again.
constexpr QChar FormMark = QChar(0x00A6);

// Swaps every plural separator for FormMark so a field can show the forms; storedText undoes it,
// so a two-form string comes back unchanged after a round trip.
QString shownText(const QString &text)
{
    QString shown = text;
    shown.replace(PluralSeparator, FormMark);
    return shown;
}

// The reverse of shownText; bbSaveChangesClick applies it only to plural msgids, so a broken bar
// typed into a singular translation is kept as a broken bar.
QString storedText(const QString &text)
{
    QString stored = text;
    stored.replace(FormMark, PluralSeparator);
    return stored;
}

// Sets the object name and hands the same widget back, so creating and naming a widget fit into
// one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The absolute folder of a name after its delimiters are normalised and it is expanded; an empty
// name gives an empty string, which SelectCompFile replaces with UserPath.
QString folderOf(const QString &file)
{
    return file.isEmpty() ? QString() : QFileInfo(expandFileName(normalizeDelimiters(file))).absolutePath();
}

// True only for a non-empty name that leads to an existing regular file; a folder counts as
// missing.
bool isExistingFile(const QString &file)
{
    return !file.isEmpty() && QFileInfo(expandFileName(normalizeDelimiters(file))).isFile();
}

// "po files|*.po|all|*.*" as the file dialog's filters.
QStringList nameFilters(const QString &pairs)
{
    // Parts are taken two at a time as caption and pattern, and an odd last part without a pattern
    // is dropped. "po files|*.po|all|*.*" gives "po files (*.po)" and "all (*)".
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        // "*.*" becomes "*" so that files without an extension match as well; semicolons between
        // patterns become the spaces Qt's filter syntax expects.
        pattern.replace(QLatin1String("*.*"), QLatin1String("*"));
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters;
}

// Collects what a load on another thread reports, for the window to show afterwards.
// At the start there is nothing to ask: nothing has been changed yet.
class StatusRecorder : public CompareView {
public:
    // Holds only the last status that was set; the constructor hands it to the real label once the
    // load has ended.
    QString status;
    void setStatus(const QString &text) override { status = text; }
    // Each question gets Cancel or false and each error is dropped, so the load on the worker
    // thread opens no dialog through this view.
    SaveAnswer askSaveChanges(const QString &) override { return SaveAnswer::Cancel; }
    DiskAnswer askDiskChange(const QString &) override { return DiskAnswer::Cancel; }
    bool askYesNo(const QString &) override { return false; }
    void showError(const QString &) override {}
};

// A shortcut, when one is given, goes into the tooltip in the platform's notation, e.g. "First
// entry (Alt+Home)". Tab focus only, so clicking a button leaves the focus in the field being
// edited.
QToolButton *toolButton(QWidget *parent, const char *name, const QIcon &icon, const QString &hint,
                        const QKeySequence &shortcut = {})
{
    auto *b = named(new QToolButton(parent), name);
    b->setIcon(icon);
    b->setToolTip(shortcut.isEmpty() ? hint
                                     : hint + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText)
                                           + QLatin1Char(')'));
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// The desktop theme's icon of that name, or the style's standard icon when the theme has none.
QIcon themed(const char *name, QStyle::StandardPixmap fallback, const QWidget *w)
{
    return QIcon::fromTheme(QLatin1String(name), w->style()->standardIcon(fallback));
}

} // namespace

// The order matters: FormCreate sets EditFile and CompFile, which the load needs. While the model
// is on the other thread it reports to a StatusRecorder, and the window becomes its view again
// only after get() has joined the load.
TfrmMain::TfrmMain(const QStringList &arguments, const QString &helpFolder, const QString &iniName, QWidget *parent)
    : QWidget(parent), m_help(this, helpFolder)
{
    // Set before FormCreate, which fills in a default name only when this is empty.
    IniName = iniName;
    const CompareSettings settings = FormCreate(arguments);
    // Reading the two files and building the controls need each other's results only
    // when the window is shown, so both go on at once.
    StatusRecorder reports;
    // Stays invalid when either file is missing; FormShow then asks for the files instead.
    std::future<bool> loading;
    if (isExistingFile(m_model.EditFile) && isExistingFile(m_model.CompFile)) {
        m_model.setView(reports);
        // Runs the full load (true) on a new thread. The lambda holds this, which is safe here
        // only because get() below waits for the load inside the constructor.
        loading = std::async(std::launch::async, [this] { return m_model.LoadAndCompare(true); });
    }
    // Nothing below touches the model before the load has ended.
    buildControls();
    if (loading.valid()) {
        // get() blocks until the load has ended and rethrows anything the load threw.
        m_preloaded = loading.get();
        m_model.setView(*this);
        // Tells FormShow that the files were already read, so it shows them instead of loading
        // again.
        m_preloadTried = true;
        // Only a non-empty status is carried over to laEntry.
        if (!reports.status.isEmpty())
            setStatus(reports.status);
    }
    // Reads the model's file names, so it must come after the load has ended.
    showSettings(settings);
    clearEntry();
    updateButtons();
    // Done last, once every caption exists.
    AssignMnemonics(this);
    // The filter sees the key presses of every window in the application; eventFilter keeps only
    // those in this one, and the destructor removes it again.
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
}

void TfrmMain::buildControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    // Files
    laEditFile = named(new QLabel(_("po file to be edited:"), this), "laEditFile");
    cbEdit = named(new QComboBox(this), "cbEdit");
    cbEdit->setEditable(true);
    // NoInsert: a typed name enters the list only through addEditFile, which keeps each item's
    // comparison file in the item's data.
    cbEdit->setInsertPolicy(QComboBox::NoInsert);
    SetDropDownRows(cbEdit, EditListCount);
    cbEdit->setToolTip(_("List of po files to be edited"));
    laEditFile->setBuddy(cbEdit);
    bbEditFile = toolButton(this, "bbEditFile", themed("document-open", QStyle::SP_DialogOpenButton, this),
                            _("Open po file"));
    bbCopyName = toolButton(this, "bbCopyName", compareGlyph(CompareGlyph::ToRight), _("Copy filepath to right"));
    Label5 = named(new QLabel(_("po file with changed translations:"), this), "Label5");
    cbComp = named(new QComboBox(this), "cbComp");
    cbComp->setEditable(true);
    cbComp->setInsertPolicy(QComboBox::NoInsert);
    // As many rows as addToCompareHistory lets the comparison history hold, so the whole history
    // shows without scrolling.
    SetDropDownRows(cbComp, CompareHistoryMax);
    cbComp->setToolTip(_("List of po files with changed translations"));
    Label5->setBuddy(cbComp);
    bbComp = toolButton(this, "bbComp", themed("document-open", QStyle::SP_DialogOpenButton, this), _("Open po file"));
    // Both boxes open pmFileList on a right-click, on the box and on its line edit alike;
    // openFileListMenu records which box it was, for the menu's actions.
    for (QComboBox *box : {cbEdit, cbComp}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        box->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint &p) { openFileListMenu(box, box->mapToGlobal(p)); });
        connect(box->lineEdit(), &QWidget::customContextMenuRequested, this,
                [this, box](const QPoint &p) { openFileListMenu(box, box->lineEdit()->mapToGlobal(p)); });
    }

    // The entry
    laEntry = named(new QLabel(this), "laEntry");
    QFont bold = laEntry->font();
    bold.setBold(true);
    laEntry->setFont(bold);
    laEntry->setTextFormat(Qt::PlainText);
    // A long message (a load that failed) wraps within two lines instead of widening the
    // window; the whole text is also its tooltip.
    laEntry->setWordWrap(true);
    // The Ignored width keeps a long text from setting the window's width, and the fixed height
    // holds exactly two lines of the bold font.
    laEntry->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    laEntry->setFixedHeight(QFontMetrics(bold).lineSpacing() * 2);
    Label1 = named(new QLabel(_("ID:"), this), "Label1");
    meID = named(new QPlainTextEdit(this), "meID");
    meID->setReadOnly(true);
    Label1->setBuddy(meID);
    Label3 = named(new QLabel(_("Translation:"), this), "Label3");
    Label4 = named(new QLabel(_("Translation:"), this), "Label4");
    laRefLine = named(new QLabel(this), "laRefLine");
    laEdLine = named(new QLabel(this), "laEdLine");
    for (QLabel *l : {laRefLine, laEdLine})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    meRef = named(new QPlainTextEdit(this), "meRef");
    meEdit = named(new QPlainTextEdit(this), "meEdit");
    // Only meRef takes typing; meEdit shows the comparison file's translation.
    meEdit->setReadOnly(true);
    Label3->setBuddy(meRef);
    Label4->setBuddy(meEdit);
    // Tab moves to the next control instead of inserting a tab character.
    for (QPlainTextEdit *m : {meID, meRef, meEdit}) {
        m->setTabChangesFocus(true);
        m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }
    // The default look, restored by clearEntry and used by ShowEntry as the base for its colours.
    m_memoPalette = meRef->palette();
    m_memoFont = meRef->font();

    bbHeader = toolButton(this, "bbHeader", compareGlyph(CompareGlyph::Header), _("Copy header data"));
    bbUndo = toolButton(this, "bbUndo", compareGlyph(CompareGlyph::Undo), _("Undo last change"));
    bbSaveChanges = toolButton(this, "bbSaveChanges", compareGlyph(CompareGlyph::Accept), _("Save changes"));
    bbCopyAll = toolButton(this, "bbCopyAll", compareGlyph(CompareGlyph::CopyAll), _("Copy all different strings"));
    bbCopyId = toolButton(this, "bbCopyId", compareGlyph(CompareGlyph::CopyEntry), _("Copy selected entry"),
                          QKeySequence(Qt::ALT | Qt::Key_Left));
    bbCopyAndNext = toolButton(this, "bbCopyAndNext", compareGlyph(CompareGlyph::CopyAndNext),
                               _("Copy selected entry and go to next"));
    bbFirst = toolButton(this, "bbFirst", compareGlyph(CompareGlyph::First), _("First entry"),
                         QKeySequence(Qt::ALT | Qt::Key_Home));
    bbMUp = toolButton(this, "bbMUp", compareGlyph(CompareGlyph::TenBack), _("10 entries back"),
                       QKeySequence(Qt::ALT | Qt::Key_PageUp));
    bbUp = toolButton(this, "bbUp", compareGlyph(CompareGlyph::Previous), _("Previous entry"),
                      QKeySequence(Qt::ALT | Qt::Key_Up));
    bbDown = toolButton(this, "bbDown", compareGlyph(CompareGlyph::Next), _("Next entry"),
                        QKeySequence(Qt::ALT | Qt::Key_Down));
    bbMDn = toolButton(this, "bbMDn", compareGlyph(CompareGlyph::TenForward), _("10 entries forward"),
                       QKeySequence(Qt::ALT | Qt::Key_PageDown));
    bbLast = toolButton(this, "bbLast", compareGlyph(CompareGlyph::Last), _("Last entry"),
                        QKeySequence(Qt::ALT | Qt::Key_End));

    // The lower strip
    bbEditList = toolButton(this, "bbEditList", themed("document-properties", QStyle::SP_FileDialogListView, this),
                            _("Edit list of po files"));
    bbReload = toolButton(this, "bbReload", themed("view-refresh", QStyle::SP_BrowserReload, this), _("Reload files"));
    bbEditPo = toolButton(this, "bbEditPo", themed("document-edit", QStyle::SP_FileDialogContentsView, this),
                          _("Edit po file"));
    bbSave = toolButton(this, "bbSave", themed("document-save", QStyle::SP_DialogSaveButton, this),
                        _("Save edited file"));
    btnHelp = toolButton(this, "btnHelp", themed("help-contents", QStyle::SP_MessageBoxQuestion, this),
                         _("Show program help"));
    bbInfo = toolButton(this, "bbInfo", themed("help-about", QStyle::SP_MessageBoxInformation, this),
                        _("About the program"));
    bbExit = toolButton(this, "bbExit", themed("application-exit", QStyle::SP_DialogCloseButton, this),
                        _("Quit program"));

    pmFileList = named(new QMenu(this), "pmFileList");
    pmiEditList = pmFileList->addAction(_("Edit list"));
    pmiEditList->setObjectName(QStringLiteral("pmiEditList"));
    pmiClearList = pmFileList->addAction(_("Clear list"));
    pmiClearList->setObjectName(QStringLiteral("pmiClearList"));
    pmFileList->addSeparator();
    pmiCancel = pmFileList->addAction(_("Cancel"));
    pmiCancel->setObjectName(QStringLiteral("pmiCancel"));

    // Layout
    const int gap = scaledPixels(6, this);
    const int iconSize = scaledPixels(20, this);
    // One icon size, scaled to the screen, for every tool button made above.
    for (QToolButton *b : findChildren<QToolButton *>())
        b->setIconSize(QSize(iconSize, iconSize));

    // Two columns of equal stretch: the captions in row 0, each box with its buttons in row 1.
    auto *files = new QGridLayout;
    files->setHorizontalSpacing(gap);
    files->setVerticalSpacing(scaledPixels(2, this));
    files->addWidget(laEditFile, 0, 0);
    files->addWidget(Label5, 0, 1);
    auto *editRow = new QHBoxLayout;
    editRow->setSpacing(scaledPixels(2, this));
    editRow->addWidget(cbEdit, 1);
    editRow->addWidget(bbEditFile);
    editRow->addWidget(bbCopyName);
    auto *compRow = new QHBoxLayout;
    compRow->setSpacing(scaledPixels(2, this));
    compRow->addWidget(cbComp, 1);
    compRow->addWidget(bbComp);
    files->addLayout(editRow, 1, 0);
    files->addLayout(compRow, 1, 1);
    files->setColumnStretch(0, 1);
    files->setColumnStretch(1, 1);

    // The fields ask for the lines a usual entry needs and grow with the window; on a
    // small screen they give up lines down to a few, and the two translations share the
    // width the user gives them.
    const QFontMetrics fm(meRef->font());
    // Wide enough for about 52 average characters, but not less than 380 scaled pixels.
    const int memoWidth = std::max(scaledPixels(380, this), fm.averageCharWidth() * 52);
    // The height of n text lines plus the frame and the document margin on both sides and 2
    // pixels. With 16-pixel lines, a 1-pixel frame and a margin of 4, three lines give 48 + 2 + 8
    // + 2 = 60.
    const auto memoHeight = [&](int lines) {
        return fm.lineSpacing() * lines + 2 * meRef->frameWidth() + 2 * int(meRef->document()->documentMargin()) + 2;
    };
    // These minimums, 2 lines for the ID and 3 lines and 12 characters for each translation, are
    // the floor a small screen can shrink the fields to.
    meID->setMinimumHeight(memoHeight(2));
    meID->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (QPlainTextEdit *m : {meRef, meEdit}) {
        m->setMinimumHeight(memoHeight(3));
        m->setMinimumWidth(fm.averageCharWidth() * 12);
        m->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    // A caption at the left, the line number at the right and the field below it, which takes all
    // extra height.
    const auto translationPane = [this](QLabel *caption, QLabel *lineNumber, QPlainTextEdit *memo, const char *name) {
        auto *pane = named(new QWidget(this), name);
        auto *head = new QHBoxLayout;
        head->addWidget(caption);
        head->addStretch();
        head->addWidget(lineNumber);
        auto *column = new QVBoxLayout(pane);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(scaledPixels(2, this));
        column->addLayout(head);
        column->addWidget(memo, 1);
        return pane;
    };
    auto *translations = named(new QSplitter(Qt::Horizontal, this), "spTranslations");
    // Neither pane can be dragged down to nothing, and both start with equal shares of the width.
    translations->setChildrenCollapsible(false);
    translations->setHandleWidth(gap);
    translations->addWidget(translationPane(Label3, laRefLine, meRef, "paRef"));
    translations->addWidget(translationPane(Label4, laEdLine, meEdit, "paEdit"));
    translations->setStretchFactor(0, 1);
    translations->setStretchFactor(1, 1);

    auto *entryButtons = new QHBoxLayout;
    entryButtons->setSpacing(scaledPixels(2, this));
    entryButtons->addWidget(bbHeader);
    entryButtons->addSpacing(gap);
    entryButtons->addWidget(bbUndo);
    entryButtons->addWidget(bbSaveChanges);
    entryButtons->addStretch();
    entryButtons->addWidget(bbCopyAll);
    entryButtons->addWidget(bbCopyId);
    entryButtons->addWidget(bbCopyAndNext);
    entryButtons->addStretch();
    entryButtons->addWidget(bbFirst);
    entryButtons->addWidget(bbMUp);
    entryButtons->addWidget(bbUp);
    entryButtons->addWidget(bbDown);
    entryButtons->addWidget(bbMDn);
    entryButtons->addWidget(bbLast);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *strip = new QHBoxLayout;
    strip->setSpacing(scaledPixels(2, this));
    strip->addWidget(bbEditList);
    strip->addWidget(bbReload);
    strip->addWidget(bbEditPo);
    strip->addWidget(bbSave);
    strip->addStretch();
    strip->addWidget(btnHelp);
    strip->addWidget(bbInfo);
    strip->addSpacing(gap);
    strip->addWidget(bbExit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaledPixels(10, this), scaledPixels(8, this), scaledPixels(10, this),
                               scaledPixels(8, this));
    layout->setSpacing(scaledPixels(4, this));
    layout->addLayout(files);
    layout->addSpacing(gap);
    layout->addWidget(laEntry);
    layout->addWidget(Label1);
    // The stretch factors 4 and 9 split extra height between the ID field and the translations in
    // that ratio.
    layout->addWidget(meID, 4);
    layout->addSpacing(scaledPixels(2, this));
    layout->addWidget(translations, 9);
    layout->addLayout(entryButtons);
    layout->addSpacing(scaledPixels(2, this));
    layout->addWidget(line);
    layout->addLayout(strip);
    // Polishing first makes the size hints below use the style's final metrics. The designed
    // height replaces the fields' own hints with 4 lines of ID and 9 of translation; the width
    // fits two memoWidth fields, the splitter gap and the margins.
    ensurePolished();
    // Without a size of its own from the last run the window opens with both translations
    // at their designed width and height.
    m_designedSize = QSize(std::max(layout->sizeHint().width(), 2 * memoWidth + gap + layout->contentsMargins().left()
                                                                  + layout->contentsMargins().right()),
                           layout->sizeHint().height() - meID->sizeHint().height() - meRef->sizeHint().height()
                               + memoHeight(4) + memoHeight(9));

    connect(bbEditFile, &QToolButton::clicked, this, &TfrmMain::bbEditFileClick);
    connect(bbComp, &QToolButton::clicked, this, &TfrmMain::bbCompClick);
    connect(bbCopyName, &QToolButton::clicked, this, &TfrmMain::bbCopyNameClick);
    // activated fires only when the user picks an item, not when code changes the current index.
    connect(cbEdit, &QComboBox::activated, this, &TfrmMain::cbEditCloseUp);
    connect(cbComp, &QComboBox::activated, this, &TfrmMain::cbCompCloseUp);
    // Enter in a file box loads what it names.
    connect(cbEdit->lineEdit(), &QLineEdit::returnPressed, this, &TfrmMain::bbReloadClick);
    connect(cbComp->lineEdit(), &QLineEdit::returnPressed, this, &TfrmMain::bbReloadClick);
    connect(bbReload, &QToolButton::clicked, this, &TfrmMain::bbReloadClick);
    connect(bbEditPo, &QToolButton::clicked, this, &TfrmMain::bbEditPoClick);
    connect(bbSave, &QToolButton::clicked, this, &TfrmMain::bbSaveClick);
    connect(bbEditList, &QToolButton::clicked, this, &TfrmMain::bbEditListClick);
    connect(pmiEditList, &QAction::triggered, this, &TfrmMain::pmiEditListClick);
    connect(pmiClearList, &QAction::triggered, this, &TfrmMain::pmiClearListClick);
    connect(btnHelp, &QToolButton::clicked, this, &TfrmMain::btnHelpClick);
    connect(bbInfo, &QToolButton::clicked, this, &TfrmMain::bbInfoClick);
    connect(bbExit, &QToolButton::clicked, this, &TfrmMain::bbExitClick);
    connect(bbHeader, &QToolButton::clicked, this, &TfrmMain::bbHeaderClick);
    connect(bbUndo, &QToolButton::clicked, this, &TfrmMain::bbUndoClick);
    connect(bbSaveChanges, &QToolButton::clicked, this, &TfrmMain::bbSaveChangesClick);
    connect(bbCopyAll, &QToolButton::clicked, this, &TfrmMain::bbCopyAllClick);
    connect(bbCopyId, &QToolButton::clicked, this, &TfrmMain::bbCopyIdClick);
    connect(bbCopyAndNext, &QToolButton::clicked, this, &TfrmMain::bbCopyAndNextClick);
    connect(bbDown, &QToolButton::clicked, this, &TfrmMain::bbDownClick);
    connect(bbUp, &QToolButton::clicked, this, &TfrmMain::bbUpClick);
    connect(bbMDn, &QToolButton::clicked, this, &TfrmMain::bbMDnClick);
    connect(bbMUp, &QToolButton::clicked, this, &TfrmMain::bbMUpClick);
    connect(bbLast, &QToolButton::clicked, this, &TfrmMain::bbLastClick);
    connect(bbFirst, &QToolButton::clicked, this, &TfrmMain::bbFirstClick);
    // The keys of every desktop program, besides the Alt keys of the entry buttons.
    const auto shortcut = [this](const char *name, const QKeySequence &keys, void (TfrmMain::*slot)()) {
        connect(AddWindowShortcut(this, name, keys), &QAction::triggered, this, slot);
    };
    // Ctrl+S also stores a typed entry before writing the file (saveShortcut).
    shortcut("acSave", QKeySequence::Save, &TfrmMain::saveShortcut);
    shortcut("acOpen", QKeySequence::Open, &TfrmMain::bbEditFileClick);
    shortcut("acQuit", QKeySequence(Qt::CTRL | Qt::Key_Q), &TfrmMain::bbExitClick);
    shortcut("acHelp", QKeySequence::HelpContents, &TfrmMain::btnHelpClick);
    // These keys belong to window shortcuts, not to the buttons, so their text is added to the
    // tooltips here.
    for (auto [button, keys] : {std::pair{bbSave, QKeySequence(QKeySequence::Save)},
                                std::pair{bbEditFile, QKeySequence(QKeySequence::Open)},
                                std::pair{bbExit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
                                std::pair{btnHelp, QKeySequence(QKeySequence::HelpContents)}})
        button->setToolTip(button->toolTip() + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText)
                           + QLatin1Char(')'));
    // m_showing is set while ShowEntry and clearEntry fill the field, so text put in by code does
    // not enable the button; neither does typing when the model has no current entry.
    connect(meRef, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing && m_model.PeRef())
            bbSaveChanges->setEnabled(true);
    });
}

// What the window needs to know before its controls exist: its folders and texts, its
// settings, and the two files it starts with.
CompareSettings TfrmMain::FormCreate(const QStringList &arguments)
{
    markAsMainWindow(this);
    const QString title = _("Compare and merge translations in two po files");
    // The folders are copied into the window's members, since later methods use UserPath and
    // AppPath.
    const AppPaths paths = GetAppPaths(true);
    AppPath = paths.AppPath;
    UserPath = paths.UserPath;
    ProgPath = paths.ProgPath;
    const ProgramVersion version = ProgVersionText(title, QStringLiteral(LEXMINT_VERSION_STRING),
                                                   QStringLiteral("Copyright (C) the Lexmint developers"), 3);
    ProgVersName = version.ProgVersName;
    ProgVersDate = version.ProgVersDate;
    setWindowTitle(ProgVersName);
    // The default settings file lies in AppPath and is named after the program, with the "ini"
    // extension.
    if (IniName.isEmpty())
        IniName = MakeFileName(AppPath, startupValues().PrgName, u"ini");

    CompareSettings s;
    // A settings file that cannot be read leaves s at its default values.
    try {
        s = ReadCompareSettings(IniName);
    } catch (const Exception &e) {
        // Shown once the window is up; the defaults serve meanwhile.
        QTimer::singleShot(0, this, [this, message = e.message()] { showError(message); });
    }
    ElWidth = s.width;
    m_model.LastPrj = s.project;

    QStringList files;
    // Arguments that begin with '-' are skipped; all others count as file names and are expanded
    // to full paths.
    for (const QString &arg : arguments)
        if (!arg.startsWith(QLatin1Char('-')))   // switches are the start sequence's
            files << expandFileName(normalizeDelimiters(arg));
    // StartPair picks the two starting files from the settings and the names given.
    const ComparePair pair = StartPair(s, files);
    m_model.EditFile = pair.edited;
    m_model.CompFile = pair.comparison;
    // The settings are returned, not kept; showSettings applies them once the controls exist.
    return s;
}

// The controls take the settings and the files over.
void TfrmMain::showSettings(const CompareSettings &s)
{
    // A saved size never goes below what the layout needs; without a saved size the window takes
    // the designed size from buildControls.
    resize(s.size ? s.size->expandedTo(minimumSizeHint()) : m_designedSize);
    // With no saved position the window is centred on the primary screen's available area, then
    // FitToWorkArea is applied.
    if (s.position) {
        QWidget::move(*s.position);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QWidget::move(screen->availableGeometry().center() - rect().center());
    }
    FitToWorkArea(this);
    HistoryItems files;
    // Each edited file carries its comparison file, which becomes that item's data.
    for (const CompareFilePair &pair : s.files)
        files.append({pair.file, pair.comparison});
    setComboHistory(cbEdit, files);
    m_compHistory = s.compareHistory;
    if (cbEdit->count() > 0)
        cbEdit->setCurrentIndex(0);
    addEditFile(m_model.EditFile);
    // Without Force a comparison file already named at start is kept; only an empty one is taken
    // from the list.
    SyncCompFile(false);
    showCompareHistory();
}

void TfrmMain::writeSettings()
{
    // Stores the geometry, the last edited file, the list dialog's width, the project and each
    // edited file with its comparison file, in list order.
    CompareSettings s;
    s.position = pos();
    s.size = size();
    s.lastName = m_model.EditFile;
    s.width = ElWidth;
    s.project = m_model.LastPrj;
    for (int i = 0; i < cbEdit->count(); ++i)
        s.files.append({cbEdit->itemText(i), cbEdit->itemData(i).toString()});
    s.compareHistory = m_compHistory;
    WriteCompareSettings(IniName, s);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show queues FormShow; showing the window again later, after minimising, does
    // not load anything again.
    if (!m_showSeen) {
        m_showSeen = true;
        // Prepared once the window is up, so that a dialog opened now has it as owner.
        QMetaObject::invokeMethod(this, &TfrmMain::FormShow, Qt::QueuedConnection);
    }
}

// Finishes start-up in one of three ways: the preload from the constructor is shown, both existing
// files are loaded now, or the missing files are asked for and the window closes if the user
// declines. m_prepared, which lets the disk check run, is set on every path.
void TfrmMain::FormShow()
{
    if (m_preloadTried) {
        // The files were read while the window was built.
        m_preloadTried = false;
        // A failed preload is not tied to the list item, but the window still shows the result and
        // its status.
        if (m_preloaded)
            rememberPair();
        refresh();
        focusFirstDifference();
        m_prepared = true;
        return;
    }
    const bool editExists = isExistingFile(m_model.EditFile);
    if (editExists && isExistingFile(m_model.CompFile)) {
        fullLoad();
        focusFirstDifference();
        m_prepared = true;
        return;
    }
    bool chosen = true;
    if (!editExists) {
        // SelectEditFile may already ask for the comparison file itself, so that dialog opens here
        // only if no existing comparison file is named afterwards.
        chosen = SelectEditFile() && isExistingFile(m_model.EditFile);
        // The comparison file may have been chosen just now, with the edited file.
        if (chosen && !isExistingFile(m_model.CompFile))
            chosen = SelectCompFile(m_model.CompFile);
    } else {
        chosen = SelectCompFile(m_model.CompFile);
    }
    m_prepared = true;
    // Cancelling a file dialog at start closes the window.
    if (!chosen) {
        close();
        return;
    }
    fullLoad();
    focusFirstDifference();
}

// The work begins at the first difference: its translation takes the keys, so that the
// first Alt+Down moves to the next entry instead of opening a file list.
void TfrmMain::focusFirstDifference()
{
    // With no differences listed the focus stays where it is.
    if (!m_model.IdList().empty())
        meRef->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // The model asks about unsaved changes; a cancel keeps the window open and writes no settings.
    if (!m_model.AskSaveChanges()) {
        event->ignore();
        return;
    }
    // A failed settings write is reported but does not stop the window from closing.
    try {
        writeSettings();
    } catch (const Exception &e) {
        showError(e.message());
    }
    m_help.closeAll();
    QWidget::closeEvent(event);
}

void TfrmMain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Back from another program (the PO editor, say): a file changed there is offered
    // for reloading before anything here can overwrite it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_prepared && !m_checkingDisk)
        QTimer::singleShot(0, this, &TfrmMain::checkDiskChange);
}

void TfrmMain::checkDiskChange()
{
    // Skipped while a modal dialog is open, so the check never stacks on top of a question.
    // m_checkingDisk stops the activation caused by the model's own question from starting a
    // second check.
    if (m_checkingDisk || !isActiveWindow() || QApplication::activeModalWidget())
        return;
    m_checkingDisk = true;
    // The fields are redrawn only when the model reports that it reloaded.
    if (m_model.OfferReloadIfChangedOnDisk())
        refresh();
    m_checkingDisk = false;
}

// The Alt shortcuts work wherever the focus is in the window, and the key still reaches
// the focused control.
bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Every path returns false, so each key also reaches its control after the action has run.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Keys in other windows, dialogs included, are left alone.
    if (!widget || widget->window() != this)
        return false;
    // A key travels from the focused control up to the window; it counts once, where it begins.
    QWidget *first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (widget != first)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Alt alone, with or without the keypad flag; Alt+Shift+Down, for example, does nothing here.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Down:
        bbDownClick();
        break;
    case Qt::Key_Up:
        bbUpClick();
        break;
    case Qt::Key_PageDown:
        bbMDnClick();
        break;
    case Qt::Key_PageUp:
        bbMUpClick();
        break;
    case Qt::Key_End:
        bbLastClick();
        break;
    case Qt::Key_Home:
        bbFirstClick();
        break;
    case Qt::Key_Left:
        bbCopyIdClick();
        break;
    default:
        break;
    }
    return false;
}

// --- CompareView ---

void TfrmMain::setStatus(const QString &text)
{
    // The tooltip carries the whole text, which the two-line label may cut off.
    laEntry->setText(text);
    laEntry->setToolTip(text);
}

CompareView::SaveAnswer TfrmMain::askSaveChanges(const QString &question)
{
    // Yes is the default button; closing the dialog any other way counts as Cancel.
    switch (PlacedMessageDialog(DialogMessage(question), MessageKind::Confirmation, BottomLeftPos(cbEdit, 0, 10),
                                QMessageBox::Yes, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return SaveAnswer::Yes;
    case QMessageBox::No:
        return SaveAnswer::No;
    default:
        return SaveAnswer::Cancel;
    }
}

CompareView::DiskAnswer TfrmMain::askDiskChange(const QString &question)
{
    PlacedMessageBox box(this, BottomLeftPos(cbEdit, 0, 10));
    box.setObjectName(QStringLiteral("DiskChangeDialog"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(_("Warning"));
    box.setText(question);
    box.setTextFormat(Qt::PlainText);
    QPushButton *reload = box.addButton(_("Reload"), QMessageBox::DestructiveRole);
    reload->setObjectName(QStringLiteral("btReload"));
    QPushButton *overwrite = box.addButton(_("Overwrite"), QMessageBox::AcceptRole);
    overwrite->setObjectName(QStringLiteral("btOverwrite"));
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    // Where the style gives the standard buttons icons, the box's own buttons get theirs.
    if (box.style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, &box)) {
        reload->setIcon(box.style()->standardIcon(QStyle::SP_BrowserReload, nullptr, &box));
        overwrite->setIcon(box.style()->standardIcon(QStyle::SP_DialogSaveButton, nullptr, &box));
    }
    // Cancel is both the default and the Escape button, so Enter neither reloads nor overwrites.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // A box closed without a click matches neither button and gives Cancel.
    if (box.clickedButton() == reload)
        return DiskAnswer::Reload;
    if (box.clickedButton() == overwrite)
        return DiskAnswer::Overwrite;
    return DiskAnswer::Cancel;
}

bool TfrmMain::askYesNo(const QString &question)
{
    return ConfirmDialog(BottomLeftPos(cbEdit, 0, 10), DialogMessage(question));
}

void TfrmMain::showError(const QString &message)
{
    ErrorDialog(DialogMessage(message));
}

// --- Loading and showing ---

bool TfrmMain::fullLoad()
{
    // The full load passes true; compLoad passes false for a changed comparison file.
    const bool loaded = m_model.LoadAndCompare(true);
    if (loaded)
        rememberPair();
    // Redrawn even after a failed load, so an emptied list also empties the fields.
    refresh();
    return loaded;
}

bool TfrmMain::compLoad()
{
    const bool loaded = m_model.LoadAndCompare(false);
    if (loaded)
        rememberPair();
    refresh();
    return loaded;
}

// The comparison file that was just used is the one remembered with the edited file,
// however both were named (command line, typed, chosen).
void TfrmMain::rememberPair()
{
    const QString &edited = m_model.LoadedEditFile();
    // The item texts are expanded and normalised and then compared with the loaded name, ignoring
    // ASCII case, so an item spelled differently still matches; only the first match takes the
    // comparison file.
    for (int i = 0; i < cbEdit->count(); ++i) {
        if (compareAsciiCI(expandFileName(normalizeDelimiters(cbEdit->itemText(i))), edited) == 0) {
            cbEdit->setItemData(i, m_model.CompFile);
            return;
        }
    }
}

// Shows the model as it is now: after a load, a cancelled question or a reload.
void TfrmMain::refresh()
{
    QString label = _("po file to be edited:");
    // The count is added once an edited file is loaded, e.g. "po file to be edited: (120
    // strings)".
    if (!m_model.LoadedEditFile().isEmpty())
        label += QStringLiteral(" (") + fmt(_("%u strings"), {m_model.TotalEntries()}) + QLatin1Char(')');
    laEditFile->setText(label);
    // The caption just lost its Alt letter.
    AssignMnemonics(this);
    if (m_model.IdList().empty())
        clearEntry();
    else
        ShowEntry(m_model.IdIndex());
    updateButtons();
}

void TfrmMain::clearEntry()
{
    // m_showing keeps the textChanged handler from enabling the save button while the fields are
    // emptied.
    m_showing = true;
    for (QPlainTextEdit *m : {meID, meRef, meEdit}) {
        m->clear();
        m->setPalette(m_memoPalette);
        m->setFont(m_memoFont);
    }
    laRefLine->clear();
    laEdLine->clear();
    m_showing = false;
}

void TfrmMain::ShowEntry(int index)
{
    const auto &list = m_model.IdList();
    // The count starts at 1: index 0 in a list of 12 shows as "Entry 1 of 12 different strings".
    setStatus(fmt(_("Entry %u of %u different strings"), {m_model.IdIndex() + 1, int(list.size())}));
    m_showing = true;
    meRef->clear();
    meEdit->clear();
    // An index outside the list leaves both translations empty, but the buttons are still set
    // below.
    if (index >= 0 && index < int(list.size())) {
        const CompareItem &item = list[size_t(index)];
        const TPoEntry &ref = *item.ref;
        // Entries with the same msgid in different contexts are told apart by it.
        QString idText = ref.HasMsgCtxt() ? fmt(_("Context: %s"), {ref.MsgCtxt}) + QLatin1Char('\n') + shownText(ref.MsgId)
                                          : shownText(ref.MsgId);
        // A fuzzy translation was made for an older text: show the translator which.
        if (const std::optional<ObsoleteEntryId> previous = PreviousEntryIdentity(ref.AutoCommentList); ref.Fuzzy && previous)
            idText += QStringLiteral("\n\n") + fmt(_("Translated for: %s"), {shownText(previous->MsgId)})
                      + (SameMsgCtxt(previous->MsgCtxt, ref.MsgCtxt) || previous->MsgCtxt.isNull()
                             ? QString()
                             : QLatin1Char('\n') + fmt(_("Context: %s"), {previous->MsgCtxt}));
        // The ID field shows the context line, the msgid and, for a fuzzy entry with a previous
        // identity, the older msgid and its context when that differs.
        meID->setPlainText(idText);

        // Starts from the saved palette and font each time, so a colour or bold type from the last
        // entry never carries over; an invalid colour keeps the default text colour.
        const auto paint = [this](QPlainTextEdit *memo, const QColor &colour, bool bold) {
            QPalette palette = m_memoPalette;
            if (colour.isValid()) {
                palette.setColor(QPalette::Active, QPalette::Text, colour);
                palette.setColor(QPalette::Inactive, QPalette::Text, colour);
            }
            memo->setPalette(palette);
            QFont font = m_memoFont;
            font.setBold(bold);
            memo->setFont(font);
        };
        meRef->setPlainText(shownText(ref.MsgStr));
        // Fuzzy translations are teal and bold, marked ones green and bold, and all others plain.
        if (ref.Fuzzy)
            paint(meRef, QColor(0x00, 0x80, 0x80), true);
        else if (item.marked)
            paint(meRef, QColor(0x00, 0x80, 0x00), true);
        else
            paint(meRef, QColor(), false);
        laRefLine->setText(_("Line number: ") + QString::number(ref.IdLine));
        // Fuzzy translations of the comparison file are never listed.
        meEdit->setPlainText(shownText(item.compMsgStr));
        // The comparison translation is always plain.
        paint(meEdit, QColor(), false);
        laEdLine->setText(_("Line number: ") + QString::number(item.compLine));
    }
    m_showing = false;
    // Showing an entry replaces any text that was typed and not stored, so the save-entry button
    // starts disabled again.
    bbUndo->setEnabled(m_model.CanUndo());
    bbSaveChanges->setEnabled(false);
    bbSave->setEnabled(m_model.Changed());
}

void TfrmMain::updateButtons()
{
    const bool entries = !m_model.IdList().empty();
    // Navigation and copy work only while differences are listed; with none, meRef turns read-only
    // as well.
    for (QToolButton *b : {bbCopyAll, bbCopyId, bbCopyAndNext, bbDown, bbUp, bbMDn, bbMUp, bbLast, bbFirst})
        b->setEnabled(entries);
    bbUndo->setEnabled(m_model.CanUndo());
    if (!entries)
        bbSaveChanges->setEnabled(false);
    meRef->setReadOnly(!entries);
    // Copying the header needs an edited file and a comparison file, both loaded.
    bbHeader->setEnabled(!m_model.LoadedEditFile().isEmpty() && m_model.ComparisonLoaded());
    bbSave->setEnabled(m_model.Changed());
}

void TfrmMain::moveInList(TCompareModel::Move move)
{
    // The model moves its current index; ShowEntry then shows the entry at that index.
    if (m_model.IdList().empty())
        return;
    m_model.MoveTo(move);
    ShowEntry(m_model.IdIndex());
}

// --- Files ---

// The edited-file list keeps every file until the user removes it: a file already in
// it moves to the top with its remembered comparison file and takes the new spelling.
void TfrmMain::addEditFile(const QString &file)
{
    if (file.isEmpty())
        return;
    HistoryItems items = comboHistory(cbEdit);
    // The largest int as the limit: the list grows until the user removes items.
    AddToHistory(items, file, std::numeric_limits<int>::max());
    setComboHistory(cbEdit, items);
    // The file just added or moved sits at the top.
    cbEdit->setCurrentIndex(0);
}

void TfrmMain::addToCompareHistory(const QString &file)
{
    HistoryItems items = historyItems(m_compHistory);
    // Capped at CompareHistoryMax; the history itself stays newest first.
    AddToHistory(items, file, CompareHistoryMax);
    m_compHistory = historyTexts(items);
    showCompareHistory();
}

// The box lists the history sorted by name; the history itself stays newest first, so
// that the oldest file is the one that goes when the list is full.
void TfrmMain::showCompareHistory()
{
    QStringList sorted = m_compHistory;
    // Sorted ignoring case; the sort is stable, so names that differ only in case keep their
    // history order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Blocked so that no handler reacts while the box is refilled.
    const QSignalBlocker block(cbComp);
    cbComp->clear();
    cbComp->addItems(sorted);
    // clear() drops the edit text, so the model's comparison file is put back.
    cbComp->setEditText(m_model.CompFile);
}

QString TfrmMain::fileDialog(const QString &objectName, const QString &title, const QString &folder)
{
    QFileDialog dialog(this, title);
    dialog.setObjectName(objectName);
    PrepareOpenFileDialog(dialog, QFileDialog::ExistingFile, folder);
    // Gives the filters "po files (*.po)" and "all (*)".
    dialog.setNameFilters(nameFilters(fmt(_("po files|*.%s|all|*.*"), {QStringLiteral("po")})));
    // A cancel, or no file selected, gives an empty string, which every caller reads as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

bool TfrmMain::SelectEditFile()
{
    // Starts in the folder of the named file, or in UserPath when no file is named.
    const QString folder = m_model.EditFile.isEmpty() ? UserPath : folderOf(m_model.EditFile);
    const QString chosen = fileDialog(QStringLiteral("EditFileDialog"), _("Select po file to be edited"), folder);
    if (!chosen.isEmpty()) {
        m_model.EditFile = chosen;
        addEditFile(chosen);
        // Force takes the comparison file remembered with the chosen file, replacing the current
        // one; a file not in the list clears it.
        SyncCompFile(true);
    }
    // An existing comparison file ends the choice; otherwise the comparison dialog opens in the
    // edited file's folder.
    if (isExistingFile(m_model.CompFile))
        return true;
    return SelectCompFile(m_model.EditFile);
}

bool TfrmMain::SelectCompFile(const QString &startFile)
{
    // The folder of startFile, or of the edited file when startFile is empty; a folder that does
    // not exist falls back to UserPath.
    QString folder = folderOf(startFile.isEmpty() ? m_model.EditFile : startFile);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = UserPath;
    const QString chosen = fileDialog(QStringLiteral("CompFileDialog"),
                                      _("Select po file used for comparison with ") + m_model.EditFile, folder);
    if (chosen.isEmpty())
        return false;
    m_model.CompFile = chosen;
    // The window title names the comparison file.
    setWindowTitle(chosen);
    addToCompareHistory(chosen);
    // The choice also becomes the comparison file remembered with the edited file selected in
    // cbEdit.
    StoreCompFile();
    return true;
}

void TfrmMain::SyncCompFile(bool Force)
{
    int found = -1;
    // The first item whose text equals the edited name, ignoring ASCII case; the texts are
    // compared as they stand, without expanding.
    for (int i = 0; i < cbEdit->count() && found < 0; ++i)
        if (compareAsciiCI(cbEdit->itemText(i), m_model.EditFile) == 0)
            found = i;
    // An edited file that is not in the list has no remembered comparison file, so CompFile is
    // cleared.
    if (found < 0) {
        cbEdit->setEditText(m_model.EditFile);
        m_model.CompFile.clear();
    } else {
        cbEdit->setCurrentIndex(found);
        // Without Force, a comparison file already named wins over the remembered one.
        if (Force || m_model.CompFile.isEmpty())
            m_model.CompFile = cbEdit->itemData(found).toString();
    }
    cbComp->setEditText(m_model.CompFile);
}

void TfrmMain::StoreCompFile()
{
    const int current = cbEdit->currentIndex();
    // Nothing is stored when no comparison file is named or no item is selected.
    if (!m_model.CompFile.isEmpty() && current >= 0)
        cbEdit->setItemData(current, m_model.CompFile);
}

// --- Handlers ---

void TfrmMain::bbEditFileClick()
{
    // The pair shown now is kept, so a load cancelled at the unsaved-changes question can put the
    // boxes back.
    const LoadedPair before = loadedPair();
    // The typed text decides the folder the dialog opens in.
    m_model.EditFile = cbEdit->currentText();
    if (SelectEditFile() && !fullLoad())
        keepLoadedPair(before);
}

void TfrmMain::bbCompClick()
{
    // The typed text is where the dialog starts; only a chosen file is loaded.
    m_model.CompFile = cbComp->currentText();
    if (SelectCompFile(m_model.CompFile))
        compLoad();
}

void TfrmMain::bbCopyNameClick()
{
    // The dialog opens in the folder of the file that cbEdit names just now.
    if (SelectCompFile(cbEdit->currentText()))
        compLoad();
}

void TfrmMain::cbEditCloseUp(int index)
{
    // An index of -1 means no item was picked.
    if (index < 0)
        return;
    const LoadedPair before = loadedPair();
    m_model.EditFile = cbEdit->itemText(index);
    addEditFile(m_model.EditFile);
    SyncCompFile(true);
    // The remembered comparison file is used when it exists; otherwise the user is asked, and a
    // cancel leaves only a status message.
    if (isExistingFile(m_model.CompFile) || SelectCompFile(m_model.EditFile)) {
        if (!fullLoad())
            keepLoadedPair(before);
    } else {
        setStatus(_("No file for comparison specified!"));
    }
}

TfrmMain::LoadedPair TfrmMain::loadedPair() const
{
    // The loaded edited file, not the one named in the box, paired with the current comparison
    // name.
    return {m_model.LoadedEditFile(), m_model.CompFile};
}

// A load given up before it began (the question about unsaved changes was cancelled)
// leaves the catalogue of the pair before it in the window: the boxes name that pair
// again, so that a save writes the file they show.
void TfrmMain::keepLoadedPair(const LoadedPair &before)
{
    // Acts only when the model reports the load as cancelled, a file had been loaded before, and
    // the model still has that same file loaded.
    if (!m_model.LoadCancelled() || before.edited.isEmpty() || m_model.LoadedEditFile() != before.edited)
        return;
    m_model.EditFile = before.edited;
    m_model.CompFile = before.comparison;
    addEditFile(before.edited);
    StoreCompFile();
    cbComp->setEditText(before.comparison);
    setWindowTitle(before.comparison);
    refresh();
}

void TfrmMain::cbCompCloseUp(int index)
{
    if (index < 0)
        return;
    m_model.CompFile = cbComp->itemText(index);
    // Remembered with the selected edited file before the load, whether or not the load works.
    StoreCompFile();
    if (isExistingFile(m_model.CompFile) || SelectCompFile(m_model.EditFile))
        compLoad();
    else
        setStatus(_("No file for comparison specified!"));
}

void TfrmMain::bbReloadClick()
{
    const LoadedPair before = loadedPair();
    // The texts of both boxes, typed or chosen, are taken as they stand.
    m_model.EditFile = cbEdit->currentText();
    m_model.CompFile = cbComp->currentText();
    if (!fullLoad())
        keepLoadedPair(before);
}

void TfrmMain::bbEditPoClick()
{
    // The editor gets the file as it is here; what it changes there is offered for
    // reloading when this window becomes active again.
    if (!m_model.LoadedEditFile().isEmpty() && !m_model.SaveEditFile()) {
        // When the save fails the editor is not started.
        refresh();
        return;
    }
    // Before anything is loaded, the file named in the box is the one opened.
    const QString file = m_model.LoadedEditFile().isEmpty() ? m_model.EditFile : m_model.LoadedEditFile();
    if (!ShellOpen(expandFileName(normalizeDelimiters(file)), QString()))
        ErrorDialog(BottomLeftPos(bbEditPo), DialogMessage(fmt(_("File not found: %s"), {file})));
    // Both files are loaded again right after the editor has been started.
    fullLoad();
}

void TfrmMain::bbSaveClick()
{
    m_model.SaveEditFile();
    refresh();
}

// What has been typed for the entry is kept before the file is written, as a click on
// the two buttons in turn would.
void TfrmMain::saveShortcut()
{
    // Each step runs only when its button is enabled, so Ctrl+S does only what clicking the
    // buttons could do.
    if (bbSaveChanges->isEnabled())
        bbSaveChangesClick();
    if (bbSave->isEnabled())
        bbSaveClick();
}

void TfrmMain::bbEditListClick()
{
    TEditHistListDialog dialog(this);
    dialog.setObjectName(QStringLiteral("EditFileListDialog"));
    // Files are only removed here; their order is the order of use.
    dialog.gbxMove->hide();
    // The width from the last run, once one is known; the height is the dialog's own.
    if (ElWidth > 0)
        dialog.resize(ElWidth, dialog.sizeHint().height());
    HistoryItems items = comboHistory(cbEdit);
    int position = cbEdit->currentIndex();
    const bool accepted = dialog.Execute(BottomLeftPos(cbEdit, 0, 10), _("Edit file list"), _("po files:"), items,
                                         true, false, position, HistoryVariant::Lexpair);
    // The width is remembered even when the dialog is cancelled.
    ElWidth = dialog.width();
    if (!accepted)
        return;
    setComboHistory(cbEdit, items);
    // An emptied list leaves the edited and comparison files as they were.
    if (items.isEmpty())
        return;
    // The dialog reports where it left the selection; -1 falls back to the first item.
    cbEdit->setCurrentIndex(position >= 0 ? position : 0);
    m_model.EditFile = cbEdit->currentText();
    SyncCompFile(true);
}

void TfrmMain::pmiEditListClick()
{
    // Set by openFileListMenu to the box the menu was opened on.
    QComboBox *box = m_menuBox;
    if (!box)
        return;
    // cbEdit is edited in place, item data included; the comparison history goes through a copy,
    // which is written back only when accepted.
    if (box == cbEdit) {
        EditHistList(MousePos(), QString(), cbEdit->toolTip(), cbEdit, HistoryVariant::Lexpair);
        return;
    }
    HistoryItems items = historyItems(m_compHistory);
    int position = -1;
    if (EditHistList(MousePos(), QString(), cbComp->toolTip(), items, true, false, position, HistoryVariant::Lexpair,
                     this)) {
        m_compHistory = historyTexts(items);
        showCompareHistory();
    }
}

void TfrmMain::openFileListMenu(QComboBox *box, const QPoint &globalPos)
{
    // Recorded before exec, which blocks until an action is chosen or the menu closes.
    m_menuBox = box;
    pmFileList->exec(globalPos);
}

void TfrmMain::pmiClearListClick()
{
    QComboBox *box = m_menuBox;
    if (!box || !ConfirmDialog(MousePos(), DialogMessage(_("Clear whole list of files?"))))
        return;
    // Clearing the comparison history also empties the edit text that showCompareHistory has just
    // filled.
    if (box == cbComp) {
        m_compHistory.clear();
        showCompareHistory();
        cbComp->clearEditText();
    } else {
        // Clearing cbEdit drops the comparison files kept in its items as well.
        cbEdit->clear();
    }
}

void TfrmMain::btnHelpClick()
{
    m_help.OpenHelpTopic(LexpairHelpTopic);
}

void TfrmMain::bbInfoClick()
{
    InfoDialog(BottomLeftPos(meEdit, 0, 10),
               DialogMessage(ProgVersName + QStringLiteral(" - ") + ProgVersDate + QLatin1Char('\n')
                             + QStringLiteral("Copyright (C) the Lexmint developers") + QLatin1Char('\n')
                             + _("Questions and bug reports go to the developers of Lexmint.")));
}

void TfrmMain::bbExitClick()
{
    close();
}

void TfrmMain::bbHeaderClick()
{
    // The folder holding the edited file gives the language in the title, in upper case:
    // "de/app.po" gives "app.po - Language: DE".
    const QString file = normalizeDelimiters(cbEdit->currentText());
    const QString folder = extractFileName(excludeTrailingDelimiter(extractFilePath(file)));
    TTextEingabe dialog(this);
    // Starts from the last project; only an accepted dialog passes the typed project on to
    // CopyHeaderData.
    QString project = m_model.LastPrj;
    if (!dialog.Execute(BottomRightPos(bbHeader), fmt(_("%s - Language: %s"), {extractFileName(file), asciiUpper(folder)}),
                        _("Project-ID:"), project))
        return;
    m_model.CopyHeaderData(project);
    updateButtons();
}

void TfrmMain::bbUndoClick()
{
    m_model.UndoLastChange();
    // The entry is shown again only while the model has a current entry.
    if (m_model.PeRef())
        ShowEntry(m_model.IdIndex());
}

void TfrmMain::bbSaveChangesClick()
{
    if (!m_model.PeRef())
        return;
    const QString typed = meRef->toPlainText();
    // Broken bars turn back into separators only for plural msgids.
    const QString text = IsPluralMsgId(m_model.PeRef()->MsgId) ? storedText(typed) : typed;
    // An edit msgfmt or the running program would trip over is shown before it is kept.
    TPoEntry edited = *m_model.PeRef();
    edited.MsgStr = text;
    // The check runs on a copy that is no longer marked fuzzy, with the typed text in place of the
    // stored one.
    edited.Fuzzy = false;
    QStringList problems;
    // The number of plural forms comes from the Plural-Forms header of RefList; only errors are
    // listed, one per line with a bullet.
    for (const CheckFinding &f : CheckEntry(edited, NPluralsOf(m_model.RefList().GetHeader(hiPluralForms))))
        if (f.severity == CheckSeverity::Error)
            problems.append(QStringLiteral("\u2022 ") + f.message);
    // Declining leaves the typed text in the field without storing it.
    if (!problems.isEmpty()
        && !ConfirmDialog(BottomLeftPos(bbSaveChanges, 0, 10),
                          DialogMessage(_("The edited translation does not pass the checks:") + QLatin1Char('\n')
                                        + problems.join(QLatin1Char('\n')) + QStringLiteral("\n\n")
                                        + _("Keep it anyway?")),
                          QMessageBox::No))
        return;
    m_model.StoreEditedText(text);
    // Shown again from the model, which also disables the save-entry button.
    ShowEntry(m_model.IdIndex());
}

void TfrmMain::bbCopyAllClick()
{
    m_model.CopyAllEntries();
    if (m_model.PeRef())
        ShowEntry(m_model.IdIndex());
}

void TfrmMain::bbCopyIdClick()
{
    // There is nothing to copy without a current entry.
    if (!m_model.PeRef())
        return;
    m_model.CopyEntry(m_model.IdIndex());
    ShowEntry(m_model.IdIndex());
}

void TfrmMain::bbCopyAndNextClick()
{
    if (!m_model.PeRef())
        return;
    m_model.CopyEntry(m_model.IdIndex());
    // The copied entry is shown first; moveInList then moves on and shows the next one.
    ShowEntry(m_model.IdIndex());
    moveInList(TCompareModel::Move::Next);
}

void TfrmMain::bbDownClick()
{
    moveInList(TCompareModel::Move::Next);
}

void TfrmMain::bbUpClick()
{
    moveInList(TCompareModel::Move::Previous);
}

void TfrmMain::bbMDnClick()
{
    moveInList(TCompareModel::Move::TenForward);
}

void TfrmMain::bbMUpClick()
{
    moveInList(TCompareModel::Move::TenBack);
}

void TfrmMain::bbLastClick()
{
    moveInList(TCompareModel::Move::Last);
}

void TfrmMain::bbFirstClick()
{
    moveInList(TCompareModel::Move::First);
}

void PrepareCompareToolHeap()
{
    // 64 shifted left by 20 is 64 × 1,048,576 bytes, that is 64 MiB.
    PreferLargePageHeap(std::size_t(64) << 20);
}

std::unique_ptr<TfrmMain> StartCompareTool(const QStringList &arguments)
{
    InitPaths(QStringLiteral("Lexdesk/"), QString(), {QStringLiteral("delphi10"), QStringLiteral("units")},
              LanguageForm::TwoLetter, arguments);
    // Only the arguments are passed; the other constructor parameters take their declared
    // defaults.
    return std::make_unique<TfrmMain>(arguments);
}

} // namespace lexmint
