// The editor's workbench on the largest script there can be: a search through every
// phrase's translation and original in readable letters (the goal is under 1 ms), and
// the undo and redo of one commit that moved every later offset.

#include <benchmark/benchmark.h>

#include "largest_script.h"
#include "load/load_script.h"
#include "session/script_change.h"
#include "session/edit_history.h"
#include "session/phrase_search.h"
#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {
namespace {

using testing::gameFontText;
using testing::ScriptBuilder;
using testing::windows1251Text;

struct LargestScript {
    Workspace ws;
    ScriptOriginal original;
};

// Loaded, turned by RUS and its first phrase translated: the form a script has
// while the translator works on it, with the original it came from.
const LargestScript& largestScript()
{
    static const LargestScript script = [] {
        const std::vector<uint8_t> image = velmora::largestScript(ScriptBuilder(), addGameScene);
        LargestScript loaded;
        SilentPort port;
        (void)LoadImage(loaded.ws, port, image);
        loaded.original = *originalOf(image);
        (void)changeScript(loaded.ws, ChangeRequest{{{0, {windows1251Text("Kai: Hello, traveller.")}}},
                                                    ChangeKind::Dialog,
                                                    ChangePolicy::AllOrNone,
                                                    true});
        return loaded;
    }();
    return script;
}

void FindInLargestScript(benchmark::State& state, const char* utf8Query, SearchOptions options)
{
    const LargestScript& script = largestScript();
    const std::string query = windows1251Text(utf8Query);
    size_t found = 0;
    for (auto _ : state) {
        found = findPhrases(script.ws, &script.original, query, options).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["phrases"] = double(script.ws.Entries.size());
    state.counters["found"] = double(found);
}
BENCHMARK_CAPTURE(FindInLargestScript, every_third, "ВЫ УСТАЛИ", SearchOptions{})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FindInLargestScript, none, "нигде нет", SearchOptions{.yoAsYe = true})->Unit(benchmark::kMicrosecond);

// What each commit adds: the tables taken before it, and the step recorded.
void RecordOneCommit(benchmark::State& state)
{
    Workspace ws = largestScript().ws;
    EditHistory history;
    for (auto _ : state) {
        history.record("the commit of phrase 0", {{0, "before", "after"}}, tablesOf(ws), ws);
        history.clear();
    }
}
BENCHMARK(RecordOneCommit)->Unit(benchmark::kMicrosecond);

// One undo and one redo of a commit to the first phrase, which moved every offset after it.
void UndoAndRedoOneCommit(benchmark::State& state)
{
    Workspace ws = largestScript().ws;
    EditHistory history;
    const PhraseTexts before = ws.texts();
    ChangeOutcome changed =
        changeScript(ws, ChangeRequest{{{0, {windows1251Text("Kai: Hello, traveller. Long way?")}}}});
    if (changed.refused())
        state.SkipWithError("the commit was refused");
    history.record("the commit of phrase 0", std::move(changed.changes), tablesOf(before), ws);
    (void)history.undo(ws);
    if (ws.texts() != before)
        state.SkipWithError("the undo did not give the tables back");
    (void)history.redo(ws);
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.undo(ws));
        benchmark::DoNotOptimize(history.redo(ws));
    }
    state.counters["address_words"] = double(ws.AddressTable.size());
}
BENCHMARK(UndoAndRedoOneCommit)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
