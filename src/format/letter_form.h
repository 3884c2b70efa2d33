#pragma once

// Which letters a phrase holds: the game's font codes (a script taken from the game)
// or Windows-1251 letters (what RUS and the translator leave). Nothing in a script
// records which, so the bytes tell; docs/letters.md gives the rule. RUS turns only
// font codes, Generate maps only Windows-1251 letters, and the check and dump name
// the verdicts.

#include <string_view>
#include <vector>

#include "format/game_bytes.h"

namespace velmora {

// The letters of one phrase.
enum class PhraseLetters {
    None,        // no Cyrillic in either form
    Font,        // the game's font codes
    Windows1251, // Windows-1251 letters
    Ambiguous,   // capitals only: reads as either form
};

// The letters of a whole script.
enum class LetterForm {
    None,
    Font,
    Windows1251,
    Mixed, // phrases of both forms
};

// A phrase's text (one character per file byte) and whether it is a phrase of a
// text run, whose first byte 0xA4 is я in either form.
struct PhraseBytes {
    std::string_view text;
    bool bodyPhrase = false;
};

struct ScriptLetters {
    LetterForm form = LetterForm::None;
    // Each phrase's letters once the script's form is applied: an ambiguous phrase
    // takes the form of a font or a Windows-1251 script and stays ambiguous only in
    // a mixed one.
    std::vector<PhraseLetters> phrases;
};

// The verdict on one phrase by its own bytes.
[[nodiscard]] PhraseLetters phraseLetters(std::string_view text, bool bodyPhrase);

// The form of a script whose phrases have these verdicts.
[[nodiscard]] LetterForm letterFormOf(const std::vector<PhraseLetters>& verdicts);

// A phrase's letters in a script of the given form.
[[nodiscard]] PhraseLetters lettersIn(LetterForm form, PhraseLetters verdict);

[[nodiscard]] ScriptLetters classifyLetters(const std::vector<PhraseBytes>& phrases);

// "font", "windows-1251", "ambiguous", "mixed", "none": the words dump and check use.
[[nodiscard]] std::string_view letterName(PhraseLetters letters);
[[nodiscard]] std::string_view letterName(LetterForm form);

} // namespace velmora
