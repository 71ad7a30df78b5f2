#pragma once
// The file-list editor: a list of file names relative to a base folder, kept as one
// comma-separated text (dialogs/CommaText.h), which the user reorders, extends through
// the open-file dialog and shortens.

#include <QDialog>
#include <QString>
#include <QStringList>

class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;

namespace lexmint {

class TFileListDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFileListDialog(QWidget *parent = nullptr);
    ~TFileListDialog() override;

    // Title: the caption. FileFilter: the open-file dialog's filters in Qt's form, separated
    // by ";;" ("Delphi files (*.pas *.dfm);;all (*)"). Path: the base folder, in which the
    // open-file dialog starts and to which added files are made relative. FName: the list
    // as a comma-separated text (empty for a new list). Returns the edited list as a
    // comma-separated text; empty when the list is empty or the user cancelled.
    QString Execute(const QString &Title, const QString &FileFilter, const QString &Path, const QString &FName);

    // The entries as the list shows them.
    QStringList files() const;

    QLabel *lblPath;
    QListWidget *lbxFiles;
    QPushButton *UpBtn;
    QPushButton *DownBtn;
    QPushButton *InsertBtn;
    QPushButton *DeleteBtn;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    // The open-file dialog, kept between its uses so that it stays where the user left it.
    QFileDialog *OpenDialog;

public slots:
    void UpBtnClick();
    void DownBtnClick();
    void InsertBtnClick();
    void DeleteBtnClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void showPath();
    void exchange(int row, int other);

    QString FPath;       // the base folder with a trailing delimiter
    QString m_shownPath;
};

} // namespace lexmint
