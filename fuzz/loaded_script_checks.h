#pragma once

// What every load must leave behind, whatever the bytes it was given.

#include <cstdint>
#include <span>

#include "workspace/recording_port.h"
#include "workspace/workspace.h"

namespace velmora::fuzz {

// `file` is the image handed to the loader; `checked` what LoadImage returned.
void checkLoadedScript(const Workspace& workspace, const RecordingPort& port,
                       std::span<const uint8_t> file, bool checked);

} // namespace velmora::fuzz
