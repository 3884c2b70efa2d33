// Save's rebuild, Generate's copy and a commit on the largest script there can be: 64 KiB of
// commands of every kind, address words and lists, names, and text runs of Cyrillic
// phrases with line and phrase breaks, behind a menu. The disk is left out: the walks
// are measured alone. The goal is 300 MB/s or more each (a 64 KiB script in 0.2 ms).

#include <benchmark/benchmark.h>

#include "largest_script.h"
#include "load/load_script.h"
#include "session/script_change.h"
#include "workspace/workspace.h"
#include "write/game_copy.h"
#include "write/script_rebuild.h"

namespace velmora {
namespace {

using testing::ScriptBuilder;

// Windows-1251 Cyrillic, every letter of which the copy maps.
const std::string Phrase = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0"; // Привет, мир

// One busy stretch: about twenty commands, five of them with address words, and two
// runs of three phrases.
void addScene(ScriptBuilder& builder, int scene)
{
    const std::string here = "s" + std::to_string(scene);
    builder.label(here)
        .bytes({0x06, uint8_t(scene), 0x00, 0x0B, 0x0B, 0x02, 0x01, 0x02, 0x14, 0x01, 0x00})
        .bytes({0x0B, 0x33, 0x07})
        .address(here)
        .bytes({0x09})
        .addressList({"s0", here, "s0"})
        .bytes({0x04})
        .name("scene")
        .text(Phrase + "\n" + Phrase + "\x01" + Phrase + "\x01" + Phrase)
        .bytes({0x08, 0x00, 0x15, 0x03, 0x01, 0x0C, 0x02, 0x03, 0x04, 0x12, 0x05, 0x01, 0x02})
        .text(Phrase + "\x01" + Phrase + "\n" + Phrase + "\x01")
        .bytes({0x05, 0x0B, 0x39, 0x02})
        .addressList({here, "s0"})
        .bytes({0x0B, 0x36})
        .address(here)
        .bytes({0x16, 0x01, 0x02, 0x03, 0xFF});
}

Workspace loadedWorstCase()
{
    ScriptBuilder builder;
    builder.menu({{{1, Phrase}, {2, Phrase}, {3, ""}}, {{4, Phrase}}});
    Workspace workspace;
    SilentPort port;
    workspace.CurrentPath = "old/bench.ovl";
    (void)LoadImage(workspace, port, largestScript(builder, addScene));
    return workspace;
}

void report(benchmark::State& state, const Workspace& workspace)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(workspace.FileSize()));
    state.counters["bytes"] = double(workspace.FileSize());
    state.counters["phrases"] = double(workspace.Entries.size());
    state.counters["commands"] = double(workspace.ControlTrail.size());
}

void BM_SaveRebuild(benchmark::State& state)
{
    const Workspace workspace = loadedWorstCase();
    SilentPort port;
    for (auto _ : state) {
        RebuiltScript rebuilt = RebuildScript(workspace, port);
        if (rebuilt.fault || rebuilt.image.size() != workspace.FileSize())
            state.SkipWithError("the rebuild did not give the script back");
        benchmark::DoNotOptimize(rebuilt.image.data());
    }
    report(state, workspace);
}
BENCHMARK(BM_SaveRebuild)->Unit(benchmark::kMicrosecond);

void BM_GenerateCopy(benchmark::State& state)
{
    const Workspace workspace = loadedWorstCase();
    SilentPort port;
    for (auto _ : state) {
        GameCopy copy = BuildGameCopy(workspace, port);
        if (copy.fault || copy.mismatches != 0)
            state.SkipWithError("the copy did not match the load");
        benchmark::DoNotOptimize(copy.image.data());
    }
    report(state, workspace);
}
BENCHMARK(BM_GenerateCopy)->Unit(benchmark::kMicrosecond);

// A window that shows its log, and no more.
class LogShowingPort : public SilentPort {
public:
    [[nodiscard]] bool keepsLog() const override { return true; }
};

// The load of the script the commit below commits into, as a selection loads it, its
// log lines made for the window: the yardstick of the commit, which saves and loads the
// whole script once on trial.
void BM_LoadTheSameScript(benchmark::State& state)
{
    const Workspace loaded = loadedWorstCase();
    LogShowingPort port;
    for (auto _ : state) {
        Workspace workspace;
        workspace.CurrentPath = loaded.CurrentPath;
        if (!LoadImage(workspace, port, loaded.InputImage).complete())
            state.SkipWithError("the script did not load");
        benchmark::DoNotOptimize(workspace.Entries.data());
    }
    report(state, loaded);
}
BENCHMARK(BM_LoadTheSameScript)->Unit(benchmark::kMicrosecond);

// OK of the Edit Phrase dialog on the largest script: the one change with its typed-text
// step, its trial Save and load of the whole script, then the commit. Each round
// commits to a fresh copy.
void BM_CommitThroughTheRule(benchmark::State& state)
{
    const Workspace loaded = loadedWorstCase();
    const ChangeRequest ok{{{loaded.Entries.size() / 2, {Phrase, Phrase}, EditText::Typed}}};
    for (auto _ : state) {
        state.PauseTiming();
        Workspace workspace = loaded;
        state.ResumeTiming();
        if (changeScript(workspace, ok).refused())
            state.SkipWithError("the rule refused an ordinary phrase");
    }
    report(state, loaded);
}
BENCHMARK(BM_CommitThroughTheRule)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
