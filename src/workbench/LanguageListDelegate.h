#pragma once
// How the rows of the workbench's language list and of its "Available languages" box
// are drawn: a fixed-pitch font, and in the language list the colours that mark an
// incomplete translation and a bar of how far each translation has got.

#include <QStyledItemDelegate>

namespace lexmint {

class LanguageListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Kind {
        ProjectList,    // the project's languages; rows carry their LanguageEntry word
        AvailableBox,   // the selectable languages, bold, set off by a blank
    };
    // The LanguageEntry word (an unsigned 16-bit number) of a project list row.
    static constexpr int EntryRole = Qt::UserRole;
    // How far the row's translation has got: entries translated, fuzzy, untranslated;
    // a row without them (no file yet) has no bar.
    static constexpr int TranslatedRole = Qt::UserRole + 1;
    static constexpr int FuzzyRole = Qt::UserRole + 2;
    static constexpr int UntranslatedRole = Qt::UserRole + 3;

    // The colours of the bar's three parts.
    static QColor translatedColour();
    static QColor fuzzyColour();
    static QColor untranslatedColour();
    // Where a row's bar is drawn within the row's rectangle; empty when the row is too
    // narrow for one.
    static QRect barRect(const QRect &row, const QFontMetrics &metrics);

    // Text colours of an incomplete translation's row.
    static QColor incompleteText(bool selected);
    // Background of a selected incomplete row (sky blue).
    static QColor incompleteSelectedBackground();

    LanguageListDelegate(Kind kind, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The font the rows are drawn in.
    static QFont rowFont(Kind kind);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Kind m_kind;
};

} // namespace lexmint
