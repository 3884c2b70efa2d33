#pragma once

// "RUS": the phrases still in the game's font codes are turned into Windows-1251
// letters, so that the script holds one letter form. Phrases already in Windows-1251
// letters are left alone, so a second press changes nothing. One character for one:
// no length or offset moves.

#include <cstddef>
#include <string_view>

#include "workspace/workspace.h"

namespace velmora {

// The log line of a press that found nothing to turn.
inline constexpr std::string_view NothingToTurn = "RUS: no phrase is in the game's font codes; nothing was changed.";

// Turns the font phrases, and the ambiguous phrases of a font script (docs/letters.md).
// Returns how many phrases it turned; 0 when none was left to turn, nothing changed.
size_t SwitchCodePage(Workspace& workspace);

} // namespace velmora
