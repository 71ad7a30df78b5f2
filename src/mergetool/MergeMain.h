#pragma once
// Lexfuse's window: one translation, one template, the merge options, and Merge.

#include "frame/Help.h"
#include "merge/MergeTranslation.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace lexmint {

class EPoParseError;

struct MergeToolSettings;

class TfrmMerge : public QDialog {
    Q_OBJECT
public:
    // arguments: the command line without the program; read as Lexfuse's command line.
    // helpFolder: where the help pages are; empty: beside the program.
    explicit TfrmMerge(const QStringList &arguments, const QString &helpFolder = {}, QWidget *parent = nullptr);
    ~TfrmMerge() override;

    // Controls, each also found by its name as objectName.
    QLineEdit *EditTranslation;
    QToolButton *ButtonChooseTranslation;
    QLineEdit *EditTemplate;
    QToolButton *ButtonChooseTemplate;
    QGroupBox *gbEncoding;
    QRadioButton *rbUtf;
    QRadioButton *rbOther;
    QComboBox *cbCodePage;
    QLabel *laCodePageNotice;
    QCheckBox *cbMergeSimilar;
    QComboBox *cbSimilarMethod;   // data: SimilarityMethodName()
    QLineEdit *edSimLength;
    QSpinBox *udSimLength;
    QCheckBox *cbMergeAutoComments;
    QCheckBox *cbMergeHistory;
    QCheckBox *cbCreateBackup;
    QCheckBox *cbSaveSettings;
    QLabel *laVersion;
    QPushButton *btnManual;
    QPushButton *btnHelp;
    QPushButton *btnMerge;
    QPushButton *btnClose;

    // Where message boxes appear: below the window as it was when the last one opened.
    int wx = 0;
    int wy = 0;
    QPoint messagePlace();
    quint32 CodePage;
    bool noedit = false;

    // True once the window has been prepared after it was first shown (FormShow).
    bool isPrepared() const { return m_prepared; }

public slots:
    void FormShow();
    void ButtonChooseTranslationClick();
    void ButtonChooseTemplateClick();
    void rbUtfClick();
    void rbOtherClick();
    void btnMergeClick();
    void btnCloseClick();
    void btnHelpClick();
    void btnManualClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FormCreate(const QStringList &arguments);
    void buildControls();
    bool chooseTranslation();
    void fillCodePageList();
    void readMergeSettings();
    void showCodePage();
    QString codePageNotice() const;
    QString templateReadError(const EPoParseError &e, const QString &templateFile) const;
    void writeMergeSettings();
    SimilarityMethod chosenMethod() const;
    bool runMerge();

    HelpWindows m_help;
    bool m_showSeen = false;
    bool m_prepared = false;
};

// Lexfuse's start: the resource-string domains and the language of the command line
// ("-lang:de"; without it the system's), then the window, whose texts are therefore looked
// up in that language. arguments: the command line without the program. Runs once per
// process.
std::unique_ptr<TfrmMerge> StartMergeTool(const QStringList &arguments);

} // namespace lexmint
