#pragma once

// A folder command's scripts worked on several at once: each script's work runs on a
// pool of threads, and what the command makes of the results (its output, its rows
// in velmora.db) is done on the calling thread, script by script in the order of the
// list, so that the output is the same for any number of jobs. A result waits only
// until the scripts before it are done, and no more than a few wait at any time: the
// memory a run holds does not grow with the number of scripts.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace velmora {

// The default of --jobs: the machine's cores.
[[nodiscard]] int machineJobs();

// Runs work(i) for i in [0, count) on `jobs` threads (one job: on the calling thread)
// and done(i) on the calling thread once work(i) and every done(j) before it have
// run; done returning false starts no more work and ends the run once the work begun
// is over. An exception of a work is thrown again here, after the work begun is over.
void runInOrder(size_t count, int jobs, const std::function<void(size_t)>& work,
                const std::function<bool(size_t)>& done);

// How many results of `count` scripts may wait for the scripts before them: twice the
// jobs, so that a thread always finds a script to start while one result waits, and
// never more than there are scripts.
[[nodiscard]] inline size_t waitingResults(int jobs, size_t count)
{
    return std::max<size_t>(1, std::min(count, size_t(jobs > 1 ? jobs : 1) * 2));
}

// The per-script form of runInOrder: `work(script)` on a pool thread returns the
// script's result, `done(script, result)` takes it on the calling thread in the order
// of `scripts` (and may return false to stop there). Work that reaches shared state
// must make it safe for threads: each reads its own files and opens its own database
// connection; the order-dependent parts (printing, writing rows) belong in done.
template <class Script, class Work, class Done>
void forEachScript(const std::vector<Script>& scripts, int jobs, Work&& work, Done&& done)
{
    using Outcome = std::invoke_result_t<Work&, const Script&>;
    std::vector<std::optional<Outcome>> waiting(waitingResults(jobs, scripts.size()));
    runInOrder(
        scripts.size(), jobs, [&](size_t i) { waiting[i % waiting.size()].emplace(work(scripts[i])); },
        [&](size_t i) {
            std::optional<Outcome>& slot = waiting[i % waiting.size()];
            Outcome outcome = std::move(*slot);
            slot.reset();
            if constexpr (std::is_same_v<std::invoke_result_t<Done&, const Script&, Outcome&&>, bool>)
                return done(scripts[i], std::move(outcome));
            else {
                done(scripts[i], std::move(outcome));
                return true;
            }
        });
}

} // namespace velmora
