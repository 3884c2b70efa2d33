#include "workspace/report_error.h"

#include "format/hex_text.h"

namespace velmora {

void ReportError(Workspace& workspace, WindowPort& port)
{
    port.showMessage("Error");
    port.appendLog("ERROR");
    workspace.ErrorFlag = true;
}

void ReportDamage(Workspace& workspace, WindowPort& port, const Damage& damage)
{
    ReportError(workspace, port);
    port.appendLog("damaged at " + hex4(damage.offset) + ": " + damage.what);
}

} // namespace velmora
