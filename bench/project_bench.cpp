// The project database on a whole game (bench/whole_game.h): the editor's file list
// with each script's counts read from an up-to-date velmora.db against the same list
// without counts (the goal: at most 1.5 times as long, medians), the list counted from
// the files as it was before the database, a first build of the whole index, and the
// refresh that finds every script up to date (what check, export and dump pay), and
// check's count of the whole game on an up-to-date index.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>

#include "project/script_index.h"
#include "session/script_listing.h"
#include "session/script_progress.h"
#include "whole_game.h"
#include "workspace/file_names.h"

namespace velmora {
namespace {

WholeGame& wholeGame()
{
    static WholeGame game;
    return game;
}

void removeDatabase()
{
    for (const char* companion : {"", "-wal", "-shm"})
        QFile::remove(QString::fromLatin1(ProjectDatabaseName.data()) + companion);
}

void upToDateIndex(benchmark::State& state)
{
    const IndexRefresh refresh = refreshWholeIndex();
    if (!refresh.outcome.done())
        state.SkipWithError(refresh.outcome.reason.c_str());
}

void FirstIndexBuild(benchmark::State& state)
{
    const WholeGame& game = wholeGame();
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase();
        state.ResumeTiming();
        const IndexRefresh refresh = refreshWholeIndex();
        if (refresh.reindexed.size() != size_t(game.scripts()))
            state.SkipWithError("not every script was indexed");
    }
    state.counters["scripts"] = game.scripts();
    state.counters["phrases"] = double(game.phrases());
    state.counters["old_MB"] = double(game.bytes()) / 1e6;
    state.counters["database_MB"] = double(QFileInfo(QString::fromLatin1(ProjectDatabaseName.data())).size()) / 1e6;
}
BENCHMARK(FirstIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(1);

void RefreshOfAnUpToDateIndex(benchmark::State& state)
{
    (void)wholeGame();
    upToDateIndex(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(refreshWholeIndex().reindexed.size());
}
BENCHMARK(RefreshOfAnUpToDateIndex)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void FileListWithoutCounts(benchmark::State& state)
{
    (void)wholeGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(listScripts(std::string(OldFolder)).size());
}
BENCHMARK(FileListWithoutCounts)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void FileListWithCountsFromTheIndex(benchmark::State& state)
{
    (void)wholeGame();
    upToDateIndex(state);
    size_t counted = 0;
    for (auto _ : state) {
        const ScriptList list = listIndexedScripts();
        counted = 0;
        for (const ListedScript& script : list.scripts)
            counted += script.progress.has_value();
    }
    if (counted != size_t(wholeGame().scripts()))
        state.SkipWithError("the index did not count every script");
}
BENCHMARK(FileListWithCountsFromTheIndex)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// What check pays for its line of the whole game: the index refreshed, then each
// script's counts read from it and summed.
void WholeGameProgressOfCheck(benchmark::State& state)
{
    (void)wholeGame();
    upToDateIndex(state);
    size_t scripts = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(refreshWholeIndex().reindexed.size());
        scripts = wholeGameProgress().scripts;
    }
    if (scripts != size_t(wholeGame().scripts()))
        state.SkipWithError("not every script was counted");
}
BENCHMARK(WholeGameProgressOfCheck)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Before the database: each script and its original loaded for its counts.
void FileListCountedFromTheFiles(benchmark::State& state)
{
    (void)wholeGame();
    for (auto _ : state) {
        for (const std::string& name : listScripts(std::string(OldFolder)))
            benchmark::DoNotOptimize(scriptProgress(name));
    }
}
BENCHMARK(FileListCountedFromTheFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace velmora

BENCHMARK_MAIN();
