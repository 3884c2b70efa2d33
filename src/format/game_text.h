#pragma once

// The game's font draws Cyrillic letters at codes of its own. The two maps between
// them and the Windows-1251 letters, and the line separator of phrase text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Stands inside phrase text for one line break (byte 0x0A in a file).
inline constexpr char LineSeparator = 127;

// Windows-1251 letter -> the game's font code, for the 66 letters of EncodeSet.
[[nodiscard]] bool inEncodeSet(uint8_t byte);
// Game font code -> Windows-1251 letter, for the 66 codes of DecodeSet.
[[nodiscard]] bool inDecodeSet(uint8_t byte);

// The font code of a letter of EncodeSet; any other byte unchanged.
[[nodiscard]] uint8_t EncodeGameChar(uint8_t byte);
// A copy of `text` with every font code of DecodeSet turned into its letter.
[[nodiscard]] std::string DecodeGameText(std::string_view text);

} // namespace velmora
