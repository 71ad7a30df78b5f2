#pragma once
// The list chooser: a borderless pop-up list under a button, from which one click picks
// an item. It stays alive between uses; ShowList shows it without waiting, and it hides
// again when an item is picked, on Escape, or when the user clicks elsewhere.

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QString>
#include <QStringList>

class QListWidget;

namespace lexmint {

class TListSelectDialog : public QFrame {
    Q_OBJECT
public:
    explicit TListSelectDialog(QWidget *parent = nullptr);
    ~TListSelectDialog() override;

    void Clear();
    // Copies the items (each numbered by its position); selects the item at AIndex when it
    // is 0 or more.
    void Assign(const QStringList &AItems, int AIndex = -1);
    void Add(const QString &AItem);                  // numbered by its position
    void AddItem(const QString &AItem, int AIndex);  // numbered AIndex
    void AddList(const QStringList &AItems, const QString &Prefix = {});
    QString GetItem(int Index) const;
    int count() const;

    // Shows the list with its top-left corner at APos (moved into the work area). The
    // height is AHeight when that is not 0 and less than the rows need, else that of all
    // rows. Nothing happens when the list is empty.
    void ShowList(QPoint APos, int AHeight = 0);

    QColor BakColor() const;
    void setBakColor(const QColor &color);
    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    // The least width of the list (FWidth); 0: as wide as the widest item needs.
    int Width() const { return FWidth; }
    void setWidth(int width) { FWidth = width; }

    // The height of one row.
    int rowHeight() const;

    QListWidget *lbxList;

signals:
    // A row was clicked (or Enter pressed on it): the number attached to its item.
    void OnSelect(int number);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choose(int row);
    void addNumbered(const QString &text, int number);

    int FWidth = 0;
    bool m_sorted = false;
};

} // namespace lexmint
