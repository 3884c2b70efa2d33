// The folder commands on a whole game (bench/whole_game.h, on tmpfs), each a separate
// velmora process: `check` and `export` with two jobs against loading every script
// once on one thread (the goal: at most 1.5 times as long, medians), an import of
// 16,000 translations with two jobs (at most 2 times), and the peak resident memory of
// each process (at most 64 MB and the exchange file's size). Beside them the loader
// over the game's bytes in memory against a byte-map pass over the same bytes (at
// most 10 times as long).
//
// The game's scenes are staged, as the game's own scripts are: about 110,000 phrases.
// VELMORA_GAME_SCENES=short measures the game of short scenes instead, 1.7 million
// phrases whose export is a file of about 440 MB.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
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

// velmora with `arguments` in the working directory, its output thrown away.
ChildRun spawnVelmora(const std::vector<std::string>& arguments)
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
    if (waitpid(child, &status, 0) != child)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    run.peakMegabytes = double(children.ru_maxrss) / 1024.0; // kilobytes on Linux
    return run;
}

// Linux counts in a child's peak the memory of the process it was started from, up to
// its exec, and RUSAGE_CHILDREN keeps the largest child's. So the commands are started
// by a launcher forked before main, while this process is small, and each by a process
// of its own that the launcher forks: its RUSAGE_CHILDREN is that one command's.
class Launcher {
public:
    Launcher()
    {
        if (pipe(requests_) != 0 || pipe(replies_) != 0)
            return;
        launcher_ = fork();
        if (launcher_ == 0) {
            close(requests_[1]);
            close(replies_[0]);
            serve();
            _exit(0);
        }
        close(requests_[0]);
        close(replies_[1]);
    }

    ~Launcher()
    {
        if (launcher_ <= 0)
            return;
        close(requests_[1]);
        close(replies_[0]);
        waitpid(launcher_, nullptr, 0);
    }

    // velmora with `arguments` in `folder`.
    ChildRun run(const std::string& folder, const std::vector<std::string>& arguments)
    {
        std::string request = folder + '\0';
        for (const std::string& argument : arguments)
            request += argument + '\0';
        const uint32_t size = uint32_t(request.size());
        ChildRun run;
        if (launcher_ <= 0 || write(requests_[1], &size, sizeof size) != ssize_t(sizeof size) ||
            write(requests_[1], request.data(), size) != ssize_t(size) ||
            read(replies_[0], &run, sizeof run) != ssize_t(sizeof run))
            return {};
        return run;
    }

private:
    void serve()
    {
        uint32_t size = 0;
        while (read(requests_[0], &size, sizeof size) == ssize_t(sizeof size)) {
            std::string request(size, '\0');
            if (read(requests_[0], request.data(), size) != ssize_t(size))
                return;
            std::vector<std::string> words;
            for (size_t at = 0; at < request.size(); at = request.find('\0', at) + 1)
                words.emplace_back(request.c_str() + at);
            ChildRun run;
            const pid_t one = fork();
            if (one == 0) {
                run = chdir(words.front().c_str()) == 0 ? spawnVelmora({words.begin() + 1, words.end()}) : ChildRun{};
                _exit(write(replies_[1], &run, sizeof run) == ssize_t(sizeof run) ? 0 : 1);
            }
            if (one > 0)
                waitpid(one, nullptr, 0);
            else if (write(replies_[1], &run, sizeof run) != ssize_t(sizeof run))
                return;
        }
    }

    int requests_[2] = {-1, -1};
    int replies_[2] = {-1, -1};
    pid_t launcher_ = -1;
};

Launcher launcher;

ChildRun runVelmora(const std::vector<std::string>& arguments)
{
    return launcher.run(QDir::currentPath().toStdString(), arguments);
}

// Copies the files of folder `from` over those of `to`, which is made when missing,
// with their times: the index takes the copies as the files it indexed.
void copyFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        const std::filesystem::path source = (from + "/" + name).toStdString();
        const std::filesystem::path copy = (to + "/" + name).toStdString();
        std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::last_write_time(copy, std::filesystem::last_write_time(source));
    }
}

WholeGame::Scenes scenesAsked()
{
    const char* asked = std::getenv("VELMORA_GAME_SCENES");
    return asked && std::string(asked) == "short" ? WholeGame::Scenes::Short : WholeGame::Scenes::Staged;
}

// The two phrases that every scene repeats, and their translations, in PO's quoted form.
struct RepeatedPhrase {
    const char* source;
    const char* translation;
};

std::array<RepeatedPhrase, 2> repeatedPhrases(WholeGame::Scenes scenes)
{
    if (scenes == WholeGame::Scenes::Short)
        return {{{"Путник: Да, очень.", "Traveller: Yes, very."}, {"ВЫ УСТАЛИ", "YOU ARE TIRED"}}};
    return {{{"Путник: Да, очень. Я шёл три дня от самых гор,\\nи ни одна деревня не открыла мне ворот.\\n"
              "Спасибо тебе за огонь и за хлеб.",
              "Traveller: Yes, very. I walked three days from the mountains,\\nand no village opened its gates to "
              "me.\\nThank you for the fire and the bread."},
             {"ВЫ УСТАЛИ. ОГОНЬ ГОРИТ РОВНО, И ДОЖДЬ СТУЧИТ ПО КРЫШЕ.\\nНОЧЬ БУДЕТ ДОЛГОЙ.\\nУТРОМ ДОРОГА "
              "ПРОДОЛЖИТСЯ.",
              "YOU ARE TIRED. THE FIRE BURNS STEADILY AND RAIN HITS THE ROOF.\\nTHE NIGHT WILL BE LONG.\\nIN THE "
              "MORNING THE ROAD GOES ON."}}};
}

// An exchange file of 16 translations for each script of the game: the two phrases
// that every scene repeats, in English, in its first eight scenes; each entry as
// export writes it, and with its source.
QByteArray translationsFile(const std::vector<std::string>& names, WholeGame::Scenes scenes)
{
    if (runVelmora({"export", names.empty() ? "old" : "old/" + names.front(), "-o", "head.po"}).status != 0)
        throw std::runtime_error("a script did not export");
    QFile exported("head.po");
    if (!exported.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the export");
    const QByteArray all = exported.readAll();
    QByteArray file = all.left(all.indexOf("\n\n") + 1); // the header
    exported.close();
    QFile::remove("head.po");
    const std::array<RepeatedPhrase, 2> repeated = repeatedPhrases(scenes);
    int entries = 0;
    for (const std::string& name : names) {
        for (int scene = 0; scene < 8 && entries < Translations; ++scene) {
            for (int phrase = 1; phrase <= 2; ++phrase, ++entries) {
                const std::string context = name + ":" + std::to_string(3 * scene + phrase);
                file += "\nmsgctxt \"" + QByteArray::fromStdString(context) + "\"\nmsgid \"" +
                        repeated[phrase - 1].source + "\"\nmsgstr \"" + repeated[phrase - 1].translation + "\"\n";
            }
        }
    }
    return file;
}

// The whole game with its index built, a file of translations for import, and a copy
// of old/, orig/ and velmora.db as they were before any import.
struct PreparedGame {
    WholeGame game{1000, scenesAsked()};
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
        if (!file.open(QIODevice::WriteOnly) || file.write(translationsFile(names, scenesAsked())) < 0)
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
