#pragma once

// The words of an original as the game's memory compares them: runs of letters and
// digits, capitals made small and ё read as е; spaces, punctuation and line breaks
// only part them. Two originals are as near as the fewest words one must insert,
// delete or replace to make one into the other (the word edit distance).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Where a word stands in its text: bytes [from, to).
struct WordSpan {
    size_t from = 0;
    size_t to = 0;

    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

struct TextWords {
    std::vector<std::string> folded; // each word, its capitals small and ё as е
    std::vector<WordSpan> spans;     // where each stands in the text
};

// The words of a text in readable letters (8-bit Windows-1251).
[[nodiscard]] TextWords textWords(std::string_view text);

// The word edit distance between two texts' words, each word named by a number; a
// distance past `limit` is given as limit + 1, and the work stops as soon as it is
// certain.
[[nodiscard]] size_t wordDistance(std::span<const uint32_t> from, std::span<const uint32_t> to, size_t limit);

// The words of `to` that the cheapest way from `from` to `to` inserts or replaces:
// where the two texts differ, as a suggestion marks them.
[[nodiscard]] std::vector<bool> differingWords(std::span<const uint32_t> from, std::span<const uint32_t> to);

} // namespace velmora
