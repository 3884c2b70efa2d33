#pragma once

// A script loaded for batch work, with what stands in the way of saving it: export,
// import and check all need to know whether the load went through to the end.

#include <string>

#include "workspace/recording_port.h"
#include "workspace/workspace.h"

namespace velmora {

enum class ScriptLoad {
    Loaded,
    Unreadable,    // the file cannot be read, or is refused (empty, too long)
    HeaderFailed,  // "Check Encountered Error!": no phrase was read
    ScriptError,   // the walk stopped at an error; the phrases before it are listed
};

// Loads `path` as the editor does, the port recording the log and the messages.
[[nodiscard]] ScriptLoad loadScriptAt(Workspace& workspace, RecordingPort& port, const std::string& path);

} // namespace velmora
