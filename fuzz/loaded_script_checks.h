#pragma once

// What every load must leave behind, whatever the bytes it was given.

#include <cstdint>
#include <span>

#include "load/load_script.h"
#include "workspace/recording_port.h"
#include "workspace/workspace.h"

namespace velmora::fuzz {

// `file` is the image the loader read; `port` saw that load and nothing before it,
// and `load` is what the load said of itself.
void checkLoadedScript(const Workspace& workspace, const RecordingPort& port, const LoadResult& load,
                       std::span<const uint8_t> file);

} // namespace velmora::fuzz
