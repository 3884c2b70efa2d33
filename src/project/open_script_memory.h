#pragma once

// The game's memory as the editor and `velmora suggest` ask it about one script: the
// script shown as it stands (the editor's unsaved commits included), the text a
// phrase's suggestions are found for, and a script that was shown before taken again
// from its file, which a Save may have changed.

#include <cstddef>
#include <string>
#include <vector>

#include "project/game_memory.h"
#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {

// Shows the script `name` to the memory as the workspace holds it now. The script
// shown before, when it was another, is taken again from its file in `folder`.
void showScript(GameMemory& memory, const std::string& name, const Workspace& workspace, const ScriptOriginal* original,
                const WorkspaceFolder& folder);

// What phrase `index`'s suggestions are found for, in the memory's form: its original
// where the script has one to hold it against, else its own text in readable letters.
[[nodiscard]] std::string suggestionQuery(const Workspace& workspace, const ScriptOriginal* original, size_t index);

// The suggestions for phrase `index` of the script the memory shows (showScript).
[[nodiscard]] std::vector<Suggestion> suggestionsFor(const GameMemory& memory, const Workspace& workspace,
                                                     const ScriptOriginal* original, size_t index);

} // namespace velmora
