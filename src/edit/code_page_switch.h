#pragma once

// "RUS": every entry of the phrase list is turned from the game's font codes into
// Windows-1251 letters. One character for one: no length or offset moves.

#include "workspace/workspace.h"

namespace velmora {

// Returns false, changing nothing, when the phrase list is empty.
bool SwitchCodePage(Workspace& workspace);

} // namespace velmora
