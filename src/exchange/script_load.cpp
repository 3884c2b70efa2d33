#include "exchange/script_load.h"

#include "load/load_script.h"

namespace velmora {

ScriptLoad loadScriptAt(Workspace& ws, RecordingPort& port, const std::string& path)
{
    ws.CurrentPath = path;
    LoadScript(ws, port);
    if (!ws.Loaded())
        return ScriptLoad::Unreadable;
    // A load that passed the header check always ends with the count line.
    if (port.log.empty() || port.log.back().rfind("text lines count=", 0) != 0)
        return ScriptLoad::HeaderFailed;
    return ws.ErrorFlag ? ScriptLoad::ScriptError : ScriptLoad::Loaded;
}

} // namespace velmora
