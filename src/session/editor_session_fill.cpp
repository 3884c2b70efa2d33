// The editor session's part in Fill Identical Originals: the fill of the script shown
// as one step of the history.

#include "session/editor_session.h"

#include <algorithm>

namespace velmora {

ChangeOutcome EditorSession::fillPhrases(const ChangeRequest& fill)
{
    if (fill.edits.empty())
        return {};
    OffsetTables before = tablesOf(ws_);
    ChangeOutcome outcome = change(fill);
    if (outcome.changes.empty())
        return outcome;
    const auto filled =
        size_t(std::count_if(outcome.changes.begin(), outcome.changes.end(),
                             [](const PhraseChange& change) { return change.kind == ChangeKind::Fill; }));
    changed("the fill of " + std::to_string(filled) + (filled == 1 ? " phrase" : " phrases"), outcome.changes,
            std::move(before));
    return outcome;
}

} // namespace velmora
