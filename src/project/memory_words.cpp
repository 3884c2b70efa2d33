#include "project/memory_words.h"

#include <QChar>

#include <algorithm>
#include <array>

#include "format/windows1251.h"
#include "session/phrase_search.h"

namespace velmora {

namespace {

// The bytes that are letters or digits in Windows-1251, Cyrillic and Latin alike.
const std::array<bool, 256>& wordBytes()
{
    static const std::array<bool, 256> table = [] {
        std::array<bool, 256> bytes{};
        for (int byte = 0; byte < 256; ++byte) {
            const std::optional<char32_t> character = windows1251ToUnicode(uint8_t(byte));
            bytes[size_t(byte)] = character && QChar::isLetterOrNumber(*character);
        }
        return bytes;
    }();
    return table;
}

// The full table of the edit distance: cell (i, j) is the distance between the first
// i words of `from` and the first j of `to`.
std::vector<size_t> distanceTable(std::span<const uint32_t> from, std::span<const uint32_t> to)
{
    const size_t columns = to.size() + 1;
    std::vector<size_t> table((from.size() + 1) * columns);
    for (size_t j = 0; j < columns; ++j)
        table[j] = j;
    for (size_t i = 1; i <= from.size(); ++i) {
        table[i * columns] = i;
        for (size_t j = 1; j < columns; ++j) {
            const size_t replace = table[(i - 1) * columns + j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            table[i * columns + j] =
                std::min({replace, table[(i - 1) * columns + j] + 1, table[i * columns + j - 1] + 1});
        }
    }
    return table;
}

} // namespace

TextWords textWords(std::string_view text)
{
    const std::array<bool, 256>& isWord = wordBytes();
    const std::string folded = foldForSearch(text, SearchOptions{.yoAsYe = true});
    TextWords words;
    for (size_t at = 0; at < folded.size();) {
        if (!isWord[uint8_t(folded[at])]) {
            ++at;
            continue;
        }
        const size_t from = at;
        while (at < folded.size() && isWord[uint8_t(folded[at])])
            ++at;
        words.folded.push_back(folded.substr(from, at - from));
        words.spans.push_back({from, at});
    }
    return words;
}

size_t wordDistance(std::span<const uint32_t> from, std::span<const uint32_t> to, size_t limit)
{
    const size_t lengths = from.size() > to.size() ? from.size() - to.size() : to.size() - from.size();
    if (lengths > limit)
        return limit + 1;
    // Two rows of the table; a row whose every cell is past the limit ends the work.
    std::vector<size_t> above(to.size() + 1), row(to.size() + 1);
    for (size_t j = 0; j <= to.size(); ++j)
        above[j] = j;
    for (size_t i = 1; i <= from.size(); ++i) {
        row[0] = i;
        size_t least = row[0];
        for (size_t j = 1; j <= to.size(); ++j) {
            row[j] = std::min({above[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1), above[j] + 1, row[j - 1] + 1});
            least = std::min(least, row[j]);
        }
        if (least > limit)
            return limit + 1;
        std::swap(above, row);
    }
    return std::min(above[to.size()], limit + 1);
}

std::vector<bool> differingWords(std::span<const uint32_t> from, std::span<const uint32_t> to)
{
    const std::vector<size_t> table = distanceTable(from, to);
    const size_t columns = to.size() + 1;
    std::vector<bool> differing(to.size(), false);
    // Back from the end along one cheapest way: a word of `to` kept as it is costs
    // nothing; one replaced or inserted is marked; a word of `from` deleted marks none.
    size_t i = from.size(), j = to.size();
    while (j > 0) {
        const size_t here = table[i * columns + j];
        if (i > 0 && from[i - 1] == to[j - 1] && here == table[(i - 1) * columns + j - 1]) {
            --i;
            --j;
        } else if (i > 0 && here == table[(i - 1) * columns + j - 1] + 1) {
            differing[--j] = true;
            --i;
        } else if (here == table[i * columns + j - 1] + 1) {
            differing[--j] = true;
        } else {
            --i;
        }
    }
    return differing;
}

} // namespace velmora
