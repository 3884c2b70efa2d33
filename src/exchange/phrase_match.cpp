#include "exchange/phrase_match.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

namespace {

// The pairs of a minimal difference of earlier[from..to) and newer[from..to), in
// order: the longest common subsequence by a table of its lengths. A script holds at
// most some thousands of phrases, and the common start and end are taken off first.
std::vector<std::pair<size_t, size_t>> commonPhrases(const std::vector<MatchedPhrase>& earlier, size_t earlierFrom,
                                                     size_t earlierTo, const std::vector<MatchedPhrase>& newer,
                                                     size_t newerFrom, size_t newerTo)
{
    const size_t rows = earlierTo - earlierFrom, columns = newerTo - newerFrom;
    // lengths[r][c]: the longest common subsequence of the earlier phrases from r and
    // the newer ones from c.
    std::vector<uint32_t> lengths((rows + 1) * (columns + 1), 0);
    const auto at = [&](size_t r, size_t c) -> uint32_t& { return lengths[r * (columns + 1) + c]; };
    for (size_t r = rows; r-- > 0;) {
        for (size_t c = columns; c-- > 0;) {
            at(r, c) = earlier[earlierFrom + r] == newer[newerFrom + c] ? at(r + 1, c + 1) + 1
                                                                        : std::max(at(r + 1, c), at(r, c + 1));
        }
    }
    std::vector<std::pair<size_t, size_t>> pairs;
    size_t r = 0, c = 0;
    while (r < rows && c < columns) {
        if (earlier[earlierFrom + r] == newer[newerFrom + c]) {
            pairs.emplace_back(earlierFrom + r, newerFrom + c);
            ++r;
            ++c;
        } else if (at(r + 1, c) >= at(r, c + 1)) {
            ++r;
        } else {
            ++c;
        }
    }
    return pairs;
}

} // namespace

bool PhrasePairing::onePerPlace() const
{
    if (gone != 0)
        return false;
    for (size_t j = 0; j < earlierOf.size(); ++j) {
        if (earlierOf[j] != j)
            return false;
    }
    return true;
}

PhrasePairing pairPhrases(const std::vector<MatchedPhrase>& earlier, const std::vector<MatchedPhrase>& newer)
{
    size_t head = 0;
    while (head < earlier.size() && head < newer.size() && earlier[head] == newer[head])
        ++head;
    size_t tail = 0;
    while (tail < earlier.size() - head && tail < newer.size() - head &&
           earlier[earlier.size() - 1 - tail] == newer[newer.size() - 1 - tail])
        ++tail;

    std::vector<std::pair<size_t, size_t>> same;
    for (size_t i = 0; i < head; ++i)
        same.emplace_back(i, i);
    for (auto& pair : commonPhrases(earlier, head, earlier.size() - tail, newer, head, newer.size() - tail))
        same.push_back(pair);
    for (size_t t = tail; t > 0; --t)
        same.emplace_back(earlier.size() - t, newer.size() - t);

    PhrasePairing pairing;
    pairing.earlierOf.assign(newer.size(), std::nullopt);
    pairing.same.assign(newer.size(), false);
    // Each block between two equal phrases (and before the first, after the last)
    // pairs by position.
    size_t earlierAt = 0, newerAt = 0;
    const auto pairBlock = [&](size_t earlierEnd, size_t newerEnd) {
        const size_t paired = std::min(earlierEnd - earlierAt, newerEnd - newerAt);
        for (size_t k = 0; k < paired; ++k)
            pairing.earlierOf[newerAt + k] = earlierAt + k;
        pairing.gone += earlierEnd - earlierAt - paired;
    };
    for (const auto& [i, j] : same) {
        pairBlock(i, j);
        pairing.earlierOf[j] = i;
        pairing.same[j] = true;
        earlierAt = i + 1;
        newerAt = j + 1;
    }
    pairBlock(earlier.size(), newer.size());
    return pairing;
}

} // namespace velmora
