#pragma once

// The one channel for errors in a script: the box "Error", the log line "ERROR",
// and ErrorFlag; the walk in hand stops after its current instruction.

#include "format/byte_cursor.h"
#include "workspace/window_port.h"
#include "workspace/workspace.h"

namespace velmora {

void ReportError(Workspace& workspace, WindowPort& port);

// A structure cut off by the end of the file, or an offset outside it: reported as a
// script error, then a log line that names the offset and what is missing.
void ReportDamage(Workspace& workspace, WindowPort& port, const Damage& damage);

} // namespace velmora
