#pragma once
// The folder chooser: a folder tree beside four root buttons, a directory box with the
// folders chosen during this run, the free space of the folder's volume, and optionally
// the files of the folder. It creates and deletes folders, too.
//
// One dialog is meant to live for the program's run, so that its history does:
//
//     QString dir = projectDir;
//     if (dirDialog.Execute(_("Select project source directory"), false, true, false, {}, dir))
//         projectDir = dir;   // with a trailing "/"
//
// Roots: "Desktop" and "Documents" are the user's folders of that name (the home folder
// when one is missing), "Computer" is "/", and "Network" shows the mounted network file
// systems below the folder they share.

#include <QDialog>
#include <QStringList>

class QAbstractItemModel;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QSplitter;
class QToolButton;
class QTreeView;

namespace lexmint {

class FolderTreeFilter;

// What the tree shows at its top: the four roots of the buttons, or a folder of its own
// (the default folder, when the tree showed the network).
enum TRootKind { rkDesktop, rkMyFiles, rkComputer, rkNetwork, rkFolder };

class TShellDirDialog : public QDialog {
    Q_OBJECT
public:
    explicit TShellDirDialog(QWidget *parent = nullptr);
    ~TShellDirDialog() override;

    // Shows the dialog modally, starting at the folder Dir. True when the user chose a
    // folder with OK; Dir then holds it with a trailing "/".
    //  ATitle      the window title
    //  Hidden      show hidden folders and files (and, in the file list, special files)
    //  FileView    offer "Show files"
    //  ZipAsFiles  archives are files on this platform in any case: they are listed
    //              with the files and never shown as folders
    //  HomeDir     the default folder for the home button; empty: no home button
    bool Execute(const QString &ATitle, bool Hidden, bool FileView, bool ZipAsFiles, const QString &HomeDir,
                 QString &Dir);
    // Moves the dialog to the screen position (50, 50).
    void ResetPosition();

    // The folders chosen with OK during this run, newest first, at most MaxHistory.
    const QStringList &DirList() const { return FDirList; }
    static constexpr int MaxHistory = 15;

    TRootKind rootKind() const { return m_rootKind; }
    // The folder at the top of the tree; empty when there is nothing to show (no network).
    QString rootPath() const { return m_rootPath; }
    // The folder selected in the tree, or empty.
    QString selectedPath() const;

    // Controls, each also found by its name as objectName.
    QToolButton *spbDesktop;
    QToolButton *spbMyFiles;
    QToolButton *spbComputer;
    QToolButton *spbNetwork;
    QTreeView *ShellTreeView;
    QTreeView *ShellListView;
    QComboBox *cbxSelectedDir;
    QToolButton *spbHome;
    QToolButton *spbUp;
    QToolButton *spbNew;
    QCheckBox *cbxFiles;
    QLabel *laVolHint;
    QPushButton *btbOK;
    QPushButton *btbCancel;
    QMenu *PopupMenu;
    QAction *pmiNewFolder;
    QAction *pmiDeleteFolder;
    QAction *pmiUpdate;
    QAction *pmiCancel;

public slots:
    void spbDesktopClick();
    void spbMyFilesClick();
    void spbComputerClick();
    void spbNetworkClick();
    void spbHomeClick();
    void spbUpClick();
    void spbNewClick();
    void pmiDeleteFolderClick();
    void pmiUpdateClick();
    void cbxFilesClick();
    void btbOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildTreeModels();
    void applyFilters();
    void setRoot(TRootKind kind, const QString &folder = {}, bool force = false);
    void pressRootButton(TRootKind kind);
    bool selectFolder(const QString &folder);
    void navigateTo(const QString &folder);
    void ShellTreeViewChange(const QModelIndex &current);
    void cbxSelectedDirChange(const QString &text);
    void showFileList(bool visible);
    void showFilesOf(const QString &folder);
    void setBoxText(const QString &text);
    void fillHistoryBox();
    void addToHistory(const QString &folder);
    void updateVolumeHint(const QString &folder);
    void showPopupMenu(const QPoint &globalPos);
    void scrollToSelection();
    QModelIndex treeIndex(const QString &folder) const;
    QStringList expandedFolders() const;
    QPoint messagePos() const;

    QString FDefaultDir;
    QStringList FDirList;
    QFileSystemModel *m_treeModel = nullptr;
    FolderTreeFilter *m_treeFilter = nullptr;
    QFileSystemModel *m_listModel = nullptr;
    QAbstractItemModel *m_noFiles = nullptr;
    QButtonGroup *m_rootButtons;
    QSplitter *m_splitter;
    TRootKind m_rootKind = rkComputer;
    QString m_rootPath;
    bool m_hidden = false;
    bool m_typing = false;
    bool m_keepSelectionInView = false;
    int m_listWidth = 0;
    QString m_chosen;
};

} // namespace lexmint
