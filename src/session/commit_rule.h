#pragma once

// The one rule for every change of a phrase: the dialog's OK, `velmora apply`,
// `velmora import` and the fuzzers all commit through it. A text is taken only when
// the script, saved and loaded again, would give it back as the same phrase, with
// every other phrase and every offset as the commit left them. What is refused
// changes nothing and comes with a reason a translator understands.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/new_text.h"
#include "session/phrase_check.h"
#include "workspace/workspace.h"

namespace velmora {

struct PhraseEdit {
    size_t index = 0;
    // The dialog's lines; a last empty line stands for a line break that ends the text.
    std::vector<std::string> lines;
};

struct CommitRefusal {
    size_t edit = 0; // the edit's place in the batch
    RuleBreak kind = RuleBreak::ChangesScript;
    std::string reason;
};

// Commits the edits in order, all of them or, when any is refused, none: the
// workspace is then as it was, and each refused edit has its reason. The batch is
// verified with one trial Save and load; only when that fails are the edits tried one
// by one to find which of them is at fault.
[[nodiscard]] std::vector<CommitRefusal> commitEdits(Workspace& workspace, std::span<const PhraseEdit> edits);

// One edit, as the dialog's OK commits it.
[[nodiscard]] std::optional<CommitRefusal> commitEdit(Workspace& workspace, const PhraseEdit& edit);

// An edit from outside the dialog (apply, import) after the new-text step: each line
// with its typographic marks in their plain forms and the characters the game would
// draw as other letters kept out, the phrase's own bytes kept as they were.
struct PreparedEdit {
    PhraseEdit edit;
    NewText reports; // its text unused; kept-out bytes mean the edit must not be committed
};

[[nodiscard]] PreparedEdit prepareEdit(const Workspace& workspace, PhraseEdit edit);

} // namespace velmora
