// The game's memory on a whole game (bench/whole_game.h): read whole from an
// up-to-date velmora.db; the suggestions for one phrase as the Edit Phrase dialog asks
// for them (the open script shown as it stands, then the question), against one frame
// of 16 ms (medians); and a fill of the whole game against an import of the same
// translations, each script saved once.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <filesystem>

#include "exchange/exchange_text.h"
#include "exchange/game_fill.h"
#include "exchange/game_memory_load.h"
#include "exchange/translation_import.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "project/open_script_memory.h"
#include "session/phrase_kind.h"
#include "session/phrase_states.h"
#include "session/script_listing.h"
#include "support/script_builder.h"
#include "whole_game.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "write/save_script.h"

namespace velmora {
namespace {

WholeGame& wholeGame()
{
    static WholeGame game;
    return game;
}

const LoadedMemory& gameMemory()
{
    static const LoadedMemory loaded = [] {
        (void)wholeGame();
        return loadGameMemory(ProjectOptions{});
    }();
    return loaded;
}

void ReadTheGamesMemory(benchmark::State& state)
{
    (void)gameMemory(); // the index built
    size_t phrases = 0;
    for (auto _ : state)
        phrases = loadGameMemory(ProjectOptions{}).memory.phraseCount();
    state.counters["translated_phrases"] = double(phrases);
    state.counters["phrases"] = double(wholeGame().phrases());
}
BENCHMARK(ReadTheGamesMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// A script in the middle of the game, loaded, and phrases of it to ask about: the
// translated ones, the untranslated ones beside them, and the lines that every scene
// repeats.
struct OpenScript {
    Workspace ws;
    std::optional<ScriptOriginal> original;
    std::vector<size_t> asked;
};

const OpenScript& openScript()
{
    static const OpenScript open = [] {
        OpenScript script;
        RecordingPort port;
        if (!loadScriptAt(script.ws, port, "old/script500.ovl").complete())
            throw std::runtime_error("old/script500.ovl does not load");
        script.original = readOriginal("script500.ovl");
        for (size_t index = 0; index < script.ws.Entries.size(); index += 37)
            script.asked.push_back(index);
        return script;
    }();
    return open;
}

void SuggestionsForOnePhrase(benchmark::State& state, bool showScriptFirst)
{
    GameMemory memory = gameMemory().memory;
    const OpenScript& open = openScript();
    showScript(memory, "script500.ovl", open.ws, &*open.original, WorkspaceFolder());
    size_t next = 0, found = 0;
    for (auto _ : state) {
        if (showScriptFirst)
            showScript(memory, "script500.ovl", open.ws, &*open.original, WorkspaceFolder());
        found += suggestionsFor(memory, open.ws, &*open.original, open.asked[next++ % open.asked.size()]).size();
    }
    state.counters["suggestions"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(SuggestionsForOnePhrase, as_the_dialog_opens, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(SuggestionsForOnePhrase, the_question_alone, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The whole game with one phrase that every scene repeats translated in script0.ovl:
// the fill gives it to the same phrase of every other scene. Kept aside, so that each
// run starts from the same files with the times the index knows.
const std::string Tired = testing::windows1251Text("ВЫ УСТАЛИ");
const std::string TiredTranslated = testing::windows1251Text("Вы устали.");

struct FillGame {
    std::vector<std::string> names;
    std::vector<ExchangeEntry> entries; // what a translator's file of the same translations holds
};

void copyFolder(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const fs::directory_entry& file : fs::directory_iterator(from)) {
        const fs::path target = fs::path(to) / file.path().filename();
        fs::copy_file(file.path(), target, fs::copy_options::overwrite_existing);
        fs::last_write_time(target, fs::last_write_time(file.path()));
    }
}

const FillGame& fillGame()
{
    static const FillGame game = [] {
        (void)wholeGame();
        FillGame prepared;
        {
            Workspace ws;
            RecordingPort port;
            (void)loadScriptAt(ws, port, "old/script0.ovl");
            (void)changeScript(ws, {{{2, {TiredTranslated}}}, ChangeKind::Apply});
            if (SaveScript(ws, port).outcome != SaveOutcome::Saved)
                throw std::runtime_error("old/script0.ovl not saved");
        }
        prepared.names = listScripts(std::string(OldFolder));
        for (const std::string& name : prepared.names) {
            Workspace ws;
            RecordingPort port;
            (void)loadScriptAt(ws, port, std::string(OldFolder) + name);
            const std::optional<ScriptOriginal> original = readOriginal(name);
            const std::vector<PhraseState> states = phraseStates(ws.Entries, original ? &*original : nullptr);
            for (size_t i = 0; i < ws.Entries.size(); ++i) {
                if (states[i] != PhraseState::Decoded || entryText(original->decoded[i]) != Tired)
                    continue;
                ExchangeEntry entry;
                entry.script = QString::fromStdString(name);
                entry.index = int(i);
                entry.kind = phraseKindOf(ws, i);
                entry.source = exchangeText(Tired, entry.kind);
                entry.translation = exchangeText(TiredTranslated, entry.kind);
                prepared.entries.push_back(std::move(entry));
            }
        }
        (void)refreshWholeIndex();
        copyFolder("old", "old.kept");
        return prepared;
    }();
    return game;
}

void FillOfTheWholeGame(benchmark::State& state)
{
    const FillGame& game = fillGame();
    size_t filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copyFolder("old.kept", "old");
        state.ResumeTiming();
        const LoadedMemory loaded = loadGameMemory(ProjectOptions{}, false);
        filled = 0;
        for (const ScriptFill& script : fillScripts(loaded.memory, game.names, false, WorkspaceFolder()).scripts)
            filled += script.filled;
    }
    if (filled != game.entries.size())
        state.SkipWithError("the fill did not give every phrase its translation");
    state.counters["phrases"] = double(filled);
}
BENCHMARK(FillOfTheWholeGame)->Unit(benchmark::kMillisecond)->Iterations(1);

void ImportOfTheSameTranslations(benchmark::State& state)
{
    const FillGame& game = fillGame();
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copyFolder("old.kept", "old");
        state.ResumeTiming();
        replaced = 0;
        for (const ScriptImport& script : importTranslations(game.entries, false).scripts)
            replaced += script.replaced;
    }
    if (size_t(replaced) != game.entries.size())
        state.SkipWithError("the import did not commit every translation");
    state.counters["phrases"] = double(replaced);
}
BENCHMARK(ImportOfTheSameTranslations)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace velmora

BENCHMARK_MAIN();
