// The editor session's part in the originals: orig/ kept on a load and before a
// Save, the phrase states and the grid's rows, the original of the phrase being edited,
// the way to the next phrase not translated, and a revert.

#include "session/editor_session.h"

#include <algorithm>

#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "workspace/file_names.h"

namespace velmora {

void EditorSession::keepOriginal()
{
    original_.reset();
    if (!ws_.Loaded())
        return;
    const std::string name = scriptNameInOld(ws_.CurrentPath);
    // InputImage is the script as read: a commit never changes it, so before a Save it
    // is still what the load found.
    (void)keeper_.keep(name, ws_.InputImage);
    original_ = originals_.read(name, folder_);
    if (original_ && std::any_of(settled_.begin(), settled_.end(),
                                 [&](size_t index) { return original_->outdated.count(index) != 0; })) {
        auto settled = std::make_shared<ScriptOriginal>(*original_);
        for (size_t index : settled_)
            settled->outdated.erase(index);
        original_ = std::move(settled);
    }
    // What the list shows of each phrase is held against the original.
    port_.phraseListChanged();
}

void EditorSession::settleOutdated(size_t index)
{
    if (!original_ || original_->outdated.count(index) == 0)
        return;
    settled_.insert(index);
    auto settled = std::make_shared<ScriptOriginal>(*original_);
    settled->outdated.erase(index);
    original_ = std::move(settled);
}

void EditorSession::keepMarks()
{
    const std::string name = scriptNameInOld(ws_.CurrentPath);
    if (auto error = keepHoldingMarks(name, ws_.Entries, settled_, folder_)) {
        port_.appendLog("The outdated marks could not be brought up to the Save: " + error->message());
        return;
    }
    settled_.clear();
}

std::vector<PhraseState> EditorSession::phraseStates() const
{
    return velmora::phraseStates(ws_.Entries, original());
}

std::vector<PhraseRow> EditorSession::phraseRows() const
{
    const std::string name = scriptNameInOld(ws_.CurrentPath);
    return velmora::phraseRows(ws_, original(), name, accepted_);
}

std::optional<std::vector<std::string>> EditorSession::openPhraseOriginal() const
{
    const int index = editIndex_;
    // The same condition as the states': with other phrase counts no phrase has its original.
    if (!original_ || index < 0 || original_->decoded.size() != ws_.Entries.size() ||
        size_t(index) >= ws_.Entries.size())
        return std::nullopt;
    return splitPhraseLines(entryText(original_->decoded[size_t(index)]));
}

std::optional<PhraseKind> EditorSession::openPhraseKind() const
{
    if (editIndex_ < 0 || size_t(editIndex_) >= ws_.Entries.size())
        return std::nullopt;
    return phraseKindOf(ws_, size_t(editIndex_));
}

std::optional<int> EditorSession::neighbourPhrase(int from, PhraseStep step) const
{
    const int count = int(ws_.Entries.size());
    if (from < 0 || from >= count)
        return std::nullopt;
    if (step == PhraseStep::Previous)
        return from > 0 ? std::optional<int>(from - 1) : std::nullopt;
    if (step == PhraseStep::Next)
        return from + 1 < count ? std::optional<int>(from + 1) : std::nullopt;
    for (size_t index : velmora::untranslatedPhrases(ws_, original())) {
        if (index > size_t(from))
            return int(index);
    }
    return std::nullopt;
}

std::optional<CommitRefusal> EditorSession::revertPhrase(int index)
{
    if (index < 0)
        return CommitRefusal{0, RuleBreak::NoSuchPhrase, "no phrase is there"};
    OffsetTables before = tablesOf(ws_);
    ChangeRequest request{{{size_t(index), {}, EditText::Original}}, ChangeKind::Revert};
    request.original = original();
    ChangeOutcome outcome = change(request);
    if (outcome.refused())
        return std::move(outcome.refusals.front());
    changed("the revert of phrase " + std::to_string(index), std::move(outcome.changes), std::move(before));
    port_.showStatus("Phrase " + std::to_string(index) + " has its original back.");
    return std::nullopt;
}

} // namespace velmora
