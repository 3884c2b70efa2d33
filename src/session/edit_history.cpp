/*
 * Keeps the session's changes as one list of steps with a cursor, done_: the steps before it are
 * done, those from it on are undone. Recording cuts off the undone tail and appends. Undo and redo
 * only move the cursor and hand the step to take(), which writes the texts of one side, and the
 * offset tables if the step holds them, back into the workspace.
 */
#include "session/edit_history.h"

#include "format/phrase_entry.h"

namespace velmora {

OffsetTables tablesOf(const PhraseTexts& texts)
{
    return OffsetTables{texts.PhraseOffsets, texts.AddressTable, texts.OffsetOverflow};
}

void EditHistory::record(std::string description, std::vector<PhraseChange> changes, OffsetTables before,
                         const Workspace& after)
{
    Step step{std::move(description), std::move(changes), {}, {}};
    OffsetTables now = tablesOf(after);
    if (before != now) {
        step.tablesBefore = std::move(before);
        step.tablesAfter = std::move(now);
    }
    // With five steps and done_ at 3, steps 3 and 4 go and the new one lands at index 3, leaving
    // done_ at 4.
    steps_.resize(done_);
    steps_.push_back(std::move(step));
    done_ = steps_.size();
}

std::vector<PhraseChange> EditHistory::doneChanges() const
{
    std::vector<PhraseChange> changes;
    for (size_t step = 0; step < done_; ++step)
        changes.insert(changes.end(), steps_[step].changes.begin(), steps_[step].changes.end());
    return changes;
}

std::string EditHistory::undoDescription() const
{
    return canUndo() ? steps_[done_ - 1].description : std::string();
}

std::string EditHistory::redoDescription() const
{
    return canRedo() ? steps_[done_].description : std::string();
}

EditHistory::Taken EditHistory::take(const Step& step, Workspace& ws, bool forward)
{
    Taken taken{step.description, {}};
    for (const PhraseChange& change : step.changes) {
        if (change.index >= ws.Entries.size())
            continue;
        std::string& entry = ws.Entries[change.index];
        // The no-clean state is read from the entry as it stands now, before the assignment
        // replaces it.
        entry = makeEntry(forward ? change.after : change.before, isNoCleanEntry(entry));
        taken.phrases.push_back(change.index);
    }
    // Both tables are empty when the step moved no offset; the workspace then keeps the ones it
    // has.
    if (const std::optional<OffsetTables>& tables = forward ? step.tablesAfter : step.tablesBefore) {
        ws.PhraseOffsets = tables->phraseOffsets;
        ws.AddressTable = tables->addressTable;
        ws.OffsetOverflow = tables->offsetOverflow;
    }
    return taken;
}

std::optional<EditHistory::Taken> EditHistory::undo(Workspace& ws)
{
    if (!canUndo())
        return std::nullopt;
    // The cursor moves first: from 3 it drops to 2, the index of the last step done.
    --done_;
    return take(steps_[done_], ws, false);
}

std::optional<EditHistory::Taken> EditHistory::redo(Workspace& ws)
{
    if (!canRedo())
        return std::nullopt;
    ++done_;
    // After the increment the step to redo lies just below the cursor.
    return take(steps_[done_ - 1], ws, true);
}

void EditHistory::clear()
{
    steps_.clear();
    done_ = 0;
}

} // namespace velmora
