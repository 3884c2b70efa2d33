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

// Writes the file whole and sets its modification time a second past the one it had,
// so that a file system whose clock ticks coarsely still shows a later write.
void writeLater(const std::string& path, const std::vector<uint8_t>& bytes);

// Sets a file's modification time a second later, its bytes untouched (touch).
void touchLater(const std::string& path);

} // namespace velmora::testing
