#pragma once

// One table of texts for the commit rule, run through every path that commits a
// phrase (the session, the dialog, velmora apply and velmora import), each of which
// must come to the same verdict.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/script_change.h"

namespace velmora::testing {

struct CommitCase {
    const char* name;
    size_t index;
    std::vector<std::string> lines;
    std::optional<RuleBreak> refusal; // nothing: taken
};

// Menu items "Yes" and "No" (0, 1); "Hello" + line break + "there" (2) and "Bye"
// (3), one run split by a phrase break; "Ends" with a line break that ends its run
// (4), and a run of its own right after it that begins with a line break (5).
[[nodiscard]] std::vector<uint8_t> commitCaseScript();

[[nodiscard]] const std::vector<CommitCase>& commitCases();

// The rule's reason for the case, committed alone to the freshly loaded script;
// empty when the rule takes it.
[[nodiscard]] std::string ruleReason(const CommitCase& c);

// The edits' bytes committed through the one change, all or none, as the dialog's OK
// commits them: the refusals, each with its edit's place.
[[nodiscard]] std::vector<CommitRefusal> commitEdits(Workspace& workspace, std::vector<PhraseEdit> edits);
[[nodiscard]] std::optional<CommitRefusal> commitEdit(Workspace& workspace, PhraseEdit edit);

} // namespace velmora::testing
