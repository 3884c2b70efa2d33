// `velmora check` of the largest script there can be, translated phrase by phrase from
// its original in orig/, against one load of the same file in the same run: the
// check's cost as a multiple of the load's is what it must keep.

#include <benchmark/benchmark.h>

#include <QDir>

#include <ctime>

#include "exchange/script_check.h"
#include "largest_script.h"
#include "load/load_script.h"
#include "session/script_change.h"
#include "support/scratch_folder.h"
#include "workspace/recording_port.h"
#include "write/save_script.h"

namespace velmora {
namespace {

using testing::gameFontText;
using testing::ScriptBuilder;
using testing::windows1251Text;

// A scene as the game has it: a picture, three phrases in the font's codes, a jump.
void addScene(ScriptBuilder& builder, int scene)
{
    const std::string here = "scene" + std::to_string(scene);
    builder.label(here)
        .bytes({0x06, uint8_t(scene)})
        .text(gameFontText("Кай: Здравствуй, путник (ты один?).\nДорога была длинной, 3 дня?") + "\x01" +
              gameFontText("Путник: Да, очень.") + "\x01" + gameFontText("ВЫ УСТАЛИ"))
        .bytes({0x00, 0x0B, 0x36})
        .address(here);
}

// old/big.ovl with every phrase translated and saved, orig/big.ovl the game's: the
// script as a team ships it, which every check compares with its original.
class TranslatedLargestScript {
public:
    TranslatedLargestScript()
    {
        const std::vector<uint8_t> image = largestScript(ScriptBuilder(), addScene);
        QDir().mkpath("orig");
        testing::writeFile("orig/big.ovl", image);
        testing::writeFile("old/big.ovl", image);
        Workspace ws;
        RecordingPort port;
        (void)loadScriptAt(ws, port, "old/big.ovl");
        ChangeRequest request{{}, ChangeKind::Apply, ChangePolicy::AllOrNone, true};
        const std::string lines[] = {"Кай: Привет, путник (ты один?).", "Долгой была дорога, 3 дня?", "Путник: Да!",
                                     "ТЫ УСТАЛ"};
        for (size_t i = 0; i < ws.Entries.size(); ++i) {
            std::vector<std::string> edit{windows1251Text(lines[i % 3 == 0 ? 0 : i % 3 + 1])};
            if (i % 3 == 0)
                edit.push_back(windows1251Text(lines[1]));
            request.edits.push_back({i, std::move(edit), EditText::Exact});
        }
        translated_ = !changeScript(ws, request).refused() && SaveScript(ws, port) == SaveOutcome::Saved;
    }

    [[nodiscard]] bool translated() const { return translated_; }

private:
    testing::ScratchFolder scratch_;
    bool translated_ = false;
};

// The processor time this process has used: the machine is shared, so time another
// program took from the check is not counted as the check's.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Each round loads the script from its file as `check` loads it (the yardstick), then
// checks it; the time reported is the check's, and "check_per_load" the ratio of the two.
void BM_CheckAgainstOneLoad(benchmark::State& state)
{
    const TranslatedLargestScript script;
    if (!script.translated())
        state.SkipWithError("the script was not translated");
    double loading = 0, checking = 0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        {
            Workspace ws;
            RecordingPort port;
            if (!loadScriptAt(ws, port, "old/big.ovl").complete())
                state.SkipWithError("the script did not load");
            benchmark::DoNotOptimize(ws.Entries.data());
        }
        const double loaded = cpuSeconds();
        const ScriptCheck check = checkScript("old/", "big.ovl");
        if (!check.loaded() || check.progress.translated == 0)
            state.SkipWithError("the check did not hold the script against its original");
        benchmark::DoNotOptimize(check.phrases);
        const double checked = cpuSeconds();
        loading += loaded - start;
        checking += checked - loaded;
        state.SetIterationTime(checked - loaded);
    }
    const double rounds = double(state.iterations());
    state.counters["load_us"] = loading / rounds * 1e6;
    state.counters["check_per_load"] = checking / loading;
}
BENCHMARK(BM_CheckAgainstOneLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
