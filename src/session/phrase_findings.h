#pragma once

// The checks of phrase_checks.h on every phrase of a loaded script, with the
// translator's acceptances: what the grid, its filter, `velmora check`, import and
// `velmora accept` list. A phrase is held against its original where it is translated
// from one; what the game would make of it is judged for every phrase.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/check_acceptances.h"
#include "session/phrase_checks.h"
#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {

// Which bytes of the script the game will read.
enum class ScriptBytes {
    AsSaved, // the phrases as Save will write them: the editor, import
    AsRead,  // the file as it was read (`velmora check`): a leading я there may be "return"
};

// The phrase as the checks read it and an acceptance keeps it: in readable letters,
// a body phrase's leading я as я.
[[nodiscard]] std::string checkedText(const Workspace& workspace, size_t index, PhraseLetters letters);

// Every failing check of each entry of the phrase list, in the table's order; a
// warning accepted for the phrase's text as it is now is marked so. `letters`: the
// phrases' letters in the script (scriptLetters), which the caller has at hand;
// `script`: the script's name in old/, as the acceptances name it.
[[nodiscard]] std::vector<std::vector<CheckFinding>>
phraseFindings(const Workspace& workspace, const std::vector<PhraseLetters>& letters, const ScriptOriginal* original,
               std::string_view script, const AcceptedChecks& accepted, ScriptBytes bytes = ScriptBytes::AsSaved);

// The failing checks of `typed` (Windows-1251, lines parted by LineSeparator) as
// entry `index`'s text: what the Edit Phrase dialog shows as the translator types.
[[nodiscard]] std::vector<CheckFinding> typedFindings(const Workspace& workspace, const ScriptOriginal* original,
                                                      size_t index, std::string_view typed, std::string_view script,
                                                      const AcceptedChecks& accepted);

enum class AcceptVerdict {
    Accepted,
    AlreadyAccepted, // the same text's acceptance is kept already
    UnknownCheck,    // no check has the id
    NotAWarning,     // a problem is mended, not accepted
    NoSuchPhrase,
    Passes,  // the phrase does not fail the check: nothing to accept
    NotKept, // the store refused it
};

struct AcceptOutcome {
    AcceptVerdict verdict = AcceptVerdict::Accepted;
    std::string message; // for the translator, UTF-8
};

// Accepts the failing warning `check` of entry `index` for the phrase's text as it is now.
[[nodiscard]] AcceptOutcome acceptWarning(CheckAcceptances& acceptances, const Workspace& workspace,
                                          const ScriptOriginal* original, std::string_view script, size_t index,
                                          std::string_view check);

} // namespace velmora
