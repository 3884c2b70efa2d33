#pragma once

// Fill Identical Originals: an untouched or decoded phrase whose original, of the same
// kind, is translated in exactly one way elsewhere in the game takes that translation
// through the one change (ChangeKind::Fill); an original translated in two or more
// ways is listed and left for the translator to choose.

#include <cstddef>
#include <string>
#include <vector>

#include "project/game_memory.h"
#include "session/script_change.h"
#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {

// A phrase the fill leaves, and the translations it could not choose between.
struct UndecidedPhrase {
    size_t index = 0;
    PhraseKind kind = PhraseKind::Dialogue;
    std::string original;              // the memory's form
    std::vector<TextUse> translations; // two or more, the most used first
};

struct FillPlan {
    std::vector<PhraseEdit> edits; // the translations as they are, in list order
    std::vector<UndecidedPhrase> undecided;
};

// The fill of a loaded script held against its original (none: nothing to fill). When
// the editor asks, the memory shows this script as it stands.
[[nodiscard]] FillPlan planFill(const GameMemory& memory, const Workspace& workspace, const ScriptOriginal* original);

// The change that makes the plan's edits, each on its own, the script turned into
// Windows-1251 letters first as every translation needs it.
[[nodiscard]] ChangeRequest fillRequest(const FillPlan& plan);

} // namespace velmora
