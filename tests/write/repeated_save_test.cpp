// One session, many Saves: ten edits of a generated script, each followed by Save
// (which writes the file and loads it again) and by Generate. Every address word
// must keep pointing at the same instruction, menu item or region as at the first
// load, however the phrases before it grew and shrank.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "edit/phrase_commit.h"
#include "format/game_text.h"
#include "format/script_layout.h"
#include "load/load_script.h"
#include "write/generate_copy.h"
#include "write/save_script.h"
#include "write/script_plan.h"
#include "write/write_fixture.h"

namespace velmora::testing {
namespace {

constexpr int Scripts = 40;
constexpr int Rounds = 10;

// What an address word points at, in terms that do not move when a phrase changes
// length: the n-th body instruction (or a byte of it), the n-th phrase, the n-th
// menu item, the end of the file, or an
// offset inside the header, the menu lists or the words before the body (which no
// edit moves, as no phrase stands before them).
std::string targetOf(uint16_t word, const Workspace& ws, const ScriptLayout& layout,
                     const std::vector<uint32_t>& instructions, const std::vector<uint32_t>& items)
{
    if (word == ListEnd)
        return "list end";
    if (word == ws.FileSize())
        return "end of file";
    if (word >= layout.bodyStart) {
        for (size_t i = 0; i < ws.PhraseOffsets.size(); ++i) {
            if (ws.PhraseOffsets[i] == word)
                return "phrase " + std::to_string(i); // a run's phrases are not instructions of their own
        }
        const auto next = std::upper_bound(instructions.begin(), instructions.end(), uint32_t(word));
        if (next == instructions.begin())
            return "before the body's first instruction";
        const size_t i = size_t(next - instructions.begin()) - 1;
        return "instruction " + std::to_string(i) + " + " + std::to_string(word - instructions[i]);
    }
    if (layout.hasMenu && word >= layout.menuInitPos && word < layout.menuTextEnd) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i] == word)
                return "menu item " + std::to_string(i);
        }
        return "inside a menu item at " + std::to_string(word);
    }
    if (layout.hasMenu && word >= layout.menuTextEnd)
        return "word before the body " + std::to_string(word - layout.menuTextEnd);
    return "offset " + std::to_string(word);
}

// The target of every address word, in the order of the address table.
std::vector<std::string> addressTargets(const Workspace& ws)
{
    const LayoutReading reading = readScriptLayout(ws.InputImage);
    EXPECT_EQ(reading.check, HeaderCheck::Passed);
    const ScriptLayout& layout = reading.layout;
    std::vector<uint32_t> instructions; // from the load's trace lines: "$01A3: 0B"
    for (const std::string& line : ws.TraceList) {
        unsigned offset = 0;
        if (std::sscanf(line.c_str(), "$%x:", &offset) == 1)
            instructions.push_back(offset);
    }
    std::vector<uint32_t> items; // each item's number byte
    for (uint32_t at = layout.menuInitPos; layout.hasMenu && at < layout.menuTextEnd;) {
        items.push_back(at++);
        while (at < layout.menuTextEnd && ws.InputImage[at] != 0)
            ++at;
        ++at;
    }
    std::vector<std::string> targets;
    for (uint16_t word : ws.AddressTable)
        targets.push_back(targetOf(word, ws, layout, instructions, items));
    return targets;
}

TEST(RepeatedSave, EveryOffsetKeepsItsTargetThroughTenEditsSavesAndGenerates)
{
    std::mt19937 random(31337);
    int sessions = 0;
    for (int n = 0; n < Scripts; ++n) {
        ScriptPlan plan = randomScriptPlan(random);
        const std::vector<PhraseSlot> places = plan.phraseSlots();
        if (places.empty())
            continue;
        ++sessions;
        ScratchFolder scratch;
        writeFile("old/r.ovl", plan.build());
        LoadedScript session = loadFromDisk("old/r.ovl");
        ASSERT_FALSE(session.result.metError()) << "script " << n;
        const std::vector<std::string> targets = addressTargets(session.ws);

        for (int round = 1; round <= Rounds; ++round) {
            const size_t index = std::uniform_int_distribution<size_t>(0, places.size() - 1)(random);
            const std::vector<std::string> lines = randomPhraseLines(random);
            plan.setPhrase(places[index], lines);
            commitEntry(session.ws, index, joinPhraseLines(lines));

            const SaveResult saved =
                SaveScript(session.ws, session.port, SaveOptions{.target = {}, .trace = Trace::Lines});
            ASSERT_EQ(saved, SaveOutcome::Saved) << "script " << n << " round " << round;
            ASSERT_EQ(firstDifference(readBack("old/r.ovl"), plan.build()), "") << "script " << n << " round " << round;
            ASSERT_TRUE(saved.reload && !saved.reload->metError());
            ASSERT_EQ(addressTargets(session.ws), targets) << "script " << n << " round " << round;

            ASSERT_EQ(GenerateCopy(session.ws, session.port), GenerateOutcome::Generated) << "script " << n;
            EXPECT_EQ(readBack("new/r.ovl").size(), readBack("old/r.ovl").size());
        }
    }
    EXPECT_GT(sessions, Scripts / 2);
}

} // namespace
} // namespace velmora::testing
