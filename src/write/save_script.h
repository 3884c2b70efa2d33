#pragma once

// Save: rebuilds the loaded script from the phrase list and the address table,
// writes it over its file in old/ and loads it again.

#include <string>

#include "workspace/window_port.h"
#include "workspace/workspace.h"

namespace velmora {

enum class SaveOutcome {
    Saved,       // written and loaded again
    ScriptError, // the walk met a script error: nothing written
    Refused,     // the result would not be a valid script (too long, an offset past 16 bits)
    Declined,    // the file changed on disk since the load and the user kept it
    FileFailed,  // the system refused the write: the file on disk is as it was
};

// Writes the rebuilt script to `target` (CurrentPath when empty) and, when that is
// CurrentPath, loads it again. The file is replaced whole and at once, or not at all:
// every outcome but Saved leaves the disk, the phrase list and the tables as they were.
// In trace mode the trace lines go to old/STEM + "save" and the output built so far,
// before each body instruction, to old/STEM + "part" (never over the script).
SaveOutcome SaveScript(Workspace& workspace, WindowPort& port, const std::string& target = {});

} // namespace velmora
