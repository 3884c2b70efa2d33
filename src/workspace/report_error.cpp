/*
 * Reports script errors through the window port: a general notice first, then, for damage, its
 * offset and description.
 */
#include "workspace/report_error.h"

#include "format/hex_text.h"

namespace velmora {

void ReportError(WindowPort& port)
{
    port.showMessage("Error");
    port.appendLog("ERROR");
}

void ReportDamage(WindowPort& port, const Damage& damage)
{
    ReportError(port);
    port.appendLog("damaged at " + hex4(damage.offset) + ": " + damage.what);
}

} // namespace velmora
