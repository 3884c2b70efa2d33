#pragma once

// Which phrase of a newer game's script is which phrase of the earlier one: the
// longest common subsequence of the two phrase lists, a phrase the same as another
// when its readable text and its kind are. Inside each block the difference replaces,
// the phrases pair by position up to the shorter side; the rest of a block are new
// phrases on the newer side and gone ones on the earlier side.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "format/phrase_kind.h"

namespace velmora {

struct MatchedPhrase {
    std::string readable;
    PhraseKind kind = PhraseKind::Dialogue;

    friend bool operator==(const MatchedPhrase&, const MatchedPhrase&) = default;
};

struct PhrasePairing {
    // Per phrase of the newer list: the earlier phrase it pairs with; none for a new one.
    std::vector<std::optional<size_t>> earlierOf;
    // Per phrase of the newer list: it is the same as the earlier phrase it pairs with.
    std::vector<bool> same;
    size_t gone = 0; // earlier phrases paired with none

    [[nodiscard]] bool onePerPlace() const; // each phrase pairs with the one at its own place, none gone
};

[[nodiscard]] PhrasePairing pairPhrases(const std::vector<MatchedPhrase>& earlier,
                                        const std::vector<MatchedPhrase>& newer);

} // namespace velmora
