#include "session/edit_history.h"

namespace velmora {

PhraseSnapshot snapshotOf(const Workspace& ws)
{
    return PhraseSnapshot{ws.Entries, ws.PhraseOffsets, ws.AddressTable, ws.OffsetOverflow};
}

void EditHistory::record(std::string description, const PhraseSnapshot& before, const Workspace& after)
{
    Step step;
    step.description = std::move(description);
    // A change never adds or drops an entry; the loop stays within both all the same.
    for (size_t i = 0; i < before.entries.size() && i < after.Entries.size(); ++i) {
        if (before.entries[i] != after.Entries[i])
            step.entries.push_back({i, before.entries[i], after.Entries[i]});
    }
    if (before.phraseOffsets != after.PhraseOffsets || before.addressTable != after.AddressTable ||
        before.offsetOverflow != after.OffsetOverflow) {
        step.tablesBefore = Tables{before.phraseOffsets, before.addressTable, before.offsetOverflow};
        step.tablesAfter = Tables{after.PhraseOffsets, after.AddressTable, after.OffsetOverflow};
    }
    steps_.resize(done_);
    steps_.push_back(std::move(step));
    done_ = steps_.size();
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
    for (const EntryChange& change : step.entries) {
        if (change.index >= ws.Entries.size())
            continue;
        ws.Entries[change.index] = forward ? change.after : change.before;
        taken.phrases.push_back(change.index);
    }
    if (const std::optional<Tables>& tables = forward ? step.tablesAfter : step.tablesBefore) {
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
    --done_;
    return take(steps_[done_], ws, false);
}

std::optional<EditHistory::Taken> EditHistory::redo(Workspace& ws)
{
    if (!canRedo())
        return std::nullopt;
    ++done_;
    return take(steps_[done_ - 1], ws, true);
}

void EditHistory::clear()
{
    steps_.clear();
    done_ = 0;
}

} // namespace velmora
