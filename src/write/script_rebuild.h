#pragma once

// Save's rebuild: the loaded script rebuilt from the phrase list and the address
// table, walked in the loader's own order. It touches no file, so Save can refuse
// the result before anything on disk changes, and a benchmark can time it alone.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "format/byte_cursor.h"
#include "workspace/window_port.h"
#include "workspace/workspace.h"
#include "workspace/walk_fault.h"

namespace velmora {

struct RebuiltScript {
    std::vector<uint8_t> image; // the new script; complete only without a fault
    std::optional<WalkFault> fault;
};

// Called before each body instruction with its offset in the loaded script and the
// output built so far: trace mode records both.
using BeforeInstruction = std::function<void(uint32_t oldOffset, Bytes outputSoFar)>;

// Rebuilds the loaded script. The phrase list and AddressTable are read, never
// changed, so a rebuild that stops leaves them for the next commit as the load left
// them. Only the gauge is told anything; the caller reports a fault.
[[nodiscard]] RebuiltScript RebuildScript(const Workspace& workspace, WindowPort& port,
                                          const BeforeInstruction& beforeInstruction = {});

} // namespace velmora
