#pragma once

// What the editor's phrase grid shows of each phrase, all of it worked out here so
// that the window only draws it: the texts in readable letters, the lengths of the
// lines, the state against the original, and what is wrong with it: over the limits,
// and each failing check.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/check_acceptances.h"
#include "session/phrase_checks.h"
#include "session/phrase_kind.h"
#include "session/phrase_states.h"
#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {

struct PhraseRow {
    std::string text;                    // in readable letters; lines split at LineSeparator
    std::optional<std::string> original; // the original in readable letters; none to hold it against
    std::vector<size_t> lineLengths;     // a menu item's text is its one line
    PhraseState state = PhraseState::Unknown;
    PhraseKind kind = PhraseKind::Dialogue; // as the load found it
    bool needsTranslation = false;          // the phrase has letters to translate
    bool noClean = false;                   // the phrase after "wait_nocleen"
    // Over the dialog's limits, or a failing check that is a problem (what the game
    // reads otherwise): one sentence each.
    std::vector<std::string> problems;
    // Each failing check that is a warning, those the translator accepted marked.
    std::vector<CheckFinding> warnings;

    // The grid marks the phrase: a problem, or a warning not accepted.
    [[nodiscard]] bool marked() const;
};

// `script` names the script as `accepted` does.
[[nodiscard]] std::vector<PhraseRow> phraseRows(const Workspace& workspace, const ScriptOriginal* original,
                                                std::string_view script, const AcceptedChecks& accepted);

// The counts translationProgress gives, from rows already worked out.
[[nodiscard]] TranslationProgress progressOf(const std::vector<PhraseRow>& rows);

} // namespace velmora
