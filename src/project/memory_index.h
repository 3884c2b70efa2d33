#pragma once

// The word index under the game's memory: its phrases (each an original and its
// translation in readable letters, from a script of old/ or a memory file of tm/),
// the phrases a fill may reach, and for each word of the originals the phrases that
// hold it. A question reads the lists of its rarest words only: a phrase that shares
// none of them shares too few words to reach the bar, so the lists of the words that
// every phrase holds are never read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "format/phrase_kind.h"

namespace velmora {

// Where a phrase of the memory came from.
struct MemorySource {
    std::string name;        // the script's name in old/, or the memory file's name in tm/
    bool memoryFile = false; // a memory of tm/; else a script of old/
    // The fill keys of the script's untouched and decoded phrases (fillKey).
    std::vector<uint64_t> waiting;
};

struct MemoryPhrase {
    uint32_t source = 0;
    uint32_t index = 0;             // the phrase's index; a memory file's pairs count from 0
    std::optional<PhraseKind> kind; // none for a memory file's pair
    bool live = true;               // its script was not added again since
    std::string original;           // readable letters, lines split at LineSeparator
    std::string translation;        // readable letters
    std::vector<uint32_t> words;    // the original's words, by number
};

// The place of a match in a list of suggestions: the higher score first, and of two
// equal ones the same original before the same words.
struct MatchRank {
    double score = 0; // the similarity, a hundredth less for a memory file's pair
    bool exact = false;

    [[nodiscard]] bool above(const MatchRank& other) const
    {
        return score != other.score ? score > other.score : exact && !other.exact;
    }
};

// One phrase found for a question, and how near it is.
struct MemoryMatch {
    uint32_t phrase = 0;
    double similarity = 0; // 1 - distance / the larger word count; 1 for the same words
    MatchRank rank;
};

// The key under which a fill finds the phrases of one kind and one original.
[[nodiscard]] uint64_t fillKey(PhraseKind kind, std::string_view original);

class MemoryIndex {
public:
    struct Question {
        std::optional<uint32_t> hidden{}; // a source whose phrases are not offered
        // The phrase asked about, which is not offered to itself.
        std::optional<std::pair<uint32_t, uint32_t>> self{};
        size_t limit = 5;
        double least = 0.75; // the least similarity offered
        // The last of the matches another list has found already: a match must rank
        // above it to be offered.
        std::optional<MatchRank> floor{};
    };

    // The source of that name, added now when there is none; a script of old/ named
    // again is emptied, its phrases no longer offered, and a memory file named again
    // goes on.
    uint32_t source(const std::string& name, bool memoryFile);
    [[nodiscard]] std::optional<uint32_t> findSource(std::string_view name, bool memoryFile) const;

    void addPhrase(uint32_t source, uint32_t index, std::optional<PhraseKind> kind, std::string original,
                   std::string translation);
    void addWaiting(uint32_t source, PhraseKind kind, std::string_view original);

    // The nearest phrases to `original`, by rank, and of equal ones in the order they
    // were added.
    [[nodiscard]] std::vector<MemoryMatch> closest(std::string_view original, const Question& question) const;

    // The live phrases whose original, or translation, is exactly this text.
    [[nodiscard]] std::vector<uint32_t> withOriginal(std::string_view original) const;
    [[nodiscard]] std::vector<uint32_t> withTranslation(std::string_view translation) const;
    // The live phrases of a script of old/ with this fill key (fillKey): what an
    // untouched or decoded phrase with that key could take. A key names its original by
    // a hash, so this is for counting; a fill itself asks withOriginal.
    [[nodiscard]] std::vector<uint32_t> withFillKey(uint64_t key) const;

    [[nodiscard]] const MemoryPhrase& phrase(uint32_t phrase) const { return phrases_[phrase]; }
    [[nodiscard]] size_t phraseCount() const { return phrases_.size(); }
    [[nodiscard]] const MemorySource& sourceAt(uint32_t source) const { return sources_[source]; }
    [[nodiscard]] size_t sourceCount() const { return sources_.size(); }

private:
    [[nodiscard]] bool offered(uint32_t phrase, const Question& question) const;

    std::vector<MemorySource> sources_;
    std::map<std::pair<bool, std::string>, uint32_t, std::less<>> named_; // by memoryFile and name
    std::vector<MemoryPhrase> phrases_;
    std::unordered_map<std::string, uint32_t> words_;
    // A word's n-th place in an original (word << 8 | n) names the list of the phrases
    // whose original holds that word at least n times.
    std::unordered_map<uint64_t, uint32_t> tokens_;
    std::vector<std::vector<uint32_t>> lists_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> byOriginal_;
    std::unordered_map<uint64_t, std::vector<uint32_t>> byTranslation_;
};

} // namespace velmora
