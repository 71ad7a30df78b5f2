/*
 * The merge tool's window, which collects the old translation, the template, the template's
 * encoding and the merge options, then hands them to RunMergeTool. The constructor builds the
 * controls and takes the translation file from the command line. The first show then queues
 * FormShow, which asks for a translation when none exists and loads the settings stored for that
 * translation. CodePage is the one piece of state that the radio buttons, the code page list, the
 * settings and the merge request all read and write, and showCodePage is what brings the controls
 * back in line with it. A merge that gets far enough may offer to open the result, may save the
 * settings and then closes the window; a refused or failed merge leaves the window open.
 */
#include "mergetool/MergeMain.h"

#include "actions/GeneratorText.h"
#include "catalog/PoParser.h"
#include "frame/DropDownRows.h"
#include "frame/FileDialogs.h"
#include "frame/HelpTopics.h"
#include "frame/InitProg.h"
#include "frame/MessageDialogs.h"
#include "frame/Mnemonics.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "frame/VersionInfo.h"
#include "frame/WindowShortcut.h"
#include "mergetool/MergeSettings.h"
#include "mergetool/MergeToolAction.h"
#include "platform/Errors.h"
#include "platform/Format.h"
#include "platform/Paths.h"
#include "platform/ShellOpen.h"
#include "uitranslate/UiText.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

namespace lexmint {

namespace {


// The up-down arrows and the read-only edit they drive are one widget here; the edit
// is made reachable so that it can carry its own name.
class SimLengthUpDown : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    using QSpinBox::lineEdit;
};

// The busy cursor while a merge runs, taken away before a message box appears.
class BusyCursor {
public:
    // The wait cursor is set at once; m_active records that this object still owes the matching
    // restore.
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { release(); }
    void release()
    {
        // Only the first call restores. Qt keeps override cursors on a stack, so a second restore,
        // for example from the destructor after an explicit release, would remove a cursor set by
        // someone else.
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

// Sets the object name and hands the widget back with its own type, so a control can be created,
// named and stored in a single assignment.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// An empty name gives a null folder, so the file dialog falls back to its own default folder
// instead of one derived from an empty path.
QString folderOf(const QString &file)
{
    return file.isEmpty() ? QString() : QFileInfo(expandFileName(file)).absolutePath();
}

} // namespace

// CodePage starts at UTF-8 until the settings or the encoding buttons change it. buildControls
// must run before FormCreate, because FormCreate fills widgets that buildControls creates.
TfrmMerge::TfrmMerge(const QStringList &arguments, const QString &helpFolder, QWidget *parent)
    : QDialog(parent), CodePage(CP_UTF8), m_help(this, helpFolder)
{
    buildControls();
    FormCreate(arguments);
}

TfrmMerge::~TfrmMerge() = default;

void TfrmMerge::buildControls()
{
    setObjectName(QStringLiteral("frmMerge"));
    setWindowTitle(_("Merge translation with new translation template"));
    // A top-level window with minimize and close buttons but no maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);

    EditTranslation = named(new QLineEdit(this), "EditTranslation");
    auto *laTranslation = named(new QLabel(_("Translation file:"), this), "EditTranslationLabel");
    laTranslation->setBuddy(EditTranslation);
    ButtonChooseTranslation = named(new QToolButton(this), "ButtonChooseTranslation");
    EditTemplate = named(new QLineEdit(this), "EditTemplate");
    auto *laTemplate = named(new QLabel(_("Translation template:"), this), "EditTemplateLabel");
    laTemplate->setBuddy(EditTemplate);
    ButtonChooseTemplate = named(new QToolButton(this), "ButtonChooseTemplate");
    for (QToolButton *b : {ButtonChooseTranslation, ButtonChooseTemplate}) {
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        b->setToolTip(_("Select file"));
    }

    gbEncoding = named(new QGroupBox(_("Encoding of template"), this), "gbEncoding");
    rbUtf = named(new QRadioButton(_("UTF-8 (default)"), gbEncoding), "rbUtf");
    rbOther = named(new QRadioButton(_("Other"), gbEncoding), "rbOther");
    cbCodePage = named(new QComboBox(gbEncoding), "cbCodePage");
    SetDropDownRows(cbCodePage, 15);
    cbCodePage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbCodePage->setMinimumContentsLength(12);

    // Shown while the settings name a code page this system does not offer.
    laCodePageNotice = named(new QLabel(this), "laCodePageNotice");
    laCodePageNotice->setWordWrap(true);
    // Stays hidden until showCodePage finds that CodePage is missing from the list.
    laCodePageNotice->setVisible(false);
    // Drawn in tooltip colours so the notice stands apart from the option controls around it.
    laCodePageNotice->setForegroundRole(QPalette::ToolTipText);
    laCodePageNotice->setBackgroundRole(QPalette::ToolTipBase);
    laCodePageNotice->setAutoFillBackground(true);
    laCodePageNotice->setMargin(scaledPixels(4, this));

    cbMergeSimilar = named(new QCheckBox(_("Accept similar strings and mark as Fuzzy"), this), "cbMergeSimilar");
    cbSimilarMethod = named(new QComboBox(this), "cbSimilarMethod");
    cbSimilarMethod->addItem(_("whole text"), SimilarityMethodName(SimilarityMethod::Text));
    cbSimilarMethod->addItem(_("sound-alike key"), SimilarityMethodName(SimilarityMethod::SoundAlike));
    cbSimilarMethod->setToolTip(_("How similar strings are found"));
    // The subclass exists only to expose lineEdit(). udSimLength and edSimLength are the same spin
    // box and its own inner edit, each carrying its own object name.
    auto *upDown = new SimLengthUpDown(this);
    udSimLength = named(static_cast<QSpinBox *>(upDown), "udSimLength");
    udSimLength->setRange(MinSimMeasure, MaxSimMeasure);
    udSimLength->setValue(DefaultSimMeasure);
    udSimLength->setToolTip(_("Similarity measure"));
    edSimLength = named(upDown->lineEdit(), "edSimLength");
    // Read-only, so the key length changes only through the arrows and always stays within
    // MinSimMeasure to MaxSimMeasure.
    edSimLength->setReadOnly(true);
    edSimLength->setToolTip(_("Similarity measure"));
    // The number is the length of the sound-alike key, and means nothing to the other method.
    const auto showKeyLength = [this] {
        udSimLength->setEnabled(cbSimilarMethod->currentData().toString()
                                == SimilarityMethodName(SimilarityMethod::SoundAlike));
    };
    // Connected first and then called once, so the enabled state already matches the first method,
    // whole text, in which case the spin box is disabled.
    connect(cbSimilarMethod, &QComboBox::currentIndexChanged, this, showKeyLength);
    showKeyLength();
    cbMergeAutoComments = named(new QCheckBox(_("Retain automatic comments"), this), "cbMergeAutoComments");
    cbMergeHistory = named(new QCheckBox(_("Retain obsolete translations"), this), "cbMergeHistory");
    cbCreateBackup = named(new QCheckBox(_("Create backup file of old translation (recommended)"), this),
                           "cbCreateBackup");
    // The default that readMergeSettings passes on when a translation has no stored choice.
    cbCreateBackup->setChecked(true);
    cbSaveSettings = named(new QCheckBox(_("Remember settings"), this), "cbSaveSettings");

    laVersion = named(new QLabel(this), "laVersion");
    btnManual = named(new QPushButton(this), "btnManual");
    btnManual->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnManual->setToolTip(_("Show Lexkit manual"));
    btnHelp = named(new QPushButton(this), "btnHelp");
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    btnHelp->setToolTip(_("Show program help"));
    btnMerge = named(new QPushButton(_("Merge"), this), "btnMerge");
    btnMerge->setDefault(true);
    btnClose = named(new QPushButton(_("Close"), this), "btnClose");

    // Layout
    const int gap = scaledPixels(6, this);
    auto *translationRow = new QHBoxLayout;
    translationRow->addWidget(EditTranslation);
    translationRow->addWidget(ButtonChooseTranslation);
    auto *templateRow = new QHBoxLayout;
    templateRow->addWidget(EditTemplate);
    templateRow->addWidget(ButtonChooseTemplate);

    auto *encodingRow = new QHBoxLayout(gbEncoding);
    encodingRow->addWidget(rbUtf);
    encodingRow->addSpacing(gap);
    encodingRow->addWidget(rbOther);
    encodingRow->addWidget(cbCodePage, 1);

    // The method and key length under the check box they belong to: beside it, the German
    // texts would make the window wider than a small screen.
    auto *similarRow = new QHBoxLayout;
    // Indented by the check box indicator plus its label spacing, so the row starts right under
    // the check box's text.
    similarRow->addSpacing(style()->pixelMetric(QStyle::PM_IndicatorWidth) + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
    similarRow->addWidget(cbSimilarMethod);
    similarRow->addWidget(udSimLength);
    similarRow->addStretch();

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(laVersion);
    buttonRow->addStretch();
    buttonRow->addWidget(btnManual);
    buttonRow->addWidget(btnHelp);
    buttonRow->addSpacing(gap);
    buttonRow->addWidget(btnMerge);
    buttonRow->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(scaledPixels(10, this), scaledPixels(8, this), scaledPixels(10, this),
                               scaledPixels(8, this));
    layout->setSpacing(scaledPixels(4, this));
    layout->addWidget(laTranslation);
    layout->addLayout(translationRow);
    layout->addWidget(laTemplate);
    layout->addLayout(templateRow);
    layout->addWidget(gbEncoding);
    layout->addWidget(laCodePageNotice);
    layout->addWidget(cbMergeSimilar);
    layout->addLayout(similarRow);
    layout->addWidget(cbMergeAutoComments);
    layout->addWidget(cbMergeHistory);
    layout->addWidget(cbCreateBackup);
    layout->addWidget(cbSaveSettings);
    layout->addStretch();
    layout->addLayout(buttonRow);

    // Wide enough for the whole caption, which the window manager would cut otherwise.
    QFont captionFont = font();
    captionFont.setBold(true);
    // Measured in bold with the " (Lexfuse)" suffix that FormCreate adds later, plus eight line
    // heights of room for the title bar's buttons.
    const int caption = QFontMetrics(captionFont).horizontalAdvance(windowTitle() + QStringLiteral(" (Lexfuse)"))
                        + 8 * fontMetrics().height();
    // The larger of the fixed size scaled to the screen and what the caption and the layout need.
    resize(std::max(scaledPixels(456, this), caption), std::max(scaledPixels(336, this), minimumSizeHint().height()));
    AssignMnemonics(this);

    // The keys of every desktop program.
    const auto shortcut = [this](const char *name, const QKeySequence &keys, void (TfrmMerge::*slot)()) {
        connect(AddWindowShortcut(this, name, keys), &QAction::triggered, this, slot);
    };
    shortcut("acOpen", QKeySequence::Open, &TfrmMerge::ButtonChooseTranslationClick);
    shortcut("acQuit", QKeySequence(Qt::CTRL | Qt::Key_Q), &TfrmMerge::btnCloseClick);
    shortcut("acHelp", QKeySequence::HelpContents, &TfrmMerge::btnHelpClick);
    // The native key text is appended to the tooltip, for example "Select file (Ctrl+O)" where
    // Open is Ctrl+O.
    ButtonChooseTranslation->setToolTip(ButtonChooseTranslation->toolTip() + QStringLiteral(" (")
                                        + QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText)
                                        + QLatin1Char(')'));
    btnHelp->setToolTip(btnHelp->toolTip() + QStringLiteral(" (")
                        + QKeySequence(QKeySequence::HelpContents).toString(QKeySequence::NativeText) + QLatin1Char(')'));

    connect(ButtonChooseTranslation, &QToolButton::clicked, this, &TfrmMerge::ButtonChooseTranslationClick);
    connect(ButtonChooseTemplate, &QToolButton::clicked, this, &TfrmMerge::ButtonChooseTemplateClick);
    connect(rbUtf, &QRadioButton::clicked, this, &TfrmMerge::rbUtfClick);
    connect(rbOther, &QRadioButton::clicked, this, &TfrmMerge::rbOtherClick);
    // Choosing an entry works like clicking "Other" and takes that entry's code page. activated
    // fires only on a choice by the user, so showCodePage's setCurrentIndex does not call back
    // into rbOtherClick.
    connect(cbCodePage, &QComboBox::activated, this, &TfrmMerge::rbOtherClick);
    connect(btnMerge, &QPushButton::clicked, this, &TfrmMerge::btnMergeClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmMerge::btnCloseClick);
    connect(btnHelp, &QPushButton::clicked, this, &TfrmMerge::btnHelpClick);
    connect(btnManual, &QPushButton::clicked, this, &TfrmMerge::btnManualClick);
}

void TfrmMerge::FormCreate(const QStringList &arguments)
{
    markAsMainWindow(this);
    const MergeToolCommandLine commandLine = ParseMergeToolCommandLine(arguments, QDir::currentPath());
    EditTranslation->setText(QDir::toNativeSeparators(commandLine.translation));
    // When set, the offer to open the translation after a merge is never shown.
    noedit = commandLine.noedit;
    laVersion->setText(VersionText(3, u"0.0.0.0"));
    // Appended after buildControls has already sized the window for the title including this
    // suffix.
    setWindowTitle(windowTitle() + QStringLiteral(" (Lexfuse)"));

    // The window opens in the middle of the screen, its title bar on it; message boxes go
    // below that place.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The window is centred first and then kept inside the work area, and messagePlace records
    // where dialogs should go from then on.
    FitToWorkArea(this);
    messagePlace();
}

// Below the window where it is now (the settings may have moved it since it opened), so
// that a box covers none of its buttons where the screen has room.
QPoint TfrmMerge::messagePlace()
{
    // Example: a frame at x 300, y 200 and 400 pixels high gives a dialog position of (300, 610).
    const QRect frame = frameGeometry();
    wx = frame.x();
    wy = frame.y() + frame.height() + 10;
    return {wx, wy};
}

void TfrmMerge::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show prepares the window; later shows, for example after minimizing, do not
    // read the settings again.
    if (!m_showSeen) {
        m_showSeen = true;
        // Prepared once the window is up, so that a dialog opened now has it as owner.
        QMetaObject::invokeMethod(this, &TfrmMerge::FormShow, Qt::QueuedConnection);
    }
}

void TfrmMerge::FormShow()
{
    // A translation that is missing or not a plain file makes the user choose one; cancelling
    // closes the window before anything else is prepared.
    if (!QFileInfo(expandFileName(EditTranslation->text())).isFile() && !chooseTranslation()) {
        close();
        return;
    }
    // The list has to be filled before the settings are read, so that showCodePage can look up the
    // stored code page in it.
    fillCodePageList();
    readMergeSettings();
    showCodePage();
    EditTemplate->setFocus();
    m_prepared = true;
}

void TfrmMerge::closeEvent(QCloseEvent *event)
{
    // Help windows opened from this one are closed along with it.
    m_help.closeAll();
    // Not QDialog's, which would reject the dialog instead of closing the window.
    QWidget::closeEvent(event);
}

// Escape and the other reject paths close the window the same way the Close button does.
void TfrmMerge::reject()
{
    btnCloseClick();
}

bool TfrmMerge::chooseTranslation()
{
    QFileDialog dialog(this, _("Select po file to be merged"));
    dialog.setObjectName(QStringLiteral("TranslationFileDialog"));
    dialog.setNameFilters({_("Translation files (*.po)"), _("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("po"));
    const QString current = EditTranslation->text();
    // The dialog starts in the current file's folder with its name already filled in.
    PrepareOpenFileDialog(dialog, QFileDialog::ExistingFile, folderOf(current),
                          current.isEmpty() ? QString() : extractFileName(normalizeDelimiters(current)));
    // On cancel or an empty selection the edit keeps its text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    EditTranslation->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
    return true;
}

void TfrmMerge::ButtonChooseTranslationClick()
{
    // Whether or not a new file was chosen, the settings of the file the edit names now are read
    // again and shown.
    chooseTranslation();
    readMergeSettings();
    showCodePage();
}

void TfrmMerge::ButtonChooseTemplateClick()
{
    QFileDialog dialog(this, _("Select template file"));
    dialog.setObjectName(QStringLiteral("TemplateFileDialog"));
    dialog.setNameFilters({_("Template files (*.po *.pot)"), _("All files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("po"));
    const QString templ = EditTemplate->text();
    // The dialog starts in the template's folder, or in the translation's folder while no template
    // is named.
    PrepareOpenFileDialog(dialog, QFileDialog::ExistingFile,
                          !templ.isEmpty() ? folderOf(templ) : folderOf(EditTranslation->text()),
                          templ.isEmpty() ? QString() : extractFileName(normalizeDelimiters(templ)));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        EditTemplate->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

void TfrmMerge::fillCodePageList()
{
    cbCodePage->clear();
    const QList<CodePageListEntry> entries = CodePageListEntries();
    // With no code pages on offer, "Other" can no longer be chosen, and the only entry in the list
    // is a placeholder without data.
    if (entries.isEmpty()) {
        rbOther->setEnabled(false);
        cbCodePage->setEnabled(false);
        cbCodePage->addItem(_("No code pages available"));
        return;
    }
    for (const CodePageListEntry &e : entries)
        cbCodePage->addItem(e.text, e.number);
    // The open list shows every name whole, however narrow the box.
    int widest = 0;
    for (const CodePageListEntry &e : entries)
        widest = std::max(widest, cbCodePage->view()->fontMetrics().horizontalAdvance(e.text));
    cbCodePage->view()->setTextElideMode(Qt::ElideNone);
    // The popup is made as wide as the widest name plus two line heights and a scroll bar, so no
    // entry is cut off.
    cbCodePage->view()->setMinimumWidth(widest + 2 * fontMetrics().height()
                                        + cbCodePage->view()->verticalScrollBar()->sizeHint().width());
    cbCodePage->setEnabled(true);
    // Preselects the entry whose data is 28591. findData gives -1 when there is none, and that
    // leaves no entry selected.
    cbCodePage->setCurrentIndex(cbCodePage->findData(28591));
}

void TfrmMerge::readMergeSettings()
{
    // Without a translation there is no settings file to look for, so "Remember settings" is
    // cleared.
    if (EditTranslation->text().isEmpty()) {
        cbSaveSettings->setChecked(false);
        return;
    }
    const QString translation = expandFileName(EditTranslation->text());
    // Checked exactly when a settings file already exists for this translation.
    cbSaveSettings->setChecked(MergeSettingsFileExists(translation));
    MergeToolSettings s;
    // The current position and backup choice are passed in as the starting values, so settings
    // that do not set them leave them as they are.
    s.Position = pos();
    s.createbackup = cbCreateBackup->isChecked();
    try {
        if (!ReadMergeSettings(translation, s, {}, UnknownCodePage::Keep))
            return;
    } catch (const Exception &e) {
        // A settings file that cannot be read is reported below the window, and every control
        // keeps its value.
        ErrorDialog(messagePlace(), DialogMessage(e.message()));
        return;
    }
    move(*s.Position);
    FitToWorkArea(this);
    EditTemplate->setText(QDir::toNativeSeparators(s.Template));
    cbCreateBackup->setChecked(s.createbackup);
    udSimLength->setValue(s.SimMeasure);
    cbMergeSimilar->setChecked(s.MergeSimilar);
    // A method name that is not in the list makes findData give -1, which becomes the first entry,
    // whole text.
    cbSimilarMethod->setCurrentIndex(std::max(0, cbSimilarMethod->findData(SimilarityMethodName(s.Method))));
    cbMergeAutoComments->setChecked(s.MergeAutoComments);
    cbMergeHistory->setChecked(s.ObsoleteTranslations);
    // Only stored here; the buttons and the notice show it once showCodePage runs.
    CodePage = static_cast<quint32>(s.CodePage);
}

void TfrmMerge::showCodePage()
{
    bool unknown = false;
    if (CodePage == CP_UTF8) {
        rbUtf->setChecked(true);
    } else {
        rbOther->setChecked(true);
        const int index = cbCodePage->findData(static_cast<int>(CodePage));
        cbCodePage->setCurrentIndex(index);
        // A code page missing from the list leaves the list with no entry selected and makes the
        // notice appear.
        unknown = index < 0;
    }
    // The list can only be used while "Other" is both chosen and available.
    cbCodePage->setEnabled(rbOther->isChecked() && rbOther->isEnabled());
    if (unknown)
        laCodePageNotice->setText(codePageNotice());
    laCodePageNotice->setVisible(unknown);
}

QString TfrmMerge::codePageNotice() const
{
    return fmt(_("The code page %d named in the settings is not available here. Choose the template's encoding."),
               {static_cast<int>(CodePage)});
}

void TfrmMerge::rbUtfClick()
{
    CodePage = CP_UTF8;
    showCodePage();
}

void TfrmMerge::rbOtherClick()
{
    const QVariant number = cbCodePage->currentData();
    // With no entry selected, CodePage stays as it was, and showCodePage then shows whatever value
    // it still holds.
    if (number.isValid())
        CodePage = number.toUInt();
    else
        rbOther->setChecked(true);
    showCodePage();
}

SimilarityMethod TfrmMerge::chosenMethod() const
{
    // A name that does not parse counts as whole-text comparison.
    return SimilarityMethodFromName(cbSimilarMethod->currentData().toString()).value_or(SimilarityMethod::Text);
}

void TfrmMerge::writeMergeSettings()
{
    MergeToolSettings s;
    s.Position = pos();
    // An empty template field is stored as a null name instead of being expanded.
    s.Template = EditTemplate->text().isEmpty() ? QString() : expandFileName(EditTemplate->text());
    s.createbackup = cbCreateBackup->isChecked();
    s.SimMeasure = udSimLength->value();
    s.MergeSimilar = cbMergeSimilar->isChecked();
    s.Method = chosenMethod();
    s.MergeAutoComments = cbMergeAutoComments->isChecked();
    s.ObsoleteTranslations = cbMergeHistory->isChecked();
    s.CodePage = static_cast<int>(CodePage);
    WriteMergeSettings(expandFileName(EditTranslation->text()), s);
}

// The merge and what follows it; false when the window is to stay open.
bool TfrmMerge::runMerge()
{
    // A code page missing from the list stops the merge before it starts; the error is shown below
    // the encoding box and the window stays open.
    if (rbOther->isChecked() && cbCodePage->findData(static_cast<int>(CodePage)) < 0) {
        ErrorDialog(BottomLeftPos(gbEncoding), DialogMessage(codePageNotice()));
        return false;
    }
    // The wait cursor lasts from here until the first message box; every path out of this function
    // calls release before showing one.
    BusyCursor busy;
    MergeToolRequest request;
    request.translation = expandFileName(EditTranslation->text());
    request.templateFile = EditTemplate->text().isEmpty() ? QString() : expandFileName(EditTemplate->text());
    request.codePage = static_cast<int>(CodePage);
    request.options.MergeSimilar = cbMergeSimilar->isChecked();
    request.options.SimMeasure = udSimLength->value();
    request.options.Method = chosenMethod();
    request.options.MergeAutoComments = cbMergeAutoComments->isChecked();
    request.options.ObsoleteTranslations = cbMergeHistory->isChecked();
    request.createBackup = cbCreateBackup->isChecked();
    request.generator = DefaultGeneratorText();
    // Filled in by the merge through request.counts and used only for the summary in the
    // confirmation.
    MergeCounts counts;
    request.counts = &counts;

    bool merged = false;
    try {
        // A syntax error in the old translation arrives here and not as an exception. RunMergeTool
        // then returns false, and runMerge still returns true, so the window closes after this
        // message.
        merged = RunMergeTool(request, [&](const MergeLoadError &error) {
            busy.release();
            ErrorDialog(messagePlace(),
                        DialogMessage::fromPattern(_("Error in line %u of file \"%s\""),
                                                   {error.line, QDir::toNativeSeparators(error.fileName)}));
        });
    } catch (const EPoParseError &e) {
        busy.release();
        ErrorDialog(DialogMessage(templateReadError(e, request.templateFile)));
        return false;
    } catch (const Exception &e) {
        busy.release();
        ErrorDialog(DialogMessage(e.message()));
        return false;
    }
    busy.release();

    // The offer appears only after a completed merge and when the command line did not ask for no
    // editing; the translation path is then opened with the system's default program.
    if (merged && !noedit
        && ConfirmDialog(messagePlace(),
                         DialogMessage(_("The template was merged into the translation file.\n"
                                         "Do you want to open the translation file now?\n"
                                         "(This requires you to have a .po file editor installed)")
                                       + QStringLiteral("\n\n") + counts.summary())))
        ShellOpen(request.translation, QString());
    return true;
}

// A line of the template the reader could not take. Errors in the old translation come
// through the load-error channel instead, so the file is the template. A line that is no
// UTF-8 most likely means the template is in another encoding, which the user can choose.
QString TfrmMerge::templateReadError(const EPoParseError &e, const QString &templateFile) const
{
    // The message is reworded only when the template was read as UTF-8 and the reader failed on a
    // conversion; any other error keeps the reader's own message.
    if (CodePage != CP_UTF8 || e.innerClassName() != u"EConvertError")
        return e.message();
    return fmt(withCrLf(_("The template \"%s\" is not valid UTF-8 text (line %d). If it is written in another "
                          "encoding, choose that under \"%s\".\n\n%s")),
               {QDir::toNativeSeparators(templateFile), e.lineNumber(), QString(gbEncoding->title()).remove(QLatin1Char('&')),
                e.message()});
}

void TfrmMerge::btnMergeClick()
{
    // A refused or failed merge leaves the window open and writes no settings.
    if (!runMerge())
        return;
    if (cbSaveSettings->isChecked()) {
        try {
            writeMergeSettings();
        } catch (const Exception &e) {
            ErrorDialog(DialogMessage(e.message()));
        }
    }
    close();
}

void TfrmMerge::btnCloseClick()
{
    close();
}

void TfrmMerge::btnHelpClick()
{
    m_help.OpenHelpTopic(LexfuseHelpTopic);
}

void TfrmMerge::btnManualClick()
{
    OpenManual();
}

std::unique_ptr<TfrmMerge> StartMergeTool(const QStringList &arguments)
{
    // The translation domains are set up before the window is created, because buildControls
    // fetches all its texts through _() while the window is being constructed.
    InitTranslationDomains({QStringLiteral("delphi10"), QStringLiteral("units")}, arguments);
    return std::make_unique<TfrmMerge>(arguments);
}

} // namespace lexmint
