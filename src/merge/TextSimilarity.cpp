#include "merge/TextSimilarity.h"

#include <algorithm>
#include <bit>

namespace lexmint {

namespace {

bool isBlank(QChar c)
{
    return c.isSpace();
}

// How many of the texts that share most trigrams are measured exactly. Real catalogues
// hold many near-copies of one text ("Open file", "Open files", "Open a file"); the
// right one is nearly always among the first few by shared trigrams.
constexpr size_t MeasuredCandidates = 12;

} // namespace

QString SimilarityText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    QStringView rest(out);
    while (!rest.isEmpty() && isBlank(rest.front()))
        rest = rest.mid(1);
    const auto chopBlanks = [&rest] {
        while (!rest.isEmpty() && isBlank(rest.back()))
            rest.chop(1);
    };
    chopBlanks();
    if (rest.endsWith(u"...")) {
        rest.chop(3);
    } else if (rest.endsWith(u"\u2026") || rest.endsWith(u":")) {
        rest.chop(1);
    }
    chopBlanks();
    // A text that is nothing but the mark keeps it: it is what has to be matched.
    if (rest.isEmpty())
        return out.trimmed();
    return rest.toString();
}

SubsequenceMeter::SubsequenceMeter(QStringView a) : m_size(static_cast<int>(a.size())), m_asciiRow(128, -1)
{
    m_words = (m_size + 63) / 64;
    int rows = 0;
    const auto rowFor = [&](char16_t c) -> int {
        int *slot = nullptr;
        if (c < 128) {
            slot = &m_asciiRow[c];
        } else {
            auto it = m_rowOf.find(c);
            if (it == m_rowOf.end())
                it = m_rowOf.insert(c, -1);
            slot = &*it;
        }
        if (*slot < 0) {
            *slot = rows++;
            m_rows.resize(static_cast<size_t>(rows) * static_cast<size_t>(m_words), 0);
        }
        return *slot;
    };
    for (int i = 0; i < m_size; ++i) {
        const int row = rowFor(a[i].unicode());
        m_rows[static_cast<size_t>(row) * static_cast<size_t>(m_words) + static_cast<size_t>(i / 64)] |=
            std::uint64_t(1) << (i % 64);
    }
    // The row of every character that a does not hold.
    m_rows.resize(m_rows.size() + static_cast<size_t>(m_words), 0);
}

const std::uint64_t *SubsequenceMeter::rowOf(char16_t c) const
{
    int row = -1;
    if (c < 128) {
        row = m_asciiRow[c];
    } else {
        const auto it = m_rowOf.constFind(c);
        if (it != m_rowOf.constEnd())
            row = *it;
    }
    if (row < 0)
        return m_rows.data() + m_rows.size() - static_cast<size_t>(m_words);
    return m_rows.data() + static_cast<size_t>(row) * static_cast<size_t>(m_words);
}

int SubsequenceMeter::lengthWith(QStringView b) const
{
    if (m_size == 0 || b.isEmpty())
        return 0;
    // Bit i of v is 0 where a[0..i] gains a character of the common subsequence; each
    // character of b moves the zeros by one addition (the carry runs across words).
    std::vector<std::uint64_t> v(static_cast<size_t>(m_words), ~std::uint64_t(0));
    for (const QChar ch : b) {
        const std::uint64_t *match = rowOf(ch.unicode());
        std::uint64_t carry = 0;
        for (int w = 0; w < m_words; ++w) {
            const std::uint64_t x = v[static_cast<size_t>(w)];
            const std::uint64_t u = x & match[w];
            const std::uint64_t sum = x + u + carry;
            carry = (sum < x || (carry && sum == x)) ? 1 : 0;
            v[static_cast<size_t>(w)] = sum | (x & ~match[w]);
        }
    }
    int ones = 0;
    for (int w = 0; w < m_words; ++w) {
        std::uint64_t x = v[static_cast<size_t>(w)];
        const int bits = std::min(64, m_size - w * 64);
        if (bits < 64)
            x &= (std::uint64_t(1) << bits) - 1;
        ones += std::popcount(x);
    }
    return m_size - ones;
}

double TextSimilarity(QStringView a, QStringView b)
{
    if (a.isEmpty() && b.isEmpty())
        return 1.0;
    return 2.0 * SubsequenceMeter(a).lengthWith(b) / static_cast<double>(a.size() + b.size());
}

void SimilarTextIndex::trigramsOf(QStringView text, std::vector<std::uint64_t> &out)
{
    out.clear();
    // The text's ends count as characters of their own, so that a text of one or two
    // characters has trigrams and the first and last words weigh a little more.
    const auto at = [&](qsizetype i) -> std::uint64_t {
        return (i < 0 || i >= text.size()) ? 1 : std::uint64_t(text[i].unicode()) + 2;
    };
    for (qsizetype i = -1; i <= text.size() - 2; ++i)
        out.push_back((at(i) << 34) | (at(i + 1) << 17) | at(i + 2));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void SimilarTextIndex::add(const QString &text, int id)
{
    std::vector<std::uint64_t> grams;
    trigramsOf(text, grams);
    const int position = static_cast<int>(m_texts.size());
    m_texts.push_back({text, id, static_cast<int>(grams.size())});
    for (const std::uint64_t g : grams)
        m_postings[g].push_back(position);
}

std::vector<int> SimilarTextIndex::candidates(QStringView text, double threshold) const
{
    std::vector<std::uint64_t> grams;
    trigramsOf(text, grams);
    if (m_shared.size() != m_texts.size())
        m_shared.assign(m_texts.size(), 0);
    std::vector<int> touched;
    // A trigram that one text in sixteen has (" th", "the", "%s ") tells the texts apart
    // hardly at all, but counting it costs most of a lookup: the rarer ones choose.
    const size_t common = std::max<size_t>(64, m_texts.size() / 16);
    for (const std::uint64_t g : grams) {
        const auto it = m_postings.constFind(g);
        if (it == m_postings.constEnd() || it->size() > common)
            continue;
        for (const int position : *it) {
            if (m_shared[static_cast<size_t>(position)]++ == 0)
                touched.push_back(position);
        }
    }
    struct Ranked {
        double dice;
        int position;
    };
    std::vector<Ranked> ranked;
    const double length = static_cast<double>(text.size());
    for (const int position : touched) {
        const Indexed &t = m_texts[static_cast<size_t>(position)];
        // The measure cannot exceed 2 * shorter / (sum of lengths).
        const double other = static_cast<double>(t.text.size());
        if (2.0 * std::min(length, other) / (length + other) < threshold)
            continue;
        const double dice = 2.0 * m_shared[static_cast<size_t>(position)] / (static_cast<double>(grams.size()) + t.trigrams);
        ranked.push_back({dice, position});
    }
    for (const int position : touched)
        m_shared[static_cast<size_t>(position)] = 0;
    const size_t keep = std::min(ranked.size(), MeasuredCandidates);
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep), ranked.end(),
                      [](const Ranked &a, const Ranked &b) {
                          return a.dice > b.dice || (a.dice == b.dice && a.position < b.position);
                      });
    std::vector<int> out;
    out.reserve(keep);
    for (size_t i = 0; i < keep; ++i)
        out.push_back(ranked[i].position);
    return out;
}

} // namespace lexmint
