/*
 * Reports the fault that stopped a walk, either to the window or as words for a result, and turns
 * a layout that cannot be walked into such a fault.
 */
#include "workspace/walk_fault.h"

#include "format/hex_text.h"
#include "workspace/report_error.h"

namespace velmora {

void ReportWalkFault(WindowPort& port, const WalkFault& fault)
{
    if (fault.kind == WalkFault::Kind::Damaged) {
        ReportDamage(port, fault.where);
        return;
    }
    ReportError(port);
    port.appendLog("at " + hex4(fault.where.offset) + ": " + fault.where.what);
}

std::string faultText(const WalkFault& fault)
{
    return std::string(fault.kind == WalkFault::Kind::Damaged ? "damaged " : "") + "at " + hex4(fault.where.offset) +
           ": " + fault.where.what;
}

bool layoutIsWalkable(const LayoutReading& reading, FirstFault& fault)
{
    // Damage is tested before the header check and returns at once, so a reading with both is
    // reported as damaged.
    if (reading.damage) {
        fault.set(*reading.damage);
        return false;
    }
    if (reading.check != HeaderCheck::Passed) {
        fault.set(WalkFault::Kind::ScriptError, 8, "the header check failed: this is not a compiled script");
        return false;
    }
    return true;
}

} // namespace velmora
