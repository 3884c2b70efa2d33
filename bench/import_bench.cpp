// Import of a file that translates every phrase of the largest script there can be,
// saved once: the whole file as the rules take it, and with one entry among them that
// the commit rule refuses, which the import leaves out on its own.

#include <benchmark/benchmark.h>

#include <QDir>

#include "exchange/phrase_export.h"
#include "exchange/translation_import.h"
#include "largest_script.h"
#include "support/scratch_folder.h"
#include "workspace/file_names.h"

namespace velmora {
namespace {

using testing::gameFontText;
using testing::ScriptBuilder;

void ImportEveryPhrase(benchmark::State& state, bool oneTooLong)
{
    const testing::ScratchFolder scratch;
    const std::vector<uint8_t> image = largestScript(ScriptBuilder(), addGameScene);
    testing::writeFile("old/big.ovl", image);
    std::vector<ExchangeEntry> entries = exportScripts(scriptsOfFolder(std::string(OldFolder)), false).entries;
    for (ExchangeEntry& entry : entries)
        entry.translation = QString::fromUtf8("Перевод %1").arg(entry.index);
    if (oneTooLong)
        entries[entries.size() / 2].translation = QString(80, QChar('x'));
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        testing::writeFile("old/big.ovl", image);
        QDir("orig").removeRecursively();
        state.ResumeTiming();
        const ImportReport report = importTranslations(entries, false);
        replaced = report.scripts.empty() ? 0 : report.scripts.front().replaced;
    }
    if (replaced != int(entries.size()) - (oneTooLong ? 1 : 0))
        state.SkipWithError("not every translation was committed");
    state.counters["phrases"] = double(entries.size());
}
BENCHMARK_CAPTURE(ImportEveryPhrase, all_taken, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportEveryPhrase, one_refused, true)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
