#pragma once

// Save: rebuilds the loaded script from the phrase list and the address table,
// writes it over its file in old/ and loads it again.

#include <cstdint>
#include <vector>

#include "workspace/window_port.h"
#include "workspace/workspace.h"

namespace velmora {

enum class SaveOutcome {
    Saved,        // written and loaded again
    ScriptError,  // the walk met a script error: nothing written
    Refused,      // the result would not be a valid script (too long, an offset past 16 bits)
    Declined,     // the file changed on disk since the load and the user kept it
    FileFailed,   // the system refused the write: the file on disk is as it was
};

// Writes the rebuilt script to `target` (CurrentPath when empty) and, when that is
// CurrentPath, loads it again.
SaveOutcome SaveScript(Workspace& workspace, WindowPort& port, const std::string& target = {});

} // namespace velmora
