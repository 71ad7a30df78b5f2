#pragma once
// The list editor for history lists: the user removes, reorders or edits items, and the
// caller's list changes only when the editor ends with OK. Usually run through
// EditHistList (frame/HistoryCombo.h), which creates one for a single call.

#include "frame/HistoryList.h"

#include <QDialog>
#include <QPoint>
#include <QString>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace lexmint {

class TEditHistListDialog : public QDialog {
    Q_OBJECT
public:
    explicit TEditHistListDialog(QWidget *parent = nullptr);
    ~TEditHistListDialog() override;

    // See EditHistList in frame/HistoryCombo.h.
    bool Execute(QPoint pos, const QString &title, const QString &label, HistoryItems &list, bool allowRemove,
                 bool allowEdit, int &position, HistoryVariant variant = HistoryVariant::Lexdesk);

    // The items removed during this run, with their objects.
    const HistoryItems &DelList() const { return m_edit.removed(); }
    // The items as the list box shows them.
    const HistoryItems &items() const { return m_edit.items(); }

    QLabel *lbDesc;
    QListWidget *lbxStringList;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QGroupBox *gbxMove;
    QPushButton *UpBtn;
    QPushButton *DownBtn;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

public slots:
    void btnEditClick();
    void btnDeleteClick();
    void UpBtnClick();
    void DownBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    QList<int> selectedRows() const;
    void widenForItems();
    // Shows the working list with these rows selected and current as the current row.
    void showItems(const QList<int> &selected, int current);

    HistoryEdit m_edit;
    bool m_fitWhenShown = true;
};

} // namespace lexmint
