// The loader on the largest script there can be: 64 KiB of commands of every kind,
// address lists and text runs, with a window port that keeps nothing, so that the
// walk itself is measured. The goal is 100 MB/s or more (a 64 KiB script in 0.7 ms).

#include <benchmark/benchmark.h>

#include <array>

#include "largest_script.h"
#include "load/load_script.h"
#include "workspace/workspace.h"

namespace velmora {
namespace {

using testing::ScriptBuilder;

// One stretch of a busy scene: a dozen commands, two jumps, two lists and two runs
// of three phrases with line breaks.
void addScene(ScriptBuilder& builder, int scene)
{
    const std::string here = "scene" + std::to_string(scene);
    const std::string first = "scene0";
    builder.label(here)
        .bytes({0x06, uint8_t(scene), 0x0B, 0x05, 0x0C, 0x01, 0x0B, 0x0B, 0x04, 0x01, 0x02, 0x03, 0x04})
        .bytes({0x0B, 0x32, 0x07})
        .address(here)
        .bytes({0x09})
        .addressList({first, here, first})
        .bytes({0x13, 0x03, 0x00, 0x00, 0x00, 0x20, 0x10})
        .name("background")
        .text("Line one of a phrase\nand its second line\x01"
              "Another phrase\x01"
              "A third")
        .bytes({0x00, 0x08, 0x15, 0x01, 0x01, 0x00, 0x10, 0x20})
        .name("animation")
        .bytes({0x0C, 0x01, 0x02, 0x03, 0x12, 0x04, 0x01, 0x02, 0x14, 0x01, 0x03, 0x41, 0x42, 0x43, 0x01})
        .text("Marked phrase\nwith two lines\x01"
              "Plain phrase\x01"
              "Last one")
        .bytes({0x00, 0x0B, 0x39, 0x02})
        .addressList({here, first})
        .bytes({0x0B, 0x36})
        .address(here)
        .bytes({0x16, 0x01, 0x18, 0x02, 0x00, 0x02, 0x03, 0x05});
}

std::vector<uint8_t> worstCaseScript()
{
    ScriptBuilder builder;
    builder.menu({{{1, "Go north"}, {2, "Go south"}, {3, "Wait"}}, {{4, "Ask"}, {5, "Leave"}}, {{6, "Back"}}});
    return largestScript(builder, addScene);
}

std::vector<uint8_t> rawTextFile()
{
    std::string text;
    while (text.size() + 40 <= 65536)
        text += "A line of translator's notes\nand more\x0D";
    return testing::bytesOf(text);
}

void loadBenchmark(benchmark::State& state, const std::vector<uint8_t>& image)
{
    Workspace workspace;
    SilentPort port;
    for (auto _ : state) {
        const LoadResult load = LoadImage(workspace, port, image);
        benchmark::DoNotOptimize(load.phrases);
        if (!load.complete())
            state.SkipWithError("the script did not load cleanly");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
    state.counters["phrases"] = double(workspace.Entries.size());
    state.counters["address_words"] = double(workspace.AddressTable.size());
    state.counters["control_bytes"] = double(workspace.ControlTrail.size());
}

void LoadCompiledScript(benchmark::State& state)
{
    static const std::vector<uint8_t> image = worstCaseScript();
    loadBenchmark(state, image);
}
BENCHMARK(LoadCompiledScript)->Unit(benchmark::kMicrosecond);

void LoadRawTextFile(benchmark::State& state)
{
    static const std::vector<uint8_t> image = rawTextFile();
    loadBenchmark(state, image);
}
BENCHMARK(LoadRawTextFile)->Unit(benchmark::kMicrosecond);

// The yardstick of the loader: one pass over the same bytes, each mapped through a
// table of 256 into a buffer, as the least any reading of every byte costs.
void ByteMapPass(benchmark::State& state)
{
    static const std::vector<uint8_t> image = worstCaseScript();
    std::array<uint8_t, 256> table{};
    for (size_t b = 0; b < table.size(); ++b)
        table[b] = uint8_t(255 - b);
    std::vector<uint8_t> out(image.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.data());
        for (size_t i = 0; i < image.size(); ++i)
            out[i] = table[image[i]];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}
BENCHMARK(ByteMapPass)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
