#pragma once

// Generate: the game-ready copy of the loaded script in new/, with the Windows-1251
// letters of its text mapped to the game's font codes and its control bytes checked
// against the load.

#include <string>

#include "workspace/window_port.h"
#include "workspace/workspace.h"

namespace velmora {

enum class GenerateOutcome {
    Generated,   // written; every control byte matched
    Mismatch,    // written; "Generated file is corrupted!" and the comparison file
    ScriptError, // written; the walk met a script error
    Refused,     // no script loaded: nothing written
    FileFailed,  // the system refused the write
};

// Writes the copy to `target` (new/STEM + "ovl" when empty) and, on a mismatch, the
// comparison lines beside it with its last three characters replaced by "err".
GenerateOutcome GenerateCopy(Workspace& workspace, WindowPort& port, const std::string& target = {});

} // namespace velmora
