#pragma once

// Generate: the game-ready copy of the loaded script in new/, with the Windows-1251
// letters of its text mapped to the game's font codes and its control bytes checked
// against the load.

#include <string>
#include <string_view>

#include "workspace/window_port.h"
#include "workspace/workspace.h"

namespace velmora {

inline constexpr std::string_view CorruptedCopy = "Generated file is corrupted!";

enum class GenerateOutcome {
    Generated,   // written; every control byte matched
    Mismatch,    // written; "Generated file is corrupted!" and the comparison file
    ScriptError, // written; the walk met a script error
    Refused,     // no script loaded: nothing written
    FileFailed,  // the system refused the write
};

struct GenerateResult {
    GenerateOutcome outcome = GenerateOutcome::Generated;
    std::string reason; // what went wrong, as the message box or the log said it; empty when Generated

    friend bool operator==(const GenerateResult& result, GenerateOutcome outcome) { return result.outcome == outcome; }
};

// Writes the copy to `target` (new/STEM + "ovl" when empty) and, on a mismatch, the
// comparison lines beside it with its last three characters replaced by "err".
[[nodiscard]] GenerateResult GenerateCopy(const Workspace& workspace, WindowPort& port, const std::string& target = {});

} // namespace velmora
