#pragma once

// One table of characters a translator may type, paste or import, run through the
// dialog, velmora apply and velmora import, each of which must treat them alike.

#include <string>
#include <vector>

namespace velmora::testing {

struct CharacterCase {
    enum Outcome {
        Replaced, // takes its plain form, with a word to the translator
        KeptOut,  // refused, named
        Warned,   // kept, with the warning that the game draws another letter
        Plain,    // kept, without a word
    };
    const char* name;
    std::u32string character;
    Outcome outcome;
    std::string becomes; // Replaced: the plain form
};

[[nodiscard]] const std::vector<CharacterCase>& characterCases();

// No byte 80..BF but Ё and ё, the bytes the game's font would show as other letters.
[[nodiscard]] bool onlyLettersTheFontHas(const std::string& text);

} // namespace velmora::testing
