#pragma once

// A fixture loaded as the editor loads it, with a port that records every line,
// message and gauge step.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "load/load_script.h"
#include "workspace/recording_port.h"
#include "workspace/workspace.h"

namespace velmora::testing {

struct LoadedScript {
    Workspace ws;
    RecordingPort port;
    LoadResult result;

    [[nodiscard]] bool checked() const { return result.outcome != LoadOutcome::HeaderRefused; }

    // The log lines after the first line equal to `marker`; empty when there is none.
    [[nodiscard]] std::vector<std::string> logAfter(std::string_view marker) const;
    [[nodiscard]] bool logHas(std::string_view line) const;
};

[[nodiscard]] LoadedScript loadImage(std::vector<uint8_t> image);

} // namespace velmora::testing
