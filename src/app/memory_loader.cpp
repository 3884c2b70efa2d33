/*
 * Reads a game's memory on a worker thread and hands it over on the loader's own thread, keeping
 * only the newest load's result.
 */
#include "app/memory_loader.h"

#include <QThread>

#include <algorithm>

namespace velmora {

MemoryLoader::MemoryLoader(QObject* parent) : QObject(parent) {}

MemoryLoader::~MemoryLoader()
{
    // wait() runs no event loop, so no queued finished handler changes reading_ during this loop.
    for (QThread* thread : reading_) {
        thread->wait();
        delete thread;
    }
}

void MemoryLoader::load(const WorkspaceFolder& folder)
{
    loaded_.reset();
    const int generation = ++generation_;
    auto result = std::make_shared<LoadedMemory>();
    QThread* thread = QThread::create([folder, result] { *result = loadGameMemory(ProjectOptions{.folder = folder}); });
    reading_.push_back(thread);
    connect(thread, &QThread::finished, this, [this, thread, result, generation] {
        reading_.erase(std::find(reading_.begin(), reading_.end(), thread));
        thread->deleteLater();
        // After two quick loads the first holds generation 1 against generation_ 2, so its result
        // is dropped.
        if (generation != generation_)
            return;
        loaded_ = std::make_unique<LoadedMemory>(std::move(*result));
        emit loaded();
    });
    thread->start(QThread::LowPriority);
}

} // namespace velmora
