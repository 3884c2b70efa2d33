#pragma once

// The one channel for errors in a script: the box "Error" and the log line "ERROR".
// The walk in hand keeps its own fault and stops after its current instruction.

#include "format/byte_cursor.h"
#include "workspace/window_port.h"

namespace velmora {

void ReportError(WindowPort& port);

// A structure cut off by the end of the file, or an offset outside it: reported as a
// script error, then a log line that names the offset and what is missing.
void ReportDamage(WindowPort& port, const Damage& damage);

} // namespace velmora
