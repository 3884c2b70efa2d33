#pragma once

// A script loaded as the editor loads it, the one fixture of every test that needs
// one, with a port that records every line, message and gauge step, and its trace
// lines kept.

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

// Loads `image` as if it had been read from `path` (nothing is read from disk).
[[nodiscard]] LoadedScript loadImage(std::vector<uint8_t> image, const std::string& path = {});

// The script on disk at `path`, loaded with LoadScript.
[[nodiscard]] LoadedScript loadFromDisk(const std::string& path);

} // namespace velmora::testing
