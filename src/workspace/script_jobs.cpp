#include "workspace/script_jobs.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace velmora {

int machineJobs()
{
    return std::max(1, QThread::idealThreadCount());
}

void runInOrder(size_t count, int jobs, const std::function<void(size_t)>& work,
                const std::function<bool(size_t)>& done)
{
    if (jobs <= 1 || count <= 1) {
        for (size_t i = 0; i < count; ++i) {
            work(i);
            if (!done(i))
                return;
        }
        return;
    }
    // A slot per waiting result, reused by every waitingResults()-th script: a script
    // is started only once the one before it in its slot is done.
    const size_t window = waitingResults(jobs, count);
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<bool> ready(window, false);
    std::exception_ptr failure;
    size_t started = 0;
    // Declared last, so that it is destroyed first: its destructor waits for the work
    // begun, which uses everything above.
    QThreadPool pool;
    pool.setMaxThreadCount(int(std::min(size_t(jobs), count)));
    const auto start = [&](size_t i) {
        pool.start([&, i] {
            std::exception_ptr thrown;
            try {
                work(i);
            } catch (...) {
                thrown = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            if (thrown && !failure)
                failure = thrown;
            ready[i % window] = true;
            finished.notify_all();
        });
    };
    for (size_t next = 0; next < count; ++next) {
        for (; started < count && started < next + window; ++started)
            start(started);
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return ready[next % window]; });
            ready[next % window] = false;
            if (failure)
                break;
        }
        if (!done(next))
            break;
    }
    pool.waitForDone();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace velmora
