#pragma once

// "RUS": the phrases still in the game's font codes are turned into Windows-1251
// letters, so that the script holds one letter form. Phrases already in Windows-1251
// letters are left alone, so a second press changes nothing. One character for one:
// no length or offset moves.

#include <cstddef>
#include <string_view>

#include "workspace/script_letters.h"
#include "workspace/workspace.h"

namespace velmora {

// The log line of a press that found nothing to turn.
inline constexpr std::string_view NothingToTurn = "RUS: no phrase is in the game's font codes; nothing was changed.";

// The log line when a commit turned the script first.
inline constexpr std::string_view TurnedBeforeCommit =
    "RUS: the script's font codes were turned into Windows-1251 letters before the commit.";

// Turns the font phrases, and the ambiguous phrases of a font script (docs/letters.md).
// Returns how many phrases it turned; 0 when none was left to turn, nothing changed.
// Every commit of new text, which is Windows-1251, turns the script first, so that a
// script never holds both forms.
size_t SwitchCodePage(Workspace& workspace);
// The same with the script's letters worked out already (scriptLetters of `workspace`).
size_t SwitchCodePage(Workspace& workspace, const ScriptLetters& letters);

// Some phrase would be turned by SwitchCodePage.
[[nodiscard]] bool holdsFontCodes(const Workspace& workspace);

} // namespace velmora
