// "RUS": the phrases in the game's font codes become Windows-1251 letters, prefixes
// and offsets untouched; every other phrase stays, so a second press changes nothing.

#include <gtest/gtest.h>

#include "edit/code_page_switch.h"
#include "format/game_text.h"
#include "load/load_script.h"
#include "support/demo_scripts.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"
#include "workspace/script_letters.h"

namespace velmora::testing {
namespace {

using Entries = std::vector<std::string>;

// A string, not a character: "Hi" + LineSeparator would move the literal's pointer instead of
// appending.
const std::string Sep(1, LineSeparator);

TEST(CodePageSwitch, EmptyListChangesNothing)
{
    Workspace ws;
    EXPECT_EQ(SwitchCodePage(ws), 0u);
    EXPECT_TRUE(ws.Entries.empty());
}

// The lists run in parallel: after[i] is what before[i] must become, and an entry equal in both
// must stay as it is.
struct SwitchCase {
    const char* what;
    Entries before;
    Entries after;
};

// Whether a phrase is in font codes can depend on the rest of its script. The bytes CA C0 C9 are
// "КАЙ" in Windows-1251 and "дЪг" in the font's codes: they turn when the other phrase is in font
// codes, and stay when the script also holds a Windows-1251 phrase.
TEST(CodePageSwitch, TurnsOnlyWhatIsInFontCodes)
{
    const std::string font = gameFontText("Кай: мы");
    const std::string typed = windows1251Text("Кай: мы");
    const SwitchCase cases[] = {
        {"a font script: prefixes, line breaks and phrases without letters stay",
         {"[002]\xA5\xC6", "[~~~]Hi" + Sep + "#@", "[007]" + font},
         {"[002]\xC0\xE0", "[~~~]Hi" + Sep + "#@", "[007]" + typed}},
        {"capitals of a font script are the font's",
         {"[007]" + font, "[003]\xCA\xC0\xC9"},
         {"[007]" + typed, "[003]" + windows1251Text("дЪг")}},
        {"a leading я of a font phrase", {"[002]\xA4\xC6"}, {"[002]\xFF\xE0"}},
        {"a mixed script: the font phrases only",
         {"[007]" + font, "[007]" + typed, "[003]\xCA\xC0\xC9"},
         {"[007]" + typed, "[007]" + typed, "[003]\xCA\xC0\xC9"}},
    };
    for (const SwitchCase& c : cases) {
        Workspace ws;
        ws.Entries = c.before;
        // Kinds and offsets are kept per phrase, so both lists get as many elements as Entries.
        ws.PhraseKinds.assign(c.before.size(), PhraseKind::Dialogue);
        ws.PhraseOffsets.assign(c.before.size(), 16);
        EXPECT_GT(SwitchCodePage(ws), 0u) << c.what;
        EXPECT_EQ(ws.Entries, c.after) << c.what;
        // The switch replaces letters in place, so every offset must still be the 16 given above.
        EXPECT_EQ(ws.PhraseOffsets, std::vector<uint16_t>(c.before.size(), 16)) << c.what;

        // A second press finds nothing left in font codes.
        EXPECT_EQ(SwitchCodePage(ws), 0u) << c.what;
        EXPECT_EQ(ws.Entries, c.after) << c.what;
    }
}

TEST(CodePageSwitch, LeavesAWindows1251ScriptAndAScriptWithoutLettersAlone)
{
    // "КАЙ" has the very bytes that turn in the font script above; here "Мира" beside it marks the
    // script as Windows-1251. The second script has no Cyrillic letters to turn.
    const Entries scripts[] = {
        {"[004]" + windows1251Text("Мира"), "[003]" + windows1251Text("КАЙ"), "[002]#1"},
        {"[005]Hello", "[002]#@"},
    };
    for (const Entries& entries : scripts) {
        Workspace ws;
        ws.Entries = entries;
        ws.PhraseKinds.assign(entries.size(), PhraseKind::Dialogue);
        EXPECT_EQ(SwitchCodePage(ws), 0u) << entries.front();
        EXPECT_EQ(ws.Entries, entries);
    }
}

// The demo scripts hold the game's font codes, as scripts taken from the game do.
TEST(CodePageSwitch, EachDemoScriptTurnsOnceAndThenHoldsWindows1251Letters)
{
    for (const DemoScript& script : demoScripts()) {
        LoadedScript loaded = loadImage(script.bytes);
        // Confirms the starting form first; with a script already in Windows-1251 the checks below
        // would say nothing about the switch.
        ASSERT_EQ(scriptLetterForm(loaded.ws), LetterForm::Font) << script.fileName;
        // The count returned is of phrases turned, and in a demo script that is every one of them.
        EXPECT_EQ(SwitchCodePage(loaded.ws), loaded.ws.Entries.size()) << script.fileName;
        EXPECT_EQ(scriptLetterForm(loaded.ws), LetterForm::Windows1251) << script.fileName;
        const Entries once = loaded.ws.Entries;
        EXPECT_EQ(SwitchCodePage(loaded.ws), 0u) << script.fileName;
        EXPECT_EQ(loaded.ws.Entries, once) << script.fileName;
    }
}

} // namespace
} // namespace velmora::testing
