#pragma once
// How alike two user-interface texts are, and an index that finds, among many texts,
// the one most like a given text.
//
// The measure is the one translators know from translation memories: twice the length
// of the longest common subsequence over the sum of both lengths (1 for equal texts,
// 0 for texts without a common character), taken on the texts as they read for a
// human: without the accelerator marks, surrounding blanks and a trailing colon or
// ellipsis, which change nothing a translation has to say.
//
// The index keeps the letter trigrams of every text; a lookup counts the trigrams each
// text shares with the one asked for, and measures exactly only the few texts that
// share most, so a lookup costs far less than a comparison with every text.

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace lexmint {

// The text as it reads for matching: "&&" stays one "&", a lone "&" goes, blanks at
// either end, a trailing ":", "..." or "…" go (once, with blanks before them).
QString SimilarityText(QStringView text);

// The longest common subsequence of a and b, measured bit-parallel: one pass over b,
// |a|/64 machine words per character.
class SubsequenceMeter {
public:
    explicit SubsequenceMeter(QStringView a);
    int lengthWith(QStringView b) const;
    int size() const { return m_size; }

private:
    const std::uint64_t *rowOf(char16_t c) const;
    int m_size = 0;
    int m_words = 0;
    std::vector<std::uint64_t> m_rows;       // one row of m_words words per distinct character, then a zero row
    QHash<char16_t, int> m_rowOf;            // character -> row
    std::vector<int> m_asciiRow;             // the same for ASCII, without hashing
};

// 2 * LCS / (|a| + |b|) of two texts as they are given (1 for two empty texts).
double TextSimilarity(QStringView a, QStringView b);

// The texts among which the most similar one is looked for, each with a number that
// the caller gives it (a position in its own list).
class SimilarTextIndex {
public:
    // Adds a text, taken as it is (give SimilarityText() for matching).
    void add(const QString &text, int id);
    bool isEmpty() const { return m_texts.empty(); }

    struct Match {
        int id = -1;          // -1: nothing reached the threshold
        double score = 0;
    };
    // The text most similar to text, when its measure reaches threshold; of equal
    // measures the one added first. accept filters the candidates by id.
    template <typename Accept>
    Match best(QStringView text, double threshold, Accept accept) const;

private:
    struct Indexed {
        QString text;
        int id = 0;
        int trigrams = 0;   // distinct trigrams
    };
    static void trigramsOf(QStringView text, std::vector<std::uint64_t> &out);
    // The texts that share most trigrams with text and could reach threshold, best first.
    std::vector<int> candidates(QStringView text, double threshold) const;

    std::vector<Indexed> m_texts;
    QHash<std::uint64_t, std::vector<int>> m_postings;   // trigram -> positions in m_texts
    mutable std::vector<int> m_shared;                   // per text, scratch of a lookup
};

template <typename Accept>
SimilarTextIndex::Match SimilarTextIndex::best(QStringView text, double threshold, Accept accept) const
{
    Match found;
    if (m_texts.empty() || text.isEmpty())
        return found;
    const SubsequenceMeter meter(text);
    int foundPosition = -1;
    for (const int position : candidates(text, threshold)) {
        const Indexed &t = m_texts[static_cast<size_t>(position)];
        if (!accept(t.id))
            continue;
        const int total = meter.size() + static_cast<int>(t.text.size());
        const double score = 2.0 * meter.lengthWith(t.text) / total;
        if (score >= threshold && (score > found.score || (score == found.score && position < foundPosition))) {
            found.id = t.id;
            found.score = score;
            foundPosition = position;
        }
    }
    return found;
}

} // namespace lexmint
