#pragma once

// Replace across the script's phrases: a preview of each change, then the changes
// committed through the one commit rule as new text, the way the dialog's OK commits
// typed text. What the rule refuses is skipped with its reason; the rest is taken.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "session/phrase_search.h"
#include "session/script_change.h"
#include "workspace/workspace.h"

namespace velmora {

struct ReplaceChange {
    size_t index = 0;
    std::string before; // the phrase's text in readable letters, as it stands
    std::string after;  // what the commit is given: each match replaced, typographic marks in their plain forms
};

// Each phrase whose text, in readable letters, holds `find` (matched as a search
// matches) and changes when every match, left to right, is replaced by `with`. The
// originals are not searched: a replace changes only the script's own texts.
[[nodiscard]] std::vector<ReplaceChange> previewReplace(const Workspace& workspace, std::string_view find,
                                                        std::string_view with, SearchOptions options = {});

struct ReplaceRefusal {
    size_t index = 0;
    std::string reason;
};

struct ReplaceOutcome {
    std::vector<size_t> replaced;        // the phrases committed, in the preview's order
    std::vector<ReplaceRefusal> refused; // skipped, each with its reason, in list order
    bool turned = false;                 // the script's font codes were turned first, as RUS does
    std::vector<PhraseChange> changes;   // every text the replace changed, the turned ones too
};

// Commits the changes of a preview. The texts are Windows-1251, so a script still in
// the game's font codes is turned first, and only when some change is taken. A change
// whose phrase no longer reads as the preview's `before` is refused: the preview is
// stale. Nothing changes when every change is refused.
ReplaceOutcome applyReplace(Workspace& workspace, const std::vector<ReplaceChange>& changes);

} // namespace velmora
