// The editor session's part in the originals: orig/ kept on a load and before a
// Save, the phrase states, and a revert.

#include "session/editor_session.h"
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
    original_ = readOriginal(name);
}

std::vector<PhraseState> EditorSession::phraseStates() const
{
    return velmora::phraseStates(ws_.Entries, original_ ? &*original_ : nullptr);
}

std::optional<CommitRefusal> EditorSession::revertPhrase(int index)
{
    if (index < 0)
        return CommitRefusal{0, RuleBreak::NoSuchPhrase, "no phrase is there"};
    const std::optional<PhraseEdit> edit = revertEdit(ws_, original_ ? &*original_ : nullptr, size_t(index));
    if (!edit)
        return CommitRefusal{0, RuleBreak::NoSuchPhrase, "the phrase has no original in " + std::string(OrigFolder)};
    const PhraseSnapshot before = snapshotOf(ws_);
    if (auto refused = commitEdit(ws_, *edit))
        return refused;
    changed("the revert of phrase " + std::to_string(index), before);
    return std::nullopt;
}

} // namespace velmora
