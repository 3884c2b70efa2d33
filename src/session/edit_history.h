#pragma once

// Undo and redo of the changes to the phrases since the script was loaded or saved:
// each commit, revert, RUS and replace is one step. A step keeps only what the change
// reported, the texts it changed, and the offset tables when they moved, so that a
// long session of small commits on a large script holds little.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/script_change.h"
#include "workspace/workspace.h"

namespace velmora {

// The tables a change may move, taken before it.
struct OffsetTables {
    std::vector<uint16_t> phraseOffsets;
    std::vector<uint16_t> addressTable;
    bool offsetOverflow = false;

    friend bool operator==(const OffsetTables&, const OffsetTables&) = default;
};

[[nodiscard]] OffsetTables tablesOf(const PhraseTexts& texts);

class EditHistory {
public:
    // Records a change as one step: its list of changes, the tables before it, and the
    // workspace as it is now; drops the steps undone before it. A step that changed
    // nothing is a step too: the entry was rebuilt, and it counts as a change until it
    // is undone.
    void record(std::string description, std::vector<PhraseChange> changes, OffsetTables before,
                const Workspace& after);

    [[nodiscard]] bool canUndo() const { return done_ > 0; }
    // The changes of the steps done, in the order they were made: what a Save brings to
    // the file. An undone step's changes are not among them; redone, they are again.
    [[nodiscard]] std::vector<PhraseChange> doneChanges() const;
    [[nodiscard]] bool canRedo() const { return done_ < steps_.size(); }
    // "the commit of phrase 12": the step that undo, or redo, would take; empty when none.
    [[nodiscard]] std::string undoDescription() const;
    [[nodiscard]] std::string redoDescription() const;

    struct Taken {
        std::string description;
        std::vector<size_t> phrases; // the entries whose texts it changed, in list order
    };
    // Gives the workspace back its phrases and tables as they were before the last step
    // done, or after the next step undone. Nothing, changing nothing, when there is none.
    std::optional<Taken> undo(Workspace& workspace);
    std::optional<Taken> redo(Workspace& workspace);

    // Forgets every step: the script was loaded, saved or its changes discarded.
    void clear();

private:
    struct Step {
        std::string description;
        std::vector<PhraseChange> changes;
        // Only when the step moved them: a RUS moves no offset.
        std::optional<OffsetTables> tablesBefore;
        std::optional<OffsetTables> tablesAfter;
    };

    static Taken take(const Step& step, Workspace& workspace, bool forward);

    std::vector<Step> steps_;
    size_t done_ = 0; // steps_[0, done_) are done, the rest undone
};

} // namespace velmora
