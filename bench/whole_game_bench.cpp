// The folder commands on a whole game (bench/whole_game.h, on tmpfs), each a separate
// velmora process: `check` and `export` with two jobs against loading every script
// once on one thread (the goal: at most 1.5 times as long, medians), an import of
// 16,000 translations with two jobs (at most 2 times), and the peak resident memory of
// each process (at most 64 MB and the exchange file's size). Beside them the loader
// over the game's bytes in memory against a byte-map pass over the same bytes (at
// most 10 times as long).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <chrono>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "load/load_script.h"
#include "project/project_database.h"
#include "session/script_listing.h"
#include "whole_game.h"
#include "workspace/file_names.h"
#include "workspace/script_file.h"
#include "workspace/silent_port.h"

extern char** environ;

namespace velmora {
namespace {

constexpr int Translations = 16000;

struct ChildRun {
    int status = -1; // the exit status; -1 when it did not exit
    double seconds = 0;
    double peakMegabytes = 0; // its peak resident memory
};

// velmora with `arguments` in the working directory, its output thrown away; its peak
// resident memory from the rusage of the child waited for (getrusage's
// RUSAGE_CHILDREN of this one child).
ChildRun runVelmora(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words{VELMORA_CLI};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, VELMORA_CLI, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return run;
}

// Copies the files of folder `from` over those of `to`, which is made when missing.
void copyFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        QFile::remove(to + "/" + name);
        if (!QFile::copy(from + "/" + name, to + "/" + name))
            throw std::runtime_error("cannot copy " + name.toStdString());
    }
}

// An exchange file of `count` translations of the game's phrases: its two phrases
// that every scene repeats, "Путник: Да, очень." and "ВЫ УСТАЛИ", in English.
QByteArray translationsFile(int count)
{
    if (runVelmora({"export", "-o", "all.po", "--jobs", "2"}).status != 0)
        throw std::runtime_error("the whole game did not export");
    QFile exported("all.po");
    if (!exported.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the export");
    const QStringList entries = QString::fromUtf8(exported.readAll()).split(QStringLiteral("\n\n"));
    exported.close();
    QFile::remove("all.po");
    QStringList kept{entries.first()}; // the header
    for (qsizetype i = 1; i < entries.size() && kept.size() <= count; ++i) {
        QString entry = entries[i];
        if (entry.contains(QStringLiteral("msgid \"Путник: Да, очень.\"\nmsgstr \"\"")))
            entry.replace(QStringLiteral("msgstr \"\""), QStringLiteral("msgstr \"Traveller: Yes, very.\""));
        else if (entry.contains(QStringLiteral("msgid \"ВЫ УСТАЛИ\"\nmsgstr \"\"")))
            entry.replace(QStringLiteral("msgstr \"\""), QStringLiteral("msgstr \"YOU ARE TIRED\""));
        else
            continue;
        kept.append(entry);
    }
    return kept.join(QStringLiteral("\n\n")).toUtf8() + "\n";
}

// The whole game with its index built, a file of translations for import, and a copy
// of old/, orig/ and velmora.db as they were before any import.
struct PreparedGame {
    WholeGame game;
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> images;
    qint64 importFileBytes = 0;

    PreparedGame()
    {
        names = listScripts(std::string(OldFolder));
        for (const std::string& name : names)
            images.push_back(readScriptFile(std::string(OldFolder) + name).value());
        if (runVelmora({"check", "--jobs", "2"}).status < 0)
            throw std::runtime_error("the index was not built");
        QFile file("translations.po");
        if (!file.open(QIODevice::WriteOnly) || file.write(translationsFile(Translations)) < 0)
            throw std::runtime_error("cannot write the translations");
        importFileBytes = file.size();
        file.close();
        copyFiles("old", "before/old");
        copyFiles("orig", "before/orig");
        copyFiles(".", "before");
    }

    // old/, orig/ and velmora.db as before the first import.
    void restore() const
    {
        copyFiles("before/old", "old");
        copyFiles("before/orig", "orig");
        for (const char* companion : {"-wal", "-shm"})
            QFile::remove(QString::fromLatin1(ProjectDatabaseName.data()) + companion);
        QFile::remove(QString::fromLatin1(ProjectDatabaseName.data()));
        QFile::copy(QStringLiteral("before/") + QString::fromLatin1(ProjectDatabaseName.data()),
                    QString::fromLatin1(ProjectDatabaseName.data()));
    }
};

PreparedGame& preparedGame()
{
    static PreparedGame game;
    return game;
}

void addGameCounters(benchmark::State& state)
{
    const PreparedGame& prepared = preparedGame();
    state.counters["scripts"] = double(prepared.names.size());
    state.counters["phrases"] = double(prepared.game.phrases());
    state.counters["old_MB"] = double(prepared.game.bytes()) / 1e6;
}

// The yardstick of the folder commands: every script of old/ read and loaded, one
// after another, as a command loads it, formatting no log.
void LoadEveryScriptOnce(benchmark::State& state)
{
    const PreparedGame& prepared = preparedGame();
    size_t phrases = 0;
    for (auto _ : state) {
        phrases = 0;
        SilentPort port;
        for (const std::string& name : prepared.names) {
            Workspace ws;
            phrases += loadScriptAt(ws, port, std::string(OldFolder) + name).phrases;
        }
    }
    if (phrases != prepared.game.phrases())
        state.SkipWithError("not every phrase was loaded");
    addGameCounters(state);
}
BENCHMARK(LoadEveryScriptOnce)->Unit(benchmark::kMillisecond)->Iterations(1);

// A velmora command timed alone, with its peak resident memory and its budget.
void commandBenchmark(benchmark::State& state, const std::vector<std::string>& arguments, bool restore,
                      qint64 exchangeBytes)
{
    PreparedGame& prepared = preparedGame();
    ChildRun run;
    for (auto _ : state) {
        if (restore)
            prepared.restore();
        run = runVelmora(arguments);
        state.SetIterationTime(run.seconds);
        if (run.status < 0 || run.status > 3)
            state.SkipWithError("velmora did not finish");
    }
    addGameCounters(state);
    state.counters["exit_status"] = run.status;
    state.counters["peak_RSS_MB"] = run.peakMegabytes;
    state.counters["RSS_budget_MB"] = 64.0 + double(exchangeBytes) / (1024.0 * 1024.0);
}

void CheckTwoJobs(benchmark::State& state)
{
    commandBenchmark(state, {"check", "--jobs", "2"}, false, 0);
}
BENCHMARK(CheckTwoJobs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void ExportTwoJobs(benchmark::State& state)
{
    commandBenchmark(state, {"export", "-o", "all.po", "--jobs", "2"}, false, 0);
    state.counters["exchange_file_MB"] = double(QFileInfo("all.po").size()) / (1024.0 * 1024.0);
    // The output of an export is its exchange file, which its budget counts.
    state.counters["RSS_budget_MB"] = 64.0 + double(QFileInfo("all.po").size()) / (1024.0 * 1024.0);
}
BENCHMARK(ExportTwoJobs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// 16,000 translations into the game as it was before, each script saved once.
void ImportTwoJobs(benchmark::State& state)
{
    const qint64 size = preparedGame().importFileBytes;
    commandBenchmark(state, {"import", "translations.po", "--jobs", "2"}, true, size);
    state.counters["translations"] = Translations;
    state.counters["exchange_file_MB"] = double(size) / (1024.0 * 1024.0);
}
BENCHMARK(ImportTwoJobs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The loader over the game's bytes already in memory, against a pass that maps each
// byte through a table of 256 into a buffer.
void LoadTheGameInMemory(benchmark::State& state)
{
    const PreparedGame& prepared = preparedGame();
    Workspace ws;
    SilentPort port;
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& image : prepared.images) {
            benchmark::DoNotOptimize(LoadImage(ws, port, image).phrases);
            bytes += image.size();
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(LoadTheGameInMemory)->Unit(benchmark::kMillisecond);

void ByteMapPassOverTheGame(benchmark::State& state)
{
    const PreparedGame& prepared = preparedGame();
    std::array<uint8_t, 256> table{};
    for (size_t b = 0; b < table.size(); ++b)
        table[b] = uint8_t(255 - b);
    std::vector<uint8_t> out(MaxScriptSize);
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& image : prepared.images) {
            benchmark::DoNotOptimize(table.data());
            for (size_t i = 0; i < image.size(); ++i)
                out[i] = table[image[i]];
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
            bytes += image.size();
        }
    }
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(ByteMapPassOverTheGame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora

BENCHMARK_MAIN();
