/*
 * Draws the rows of two Qt item views in the system's fixed-pitch font. For the
 * available-languages box it only swaps the font and puts a blank before the text, and
 * QStyledItemDelegate does the drawing. For the project list it paints each row itself: background
 * and text colours from the selection and the entry's incomplete bit, a three-part bar at the
 * right edge from the count roles, the elided name, and the focus frame. sizeHint and paint both
 * take their font from rowFont, so row height and drawing agree.
 */
#include "workbench/LanguageListDelegate.h"

#include "frame/ScaledPixels.h"
#include "workbench/ProjectSettings.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>

#include <algorithm>

namespace lexmint {

namespace {

// Rows are 14 design pixels high, unless the font needs more.
constexpr int RowHeight = 14;
// Left indent of the text in design pixels, scaled for the widget like RowHeight.
constexpr int TextIndent = 5;

// A row without an entry word counts as complete.
bool isIncomplete(const QModelIndex &index)
{
    const QVariant word = index.data(LanguageListDelegate::EntryRole);
    return word.isValid() && LanguageEntry::fromWord(quint16(word.toUInt())).incomplete();
}

} // namespace

QColor LanguageListDelegate::incompleteText(bool selected)
{
    return selected ? QColor(Qt::red) : QColor(255, 69, 0);
}

QColor LanguageListDelegate::incompleteSelectedBackground()
{
    return QColor(166, 202, 240);
}

QColor LanguageListDelegate::translatedColour()
{
    return QColor(0x4c, 0xaf, 0x50);
}

QColor LanguageListDelegate::fuzzyColour()
{
    return QColor(0xff, 0xb3, 0x00);
}

QColor LanguageListDelegate::untranslatedColour()
{
    return QColor(0xd0, 0xd0, 0xd0);
}

// Example: a digit 7 pixels wide in a 300 by 20 row gives width min(84, 100) = 84 and height 10,
// placed 3 pixels from the right edge and centred vertically. A row narrower than 24 pixels gets a
// width under 8 and no bar.
QRect LanguageListDelegate::barRect(const QRect &row, const QFontMetrics &metrics)
{
    const int width = std::min(metrics.horizontalAdvance(QLatin1Char('0')) * 12, row.width() / 3);
    const int height = std::max(4, row.height() / 2);
    if (width < 8)
        return {};
    return QRect(row.right() - 3 - width, row.top() + (row.height() - height) / 2, width, height);
}

LanguageListDelegate::LanguageListDelegate(Kind kind, QObject *parent) : QStyledItemDelegate(parent), m_kind(kind) {}

QFont LanguageListDelegate::rowFont(Kind kind)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (kind == Kind::AvailableBox)
        font.setBold(true);
    return font;
}

void LanguageListDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The font is replaced and the metrics are remade from it, so the elision in paint measures
    // the font that is actually drawn.
    option->font = rowFont(m_kind);
    option->fontMetrics = QFontMetrics(option->font);
    if (m_kind == Kind::AvailableBox)
        option->text.prepend(QLatin1Char(' '));
}

QSize LanguageListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (m_kind == Kind::ProjectList) {
        const QFontMetrics metrics(rowFont(m_kind));
        // Project list rows are at least RowHeight scaled for the widget, or the font's height
        // plus 2 when that is more.
        size.setHeight(qMax(scaledPixels(RowHeight, option.widget), metrics.height() + 2));
    }
    return size;
}

void LanguageListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_kind == Kind::AvailableBox) {
        // The box gets the base drawing, with the font and leading blank set in initStyleOption.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    const bool incomplete = isIncomplete(index);
    // Disabled is tested first, so a disabled row in an active window still uses the Disabled
    // palette group.
    const QPalette::ColorGroup group = !opt.state.testFlag(QStyle::State_Enabled) ? QPalette::Disabled
                                       : opt.state.testFlag(QStyle::State_Active) ? QPalette::Active
                                                                                  : QPalette::Inactive;
    QColor background, text;
    // A selected incomplete row gets its own fixed background and text colour instead of the
    // palette highlight, so the incomplete mark stays visible while selected.
    if (selected && incomplete) {
        background = incompleteSelectedBackground();
        text = incompleteText(true);
    } else if (selected) {
        background = opt.palette.color(group, QPalette::Highlight);
        text = opt.palette.color(group, QPalette::HighlightedText);
    } else {
        background = opt.palette.color(group, QPalette::Base);
        text = incomplete ? incompleteText(false) : opt.palette.color(group, QPalette::Text);
    }

    painter->save();
    painter->fillRect(opt.rect, background);
    painter->setFont(opt.font);
    painter->setPen(text);
    QRect textRect = opt.rect.adjusted(scaledPixels(TextIndent, opt.widget), 0, -2, 0);

    // The bar: translated, fuzzy and untranslated entries side by side, in proportion.
    const int parts[] = {index.data(TranslatedRole).toInt(), index.data(FuzzyRole).toInt(),
                         index.data(UntranslatedRole).toInt()};
    // Missing roles read as 0, so a row with no counts has total 0 and gets no bar.
    const int total = parts[0] + parts[1] + parts[2];
    const QRect bar = barRect(opt.rect, opt.fontMetrics);
    if (total > 0 && !bar.isEmpty()) {
        const QColor colours[] = {translatedColour(), fuzzyColour(), untranslatedColour()};
        int left = bar.left();
        int done = 0;
        for (int i = 0; i < 3; ++i) {
            done += parts[i];
            // Each part ends at the running share of the width, so rounding leaves no gap and the
            // last part ends exactly at the bar's right edge. The 64-bit product keeps width times
            // count from overflowing. Example: width 84 and counts 30, 10, 20 give parts ending at
            // 42, 56 and 84.
            const int right = bar.left() + int(qint64(bar.width()) * done / total);
            painter->fillRect(QRect(left, bar.top(), right - left, bar.height()), colours[i]);
            left = right;
        }
        painter->setPen(opt.palette.color(group, QPalette::Mid));
        // The frame is shrunk by one pixel so that the pen's line falls inside the bar's
        // rectangle.
        painter->drawRect(bar.adjusted(0, 0, -1, -1));
        painter->setPen(text);
        // The text then stops 4 pixels left of the bar, so the two never overlap.
        textRect.setRight(bar.left() - 4);
    }
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, textRect.width()));
    if (opt.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        // Copies the base QStyleOption part of opt into the focus option before its own fields are
        // set.
        focus.QStyleOption::operator=(opt);
        focus.rect = opt.rect;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = background;
        const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, opt.widget);
    }
    // Restores the painter state saved above, so the font and pen set here do not carry over to
    // other rows.
    painter->restore();
}

} // namespace lexmint
