#pragma once

// The check of a script before it ships: it loads without error; an unchanged Save
// would reproduce it byte for byte; Generate finds no control-byte mismatch; its
// phrases keep the Edit Phrase dialog's limits; none of them holds what the game
// reads otherwise than the editor shows it, nor fails another check of
// phrase_checks.h that is a problem (a warning is listed); which letters it holds (docs/letters.md),
// with the phrases a mixed script leaves in doubt; and how many of its phrases are in
// Windows-1251 letters already, and how many are translated against the original
// in orig/. Nothing is written. One script is one step, so a caller can show progress.
//
// A script outside old/ in the game's font codes is a game-ready copy (new/, or any
// folder of copies): its letters are read through the game's font and held against
// the translator's text in old/ + its name, and what the game will draw otherwise
// ("#", "@", a symbol at 80..BF) is a hazard, as in the script itself.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/letter_form.h"
#include "project/kept_originals.h"
#include "session/check_acceptances.h"
#include "session/phrase_checks.h"
#include "session/phrase_states.h"

namespace velmora {

struct PhraseFinding {
    size_t index = 0;
    uint32_t offset = 0; // of the phrase in the script; 0 for a raw text file
    std::string problem;
};

// A check of phrase_checks.h that a phrase fails.
struct PhraseCheckFinding {
    size_t index = 0;
    uint32_t offset = 0;
    CheckFinding finding;
};

struct ScriptCheck {
    std::string script;
    std::string unreadable;  // the file cannot be read: the system's reason
    std::string scriptError; // the load met an error: what the log says
    size_t logLines = 0;
    // Where an unchanged Save would first change the file, or why it would stop.
    std::optional<std::string> roundTrip;
    std::optional<uint32_t> roundTripOffset;
    size_t generateMismatches = 0;
    std::optional<std::string> generateFault;
    std::vector<PhraseFinding> overLimits;
    // What the check "game-letters" says, and for a game-ready copy what the game draws
    // otherwise than the translator wrote: one line each.
    std::vector<PhraseFinding> hazards;
    // Every failing check of every phrase, in list order, the accepted warnings marked.
    std::vector<PhraseCheckFinding> checks;
    LetterForm letters = LetterForm::None;
    // The ambiguous phrases of a mixed script: Generate maps them as Windows-1251
    // letters, which may be wrong.
    std::vector<PhraseFinding> ambiguous;
    // A game-ready copy: the script of old/ its phrases were held against, and what the
    // game draws otherwise than that script says (among the hazards too).
    std::optional<std::string> copyOf;
    std::vector<PhraseFinding> copyHazards;
    size_t phrases = 0;
    size_t cyrillicPhrases = 0;   // in Windows-1251 letters
    TranslationProgress progress; // against orig/ + the script's name

    [[nodiscard]] bool loaded() const { return unreadable.empty() && scriptError.empty(); }
    [[nodiscard]] bool hasProblem() const;
    // The failing warnings, and those of them the translator accepted.
    [[nodiscard]] size_t warnings() const;
    [[nodiscard]] size_t acceptedWarnings() const;
};

// Checks folder + name; `folder` ends with "/". The original is orig/ + name, wherever
// the script is; `accepted` holds the translator's acceptances of the script `name`.
[[nodiscard]] ScriptCheck checkScript(const std::string& folder, const std::string& name,
                                      const WorkspaceFolder& workspace = {}, const AcceptedChecks& accepted = {});

// The same, with the original from `originals`, which a check of many scripts shares.
[[nodiscard]] ScriptCheck checkScript(const std::string& folder, const std::string& name,
                                      const KeptOriginals& originals, const AcceptedChecks& accepted);

} // namespace velmora
