#pragma once

// Scripts for the tests of the game's originals: one as it comes from the game, one a
// translator has typed, one with no Cyrillic at all.

#include <cstdint>
#include <vector>

namespace velmora::testing {

// A phrase that begins with я (which Save writes as 0xA4 after RUS), a phrase of other
// letters and a phrase without Cyrillic, in the game's font codes.
[[nodiscard]] std::vector<uint8_t> gameScript();

// gameScript with its second phrase translated elsewhere, without RUS: the script's
// letters are still font codes.
[[nodiscard]] std::vector<uint8_t> translatedElsewhere();

// One phrase in Windows-1251 letters.
[[nodiscard]] std::vector<uint8_t> typedScript();

// One phrase without Cyrillic.
[[nodiscard]] std::vector<uint8_t> plainScript();

} // namespace velmora::testing
