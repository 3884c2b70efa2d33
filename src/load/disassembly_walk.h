#pragma once

// The disassembly walk: one pass over a loaded image that writes the log, fills the
// phrase list and records the phrase offsets, the address words in canonical order,
// the control bytes of the body and one trace line per body instruction.

#include <optional>

#include "format/script_bytes.h"
#include "format/script_layout.h"
#include "load/load_options.h"
#include "workspace/log_line_count.h"
#include "workspace/walk_fault.h"
#include "workspace/workspace.h"

namespace velmora {

// The raw reading of a file whose first byte is not 0x0A. Both walks log through a
// port that counts the log's lines, to note each phrase's line.
void ReadRawText(Workspace& workspace, LogLineCount& port, const LoadOptions& options);

// The compiled walk: header, menu section and body, over a layout that passed the
// header check. Returns the first error it met, when it met one.
[[nodiscard]] std::optional<WalkFault> WalkCompiledScript(Workspace& workspace, LogLineCount& port,
                                                          const LayoutReading& reading, const LoadOptions& options);

// Inline: the walk calls it for every instruction of the body.
inline void RecordControlByte(Workspace& workspace, uint8_t byte)
{
    if (isControlByte(byte))
        workspace.ControlTrail.push_back(byte);
}

} // namespace velmora
