// Save and Generate over many generated scripts: what must hold for every script
// that follows the format, whatever it holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "edit/phrase_commit.h"
#include "edit/code_page_switch.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "support/commit_cases.h"
#include "workspace/script_letters.h"
#include "write/game_copy.h"
#include "write/script_plan.h"
#include "write/script_rebuild.h"
#include "write/write_fixture.h"

namespace velmora::testing {
namespace {

constexpr int Scripts = 400;

std::vector<uint8_t> rebuilt(LoadedScript& loaded)
{
    RebuiltScript result = RebuildScript(loaded.ws, loaded.port);
    EXPECT_FALSE(result.fault.has_value()) << (result.fault ? result.fault->where.what : "");
    return std::move(result.image);
}

TEST(SaveProperties, UnchangedEntriesGiveTheScriptBackByteForByte)
{
    std::mt19937 random(20240517);
    int withMenu = 0;
    for (int n = 0; n < Scripts; ++n) {
        const ScriptPlan plan = randomScriptPlan(random);
        const std::vector<uint8_t> script = plan.build();
        LoadedScript loaded = loadForWrite(script);
        ASSERT_FALSE(loaded.result.metError()) << "script " << n;
        ASSERT_EQ(loaded.ws.Entries.size(), plan.phraseSlots().size()) << "script " << n;
        ASSERT_EQ(firstDifference(rebuilt(loaded), script), "") << "script " << n;
        withMenu += loaded.ws.HasMenu;
    }
    EXPECT_GT(withMenu, Scripts / 3);
    EXPECT_LT(withMenu, Scripts);
}

// The oracle is the builder: it places every offset of the edited plan afresh, so the
// saved script must equal it, every jump, menu item and header offset included.
TEST(SaveProperties, EditedPhrasesMoveEveryLaterByteAndEveryOffsetPastThem)
{
    std::mt19937 random(7);
    int edits = 0;
    for (int n = 0; n < Scripts; ++n) {
        ScriptPlan plan = randomScriptPlan(random);
        LoadedScript loaded = loadForWrite(plan.build());
        const std::vector<PhraseSlot> places = plan.phraseSlots();
        if (places.empty())
            continue;
        for (int e = std::uniform_int_distribution<int>(1, 3)(random); e > 0; --e) {
            const size_t index = std::uniform_int_distribution<size_t>(0, places.size() - 1)(random);
            const std::vector<std::string> lines = randomPhraseLines(random);
            plan.setPhrase(places[index], lines);
            commitEntry(loaded.ws, index, joinPhraseLines(lines));
            ++edits;
        }
        const std::vector<uint8_t> expected = plan.build();
        ASSERT_EQ(firstDifference(rebuilt(loaded), expected), "") << "script " << n;

        LoadedScript reloaded = loadForWrite(expected);
        EXPECT_FALSE(reloaded.result.metError());
        EXPECT_EQ(reloaded.ws.Entries, loaded.ws.Entries) << "script " << n;
        EXPECT_EQ(reloaded.ws.PhraseOffsets, loaded.ws.PhraseOffsets) << "script " << n;
        EXPECT_EQ(reloaded.ws.AddressTable, loaded.ws.AddressTable) << "script " << n;
    }
    EXPECT_GT(edits, Scripts);
}

// Menu items that grow or shrink move the offsets of every phrase after them across
// where the menu's text ended at load: each entry keeps the kind the load found, so a
// body phrase still takes its lines and a menu item still holds one.
TEST(CommitProperties, EditsThatMoveMenuItemsKeepEveryEntrysKind)
{
    std::mt19937 random(1919);
    int takenLines = 0;
    for (int n = 0; n < Scripts; ++n) {
        ScriptPlan plan = randomScriptPlan(random);
        const std::vector<PhraseSlot> places = plan.phraseSlots();
        const auto lastItem =
            std::find_if(places.rbegin(), places.rend(), [](const PhraseSlot& p) { return p.inMenu; });
        if (lastItem == places.rend())
            continue;
        LoadedScript loaded = loadForWrite(plan.build());
        const std::vector<PhraseKind> kinds = loaded.ws.PhraseKinds;
        // The menu items first, then the phrases after them, each through the rule.
        for (const bool menu : {true, false}) {
            for (size_t index = 0; index < places.size(); ++index) {
                if (places[index].inMenu != menu)
                    continue;
                std::vector<std::string> lines = randomPhraseLines(random);
                if (menu)
                    lines.resize(1);
                if (const auto refused = commitEdit(loaded.ws, PhraseEdit{index, lines})) {
                    EXPECT_NE(refused->reason, "a menu item holds one line") << "script " << n << " phrase " << index;
                    continue;
                }
                plan.setPhrase(places[index], lines);
                takenLines += lines.size() > 1;
            }
        }
        EXPECT_EQ(loaded.ws.PhraseKinds, kinds) << "script " << n;
        ASSERT_EQ(firstDifference(rebuilt(loaded), plan.build()), "") << "script " << n;

        const size_t item = size_t(places.rend() - lastItem) - 1;
        const auto twoLines = commitEdit(loaded.ws, PhraseEdit{item, {"two", "lines"}});
        ASSERT_TRUE(twoLines.has_value()) << "script " << n;
        EXPECT_EQ(twoLines->kind, RuleBreak::TooManyLines) << "script " << n;
    }
    EXPECT_GT(takenLines, Scripts / 4);
}

TEST(SaveProperties, CodePageSwitchAndSaveKeepTheLengthAndEveryOffset)
{
    std::mt19937 random(99);
    for (int n = 0; n < Scripts; ++n) {
        const std::vector<uint8_t> script = randomScriptPlan(random).build();
        LoadedScript loaded = loadForWrite(script);
        (void)SwitchCodePage(loaded.ws);
        // A second press turns nothing unless every letter left is a capital.
        Workspace again = loaded.ws;
        EXPECT_TRUE(SwitchCodePage(again) == 0 || scriptLetterForm(loaded.ws) == LetterForm::Font) << "script " << n;
        const std::vector<uint8_t> saved = rebuilt(loaded);
        ASSERT_EQ(saved.size(), script.size()) << "script " << n;
        LoadedScript reloaded = loadForWrite(saved);
        EXPECT_FALSE(reloaded.result.metError());
        EXPECT_EQ(reloaded.ws.PhraseOffsets, loaded.ws.PhraseOffsets) << "script " << n;
        EXPECT_EQ(reloaded.ws.AddressTable, loaded.ws.AddressTable) << "script " << n;
        EXPECT_EQ(reloaded.ws.ControlTrail, loaded.ws.ControlTrail) << "script " << n;
    }
}

// Generate maps text in place: same length, every byte outside text as it was, every
// phrase in font codes as it was, and its reading of the body agrees with the
// loader's on every control byte.
TEST(GenerateProperties, TheCopyKeepsTheLengthAndEveryControlByteMatches)
{
    std::mt19937 random(4242);
    int fontPhrases = 0;
    for (int n = 0; n < Scripts; ++n) {
        const std::vector<uint8_t> script = randomScriptPlan(random).build();
        LoadedScript loaded = loadForWrite(script);
        const GameCopy copy = BuildGameCopy(loaded.ws, loaded.port);
        const ScriptLetters letters = scriptLetters(loaded.ws);
        for (size_t p = 0; p < letters.phrases.size(); ++p) {
            if (letters.phrases[p] != PhraseLetters::Font)
                continue;
            const size_t at = loaded.ws.PhraseOffsets[p];
            const size_t length = entryText(loaded.ws.Entries[p]).size();
            EXPECT_TRUE(std::equal(script.begin() + at, script.begin() + at + length, copy.image.begin() + at))
                << "script " << n << " phrase " << p;
            ++fontPhrases;
        }
        ASSERT_FALSE(copy.fault.has_value()) << "script " << n;
        ASSERT_EQ(copy.image.size(), script.size());
        EXPECT_EQ(copy.mismatches, 0u) << "script " << n;
        EXPECT_EQ(copy.comparisons.size(), loaded.ws.ControlTrail.size()) << "script " << n;
        for (size_t i = 0; i < script.size(); ++i) {
            if (copy.image[i] != script[i]) {
                ASSERT_EQ(copy.image[i], EncodeGameChar(script[i])) << "script " << n << " offset " << i;
            }
        }
    }
    EXPECT_GT(fontPhrases, Scripts / 10);
}

} // namespace
} // namespace velmora::testing
