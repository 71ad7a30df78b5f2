/*
 * Edits a list of file names held directly in the QListWidget. Execute splits the incoming comma
 * text into rows, and the button slots reorder, add and remove those rows. On OK, files reads the
 * rows back for joinCommaText. Added files are stored relative to FPath, the base folder, with
 * native separators. The base path is shown shortened in the middle and is shortened again on
 * every resize and show, because the shortening depends on the label's current width.
 */
#include "dialogs/FileListDialog.h"

#include "dialogs/CommaText.h"
#include "dialogs/DialogParts.h"
#include "frame/Placement.h"
#include "frame/ScaledPixels.h"
#include "platform/Paths.h"
#include "uitranslate/UiText.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lexmint {

TFileListDialog::TFileListDialog(QWidget *parent) : QDialog(parent)
{
    buildControls();
}

TFileListDialog::~TFileListDialog() = default;

void TFileListDialog::buildControls()
{
    setObjectName(QStringLiteral("FileListDialog"));
    setSizeGripEnabled(true);

    auto *pathCaption = named(new QLabel(dgettext(DialogsDomain, "Common path:"), this), "lblPathCaption");
    lblPath = named(new QLabel(this), "lblPath");
    // The path is shortened to the room there is; it never widens the dialog.
    lblPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblPath->setTextFormat(Qt::PlainText);
    auto *filesCaption = named(new QLabel(dgettext(DialogsDomain, "&List of files:"), this), "lbxFilesLabel");
    lbxFiles = named(new QListWidget(this), "lbxFiles");
    // One row at a time. The move and remove buttons act on the current row, and only while that
    // row is selected.
    lbxFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    filesCaption->setBuddy(lbxFiles);

    UpBtn = named(new QPushButton(dgettext(DialogsDomain, "Move file &up"), this), "UpBtn");
    DownBtn = named(new QPushButton(dgettext(DialogsDomain, "Move file &down"), this), "DownBtn");
    InsertBtn = named(new QPushButton(dgettext(DialogsDomain, "&Add files"), this), "InsertBtn");
    DeleteBtn = named(new QPushButton(dgettext(DialogsDomain, "&Remove file"), this), "DeleteBtn");
    for (QPushButton *b : {UpBtn, DownBtn, InsertBtn, DeleteBtn})
        b->setAutoDefault(false);
    OKBtn = named(new QPushButton(dgettext(DialogsDomain, "OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = named(new QPushButton(dgettext(DialogsDomain, "Cancel"), this), "CancelBtn");
    giveDialogButtonIcons(OKBtn, CancelBtn);
    CancelBtn->setAutoDefault(false);

    OpenDialog = named(new QFileDialog(this), "OpenDialog");
    OpenDialog->setWindowTitle(dgettext(DialogsDomain, "Add files"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Only files that exist can be picked, several at once.
    OpenDialog->setFileMode(QFileDialog::ExistingFiles);
    OpenDialog->setSizeGripEnabled(true);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(pathCaption);
    pathRow->addWidget(lblPath, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(UpBtn);
    buttons->addWidget(DownBtn);
    buttons->addSpacing(scaledPixels(8, this));
    buttons->addWidget(InsertBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto *body = new QHBoxLayout;
    body->addWidget(lbxFiles, 1);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addWidget(filesCaption);
    layout->addLayout(body, 1);

    setTabOrder(lbxFiles, UpBtn);
    setTabOrder(UpBtn, DownBtn);
    setTabOrder(DownBtn, InsertBtn);
    setTabOrder(InsertBtn, DeleteBtn);
    setTabOrder(DeleteBtn, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    // At least 420 by 300 scaled pixels, or what the controls need.
    resize(std::max(scaledPixels(420, this), sizeHint().width()), std::max(scaledPixels(300, this), sizeHint().height()));

    connect(UpBtn, &QPushButton::clicked, this, &TFileListDialog::UpBtnClick);
    connect(DownBtn, &QPushButton::clicked, this, &TFileListDialog::DownBtnClick);
    connect(InsertBtn, &QPushButton::clicked, this, &TFileListDialog::InsertBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TFileListDialog::DeleteBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFileListDialog::Execute(const QString &Title, const QString &FileFilter, const QString &Path,
                                 const QString &FName)
{
    setWindowTitle(Title);
    // FPath gets a trailing delimiter for relating added files; the displayed path keeps the
    // caller's form with native separators.
    FPath = includeTrailingDelimiter(Path);
    m_shownPath = QDir::toNativeSeparators(Path);
    lblPath->setToolTip(m_shownPath);
    showPath();

    lbxFiles->clear();
    // The open-file dialog starts in the base folder on every run of Execute.
    OpenDialog->setDirectory(Path);
    OpenDialog->setNameFilter(FileFilter);
    // Quoted names keep their blanks and commas, and empty names are dropped. Example: a.pas,"my
    // unit.pas" gives two rows.
    lbxFiles->addItems(splitCommaText(FName));
    if (lbxFiles->count() > 0)
        lbxFiles->setCurrentRow(0);
    lbxFiles->setFocus();

    if (exec() != QDialog::Accepted)
        return {};
    // The rows are joined again, quoted where needed, so that the next Execute splits them back
    // into the same names.
    return joinCommaText(files());
}

QStringList TFileListDialog::files() const
{
    QStringList names;
    for (int i = 0; i < lbxFiles->count(); ++i)
        names.append(lbxFiles->item(i)->text());
    return names;
}

void TFileListDialog::showPath()
{
    // The elision uses the label's current width, so a narrow dialog shows the path's start and
    // end with an ellipsis between; the full path stays in the tooltip.
    lblPath->setText(lblPath->fontMetrics().elidedText(m_shownPath, Qt::ElideMiddle, lblPath->width()));
}

void TFileListDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showPath();
}

void TFileListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is moved into the work area first; the path is then shortened for the width the
    // label has now.
    FitToWorkArea(this);
    showPath();
}

void TFileListDialog::exchange(int row, int other)
{
    // Only the texts are swapped, not the items; the current row then follows the moved text to
    // other.
    if (row < 0 || other < 0 || row >= lbxFiles->count() || other >= lbxFiles->count())
        return;
    QListWidgetItem *a = lbxFiles->item(row);
    QListWidgetItem *b = lbxFiles->item(other);
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
    lbxFiles->setCurrentRow(other);
}

void TFileListDialog::UpBtnClick()
{
    const int row = lbxFiles->currentRow();
    // The current row must also be selected, so a current but deselected row does not move.
    if (row > 0 && lbxFiles->currentItem()->isSelected())
        exchange(row, row - 1);
}

void TFileListDialog::DownBtnClick()
{
    const int row = lbxFiles->currentRow();
    if (row >= 0 && row + 1 < lbxFiles->count() && lbxFiles->currentItem()->isSelected())
        exchange(row, row + 1);
}

void TFileListDialog::InsertBtnClick()
{
    // Each chosen file is made relative to the base folder. A file elsewhere gets a path with ..
    // parts, or stays absolute when QDir cannot relate it, such as on another drive on Windows.
    if (OpenDialog->exec() != QDialog::Accepted)
        return;
    const QDir base(FPath);
    const QStringList chosen = OpenDialog->selectedFiles();
    for (const QString &file : chosen)
        lbxFiles->addItem(QDir::toNativeSeparators(base.relativeFilePath(file)));
}

void TFileListDialog::DeleteBtnClick()
{
    const int row = lbxFiles->currentRow();
    if (row < 0 || !lbxFiles->currentItem()->isSelected())
        return;
    // takeItem hands the item over, so it is deleted here. The row at the same index becomes
    // current, or the new last row; for example, removing row 4 of 5 makes row 3 current.
    delete lbxFiles->takeItem(row);
    if (lbxFiles->count() > 0)
        lbxFiles->setCurrentRow(std::min(row, lbxFiles->count() - 1));
}

} // namespace lexmint
