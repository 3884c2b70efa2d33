#pragma once

// How a phrase's text reaches the game, in one place: the bytes Save writes, the
// bytes Generate writes by letters, and what the game then reads. Save, Generate, the
// change's read-back, the hazards and the exchange's fingerprints all ask here.
//
// The game reads an instruction where a body phrase begins: at a run's start, or after
// a phrase break, which it reads as "cls". A letter whose Windows-1251 code is also an
// opcode (я, 0xFF, is "return") is written there in the game's own code, 0xA4, so
// that it stays a letter: 0xA4 first in a body phrase is я in either letter form.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr unsigned char LeadingYa = 0xA4;

[[nodiscard]] inline bool leadsWithYa(std::string_view text, bool bodyPhrase)
{
    return bodyPhrase && !text.empty() && static_cast<unsigned char>(text.front()) == LeadingYa;
}

// The byte Save writes for a phrase that begins an instruction with `first`, where the
// loaded script held `held`: a byte the script already held there is kept (after "cls"
// in a file from the game, 0xFF is "return").
[[nodiscard]] uint8_t savedPhraseStart(uint8_t first, uint8_t held);

// A load of what Save wrote reads `reread` for a phrase committed as `committed`: the
// same text, or the same with its leading я in the game's own code.
[[nodiscard]] bool readsBackAsSaved(std::string_view reread, std::string_view committed);

// A phrase's readable text with a leading я as Windows-1251 writes it, whichever code
// the script holds it in: what the game shows, for texts held against each other.
[[nodiscard]] std::string withReadableYa(std::string_view text, bool bodyPhrase);

// Generate maps the text of a phrase in Windows-1251 letters to the font's codes, and
// leaves a phrase already in the font's codes as it is.
[[nodiscard]] uint8_t generatedByte(uint8_t byte, bool fontLetters);

// What the game draws for a byte of a game-ready copy, as its Windows-1251 character:
// a font code's letter (A0..DF, and "#" and "@", which are щ and ъ), any other byte
// below 0x80 as itself, and nothing at 80..9F and E0..FF, where the font has no
// letter.
[[nodiscard]] std::optional<uint8_t> drawnCharacter(uint8_t copyByte);

} // namespace velmora
