#pragma once

// What is wrong with a phrase as it stands: a text over the Edit Phrase dialog's
// limits, and what the game would read otherwise than the editor shows it, which the
// check "game-letters" of phrase_checks.h reports.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/letter_form.h"
#include "session/phrase_kind.h"

namespace velmora {

// The lengths of the lines of a phrase's text, split as the Edit Phrase dialog splits
// it (a text that ends in a line break has a last empty line); a menu item's text is
// its one line.
[[nodiscard]] std::vector<size_t> lineLengths(std::string_view text, PhraseKind kind);

// "4 lines", "line 2 has 70 characters"; nothing within the limits.
[[nodiscard]] std::optional<std::string> limitProblem(const std::vector<size_t>& lengths);

// What the game would draw otherwise than the editor shows it; `letters`: the phrase's
// letters in its script.
[[nodiscard]] std::vector<std::string> phraseHazards(std::string_view text, PhraseKind kind, PhraseLetters letters);

// What a phrase of a game-ready copy makes the game draw otherwise than `written`, the
// translator's text of it in Windows-1251 letters as the script the copy was generated
// from holds it (a body phrase's leading я in either code): the copy's bytes read
// through the game's font, each character that comes out otherwise named once, in the
// words of phraseHazards. Nothing when the two differ in length: the copy was not
// generated from this text.
[[nodiscard]] std::vector<std::string> copyHazards(std::string_view copy, std::string_view written, PhraseKind kind);

// A body phrase of a script file that begins with я (0xFF), which the game reads as
// "return". Only a file can hold one: Save writes a leading я as 0xA4, so in the
// editor, after RUS, it is no hazard. `image`: the file, and `offset` where the phrase
// begins in it (to tell a phrase right after a phrase break).
[[nodiscard]] std::optional<std::string> leadingYaHazard(const std::vector<uint8_t>& image, std::string_view text,
                                                         uint32_t offset, PhraseKind kind);

} // namespace velmora
