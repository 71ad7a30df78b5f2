#include "merge/CarryChanges.h"

#include <algorithm>
#include <vector>

namespace lexmint {

namespace {

// A piece of text that a change takes or leaves whole: a word (letters, digits,
// underscores), a format directive ("%s", "%qD", "%<", "%%"), or any other single
// character.
std::vector<QStringView> tokensOf(QStringView text)
{
    const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    std::vector<QStringView> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i + 1;
        if (isWord(text[i])) {
            while (end < text.size() && isWord(text[end]))
                ++end;
        } else if (text[i] == QLatin1Char('%') && end < text.size()) {
            if (QStringView(u"<>%").contains(text[end])) {
                ++end;
            } else {
                while (end < text.size() && QStringView(u"-+ #0123456789.*$'").contains(text[end]) && end - i < 8)
                    ++end;
                qsizetype letters = 0;
                while (end < text.size() && text[end].isLetter() && text[end].unicode() < 128 && letters < 3) {
                    ++end;
                    ++letters;
                }
                if (letters == 0)
                    end = i + 1;
            }
        }
        tokens.push_back(text.mid(i, end - i));
        i = end;
    }
    return tokens;
}

// A part of the old text and what took its place.
struct Hunk {
    QString removed;
    QString added;
};

QString joined(const std::vector<QStringView> &tokens, size_t from, size_t to)
{
    QString out;
    for (size_t i = from; i < to; ++i)
        out += tokens[i];
    return out;
}

// The changes from a to b, token by token, along their longest common subsequence. A
// pure insertion takes a neighbouring token with it, so that it has a place to go.
std::vector<Hunk> hunksOf(const std::vector<QStringView> &a, const std::vector<QStringView> &b)
{
    const size_t n = a.size();
    const size_t m = b.size();
    // lcs[i][j]: common tokens of a[i..] and b[j..].
    std::vector<int> lcs((n + 1) * (m + 1), 0);
    const auto at = [&](size_t i, size_t j) -> int & { return lcs[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = a[i] == b[j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    std::vector<Hunk> hunks;
    size_t i = 0;
    size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            ++i;
            ++j;
            continue;
        }
        const size_t i0 = i;
        const size_t j0 = j;
        while ((i < n || j < m) && !(i < n && j < m && a[i] == b[j])) {
            if (j >= m || (i < n && at(i + 1, j) >= at(i, j + 1)))
                ++i;
            else
                ++j;
        }
        if (i0 < i) {
            hunks.push_back({joined(a, i0, i), joined(b, j0, j)});
        } else if (i < n) {
            // Inserted before a[i]: a[i] goes with it.
            hunks.push_back({a[i].toString(), joined(b, j0, j) + a[i].toString()});
        } else if (i0 > 0) {
            hunks.push_back({a[i0 - 1].toString(), a[i0 - 1].toString() + joined(b, j0, j)});
        }
    }
    return hunks;
}

// A letter or two, or a blank, is found in too many places to say which one it was.
bool isDistinctive(QStringView part)
{
    if (part.trimmed().isEmpty())
        return false;
    return part.size() >= 3 || std::any_of(part.begin(), part.end(), [](QChar c) { return !c.isLetter() && !c.isSpace(); });
}

// Replaces the one place of removed in text by added; false when removed is not there
// exactly once.
bool replaceOnce(QString &text, const QString &removed, const QString &added)
{
    if (!isDistinctive(removed))
        return false;
    const qsizetype at = text.indexOf(removed);
    if (at < 0 || text.indexOf(removed, at + 1) >= 0)
        return false;
    text.replace(at, removed.size(), added);
    return true;
}

} // namespace

QString CarryChanges(QStringView oldText, QStringView newText, const QString &translation)
{
    QString changed = translation;
    bool any = false;
    const std::vector<QStringView> oldTokens = tokensOf(oldText);
    const std::vector<QStringView> newTokens = tokensOf(newText);
    // Very long texts with many changes are rewritten, not edited.
    if (oldTokens.size() * newTokens.size() <= 250000) {
        for (const Hunk &h : hunksOf(oldTokens, newTokens))
            any = replaceOnce(changed, h.removed, h.added) || any;
    }
    if (any)
        return changed;
    // One change seen as a whole: what lies between the common beginning and end.
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(oldText.size(), newText.size());
    while (prefix < shorter && oldText[prefix] == newText[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && oldText[oldText.size() - 1 - suffix] == newText[newText.size() - 1 - suffix])
        ++suffix;
    changed = translation;
    replaceOnce(changed, oldText.mid(prefix, oldText.size() - prefix - suffix).toString(),
                newText.mid(prefix, newText.size() - prefix - suffix).toString());
    return changed;
}

} // namespace lexmint
