/*
 * Runs a batched refresh on a worker thread and brings its results back as queued calls on the
 * object's own thread. State other than stopping_ is touched on that thread alone; the worker gets
 * copies of the options, names and generation. Starting, repeating and destroying all go through
 * stop, which joins the worker.
 */
#include "app/index_refresher.h"

#include <algorithm>

#include "project/script_index.h"

namespace velmora {

namespace {

// Scripts per refresh: few enough that stopping waits briefly, enough that the list
// is not read again after every script.
constexpr size_t ScriptsAtATime = 16;

} // namespace

IndexRefresher::IndexRefresher(std::function<void()> refreshed, std::function<void(const ProjectOutcome&)> finished)
    : refreshed_(std::move(refreshed)), finished_(std::move(finished))
{}

IndexRefresher::~IndexRefresher()
{
    stop();
}

void IndexRefresher::start(const WorkspaceFolder& folder, std::vector<std::string> names)
{
    stop();
    stopping_ = false;
    running_ = true;
    folder_ = folder;
    names_ = std::move(names);
    worker_ = std::thread(&IndexRefresher::refresh, this,
                          ProjectOptions{.folder = folder, .busyTimeoutMs = WindowBusyTimeoutMs}, names_, generation_);
}

void IndexRefresher::again()
{
    if (running_)
        again_ = true;
    else
        start(folder_, names_);
}

void IndexRefresher::stop()
{
    stopping_ = true;
    // Waits for the batch in hand, as the flag is read between batches; a std::thread still
    // joinable when assigned to or destroyed would end the program.
    if (worker_.joinable())
        worker_.join();
    // Whatever the stopped refresh posted is not reported.
    ++generation_;
    running_ = false;
    again_ = false;
}

void IndexRefresher::refresh(ProjectOptions options, std::vector<std::string> names, int generation)
{
    ProjectOutcome outcome;
    // With 40 names the batches are 0 to 15, 16 to 31 and 32 to 39.
    for (size_t first = 0; first < names.size() && !stopping_; first += ScriptsAtATime) {
        const auto end = names.begin() + std::ptrdiff_t(std::min(names.size(), first + ScriptsAtATime));
        IndexRefresh refresh = refreshIndex({names.begin() + std::ptrdiff_t(first), end}, options);
        // Taken before the failure test, so a batch that fails still passes it on.
        if (refresh.outcome.historyLost)
            outcome.historyLost = refresh.outcome.historyLost;
        if (!refresh.outcome.done()) {
            outcome.status = refresh.outcome.status;
            outcome.reason = std::move(refresh.outcome.reason);
            break;
        }
        if (!refresh.reindexed.empty() || refresh.dropped > 0)
            post(generation, [this] { refreshed_(); });
    }
    post(generation, [this, outcome] {
        running_ = false;
        // A waiting repeat takes the place of the finish: finished_ is called when a round ends
        // with no repeat asked for.
        if (again_) {
            start(folder_, names_);
            refreshed_();
            return;
        }
        finished_(outcome);
    });
}

void IndexRefresher::post(int generation, std::function<void()> report)
{
    // Queued to this object's thread; gone with the object if it is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, generation, report = std::move(report)] {
            // Compared when the report runs rather than when it is posted, so one already queued
            // at a stop is dropped.
            if (generation == generation_)
                report();
        },
        Qt::QueuedConnection);
}

} // namespace velmora
