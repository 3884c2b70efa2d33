#pragma once

// The one change of a script's phrases: the dialog's OK and its neighbour keys,
// replace, a revert, RUS, `velmora apply`, `velmora import` and the fuzzers all change
// a phrase through it, and nothing else does. It turns a script still in the game's
// font codes when new text asks for it, takes typed text through the same step as the
// dialog's memo, holds the lines to the lines rule, proves the result with one trial
// Save and load, and commits: a text is taken only when the script, saved and loaded
// again, gives it back as the same phrase, with every other phrase and offset as the
// commit left them. It returns what changed and what was refused, with reasons a
// translator understands; undo, the history and the windows listen to that list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/new_text.h"
#include "session/phrase_check.h"
#include "workspace/workspace.h"

namespace velmora {

struct ScriptOriginal;

// Where a change comes from, as the phrase's history names it.
enum class ChangeKind {
    Dialog,  // the Edit Phrase dialog's OK
    Replace, // Edit > Replace
    Revert,  // a phrase given its original back
    Rus,     // the turn from the game's font codes into Windows-1251 letters
    Apply,   // velmora apply
    Import,  // velmora import of an exchange file
    Fill,    // filled in from the translation memory
    Update,  // a newer game taken in
    Outside, // found in the file, explained by no record: another program, or a record lost
};

// "dialog", "replace", "revert", "rus", "apply", "import", "fill", "update", "outside":
// the history's words.
[[nodiscard]] std::string_view changeKindName(ChangeKind kind);
[[nodiscard]] std::optional<ChangeKind> changeKindNamed(std::string_view name);

enum class ChangePolicy {
    AllOrNone,    // one refused edit refuses them all: the dialog, apply
    EachOnItsOwn, // a refused edit is reported and the others are committed: replace, import
};

enum class EditText {
    Typed,    // a translator's text: marks take their plain forms, letters the font lacks are kept out
    Exact,    // bytes to commit as they are
    Original, // the phrase's original, in the script's letter form after the change
};

struct PhraseEdit {
    size_t index = 0;
    // The dialog's lines; a last empty line stands for a line break that ends the text.
    // Unused for an Original edit.
    std::vector<std::string> lines;
    EditText text = EditText::Exact;
};

struct ChangeRequest {
    std::vector<PhraseEdit> edits;
    ChangeKind kind = ChangeKind::Dialog;
    ChangePolicy policy = ChangePolicy::AllOrNone;
    // Turn the phrases still in the game's font codes even when no edit asks for it.
    bool turn = false;
    // What an Original edit gives back; null when the script has none.
    const ScriptOriginal* original = nullptr;
};

// A phrase's text before and after the change, without the entry's prefix.
struct PhraseChange {
    size_t index = 0;
    std::string before;
    std::string after;
    ChangeKind kind = ChangeKind::Dialog; // Rus for a phrase only turned along

    friend bool operator==(const PhraseChange&, const PhraseChange&) = default;
};

struct CommitRefusal {
    size_t edit = 0; // the edit's place in the request
    RuleBreak kind = RuleBreak::ChangesScript;
    std::string reason;
};

// What the typed-text step replaced or warns of in a committed edit.
struct EditNote {
    size_t edit = 0;
    NewText reports;
};

struct ChangeOutcome {
    std::vector<PhraseChange> changes;   // in list order
    std::vector<CommitRefusal> refusals; // in the order of the edits
    std::vector<EditNote> notes;         // of committed edits, in their order
    size_t turned = 0;                   // phrases turned from the game's font codes first

    [[nodiscard]] bool refused() const { return !refusals.empty(); }
};

[[nodiscard]] ChangeOutcome changeScript(Workspace& document, const ChangeRequest& request);

// The typed-text step on each of `lines` for a phrase that holds `held`: nothing to do
// for lines that give the phrase back as it is.
[[nodiscard]] NewText prepareLines(std::vector<std::string>& lines, std::string_view held);

} // namespace velmora
