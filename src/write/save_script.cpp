#include "write/save_script.h"

namespace velmora {

SaveOutcome SaveScript(Workspace&, WindowPort& port, const std::string&)
{
    port.showMessage("Save is not built yet.");
    return SaveOutcome::FileFailed;
}

} // namespace velmora
