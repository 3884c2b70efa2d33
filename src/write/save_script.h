#pragma once

// Save: rebuilds the loaded script from the phrase list and the address table,
// writes it over its file in old/ and loads it again.

#include <optional>
#include <string>

#include "load/load_script.h"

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

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    std::string reason; // why nothing was written, as the message box said it; empty when Saved
    // Saved over the loaded script: the load of what was written.
    std::optional<LoadResult> reload;

    friend bool operator==(const SaveResult& result, SaveOutcome outcome) { return result.outcome == outcome; }
};

struct SaveOptions {
    std::string target; // where the script goes; CurrentPath when empty
    // Trace::File (trace mode): the trace lines go to old/STEM + "save" and the output
    // built so far, before each body instruction, to old/STEM + "part" (never over
    // the script). The load after the Save traces as this says.
    Trace trace = Trace::None;
};

// Writes the rebuilt script to the target and, when that is CurrentPath, loads it
// again. The file is replaced whole and at once, or not at all: every outcome but
// Saved leaves the disk, the phrase list and the tables as they were.
[[nodiscard]] SaveResult SaveScript(Workspace& workspace, WindowPort& port, const SaveOptions& options = {});

} // namespace velmora
