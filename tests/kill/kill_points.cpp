// The commit points of the test build velmora_killable (workspace/commit_point.h),
// steered by its environment:
//
//   VELMORA_KILL_BEFORE=N   SIGKILL just before the N-th commit (counted from 1)
//   VELMORA_KILL_AFTER=N    SIGKILL just after it
//   VELMORA_COMMIT_LOG=FILE one line per commit appended to FILE as it begins:
//                           "file old/intro.ovl" or "database /…/velmora.db"
//
// A folder command may commit from several threads at once: the count is taken under
// a lock.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "workspace/commit_point.h"

namespace velmora {

namespace {

struct KillPlan {
    long before = 0;
    long after = 0;
    std::string log;
    long begun = 0; // commits that reached their point Before
};

long number(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? std::strtol(value, nullptr, 10) : 0;
}

KillPlan& plan()
{
    static KillPlan plan = [] {
        const char* log = std::getenv("VELMORA_COMMIT_LOG");
        return KillPlan{number("VELMORA_KILL_BEFORE"), number("VELMORA_KILL_AFTER"), log ? log : "", 0};
    }();
    return plan;
}

void killNow()
{
    ::kill(::getpid(), SIGKILL);
}

} // namespace

void passCommitPoint(CommitKind kind, CommitSide side, std::string_view what)
{
    static std::mutex counting;
    const std::lock_guard lock(counting);
    KillPlan& p = plan();
    if (side == CommitSide::After) {
        if (p.begun == p.after)
            killNow();
        return;
    }
    ++p.begun;
    if (!p.log.empty()) {
        if (std::FILE* log = std::fopen(p.log.c_str(), "a")) {
            std::fprintf(log, "%s %.*s\n", kind == CommitKind::File ? "file" : "database", int(what.size()),
                         what.data());
            std::fclose(log);
        }
    }
    if (p.begun == p.before)
        killNow();
}

} // namespace velmora
