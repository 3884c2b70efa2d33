/*
 * Lists how single characters of a new text are to be treated, and tests the bytes of a finished
 * text against what the font has.
 */
#include "support/new_text_cases.h"

#include <algorithm>

namespace velmora::testing {

const std::vector<CharacterCase>& characterCases()
{
    using C = CharacterCase;
    // The last column counts only for Replaced, and a replacement may be longer than the
    // character: the ellipsis becomes three dots. It is empty in the other rows.
    static const std::vector<CharacterCase> cases = {
        {"left guillemet", U"\u00AB", C::Replaced, "\""},
        {"right guillemet", U"\u00BB", C::Replaced, "\""},
        {"low double quote", U"\u201E", C::Replaced, "\""},
        {"left double quote", U"\u201C", C::Replaced, "\""},
        {"right double quote", U"\u201D", C::Replaced, "\""},
        {"left single quote", U"\u2018", C::Replaced, "'"},
        {"right single quote", U"\u2019", C::Replaced, "'"},
        {"low single quote", U"\u201A", C::Replaced, "'"},
        {"en dash", U"\u2013", C::Replaced, "-"},
        {"em dash", U"\u2014", C::Replaced, "-"},
        {"ellipsis", U"\u2026", C::Replaced, "..."},
        {"no-break space", U"\u00A0", C::Replaced, " "},
        {"numero sign", U"\u2116", C::Replaced, "N"},
        {"tab", U"\t", C::Replaced, " "},
        {"bullet", U"\u2022", C::KeptOut, ""},
        {"check mark", U"\u2713", C::KeptOut, ""},
        {"CJK", U"\u4E2D", C::KeptOut, ""},
        {"number sign", U"#", C::Warned, ""},
        {"at sign", U"@", C::Warned, ""},
        {"capital yo", U"\u0401", C::Plain, ""},
        {"small yo", U"\u0451", C::Plain, ""},
        {"Cyrillic letter", U"\u0416", C::Plain, ""},
    };
    return cases;
}

bool onlyLettersTheFontHas(const std::string& text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and none
        // would be caught. From 0x80 to 0xBF only 0xA8 and 0xB8 pass, Ё and ё in Windows-1251.
        const uint8_t byte = uint8_t(c);
        return byte >= 0x80 && byte < 0xC0 && byte != 0xA8 && byte != 0xB8;
    });
}

} // namespace velmora::testing
