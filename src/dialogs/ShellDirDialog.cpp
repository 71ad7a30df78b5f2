/*
 * A folder chooser: a tree of folders shown below one top folder, picked with the Desktop,
 * Documents, Computer and Network buttons, beside an editable directory box with a history and an
 * optional list of the files in the selected folder. Execute sets the default folder and the
 * hidden-file filter, moves the tree to the starting folder with navigateTo, and runs the dialog;
 * OK takes the folder from the box text, not from the tree. A QFileSystemModel sits behind
 * FolderTreeFilter, and setRoot picks the top folder and the view's root index. Each change of the
 * tree's current row goes through ShellTreeViewChange, which updates the box, the OK button, the
 * free-space hint and the file list. Two flags are shared: m_typing keeps the box's text while the
 * tree follows typing or a rebuild, and m_keepSelectionInView keeps the selection scrolled into
 * view until the user scrolls or clicks in the tree.
 */
#include "dialogs/ShellDirDialog.h"

#include "dialogs/SelectDialog.h"
#include "dialogs/SizeText.h"
#include "frame/MessageDialogs.h"
#include "frame/Mnemonics.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "platform/FileSystem.h"
#include "platform/FolderTree.h"
#include "platform/Format.h"
#include "platform/NetworkMounts.h"
#include "platform/Paths.h"
#include "uitranslate/UiText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStringListModel>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace lexmint {

namespace {

// True only for entries strictly below folder, never for folder itself; the check on the character
// after the prefix keeps "/homes" out of "/home", while "/home/a" is inside. For "/" every longer
// absolute path is inside.
bool isInside(const QString &path, const QString &folder)
{
    if (folder == QLatin1String("/"))
        return path.size() > 1 && path.startsWith(QLatin1Char('/'));
    return path.size() > folder.size() + 1 && path.startsWith(folder) && path[folder.size()] == QLatin1Char('/');
}

// True when path is folder itself or one of its ancestors, e.g. isSameOrAbove("/home",
// "/home/a/b") and isSameOrAbove("/home", "/home").
bool isSameOrAbove(const QString &path, const QString &folder)
{
    return path == folder || isInside(folder, path);
}

// Empty for "" and "/", which have nothing above them. "/home" has its slash at 0 and gives "/";
// "/home/a" gives "/home".
QString parentFolder(const QString &folder)
{
    if (folder.isEmpty() || folder == QLatin1String("/"))
        return {};
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : folder.left(slash);
}

// An absolute folder path as the tree names it: "/" delimiters, no trailing one, no "."
// or ".." parts. Empty for a relative or empty text.
QString cleanFolder(const QString &text)
{
    // Native separators become '/' first, so a typed Windows path compares with the model's paths;
    // cleanPath then drops a trailing '/' and folds "." and "..", e.g. " /home/a/../b/ " gives
    // "/home/b".
    const QString path = QDir::fromNativeSeparators(text.trimmed());
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    return QDir::cleanPath(path);
}

bool isExistingFolder(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// A user folder of the desktop, or the home folder when the desktop has none on disk.
QString userFolder(QStandardPaths::StandardLocation location)
{
    // Falls back step by step: the desktop's folder, then the home folder, then the process's
    // current folder.
    const QString folder = cleanFolder(QStandardPaths::writableLocation(location));
    if (isExistingFolder(folder))
        return folder;
    const QString home = cleanFolder(QDir::homePath());
    return isExistingFolder(home) ? home : cleanFolder(QDir::currentPath());
}

// A right click selects the folder under the mouse before the menu opens; the menu key
// opens it at the selected folder.
class FolderTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;
    // Set by the dialog to open its menu at a global position; while it is unset the event is
    // still accepted and no menu opens.
    std::function<void(const QPoint &)> onMenu;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // Accepted in every case, so the event never travels on to the dialog.
        event->accept();
        QPoint at;
        // With the mouse, a click on empty space opens no menu; a click on a row makes it current
        // first, so the menu's actions work on that folder.
        if (event->reason() == QContextMenuEvent::Mouse) {
            const QModelIndex index = indexAt(event->pos());
            if (!index.isValid())
                return;
            setCurrentIndex(index);
            at = event->globalPos();
        } else {
            // From the keyboard the menu opens at the current row's bottom-left; with no current
            // row the rect is not valid and the viewport's top-left is used.
            const QRect item = visualRect(currentIndex());
            at = viewport()->mapToGlobal(item.isValid() ? item.bottomLeft() : QPoint());
        }
        if (onMenu)
            onMenu(at);
    }
};

// Sets the object name and hands the same pointer back, so a widget can be made and named in one
// expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Checkable, so the button group can keep one root button down; text under a 32-pixel icon.
QToolButton *rootButton(QWidget *parent, const char *name, const QString &text, const QIcon &icon)
{
    auto *button = named(new QToolButton(parent), name);
    button->setText(text);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

// An icon-only button with its hint as tooltip and a keyboard shortcut.
QToolButton *toolButton(QWidget *parent, const char *name, const QString &hint, const QIcon &icon,
                        const QKeySequence &shortcut)
{
    auto *button = named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setShortcut(shortcut);
    button->setAutoRaise(true);
    return button;
}

// The line after a failure message: which entry failed and what the system said.
QString failureDetail(const QString &path, int code)
{
    // Empty when there is no path or the system gives no text for the code, so the caller's
    // message gets nothing appended.
    const QString reason = systemErrorMessage(code);
    if (path.isEmpty() || reason.isEmpty())
        return {};
    return QStringLiteral("\n\n") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason;
}

} // namespace

// The tree shows one folder at its top, with everything below it; the folders above it
// stay in the model only as the way down to it. For the network, the top folder holds
// the mount points somewhere below it, and only the way to them and what lies in them
// is shown.
class FolderTreeFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Every argument takes part in filtering, so the filter is invalidated to have all rows
    // checked again.
    void setTop(const QString &top, const QStringList &mounts, bool onlyMounts)
    {
        m_top = top;
        m_mounts = mounts;
        m_onlyMounts = onlyMounts;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override
    {
        // With no top folder (for instance no mount points) the tree is empty.
        if (m_top.isEmpty())
            return false;
        // The source is always the QFileSystemModel that buildTreeModels sets.
        const auto *files = static_cast<const QFileSystemModel *>(sourceModel());
        const QString path = files->filePath(files->index(sourceRow, 0, sourceParent));
        // The top and its ancestors are kept, as the way down from the model's root; setRoot's
        // root index hides everything above the top's parent.
        if (isSameOrAbove(path, m_top))
            return true;
        // Anything not below the top, such as a sibling of an ancestor, is dropped.
        if (!isInside(path, m_top))
            return false;
        // Only for the network: a row stays when it is a mount point, lies above one, or lies
        // inside one. With top "/mnt" and mount "/mnt/a/share", "/mnt/a" and "/mnt/a/share/x" stay
        // and "/mnt/b" goes.
        return !m_onlyMounts || std::any_of(m_mounts.cbegin(), m_mounts.cend(), [&](const QString &mount) {
                   return isSameOrAbove(path, mount) || isInside(path, mount);
               });
    }

private:
    QString m_top;
    QStringList m_mounts;
    bool m_onlyMounts = false;
};

// The empty list model comes first and the controls before the models, since buildTreeModels sets
// models on both views.
TShellDirDialog::TShellDirDialog(QWidget *parent) : QDialog(parent)
{
    m_noFiles = new QStringListModel(this);
    buildControls();
    buildTreeModels();
    AssignMnemonics(this);
    // The width the file list gets the first time it is shown.
    m_listWidth = scaledPixels(260, this);
    resize(scaledPixels(440, this), scaledPixels(480, this));
    PlaceDialog(this, ScreenCenterPos);
}

TShellDirDialog::~TShellDirDialog() = default;

void TShellDirDialog::buildControls()
{
    setObjectName(QStringLiteral("ShellDirDialog"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    QStyle *st = style();
    spbDesktop = rootButton(this, "spbDesktop", dgettext(DialogsDomain, "Desktop"), st->standardIcon(QStyle::SP_DesktopIcon));
    spbMyFiles = rootButton(this, "spbMyFiles", dgettext(DialogsDomain, "Documents"),
                            QIcon::fromTheme(QStringLiteral("folder-documents"), st->standardIcon(QStyle::SP_DirIcon)));
    spbComputer = rootButton(this, "spbComputer", dgettext(DialogsDomain, "Computer"), st->standardIcon(QStyle::SP_ComputerIcon));
    spbNetwork = rootButton(this, "spbNetwork", dgettext(DialogsDomain, "Network"), st->standardIcon(QStyle::SP_DriveNetIcon));
    m_rootButtons = new QButtonGroup(this);
    m_rootButtons->addButton(spbDesktop, rkDesktop);
    m_rootButtons->addButton(spbMyFiles, rkMyFiles);
    m_rootButtons->addButton(spbComputer, rkComputer);
    m_rootButtons->addButton(spbNetwork, rkNetwork);
    // Every root button gets the widest one's hinted width, so the column of buttons lines up.
    int rootWidth = 0;
    for (QAbstractButton *b : m_rootButtons->buttons())
        rootWidth = std::max(rootWidth, b->sizeHint().width());
    for (QAbstractButton *b : m_rootButtons->buttons())
        b->setMinimumWidth(rootWidth);

    auto *tree = new FolderTreeView(this);
    ShellTreeView = named(static_cast<QTreeView *>(tree), "ShellTreeView");
    ShellTreeView->setHeaderHidden(true);
    // Deep folders widen the column, and the tree scrolls sideways instead of cutting names.
    ShellTreeView->header()->setStretchLastSection(false);
    ShellTreeView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ShellTreeView->setUniformRowHeights(true);
    ShellTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    ShellTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree's context menu goes to showPopupMenu.
    tree->onMenu = [this](const QPoint &at) { showPopupMenu(at); };
    // Lets eventFilter watch clicks, wheel turns and paints in the tree.
    ShellTreeView->viewport()->installEventFilter(this);
    // actionTriggered comes only from the user working the scroll bar, not from scrollToSelection
    // setting its value, so only the user's scrolling ends keeping the selection in view.
    connect(ShellTreeView->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { m_keepSelectionInView = false; });

    // A flat tree view, so the file list has sortable columns with a header; it stays hidden until
    // files are to be shown.
    ShellListView = named(new QTreeView(this), "ShellListView");
    ShellListView->setRootIsDecorated(false);
    ShellListView->setItemsExpandable(false);
    ShellListView->setUniformRowHeights(true);
    ShellListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShellListView->setSortingEnabled(true);
    ShellListView->hide();

    m_splitter = named(new QSplitter(Qt::Horizontal, this), "Splitter");
    m_splitter->addWidget(ShellTreeView);
    m_splitter->addWidget(ShellListView);
    m_splitter->setChildrenCollapsible(false);
    // On resize the tree takes the extra room and the file list keeps its width; neither side can
    // be collapsed.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);

    cbxSelectedDir = named(new QComboBox(this), "cbxSelectedDir");
    cbxSelectedDir->setEditable(true);
    // NoInsert keeps typed text out of the items; the items are only the history from
    // addToHistory.
    cbxSelectedDir->setInsertPolicy(QComboBox::NoInsert);
    cbxSelectedDir->setMaxVisibleItems(MaxHistory);
    cbxSelectedDir->setToolTip(dgettext(DialogsDomain, "Directory"));
    cbxSelectedDir->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cbxSelectedDir->setMinimumContentsLength(20);
    auto *laSelectedDir = named(new QLabel(dgettext(DialogsDomain, "Directory:"), this), "laSelectedDir");
    laSelectedDir->setBuddy(cbxSelectedDir);

    spbHome = toolButton(this, "spbHome", dgettext(DialogsDomain, "Go to default folder"),
                         st->standardIcon(QStyle::SP_DirHomeIcon), QKeySequence(Qt::ALT | Qt::Key_Home));
    spbUp = toolButton(this, "spbUp", dgettext(DialogsDomain, "One folder up"), st->standardIcon(QStyle::SP_FileDialogToParent),
                       QKeySequence(Qt::ALT | Qt::Key_Up));
    spbNew = toolButton(this, "spbNew", dgettext(DialogsDomain, "Create new folder"),
                        st->standardIcon(QStyle::SP_FileDialogNewFolder), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    // Shown by Execute only when there is a default folder.
    spbHome->hide();

    cbxFiles = named(new QCheckBox(dgettext(DialogsDomain, "Show files"), this), "cbxFiles");
    laVolHint = named(new QLabel(this), "laVolHint");
    laVolHint->setTextFormat(Qt::PlainText);
    btbOK = named(new QPushButton(dgettext(DialogsDomain, "OK"), this), "btbOK");
    btbOK->setDefault(true);
    btbCancel = named(new QPushButton(dgettext(DialogsDomain, "Cancel"), this), "btbCancel");
    // Icons as on the message boxes' buttons: where the style gives dialog buttons icons.
    if (st->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons, nullptr, this)) {
        btbOK->setIcon(st->standardIcon(QStyle::SP_DialogOkButton));
        btbCancel->setIcon(st->standardIcon(QStyle::SP_DialogCancelButton));
    }

    PopupMenu = named(new QMenu(this), "PopupMenu");
    pmiNewFolder = PopupMenu->addAction(dgettext(DialogsDomain, "Create folder"));
    pmiNewFolder->setObjectName(QStringLiteral("pmiNewFolder"));
    pmiDeleteFolder = PopupMenu->addAction(dgettext(DialogsDomain, "Delete folder"));
    pmiDeleteFolder->setObjectName(QStringLiteral("pmiDeleteFolder"));
    pmiUpdate = PopupMenu->addAction(dgettext(DialogsDomain, "Update"));
    pmiUpdate->setObjectName(QStringLiteral("pmiUpdate"));
    // Shown in the menu; keyPressEvent handles F5 itself wherever the focus is.
    pmiUpdate->setShortcut(QKeySequence(Qt::Key_F5));
    PopupMenu->addSeparator();
    pmiCancel = PopupMenu->addAction(dgettext(DialogsDomain, "Cancel"));
    pmiCancel->setObjectName(QStringLiteral("pmiCancel"));

    // Layout
    const int gap = scaledPixels(6, this);
    auto *roots = new QVBoxLayout;
    roots->setSpacing(gap);
    for (QAbstractButton *b : m_rootButtons->buttons())
        roots->addWidget(b);
    roots->addStretch();

    auto *top = new QHBoxLayout;
    top->setSpacing(gap);
    top->addLayout(roots);
    top->addWidget(m_splitter, 1);

    auto *dirRow = new QHBoxLayout;
    dirRow->setSpacing(scaledPixels(2, this));
    dirRow->addWidget(laSelectedDir);
    // The row's spacing is 2 pixels for the tool buttons; the extra space gives the label a full
    // gap to the box.
    dirRow->addSpacing(gap - scaledPixels(2, this));
    dirRow->addWidget(cbxSelectedDir, 1);
    dirRow->addWidget(spbHome);
    dirRow->addWidget(spbUp);
    dirRow->addWidget(spbNew);

    auto *hintRow = new QHBoxLayout;
    hintRow->setSpacing(gap);
    hintRow->addWidget(cbxFiles);
    hintRow->addStretch();
    hintRow->addWidget(laVolHint);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(gap);
    buttons->addStretch();
    buttons->addWidget(btbOK);
    buttons->addWidget(btbCancel);

    auto *layout = new QVBoxLayout(this);
    const int margin = scaledPixels(8, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(gap);
    layout->addLayout(top, 1);
    layout->addLayout(dirRow);
    layout->addLayout(hintRow);
    layout->addLayout(buttons);

    // Tab order follows the layout: root buttons, tree, file list, box, tool buttons, check box,
    // OK, Cancel.
    setTabOrder(spbDesktop, spbMyFiles);
    setTabOrder(spbMyFiles, spbComputer);
    setTabOrder(spbComputer, spbNetwork);
    setTabOrder(spbNetwork, ShellTreeView);
    setTabOrder(ShellTreeView, ShellListView);
    setTabOrder(ShellListView, cbxSelectedDir);
    setTabOrder(cbxSelectedDir, spbHome);
    setTabOrder(spbHome, spbUp);
    setTabOrder(spbUp, spbNew);
    setTabOrder(spbNew, cbxFiles);
    setTabOrder(cbxFiles, btbOK);
    setTabOrder(btbOK, btbCancel);

    connect(spbDesktop, &QToolButton::clicked, this, &TShellDirDialog::spbDesktopClick);
    connect(spbMyFiles, &QToolButton::clicked, this, &TShellDirDialog::spbMyFilesClick);
    connect(spbComputer, &QToolButton::clicked, this, &TShellDirDialog::spbComputerClick);
    connect(spbNetwork, &QToolButton::clicked, this, &TShellDirDialog::spbNetworkClick);
    connect(spbHome, &QToolButton::clicked, this, &TShellDirDialog::spbHomeClick);
    connect(spbUp, &QToolButton::clicked, this, &TShellDirDialog::spbUpClick);
    connect(spbNew, &QToolButton::clicked, this, &TShellDirDialog::spbNewClick);
    // The menu's "Create folder" does the same as the new-folder button.
    connect(pmiNewFolder, &QAction::triggered, this, &TShellDirDialog::spbNewClick);
    connect(pmiDeleteFolder, &QAction::triggered, this, &TShellDirDialog::pmiDeleteFolderClick);
    connect(pmiUpdate, &QAction::triggered, this, &TShellDirDialog::pmiUpdateClick);
    connect(cbxFiles, &QCheckBox::clicked, this, &TShellDirDialog::cbxFilesClick);
    connect(btbOK, &QPushButton::clicked, this, &TShellDirDialog::btbOKClick);
    connect(btbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Typing moves the tree; setBoxText blocks this signal so that a move of the tree does not
    // come back here.
    connect(cbxSelectedDir, &QComboBox::editTextChanged, this, &TShellDirDialog::cbxSelectedDirChange);
}

// The models are made anew for "Update": the file-system model has no way to read a
// folder again that it has read once, and changes on a network volume send no notice.
void TShellDirDialog::buildTreeModels()
{
    // The old models are kept until the views point to the new ones, and only then deleted.
    QFileSystemModel *oldTree = m_treeModel;
    FolderTreeFilter *oldFilter = m_treeFilter;
    QFileSystemModel *oldList = m_listModel;

    m_treeModel = new QFileSystemModel(this);
    m_treeModel->setObjectName(QStringLiteral("FolderModel"));
    m_treeModel->setReadOnly(true);
    m_treeFilter = new FolderTreeFilter(this);
    m_treeFilter->setSourceModel(m_treeModel);
    // setModel makes a new selection model and leaves the old one behind, so that one is deleted
    // here.
    QItemSelectionModel *oldSelection = ShellTreeView->selectionModel();
    ShellTreeView->setModel(m_treeFilter);
    delete oldSelection;
    // Only the name column is shown in the tree.
    for (int column = 1; column < m_treeModel->columnCount(); ++column)
        ShellTreeView->hideColumn(column);
    // Connected after setModel, because each setModel brings a new selection model.
    connect(ShellTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { ShellTreeViewChange(current); });
    connect(m_treeModel, &QFileSystemModel::directoryLoaded, this, [this](const QString &folder) {
        // Rows arrive after the selection was made, above it too, and are sorted right
        // after; keep the selection in view once they stand still.
        const QString selected = selectedPath();
        if (!selected.isEmpty() && isSameOrAbove(folder, selected))
            QTimer::singleShot(0, this, [this] { scrollToSelection(); });
    });

    m_listModel = new QFileSystemModel(this);
    m_listModel->setObjectName(QStringLiteral("FileModel"));
    m_listModel->setReadOnly(true);
    // Right after the new model was set the tree has no current row, so the visible list shows the
    // empty model until a folder is selected again.
    if (ShellListView->isVisibleTo(this))
        showFilesOf(selectedPath());

    // Filters belong to each model, so the new ones need them too.
    applyFilters();
    delete oldFilter;
    delete oldTree;
    delete oldList;
}

void TShellDirDialog::applyFilters()
{
    // Hidden and system entries are shown only when Execute asked for them.
    const QDir::Filters hidden = m_hidden ? QDir::Hidden | QDir::System : QDir::Filters();
    // The tree lists folders only and the file list files only; "." and ".." are left out of both.
    m_treeModel->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | hidden);
    m_listModel->setFilter(QDir::Files | QDir::NoDotAndDotDot | hidden);
}

// Invalid for an empty path and for a folder the filter does not show.
QModelIndex TShellDirDialog::treeIndex(const QString &folder) const
{
    if (folder.isEmpty())
        return {};
    return m_treeFilter->mapFromSource(m_treeModel->index(folder));
}

QString TShellDirDialog::selectedPath() const
{
    const QModelIndex current = ShellTreeView->currentIndex();
    if (!current.isValid())
        return {};
    return m_treeModel->filePath(m_treeFilter->mapToSource(current));
}

// rkFolder has no button in the group, so button() gives null and every button is raised; an
// exclusive group does not let its checked button go up, so exclusivity is switched off for that.
void TShellDirDialog::pressRootButton(TRootKind kind)
{
    if (QAbstractButton *button = m_rootButtons->button(kind)) {
        button->setChecked(true);
        return;
    }
    // A folder of its own: no button is down.
    m_rootButtons->setExclusive(false);
    for (QAbstractButton *b : m_rootButtons->buttons())
        b->setChecked(false);
    m_rootButtons->setExclusive(true);
}

void TShellDirDialog::setRoot(TRootKind kind, const QString &folder, bool force)
{
    QString top;
    QStringList mounts;
    switch (kind) {
    case rkDesktop:
        top = userFolder(QStandardPaths::DesktopLocation);
        break;
    case rkMyFiles:
        top = userFolder(QStandardPaths::DocumentsLocation);
        break;
    case rkComputer:
        top = QStringLiteral("/");
        break;
    case rkNetwork:
        mounts = networkMountPoints();
        // The top is the folder commonParentFolder gives for the mount points; the filter then
        // shows only the way to them.
        top = commonParentFolder(mounts);
        break;
    case rkFolder:
        top = cleanFolder(folder);
        break;
    }
    // The button goes down even when nothing else changes.
    pressRootButton(kind);
    // Same kind and same top: nothing to do, unless force asks for it, as Update does after making
    // new models.
    if (!force && kind == m_rootKind && top == m_rootPath)
        return;
    m_rootKind = kind;
    m_rootPath = top;

    m_treeFilter->setTop(top, mounts, kind == rkNetwork);
    // Has the model load and watch from the top folder; skipped when there is none.
    if (!top.isEmpty())
        m_treeModel->setRootPath(top);
    // The top folder is the one row of the tree's first level.
    ShellTreeView->setRootIndex(treeIndex(parentFolder(top)));
    const QModelIndex topIndex = treeIndex(top);
    if (topIndex.isValid()) {
        ShellTreeView->setCurrentIndex(topIndex);
        ShellTreeView->expand(topIndex);
    } else {
        // Without a top nothing is selected; the handler is called directly so the box, OK and the
        // hint show no folder even when no currentChanged arrives.
        ShellTreeView->setCurrentIndex({});
        ShellTreeViewChange({});
    }
}

bool TShellDirDialog::selectFolder(const QString &folder)
{
    const QModelIndex index = treeIndex(folder);
    // Fails for a folder the tree does not show and for one outside the current top.
    if (!index.isValid() || !(isSameOrAbove(m_rootPath, folder)))
        return false;
    ShellTreeView->setCurrentIndex(index);
    ShellTreeView->expand(index);
    // Set before scrolling, so eventFilter goes on bringing the row back while the tree settles.
    m_keepSelectionInView = true;
    scrollToSelection();
    return true;
}

void TShellDirDialog::scrollToSelection()
{
    const QModelIndex current = ShellTreeView->currentIndex();
    if (!current.isValid())
        return;
    ShellTreeView->scrollTo(current, QAbstractItemView::PositionAtCenter);
    // Deep in the tree the folder's name may lie right of the view; show it from a level
    // above, so that its place in the tree stays visible too.
    const QRect item = ShellTreeView->visualRect(current);
    const int room = ShellTreeView->viewport()->width();
    // Scrolls sideways when the name starts left of the view or its first part, up to half the
    // view's width, runs past the right edge. Room 300, left 280, width 200: 280 + 150 > 300; with
    // indentation 20 the bar moves by 240 and the name starts at 40.
    if (item.left() < 0 || item.left() + std::min(item.width(), room / 2) > room) {
        QScrollBar *across = ShellTreeView->horizontalScrollBar();
        across->setValue(across->value() + item.left() - 2 * ShellTreeView->indentation());
    }
}

void TShellDirDialog::navigateTo(const QString &start)
{
    // An empty start means the default folder; a relative or missing one means the Documents
    // folder under the Computer root.
    QString folder = cleanFolder(start);
    if (start.trimmed().isEmpty())
        folder = FDefaultDir;
    // No start and no default folder: the Desktop's tree with its top selected.
    if (folder.isEmpty() && start.trimmed().isEmpty()) {
        setRoot(rkDesktop);
        return;
    }
    if (!isExistingFolder(folder)) {
        folder = userFolder(QStandardPaths::DocumentsLocation);
        setRoot(rkComputer);
    } else {
        // A folder on a network file system opens in the network view, any other under the
        // Computer root.
        setRoot(isOnNetworkFileSystem(folder) ? rkNetwork : rkComputer);
    }
    if (!selectFolder(folder) && m_rootKind == rkNetwork) {
        // A folder the network view cannot show (a hidden one) is found from the top.
        setRoot(rkComputer);
        selectFolder(folder);
    }
}

void TShellDirDialog::ShellTreeViewChange(const QModelIndex &current)
{
    // An empty folder when no row is current.
    const QString folder = current.isValid() ? m_treeModel->filePath(m_treeFilter->mapToSource(current)) : QString();
    // While the tree follows the box (typing, Update) the box keeps the user's text and the OK
    // state that cbxSelectedDirChange set.
    if (!m_typing) {
        const QFileInfo info(folder);
        QString shown = folder;
        // A link to a folder stands for the folder it points to.
        if (!folder.isEmpty() && info.isSymLink() && QFileInfo(info.symLinkTarget()).isDir())
            shown = QDir::cleanPath(info.symLinkTarget());
        setBoxText(QDir::toNativeSeparators(shown));
        // info.isDir follows links, so a link to a folder can be chosen too.
        btbOK->setEnabled(!folder.isEmpty() && info.isDir());
    }
    // The volume hint and the file list follow the tree in every case.
    updateVolumeHint(folder);
    if (ShellListView->isVisibleTo(this))
        showFilesOf(folder);
}

void TShellDirDialog::showFilesOf(const QString &folder)
{
    // Without a folder the list shows nothing: the file-system model's own top would
    // list the root of the file system.
    QAbstractItemModel *model = folder.isEmpty() ? static_cast<QAbstractItemModel *>(m_noFiles) : m_listModel;
    // Models are swapped only when the choice changes; the old selection model is not deleted by
    // setModel and is deleted here.
    if (ShellListView->model() != model) {
        QItemSelectionModel *oldSelection = ShellListView->selectionModel();
        ShellListView->setModel(model);
        delete oldSelection;
        if (model == m_listModel) {
            // Name and size: the list stands beside the tree and is narrow; the type says
            // little beside the name's extension, and the date would crowd the names out.
            QHeaderView *header = ShellListView->header();
            ShellListView->hideColumn(2);
            ShellListView->hideColumn(3);
            header->setStretchLastSection(false);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
            header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
            // Sorted by name, rising, each time the file model is put in.
            ShellListView->sortByColumn(0, Qt::AscendingOrder);
        }
    }
    if (!folder.isEmpty())
        ShellListView->setRootIndex(m_listModel->setRootPath(folder));
}

void TShellDirDialog::updateVolumeHint(const QString &folder)
{
    QString text;
    if (!folder.isEmpty()) {
        const QStorageInfo volume(folder);
        // No text when the volume is not valid, not ready, or reports no total size.
        if (volume.isValid() && volume.isReady() && volume.bytesTotal() > 0)
            text = fmt(dgettext(DialogsDomain, "%s free of %s"),
                       {FormatFileSize(volume.bytesAvailable()), FormatFileSize(volume.bytesTotal())});
    }
    laVolHint->setText(text);
}

void TShellDirDialog::setBoxText(const QString &text)
{
    // Signals blocked, so writing the box does not run cbxSelectedDirChange and move the tree.
    const QSignalBlocker quiet(cbxSelectedDir);
    cbxSelectedDir->setEditText(text);
}

void TShellDirDialog::cbxSelectedDirChange(const QString &text)
{
    const QString folder = cleanFolder(text);
    const bool exists = isExistingFolder(folder);
    btbOK->setEnabled(exists);
    // Only a folder that exists moves the tree; a half-typed path leaves it where it is.
    if (!exists)
        return;
    // Keeps ShellTreeViewChange from replacing the typed text with the tree's form of the path,
    // e.g. a trailing separator the user is still typing after.
    m_typing = true;
    navigateTo(folder);
    m_typing = false;
}

void TShellDirDialog::fillHistoryBox()
{
    const QSignalBlocker quiet(cbxSelectedDir);
    // clear() empties the edit text too, so it is saved and written back; with signals blocked
    // neither step moves the tree.
    const QString text = cbxSelectedDir->currentText();
    cbxSelectedDir->clear();
    cbxSelectedDir->addItems(FDirList);
    cbxSelectedDir->setEditText(text);
}

void TShellDirDialog::addToHistory(const QString &folder)
{
    if (folder.isEmpty())
        return;
    // The folder moves to the front with no duplicate, and the list is cut to MaxHistory: [a, b,
    // c] with b added gives [b, a, c].
    FDirList.removeAll(folder);
    FDirList.prepend(folder);
    while (FDirList.size() > MaxHistory)
        FDirList.removeLast();
    fillHistoryBox();
}

bool TShellDirDialog::Execute(const QString &ATitle, bool Hidden, bool FileView, bool ZipAsFiles,
                              const QString &HomeDir, QString &Dir)
{
    // Archives are plain files here; the file list shows them like any other file.
    Q_UNUSED(ZipAsFiles);
    setWindowTitle(ATitle);
    // Empty when HomeDir is empty or relative; then the home button stays hidden.
    FDefaultDir = cleanFolder(HomeDir);
    // The models are filtered again only when the setting changed since the last run.
    if (Hidden != m_hidden) {
        m_hidden = Hidden;
        applyFilters();
    }
    // Dir is written only on OK, from the folder btbOKClick stores here.
    m_chosen.clear();

    navigateTo(Dir);
    // Called directly: when the current row is the same as at the end of the last run no
    // currentChanged comes, yet the box, OK and the hint must match it.
    ShellTreeViewChange(ShellTreeView->currentIndex());
    cbxFiles->setVisible(FileView);
    // The file list shows only when the caller allows it and the check box, which keeps its state
    // between runs, is ticked.
    showFileList(FileView && cbxFiles->isChecked());

    spbHome->setVisible(!FDefaultDir.isEmpty());
    spbHome->setToolTip(FDefaultDir.isEmpty() ? dgettext(DialogsDomain, "Go to default folder")
                                              : dgettext(DialogsDomain, "Default: ") + QDir::toNativeSeparators(FDefaultDir));
    fillHistoryBox();

    if (exec() != QDialog::Accepted)
        return false;
    // m_chosen is always an existing folder here, passed through includeTrailingDelimiter.
    Dir = includeTrailingDelimiter(m_chosen);
    return true;
}

void TShellDirDialog::ResetPosition()
{
    move(50, 50);
}

void TShellDirDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Deferred until the window has its geometry, so the scroll and the focus take hold.
    FitToWorkArea(this);
    QTimer::singleShot(0, this, [this] {
        scrollToSelection();
        ShellTreeView->setFocus(Qt::ActiveWindowFocusReason);
    });
}

bool TShellDirDialog::eventFilter(QObject *watched, QEvent *event)
{
    // While the tree settles (folders read, rows sorted, the window put on the screen),
    // a scroll asked for may not hold; the selection is brought back into view whenever
    // the tree is drawn without it, until the user moves around in the tree.
    if (watched == ShellTreeView->viewport() && m_keepSelectionInView) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            m_keepSelectionInView = false;
            break;
        case QEvent::Paint: {
            const QRect item = ShellTreeView->visualRect(ShellTreeView->currentIndex());
            // An invalid current index has an empty rect, so this only acts for a real row lying
            // above or below the viewport.
            if (item.height() > 0 && (item.top() < 0 || item.bottom() > ShellTreeView->viewport()->height()))
                QTimer::singleShot(0, this, [this] {
                    if (m_keepSelectionInView)
                        scrollToSelection();
                });
            break;
        }
        default:
            break;
        }
    }
    // Nothing is consumed; every event goes on to the tree.
    return QDialog::eventFilter(watched, event);
}

void TShellDirDialog::keyPressEvent(QKeyEvent *event)
{
    // F5 alone reads the tree again, wherever the focus is.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        pmiUpdateClick();
        return;
    }
    // Any other key, Esc and Enter too, keeps the dialog's own handling.
    QDialog::keyPressEvent(event);
}

void TShellDirDialog::spbDesktopClick()
{
    setRoot(rkDesktop);
}

void TShellDirDialog::spbMyFilesClick()
{
    setRoot(rkMyFiles);
}

void TShellDirDialog::spbComputerClick()
{
    setRoot(rkComputer);
}

void TShellDirDialog::spbNetworkClick()
{
    setRoot(rkNetwork);
}

void TShellDirDialog::spbUpClick()
{
    const QString selected = selectedPath();
    if (!selected.isEmpty()) {
        const QString parent = parentFolder(selected);
        // Below the top the parent is still inside the tree and is simply selected.
        if (selected != m_rootPath) {
            selectFolder(parent);
        } else if (m_rootKind != rkComputer && !parent.isEmpty()) {
            // Above the top of the tree: the whole computer, at the folder above.
            setRoot(rkComputer);
            // E.g. at the top "/home/u/Documents" of the Documents view, the Computer view opens
            // with "/home/u" selected. At "/" under Computer nothing moves.
            selectFolder(parent);
        }
    }
    scrollToSelection();
    // The focus goes back to the tree after a click on the button.
    ShellTreeView->setFocus(Qt::OtherFocusReason);
}

void TShellDirDialog::spbHomeClick()
{
    const QString home = FDefaultDir;
    // Asked of the file system, not by moving the process into the folder, which would
    // change how every relative path of the program resolves.
    if (!isExistingFolder(home)) {
        ErrorDialog(BottomLeftPos(spbHome),
                    fmt(dgettext(DialogsDomain, "Directory not found:\n%s!"), {QDir::toNativeSeparators(home)}));
        // A missing default folder is also dropped from the history, and the box shows the newest
        // entry left, or nothing.
        FDirList.removeAll(home);
        fillHistoryBox();
        setBoxText(FDirList.isEmpty() ? QString() : FDirList.first());
        return;
    }
    if (m_rootKind == rkNetwork || home == QLatin1String("/")) {
        // From the network view, the default folder becomes a top of its own with no button down;
        // "/" is the Computer view.
        setRoot(home == QLatin1String("/") ? rkComputer : rkFolder, home);
    } else {
        // Otherwise the default folder is selected under the Computer root, whatever view was
        // open.
        setRoot(rkComputer);
        selectFolder(home);
    }
    scrollToSelection();
}

void TShellDirDialog::spbNewClick()
{
    QString current = selectedPath();
    // With no row selected, the folder in the box gets the new subfolder; nothing happens when
    // neither exists.
    if (current.isEmpty())
        current = cleanFolder(cbxSelectedDir->currentText());
    if (!isExistingFolder(current))
        return;

    QInputDialog input(this);
    input.setObjectName(QStringLiteral("NewFolderDialog"));
    input.setWindowTitle(QDir::toNativeSeparators(current));
    input.setLabelText(dgettext(DialogsDomain, "New subdirectory:"));
    input.setInputMode(QInputDialog::TextInput);
    input.setOkButtonText(dgettext(DialogsDomain, "OK"));
    input.setCancelButtonText(dgettext(DialogsDomain, "Cancel"));
    PlaceDialog(&input, BottomLeftPos(spbNew));
    if (input.exec() != QDialog::Accepted)
        return;
    const QString name = input.textValue().trimmed();
    if (name.isEmpty())
        return;

    // cleanPath resolves separators and "..", so "a/b" names a folder two levels down and "../x"
    // one beside the current folder.
    const QString folder = QDir::cleanPath(current + PathDelim + QDir::fromNativeSeparators(name));
    if (const int error = CreateFolderPath(folder); error != 0) {
        ErrorDialog(BottomLeftPos(spbNew),
                    fmt(dgettext(DialogsDomain, "Could not create directory:\n%s!"), {QDir::toNativeSeparators(folder)})
                        + failureDetail(folder, error));
        return;
    }
    // The new folder is shown and selected under the Computer root.
    setRoot(rkComputer);
    selectFolder(folder);
}

void TShellDirDialog::pmiDeleteFolderClick()
{
    // Taken before the tree moves up, so that the folder asked about is the one deleted.
    const QString folder = selectedPath();
    // The file system's root is never offered for deletion.
    if (folder.isEmpty() || folder == QLatin1String("/"))
        return;

    TSelectDialog ask(this);
    const int choice = ask.Execute(messagePos(), dgettext(DialogsDomain, "Delete directory"),
                                   fmt(dgettext(DialogsDomain, "Delete \"%s\""), {QDir::toNativeSeparators(folder)}),
                                   mtConfirmation, fsBold,
                                   {dgettext(DialogsDomain, "Definitely"), dgettext(DialogsDomain, "To recycle bin")});
    // 0 deletes at once, 1 moves to the recycle bin, a negative choice is a cancel.
    if (choice < 0)
        return;

    // The selection goes to the parent before the folder is removed.
    spbUpClick();
    const QString shown = QDir::toNativeSeparators(folder);
    if (choice == 1) {
        QFile entry(folder);
        if (entry.moveToTrash())
            InfoDialog(messagePos(), fmt(dgettext(DialogsDomain, "%s moved to Recycle Bin!"), {shown}));
        else
            ErrorDialog(messagePos(), fmt(dgettext(DialogsDomain, "Error deleting directory:\n%s!"), {shown})
                                          + QStringLiteral("\n\n") + entry.errorString());
    } else {
        const DeleteTreeResult result = DeleteFolderTree(folder);
        if (result.succeeded())
            InfoDialog(messagePos(), fmt(dgettext(DialogsDomain, "%u directories with %u files deleted!"),
                                         {result.folders, result.files}));
        else
            ErrorDialog(messagePos(), fmt(dgettext(DialogsDomain, "Error deleting directory:\n%s!"), {shown})
                                          + failureDetail(result.failedPath, result.errorCode));
    }
    // The models are made anew, as the file-system model does not read a folder again once read.
    pmiUpdateClick();
}

QStringList TShellDirDialog::expandedFolders() const
{
    QStringList folders;
    // Depth first from the root index, descending only into expanded rows, so each parent is
    // listed before its children.
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_treeFilter->rowCount(parent); ++row) {
            const QModelIndex index = m_treeFilter->index(row, 0, parent);
            if (ShellTreeView->isExpanded(index)) {
                folders.append(m_treeModel->filePath(m_treeFilter->mapToSource(index)));
                walk(index);
            }
        }
    };
    walk(ShellTreeView->rootIndex());
    return folders;
}

void TShellDirDialog::pmiUpdateClick()
{
    // Taken before the models go, as paths, since indices of the old models are no use afterwards.
    const QString selected = selectedPath();
    const QStringList expanded = expandedFolders();
    const bool typing = m_typing;
    m_typing = true;   // the directory box keeps its text while the tree is rebuilt
    buildTreeModels();
    setRoot(m_rootKind, m_rootPath, true);
    for (const QString &folder : expanded)
        ShellTreeView->expand(treeIndex(folder));
    // Restored before selecting again, so the box follows the selection once more.
    m_typing = typing;
    // When the selected folder is gone, the handler runs for whatever row setRoot left current.
    if (!selectFolder(selected))
        ShellTreeViewChange(ShellTreeView->currentIndex());
}

void TShellDirDialog::showPopupMenu(const QPoint &globalPos)
{
    const QString selected = selectedPath();
    // A new folder needs an existing selected folder; deletion is refused for no selection and for
    // "/".
    pmiNewFolder->setEnabled(isExistingFolder(selected));
    pmiDeleteFolder->setEnabled(!selected.isEmpty() && selected != QLatin1String("/"));
    PopupMenu->popup(globalPos);
}

void TShellDirDialog::showFileList(bool visible)
{
    // Nothing to do when the list is already in the state asked for.
    if (visible == ShellListView->isVisibleTo(this))
        return;
    const int handle = m_splitter->handleWidth();
    // Before the first show the children have no geometry yet; the layout gives it.
    layout()->activate();
    if (visible) {
        const int treeWidth = ShellTreeView->width();
        ShellListView->show();
        showFilesOf(selectedPath());
        // The window grows by the list and the splitter handle, so the tree keeps its width: 440
        // wide, a 260 list and a 5 handle give 705.
        resize(width() + m_listWidth + handle, height());
        m_splitter->setSizes({treeWidth, m_listWidth});
    } else {
        // The list's width is kept, so it comes back at the same width; the window shrinks back
        // but not below its minimum.
        m_listWidth = ShellListView->width();
        ShellListView->hide();
        resize(std::max(minimumSizeHint().width(), width() - m_listWidth - handle), height());
    }
}

void TShellDirDialog::cbxFilesClick()
{
    showFileList(cbxFiles->isChecked());
    const QString folder = cleanFolder(cbxSelectedDir->currentText());
    // The tree can lag behind the box; it is moved to an existing typed folder, keeping the typed
    // text.
    if (isExistingFolder(folder) && folder != selectedPath()) {
        m_typing = true;
        navigateTo(folder);
        m_typing = false;
    }
    updateVolumeHint(selectedPath());
    // OK follows the text in the box, as in cbxSelectedDirChange.
    btbOK->setEnabled(isExistingFolder(folder));
}

void TShellDirDialog::btbOKClick()
{
    // The result comes from the box text, which may differ from the tree; a missing folder leaves
    // the dialog open.
    const QString folder = cleanFolder(cbxSelectedDir->currentText());
    if (!isExistingFolder(folder))
        return;
    m_chosen = folder;
    addToHistory(folder);
    accept();
}

QPoint TShellDirDialog::messagePos() const
{
    const QRect item = ShellTreeView->visualRect(ShellTreeView->currentIndex());
    const QPoint inView = item.isValid() ? item.bottomLeft() : QPoint();
    // 20 by 4 scaled pixels right of and below the selected row's bottom-left, or from the
    // viewport's top-left when no row is current.
    return ShellTreeView->viewport()->mapToGlobal(inView + QPoint(scaledPixels(20, this), scaledPixels(4, this)));
}

} // namespace lexmint
