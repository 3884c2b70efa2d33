#pragma once

// New text for a phrase, as a translator types, pastes or imports it, before the
// commit rule sees it. The game's font draws bytes A0..BF as letters and has no known
// letter at 80..9F, while Windows-1251 keeps its typographic marks there: a mark the
// game would draw as another letter must never reach a file silently. Marks with a
// plain form take it; any other character that is not a plain letter, digit or
// punctuation mark, Ё or ё, is kept out. "#" and "@" stay, with a warning: the game
// draws them as щ and ъ. Bytes the phrase already held are kept as they were.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct Replacement {
    uint8_t mark = 0;      // the Windows-1251 byte that was typed
    std::string_view with; // its plain form
};

struct NewText {
    std::string text;
    std::vector<Replacement> replaced; // each mark once, in the order first met
    std::vector<uint8_t> keptOut;      // each byte once, in the order first met
    bool drawnAsOtherLetters = false;  // holds a "#" or "@" the phrase did not hold
};

// Whether a byte may stand in new text as it is: a plain ASCII character from the
// space on, a Cyrillic letter of Windows-1251 (Ё and ё included), or a control byte,
// which is the commit rule's to judge. Inline: check asks it of every byte of every
// phrase in Windows-1251 letters.
[[nodiscard]] inline bool isPlainTextByte(uint8_t byte)
{
    constexpr uint8_t CapitalYo = 0xA8; // Ё
    constexpr uint8_t SmallYo = 0xB8;   // ё
    return byte < 0x80 || byte >= 0xC0 || byte == CapitalYo || byte == SmallYo;
}

// `typed` in Windows-1251; `held`: the phrase's text before the edit.
[[nodiscard]] NewText prepareNewText(std::string_view typed, std::string_view held);

// Adds what `line` replaced, kept out or warns of to `reports`, each once: for a
// text prepared line by line.
void addReports(NewText& reports, const NewText& line);

// "« replaced by \"; — replaced by -": the replacements, for a status line or a report.
[[nodiscard]] std::string replacementText(const std::vector<Replacement>& replaced);

// A byte as a message names it: its character, or words for one that cannot be seen.
[[nodiscard]] std::string characterName(uint8_t byte);

// "•, © kept out: the game's font has no such character": why a text is refused.
[[nodiscard]] std::string keptOutText(const std::vector<uint8_t>& keptOut);

inline constexpr std::string_view KeptOutReason = " kept out: the game's font has no such character";
inline constexpr std::string_view DrawnAsOtherLetters = "the game draws \"#\" as \xF9 and \"@\" as \xFA";

} // namespace velmora
