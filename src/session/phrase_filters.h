#pragma once

// The phrase list's filters: the phrases left to translate, and the phrases with a
// problem the translator should look at before the script ships: over the Edit
// Phrase dialog's limits, or holding what the game would show otherwise than the
// editor does.

#include <cstddef>
#include <string>
#include <vector>

#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {

// The phrases with letters that are not in the state translated, in list order:
// with translationProgress's counts, translatable - translated of them.
[[nodiscard]] std::vector<size_t> untranslatedPhrases(const Workspace& workspace, const ScriptOriginal* original);

struct PhraseProblem {
    size_t index = 0;
    std::string problem; // UTF-8, as `velmora check` prints it
};

// Every problem of every phrase, in list order; a phrase may have several.
[[nodiscard]] std::vector<PhraseProblem> phraseProblems(const Workspace& workspace);

// The phrases with at least one problem, in list order.
[[nodiscard]] std::vector<size_t> problemPhrases(const Workspace& workspace);

} // namespace velmora
