#pragma once

// velmora.db's index brought up to date with old/ in a thread of its own, so that the
// script list reads each script's counts from the index and the window never waits for
// the files: a script whose file is unchanged is not read at all, and a first build of
// a whole game's index runs while the translator works. The scripts go a few at a time,
// each a transaction of its own, so that a Save's records wait for one script at most.

#include <QObject>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "project/project_database.h"

namespace velmora {

class IndexRefresher : public QObject {
public:
    // `refreshed`: some scripts were read again, their counts may have changed.
    // `finished`: the refresh is over, done or given up as the outcome says. Both are
    // called on the thread that made the refresher, by its event loop.
    IndexRefresher(std::function<void()> refreshed, std::function<void(const ProjectOutcome&)> finished);
    ~IndexRefresher() override;

    // Refreshes the named scripts of `folder`'s old/, a refresh still running stopped
    // first, with the wait of the window's thread for another program's write.
    void start(const WorkspaceFolder& folder, std::vector<std::string> names);
    // The last refresh once more: now, or when the one running is over, since it may
    // have passed a script that changed meanwhile.
    void again();
    // Stops after the scripts being read; nothing more is reported of it.
    void stop();
    [[nodiscard]] bool running() const { return running_; }

private:
    void refresh(ProjectOptions options, std::vector<std::string> names, int generation);
    // Runs `report` on the refresher's thread, unless another refresh began meanwhile.
    void post(int generation, std::function<void()> report);

    std::function<void()> refreshed_;
    std::function<void(const ProjectOutcome&)> finished_;
    std::thread worker_;
    std::atomic<bool> stopping_ = false;
    int generation_ = 0; // of the refresh whose reports count
    bool running_ = false;
    bool again_ = false; // refresh once more when the one running is over
    WorkspaceFolder folder_;
    std::vector<std::string> names_;
};

} // namespace velmora
