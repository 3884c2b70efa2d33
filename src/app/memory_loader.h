#pragma once

// The game's memory for the editor, read in a thread of its own once a workspace is
// opened: a first index of a whole game takes seconds, and the window goes on
// meanwhile. Until it is read, the dialog and the menu say so rather than wait.

#include <QObject>

#include <memory>
#include <vector>

#include "exchange/game_memory_load.h"

class QThread;

namespace velmora {

class MemoryLoader : public QObject {
    Q_OBJECT

public:
    explicit MemoryLoader(QObject* parent = nullptr);
    // Waits for a thread that is still reading.
    ~MemoryLoader() override;

    // Starts reading the memory of `folder`, dropping the one read before; a read of
    // another folder still under way is left to end unheard.
    void load(const WorkspaceFolder& folder);
    // The memory once read; null before.
    [[nodiscard]] GameMemory* memory() { return loaded_ ? &loaded_->memory : nullptr; }
    // What the read had to say: the memories of tm/ it could not read.
    [[nodiscard]] const LoadedMemory* read() const { return loaded_.get(); }

signals:
    void loaded();

private:
    std::vector<QThread*> reading_;
    std::unique_ptr<LoadedMemory> loaded_;
    int generation_ = 0;
};

} // namespace velmora
