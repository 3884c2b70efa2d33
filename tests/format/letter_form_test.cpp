// The rule that tells the game's font codes from Windows-1251 letters: phrase by
// phrase, then the script's form and what it makes of the ambiguous phrases.

#include <gtest/gtest.h>

#include "format/game_text.h"
#include "format/letter_form.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

using enum PhraseLetters;

// Checks how phrases are sorted into font codes, Windows-1251 letters, ambiguous ones and ones
// without letters, and how a script's form follows from them. The first test judges phrases alone
// with phraseLetters. The second takes ready verdicts through letterFormOf and then lettersIn,
// which settles ambiguous phrases by the form. The last runs both stages at once through
// classifyLetters, starting from text.
struct PhraseCase {
    const char* what;
    std::string text;
    bool body;
    PhraseLetters expected;
};

TEST(LetterForm, EachPhraseByItsOwnBytes)
{
    // Windows-1251 КАЙ is CA C0 C9, and the same bytes are the font codes of д, Ъ and г, so
    // nothing in the phrase can decide. The flag matters for a leading 0xA4: a body phrase ignores
    // that one byte, while a menu item counts it as a font code.
    const PhraseCase cases[] = {
        {"empty", "", true, None},
        {"ASCII, digits and a line break", "Hello 12" + std::string(1, LineSeparator) + "ok!", true, None},
        {"\"#\" and \"@\" alone are no evidence", "#1 @home", true, None},
        {"control bytes and 0x7F..0x9F", "\x05\x7F\x85\x98\x9F", true, None},
        {"a font sentence", gameFontText("Пойти в лес"), true, Font},
        {"font capitals А..Щ", gameFontText("КАЙ"), true, Font},
        {"font ы..я", gameFontText("мы"), true, Font},
        {"font Ё", gameFontText("Ё"), false, Font},
        {"font text without capitals or ы..я", gameFontText("да, нет"), true, Ambiguous},
        {"font щ and ъ as \"#\" and \"@\"", gameFontText("щи съел"), true, Ambiguous},
        {"a Windows-1251 sentence", windows1251Text("Пойти в лес"), true, Windows1251},
        {"Windows-1251 small я", windows1251Text("я"), false, Windows1251},
        {"Windows-1251 small ё beside a capital", windows1251Text("ЁЖ ёж"), true, Windows1251},
        {"short Windows-1251 capitals", windows1251Text("КАЙ"), true, Ambiguous},
        {"Windows-1251 Ё and capitals", windows1251Text("ЁЖ"), true, Ambiguous},
        {"Windows-1251 capital Я", windows1251Text("Я!"), true, Ambiguous},
        {"a small letter wins over font codes", gameFontText("Кай") + windows1251Text("да"), true, Windows1251},
        {"leading 0xA4 of a body phrase alone", "\xA4", true, None},
        {"leading 0xA4 then capitals", "\xA4" + windows1251Text("НА"), true, Ambiguous},
        {"leading 0xA4 then small letters", "\xA4" + windows1251Text("блоко"), true, Windows1251},
        {"leading 0xA4 then font codes", "\xA4" + gameFontText("блоко"), true, Ambiguous},
        {"0xA4 not first", "x\xA4", true, Font},
        {"0xA4 first in a menu item", "\xA4", false, Font},
        {"0xA4 twice", "\xA4\xA4", true, Font},
        {"the font codes' first byte", "\xA0", false, Font},
        {"the font codes' last byte", "\xBF", false, Font},
        {"Ё and ё alone", "\xA8\xB8", false, Ambiguous},
        {"the capitals' first byte", "\xC0", false, Ambiguous},
        {"the capitals' last byte", "\xDF", false, Ambiguous},
        {"the small letters' first byte", "\xE0", false, Windows1251},
        {"the small letters' last byte", "\xFF", false, Windows1251},
    };
    for (const PhraseCase& c : cases)
        EXPECT_EQ(phraseLetters(c.text, c.body), c.expected) << c.what;
}

// One script given as the verdicts of its phrases, with the form they add up to and the verdicts
// after that form is applied; both lists have the same order and length.
struct ScriptCase {
    const char* what;
    std::vector<PhraseLetters> verdicts;
    LetterForm form;
    std::vector<PhraseLetters> applied;
};

// Only ambiguous verdicts may change, and only when the script has a single form.
TEST(LetterForm, TheScriptsFormAndWhatItMakesOfAmbiguousPhrases)
{
    // One kind of evidence decides the form, both kinds make it mixed, and ambiguous phrases alone
    // count as font. In a mixed script they stay ambiguous, as neither reading is favoured.
    const ScriptCase cases[] = {
        {"no phrases", {}, LetterForm::None, {}},
        {"no letters", {None, None}, LetterForm::None, {None, None}},
        {"font", {Font, Ambiguous, None}, LetterForm::Font, {Font, Font, None}},
        {"capitals only count as the game's", {Ambiguous, None}, LetterForm::Font, {Font, None}},
        {"windows-1251", {Windows1251, Ambiguous, None}, LetterForm::Windows1251, {Windows1251, Windows1251, None}},
        {"mixed", {Font, Windows1251, Ambiguous, None}, LetterForm::Mixed, {Font, Windows1251, Ambiguous, None}},
    };
    for (const ScriptCase& c : cases) {
        EXPECT_EQ(letterFormOf(c.verdicts), c.form) << c.what;
        // Built from the expected form, not the computed one, so an error in letterFormOf doesn't
        // also show up as an error in lettersIn.
        std::vector<PhraseLetters> applied;
        for (PhraseLetters verdict : c.verdicts)
            applied.push_back(lettersIn(c.form, verdict));
        EXPECT_EQ(applied, c.applied) << c.what;
    }
}

// The same capitals are placed in three scripts and get a different verdict in each, depending on
// their neighbours.
TEST(LetterForm, AScriptOfTextsClassifiedAtOnce)
{
    // The capital К becomes 0xB0 here, which is enough to prove font codes.
    const std::string font = gameFontText("Куда теперь?");
    const std::string capitals = windows1251Text("КАЙ");
    // Its small letters lie in 0xE0..0xFF and prove Windows-1251.
    const std::string typed = windows1251Text("Куда теперь?");

    // The first phrase makes the script font, which pulls the ambiguous capitals along. The lone
    // 0xA4 has no letters to settle and stays None.
    const ScriptLetters fromTheGame = classifyLetters({{font, true}, {capitals, true}, {"\xA4", true}});
    EXPECT_EQ(fromTheGame.form, LetterForm::Font);
    EXPECT_EQ(fromTheGame.phrases, (std::vector{Font, Font, None}));

    // Now the typed phrase decides, and the capitals follow it even as a menu item.
    const ScriptLetters afterRus = classifyLetters({{typed, true}, {capitals, false}});
    EXPECT_EQ(afterRus.form, LetterForm::Windows1251);
    EXPECT_EQ(afterRus.phrases, (std::vector{Windows1251, Windows1251}));

    // Both kinds of evidence are present, so the capitals can't be settled.
    const ScriptLetters mixed = classifyLetters({{font, true}, {typed, true}, {capitals, true}});
    EXPECT_EQ(mixed.form, LetterForm::Mixed);
    EXPECT_EQ(mixed.phrases, (std::vector{Font, Windows1251, Ambiguous}));
    EXPECT_EQ(letterName(mixed.form), "mixed");
    EXPECT_EQ(letterName(mixed.phrases[2]), "ambiguous");
}

} // namespace
} // namespace velmora::testing
