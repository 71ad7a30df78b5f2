#pragma once
// Lexdesk's main window: one project directory, its settings and languages above, the
// log, the status line and the workflow's action buttons below.
//
// The window holds no workflow logic of its own: it shows a project's settings, collects
// them again, and hands them to the workflow actions, which report back through the
// window's WindowReporter. While an action runs, the window is in a running step
// (runningStep()); the action buttons are then disabled, except the one that cancels
// the running step.

#include "frame/AppPaths.h"
#include "frame/Help.h"
#include "workbench/ProjectSettings.h"
#include "workbench/WindowReporter.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QWidget;

namespace lexmint {

class TemplateAction;
class TFileListDialog;
class TListSelectDialog;
class TPoStatDialog;
class TShellDirDialog;

// Where the workbench finds and keeps its files.
struct WorkbenchPaths {
    AppPaths folders;        // AppPath (settings), UserPath (documents), ProgPath (programs)
    QString IniName;         // the program-wide settings file
    QString programFolder;   // holds "Lang", the help pages and the external tools
    QString uiLanguage;      // the user-interface language: "languages.<code>" in "Lang"
    QString helpFolder;      // empty: the help pages beside the program

    // The running program's, after the start sequence (InitPaths) has run; creates the
    // settings folder.
    static WorkbenchPaths fromStartup();
};

// The workflow step the window is busy with.
enum class WorkbenchStep {
    Idle,
    CreatingTemplate,
    Merging,
    Copying,
    Embedding,
    Editing,          // waiting for an editor to end
    CheckingTranslations,
};

class TfrmTransMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmTransMain(WorkbenchPaths paths, QWidget *parent = nullptr);
    ~TfrmTransMain() override;

    // Fields of the window.
    QString ProgVersName;
    QString ProgVersDate;
    QString AppPath;
    QString UserPath;
    QString IniName;
    QString ProgPath;
    QString LastDir;
    QString TextEditor;
    QStringList ErrorOutput;   // error output of the last msgfmt run

    // Controls, each also found by its name as objectName.
    QWidget *paFiles;
    QComboBox *cbProjDir;
    QToolButton *btProjDir;
    QLineEdit *ProjectName;
    QRadioButton *rbMask;
    QRadioButton *rbFiles;
    QStackedWidget *pcFiles;   // the mask page and the file-list page
    QLineEdit *EditMask;
    QToolButton *btDefMask;
    QCheckBox *cbRecurse;
    QLineEdit *ExcludeDirs;
    QToolButton *bbExclude;
    QComboBox *cbFiles;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QGroupBox *gbDomain;
    QRadioButton *rbDefault;
    QRadioButton *rbOther;
    QLineEdit *OutputName;
    QGroupBox *gbCopy;
    QRadioButton *rbSingle;
    QRadioButton *rbMulti;
    QLabel *laTargetDir;
    QLineEdit *edTargetDir;
    QToolButton *btCopyDir;

    QTabWidget *pcOptions;
    QWidget *tsLanguages;
    QListWidget *lbLang;
    QLineEdit *edLangSubDir;
    QComboBox *cbLanguage;
    QToolButton *bbUp;
    QToolButton *bbDown;
    QToolButton *bbRem;
    QToolButton *bbImport;
    QPushButton *btSelAll;
    QPushButton *btSelNone;
    QToolButton *btUpdate;
    QToolButton *btStatus;
    QToolButton *btCheck;
    QPushButton *bbAdd;
    QGroupBox *rgEncoding;
    QRadioButton *rbAscii;
    QRadioButton *rbLatin1;
    QRadioButton *rbUtf8;
    QCheckBox *cbCreateIgnore;
    QCheckBox *cbRemoveIgnore;
    QCheckBox *cbKeepCr;
    QCheckBox *cbLazarusCompatible;
    QLabel *laCompilerOutput;
    QLineEdit *edCompilerOutput;
    QToolButton *btCompilerOutput;
    QCheckBox *cbPoEdit;
    QCheckBox *cbMergeSimilar;
    QComboBox *cbSimilarMethod;   // data: SimilarityMethodName()
    QLineEdit *edCompendia;        // the project's compendia, separated by ";"
    QLineEdit *edSimLength;
    QSpinBox *udSimLength;
    QLabel *laMergeLanguage;   // the focused entry in the merge page's language group
    QCheckBox *cbMergeAutoComments;
    QCheckBox *cbMergeHistory;
    QCheckBox *cbOrder;
    QCheckBox *cbOverwrite;
    QLabel *laSaveLanguage;    // the focused entry in the save page's language group
    QCheckBox *cbBackup;
    QPushButton *sbSetAllBu;

    QWidget *pnStatus;
    QPlainTextEdit *meProgress;
    QLabel *laProgress;
    QLabel *laLineNr;
    QPushButton *btExtract;
    QPushButton *btMerge;
    QGroupBox *gbEdit;
    QPushButton *btPoEdit;
    QPushButton *btEdit;
    QPushButton *btEditIgnore;
    QPushButton *btCopy;
    QPushButton *btAssemble;
    QToolButton *btnClipBoard;
    QToolButton *btnManual;
    QToolButton *btnHelp;
    QToolButton *btnInfo;
    QPushButton *EndeBtn;
    QMenu *pmProjDir;          // context menu of the project directory box

    // The statistics dialog, created with the window and reused.
    TPoStatDialog *statDialog() const { return m_statDialog; }
    TListSelectDialog *maskPresetList() const { return m_maskPresets; }
    const SelectableLanguages &selectableLanguages() const { return m_languages; }
    // The directory whose settings the controls show; empty before the first project.
    const QString &loadedProjectDir() const { return m_loadedDir; }
    // The project's settings as the controls show them.
    ProjectSettings currentSettings() const;
    WorkbenchStep runningStep() const { return m_step; }
    // The window's answer to the workflow actions.
    WindowReporter &reporter() const { return *m_reporter; }
    // True once the window has been prepared after it was first shown (FormShow).
    bool isPrepared() const { return m_prepared; }
    // Threads that scan the sources when a template is created; 0 (the default): one
    // per processor.
    void setTemplateJobs(int jobs) { m_templateJobs = jobs; }

public slots:
    void FormShow();
    void btProjDirClick();
    void cbProjDirSelect(int index);
    void cbProjDirEnter();
    void pmiEditListClick();
    void pmiClearListClick();
    void rbMaskClick();
    void rbFilesClick();
    void btDefMaskClick();
    void cbRecurseClick();
    void bbExcludeClick();
    void btnNewClick();
    void btnEditClick();
    void rbDefaultClick();
    void rbOtherClick();
    void rbSingleClick();
    void rbMultiClick();
    void btCopyDirClick();
    void btCompilerOutputClick();
    void lbLangClick();
    void lbLangDblClick();
    void cbLangOptionClick();
    void sbSetAllBuClick();
    void bbAddClick();
    void bbRemClick();
    void bbUpClick();
    void bbDownClick();
    void bbImportClick();
    void btSelAllClick();
    void btSelNoneClick();
    void btUpdateClick();
    void btStatusClick();
    void btCheckClick();
    void cbPoEditClick();
    void btExtractClick();
    void btMergeClick();
    void btPoEditClick();
    void btEditClick();
    void btEditIgnoreClick();
    void btCopyClick();
    void btAssembleClick();
    void btnClipBoardClick();
    void btnHelpClick();
    void btnManualClick();
    void btnInfoClick();
    void EndeBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class RunningStep;

    void FormCreate();
    void buildControls();
    QWidget *buildProjectBox();
    QWidget *buildCopyBox();
    QWidget *buildOptionPages();
    QWidget *buildLanguagesPage();
    QWidget *buildStatusPanel();
    void connectControls();
    void readProgramSettings();
    void writeProgramSettings();
    void determineTextEditor();
    void waitForEditor(const QStringList &command);
    void showNoTextEditor();
    bool determineStartDirectory();

    // Projects
    void loadProject(const QString &dir);
    void showProjectSettings(const ProjectSettings &s);
    // Saves the controls' settings into the loaded project; throws Exception.
    void writeLoadedProject();
    // The same, a failure shown in a message box.
    void saveLoadedProject();
    void changeProject(const QString &dir);
    enum class TypedDirectory { Unchanged, Loaded, Adopted };
    TypedDirectory syncTypedProjectDirectory();
    bool prepareAction();
    QString projectDir() const;
    QString programFolder() const;
    QString translationOf(int row) const;
    QString templatePath() const;
    void updateFileListHint();
    void editFileList(bool existing);

    // Languages
    LanguageEntry entryAt(int row) const;
    void setEntryAt(int row, LanguageEntry entry);
    void appendEntry(LanguageEntry entry);
    QList<int> selectedRows() const;
    int focusedRow() const;
    void showEntryOptions();
    void markIncomplete(int row, bool incomplete);
    void showTranslationState(int row);
    void checkTranslations();

    void updateEnables();
    TShellDirDialog &dirDialog();
    TFileListDialog &fileListDialog();
    // The folder chooser; the chosen folder has a trailing delimiter.
    std::optional<QString> chooseDirectory(const QString &title, bool hidden, const QString &homeDir,
                                           const QString &startDir);
    void addToDirectoryHistory(const QString &dir);

    WorkbenchPaths m_paths;
    SelectableLanguages m_languages;
    std::unique_ptr<WindowReporter> m_reporter;
    HelpWindows m_help;
    TPoStatDialog *m_statDialog = nullptr;
    TShellDirDialog *m_dirDialog = nullptr;   // kept for the run, with its history
    TFileListDialog *m_fileListDialog = nullptr;
    TListSelectDialog *m_maskPresets = nullptr;   // set up when the window is first shown
    TemplateAction *m_templateAction = nullptr;   // while a template is created
    int m_templateJobs = 0;

    QString m_copyright;
    QString m_startupError;   // the program settings could not be read
    QString m_loadedDir;
    bool m_settingsUnreadable = false;   // the loaded project's lexkit.ini could not be read
    WorkbenchStep m_step = WorkbenchStep::Idle;
    bool m_cancelRequested = false;
    bool m_closeRequested = false;
    bool m_showSeen = false;
    bool m_prepared = false;
};

// Lexdesk's start: the start sequence of the frame (settings folder "Lexdesk", the
// options "lang", "ini" and "portable" among arguments, the user-interface language),
// then the window, whose texts are therefore looked up in that language. arguments: the
// command line without the program. Runs once per process.
std::unique_ptr<TfrmTransMain> StartWorkbench();

} // namespace lexmint
