#include "frame/Mnemonics.h"

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace lexmint {

namespace {

// One text that may carry a shortcut.
struct Candidate {
    QList<const QWidget *> pages;   // the pages it lies on, outermost first
    int rank;                       // lower ranks choose first
    std::function<QString()> text;
    std::function<void(const QString &)> setText;
    QChar letter;                   // the shortcut letter, lower case; null: none
};

// The character after the text's marker ("&" not doubled), or a null character.
QChar markedLetter(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return {};
}

QList<const QWidget *> pagesOf(const QWidget *widget, const QWidget *window)
{
    QList<const QWidget *> pages;
    for (const QWidget *child = widget, *parent = widget->parentWidget(); parent && child != window;
         child = parent, parent = parent->parentWidget())
        if (qobject_cast<const QStackedWidget *>(parent))
            pages.prepend(child);
    return pages;
}

// Two candidates are shown together unless they lie on different pages of one stack.
bool shownTogether(const Candidate &a, const Candidate &b)
{
    const qsizetype n = std::min(a.pages.size(), b.pages.size());
    const auto [ia, ib] = std::mismatch(a.pages.cbegin(), a.pages.cbegin() + n, b.pages.cbegin());
    return ia == a.pages.cbegin() + n || (*ia)->parentWidget() != (*ib)->parentWidget();
}

// The position of the first free letter, a word's first letter preferred; -1 if none.
qsizetype chooseLetter(const QString &text, const QList<QChar> &used)
{
    const auto isFree = [&](qsizetype i) {
        const QChar c = text.at(i);
        return c.isLetterOrNumber() && !used.contains(c.toLower());
    };
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((i == 0 || !text.at(i - 1).isLetterOrNumber()) && isFree(i))
            return i;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isFree(i))
            return i;
    return -1;
}

QList<Candidate> candidatesOf(QWidget *window)
{
    QList<Candidate> found;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        const auto *tool = qobject_cast<QToolButton *>(button);
        if (button->window() != window || button->text().isEmpty()
            || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            continue;
        // Tab bars draw their own buttons; the tabs are handled below.
        if (qobject_cast<QTabBar *>(button->parentWidget()))
            continue;
        // Push buttons start the work; check and radio buttons only set it up.
        const int rank = qobject_cast<QPushButton *>(button) ? 1 : 2;
        found.append({pagesOf(button, window), rank, [button] { return button->text(); },
                      [button](const QString &t) { button->setText(t); }, {}});
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->window() != window || !label->buddy() || label->text().isEmpty()
            || label->textFormat() == Qt::RichText)
            continue;
        found.append({pagesOf(label, window), 3, [label] { return label->text(); },
                      [label](const QString &t) { label->setText(t); }, {}});
    }
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (tabs->window() != window)
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            found.append({pagesOf(tabs, window), 0, [tabs, i] { return tabs->tabText(i); },
                          [tabs, i](const QString &t) { tabs->setTabText(i, t); }, {}});
    }
    return found;
}

} // namespace

void AssignMnemonics(QWidget *window)
{
    QList<Candidate> candidates = candidatesOf(window);
    // Tabs choose first, then push buttons, the other buttons, the labels; within each
    // kind the window's own controls before those of its pages, outer before inner. A
    // command button on a page thereby keeps its letter in a dense window, where a
    // label of the window could have taken the last free one.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return std::pair(a.rank, a.pages.size()) < std::pair(b.rank, b.pages.size());
    });
    for (Candidate &c : candidates)
        c.letter = markedLetter(c.text());
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        Candidate &c = candidates[i];
        if (!c.letter.isNull())
            continue;
        QList<QChar> used;
        for (const Candidate &other : std::as_const(candidates))
            if (&other != &c && !other.letter.isNull() && shownTogether(c, other))
                used.append(other.letter);
        QString text = c.text();
        const qsizetype at = chooseLetter(text, used);
        if (at < 0)
            continue;
        c.letter = text.at(at).toLower();
        text.insert(at, QLatin1Char('&'));
        c.setText(text);
    }
}

QString withoutMnemonic(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

} // namespace lexmint
