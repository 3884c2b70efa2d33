#pragma once

// The phrase list's filters: the phrases left to translate, and the phrases with a
// problem the translator should look at before the script ships: over the Edit
// Phrase dialog's limits, or failing a check of phrase_checks.h that is not accepted.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "session/check_acceptances.h"
#include "session/phrase_checks.h"
#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {

// The phrases with letters that are not in the state translated, in list order:
// with translationProgress's counts, translatable - translated of them.
[[nodiscard]] std::vector<size_t> untranslatedPhrases(const Workspace& workspace, const ScriptOriginal* original);

struct PhraseProblem {
    size_t index = 0;
    std::string problem;             // UTF-8, as `velmora check` prints it
    const CheckRow* check = nullptr; // the check that fails; none for a text over the dialog's limits
};

// Every problem of every phrase, in list order: over the limits first, then each
// failing check that is not accepted; a phrase may have several. Without an original
// only what the game would make of each phrase is checked. `script` names the
// script as `accepted` does.
[[nodiscard]] std::vector<PhraseProblem> phraseProblems(const Workspace& workspace,
                                                        const ScriptOriginal* original = nullptr,
                                                        std::string_view script = {},
                                                        const AcceptedChecks& accepted = {});

// The phrases with at least one problem, in list order; with `check`, those that fail
// that check.
[[nodiscard]] std::vector<size_t> problemPhrases(const Workspace& workspace, const ScriptOriginal* original = nullptr,
                                                 std::string_view script = {}, const AcceptedChecks& accepted = {},
                                                 std::string_view check = {});

} // namespace velmora
