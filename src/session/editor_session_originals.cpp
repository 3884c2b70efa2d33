// The editor session's part in the originals: orig/ kept on a load and before a
// Save, the phrase states and the grid's rows, and a revert.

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
    // What the list shows of each phrase is held against the original.
    port_.phraseListChanged();
}

std::vector<PhraseState> EditorSession::phraseStates() const
{
    return velmora::phraseStates(ws_.Entries, original_ ? &*original_ : nullptr);
}

std::vector<PhraseRow> EditorSession::phraseRows() const
{
    return velmora::phraseRows(ws_, original_ ? &*original_ : nullptr);
}

TranslationProgress EditorSession::progress() const
{
    return translationProgress(ws_, original_ ? &*original_ : nullptr);
}

std::optional<CommitRefusal> EditorSession::revertPhrase(int index)
{
    if (index < 0)
        return CommitRefusal{0, RuleBreak::NoSuchPhrase, "no phrase is there"};
    const std::optional<PhraseEdit> edit = revertEdit(ws_, original_ ? &*original_ : nullptr, size_t(index));
    if (!edit)
        return CommitRefusal{0, RuleBreak::NoSuchPhrase, "the phrase has no original in " + std::string(OrigFolder)};
    if (auto refused = commitEdit(ws_, *edit))
        return refused;
    port_.phraseListChanged();
    modified_ = true;
    port_.showStatus("Phrase " + std::to_string(index) + " has its original back.");
    return std::nullopt;
}

} // namespace velmora
