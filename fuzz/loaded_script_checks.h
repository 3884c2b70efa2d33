#pragma once

// What every load must leave behind, whatever the bytes it was given.

#include <cstdint>
#include <span>

#include "workspace/recording_port.h"
#include "workspace/workspace.h"

namespace velmora::fuzz {

// False when the load stopped at the header check ("Check Encountered Error!").
[[nodiscard]] bool passedHeaderCheck(const RecordingPort& port);

// `file` is the image the loader read; `port` saw that load and nothing before it.
void checkLoadedScript(const Workspace& workspace, const RecordingPort& port, std::span<const uint8_t> file);

} // namespace velmora::fuzz
