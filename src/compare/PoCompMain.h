#pragma once
// Lexpair's window: the PO file being edited and a comparison file, one differing entry
// at a time with both translations side by side, and the operations of the compare
// model on it.

#include "compare/CompareModel.h"
#include "compare/CompareSettings.h"
#include "frame/Help.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QToolButton;

namespace lexmint {

class TfrmMain : public QWidget, private CompareView {
    Q_OBJECT
public:
    // arguments: the command line without the program; switches begin with "-" (the
    // start sequence reads them), the first other argument is the edited file, the
    // second the comparison file. helpFolder: where the help pages are; empty: beside
    // the program. iniName: the settings file; empty: the one in the settings folder.
    explicit TfrmMain(const QStringList &arguments, const QString &helpFolder = {}, const QString &iniName = {},
                      QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Controls, each also found by its name as objectName.
    QLabel *laEditFile;
    QComboBox *cbEdit;
    QToolButton *bbEditFile;
    QToolButton *bbCopyName;
    QLabel *Label5;
    QComboBox *cbComp;
    QToolButton *bbComp;
    QLabel *laEntry;
    QLabel *Label1;
    QPlainTextEdit *meID;
    QLabel *laRefLine;
    QLabel *laEdLine;
    QLabel *Label3;
    QLabel *Label4;
    QPlainTextEdit *meRef;
    QPlainTextEdit *meEdit;
    QToolButton *bbHeader;
    QToolButton *bbUndo;
    QToolButton *bbSaveChanges;
    QToolButton *bbCopyAll;
    QToolButton *bbCopyId;
    QToolButton *bbCopyAndNext;
    QToolButton *bbDown;
    QToolButton *bbUp;
    QToolButton *bbMDn;
    QToolButton *bbMUp;
    QToolButton *bbLast;
    QToolButton *bbFirst;
    QToolButton *bbEditList;
    QToolButton *bbReload;
    QToolButton *bbEditPo;
    QToolButton *bbSave;
    QToolButton *btnHelp;
    QToolButton *bbInfo;
    QToolButton *bbExit;
    QMenu *pmFileList;
    QAction *pmiEditList;
    QAction *pmiClearList;
    QAction *pmiCancel;

    QString AppPath;
    QString UserPath;
    QString ProgPath;
    QString IniName;
    QString ProgVersName;
    QString ProgVersDate;
    int ElWidth = 0;

    TCompareModel &model() { return m_model; }
    const TCompareModel &model() const { return m_model; }
    // The comparison files offered by cbComp, newest first.
    const QStringList &compareHistory() const { return m_compHistory; }
    // True once the window has been prepared after it was first shown (files chosen and
    // loaded, or the window closed because a required choice was cancelled).
    bool isPrepared() const { return m_prepared; }

public slots:
    void FormShow();
    void ShowEntry(int index);
    bool SelectEditFile();
    bool SelectCompFile(const QString &startFile);
    void SyncCompFile(bool Force);
    void StoreCompFile();

    void bbEditFileClick();
    void bbCompClick();
    void bbCopyNameClick();
    void cbEditCloseUp(int index);
    void cbCompCloseUp(int index);
    void bbReloadClick();
    void bbEditPoClick();
    void bbSaveClick();
    void bbEditListClick();
    void pmiEditListClick();
    void pmiClearListClick();
    void btnHelpClick();
    void bbInfoClick();
    void bbExitClick();
    void bbHeaderClick();
    void bbUndoClick();
    void bbSaveChangesClick();
    void bbCopyAllClick();
    void bbCopyIdClick();
    void bbCopyAndNextClick();
    void bbDownClick();
    void bbUpClick();
    void bbMDnClick();
    void bbMUpClick();
    void bbLastClick();
    void bbFirstClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // CompareView
    void setStatus(const QString &text) override;
    SaveAnswer askSaveChanges(const QString &question) override;
    DiskAnswer askDiskChange(const QString &question) override;
    bool askYesNo(const QString &question) override;
    void showError(const QString &message) override;

    void buildControls();
    CompareSettings FormCreate(const QStringList &arguments);
    void showSettings(const CompareSettings &settings);
    void writeSettings();
    bool fullLoad();
    bool compLoad();
    void rememberPair();
    void refresh();
    void clearEntry();
    void updateButtons();
    void moveInList(TCompareModel::Move move);
    void addEditFile(const QString &file);
    void addToCompareHistory(const QString &file);
    void showCompareHistory();
    QString fileDialog(const QString &objectName, const QString &title, const QString &folder);
    void checkDiskChange();
    void openFileListMenu(QComboBox *box, const QPoint &globalPos);
    void focusFirstDifference();
    void saveShortcut();
    struct LoadedPair {
        QString edited;       // the catalogue in the window, as loaded
        QString comparison;
    };
    LoadedPair loadedPair() const;
    void keepLoadedPair(const LoadedPair &before);

    TCompareModel m_model{*this};
    HelpWindows m_help;
    QStringList m_compHistory;
    QComboBox *m_menuBox = nullptr;    // the box whose context menu is open
    QSize m_designedSize;              // the window's size at a first start
    QPalette m_memoPalette;
    QFont m_memoFont;
    bool m_showing = false;            // the window itself is filling the translation fields
    bool m_showSeen = false;
    bool m_prepared = false;
    bool m_checkingDisk = false;
    bool m_preloadTried = false;       // the files were read while the controls were built
    bool m_preloaded = false;          // and that load succeeded
};

// Lexpair's heap, set before the application object starts any thread: prepared for a
// large catalogue as lexkit's (see HeapTuning.h), for the loads the window does itself.
// The first load runs on a second thread while the window builds its controls; that
// thread keeps a heap of its own, since two threads sharing one heap wait for each
// other's every allocation.
void PrepareCompareToolHeap();

// Lexpair's start: the settings folder and configuration file, the resource-string
// domains and the user-interface language ("-lang:de", cut to two letters), then the
// window, whose texts are therefore looked up in that language. arguments: the command
// line without the program. Runs once per process.
std::unique_ptr<TfrmMain> StartCompareTool(const QStringList &arguments);

} // namespace lexmint
