#pragma once

// Scripts for the tests of the project database, written in words: one text run of
// the phrases given, in the game's font codes or in Windows-1251 letters, and a file
// written again as another program writes it, later.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::testing {

// The phrases in the game's font codes, as a script taken from the game holds them.
[[nodiscard]] std::vector<std::string> inGameFont(const std::vector<std::string_view>& utf8);
// The phrases in Windows-1251 letters, as RUS and the translator leave them.
[[nodiscard]] std::vector<std::string> inWindows1251(const std::vector<std::string_view>& utf8);

// A script of one text run of these phrases (8-bit, as the file holds them).
[[nodiscard]] std::vector<uint8_t> runScript(const std::vector<std::string>& phrases);

// A phrase of a script of the game: its original, and what the script holds of it
// now: a translation, or, left empty, the original as RUS leaves it (decoded). UTF-8.
struct GamePhrase {
    std::string_view original;
    std::string_view text = {};
};

// old/NAME, one text run of the phrases as they stand, and orig/NAME, the same run as
// the game has it; orig/ is made when it is missing.
void writeGameScript(const std::string& name, const std::vector<GamePhrase>& phrases);

// Writes the file whole and sets its modification time a second past the one it had,
// so that a file system whose clock ticks coarsely still shows a later write.
void writeLater(const std::string& path, const std::vector<uint8_t>& bytes);

// Sets a file's modification time a second later, its bytes untouched (touch).
void touchLater(const std::string& path);

} // namespace velmora::testing
