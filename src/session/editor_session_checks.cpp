// The editor session's part in the checks: the phrases the "With problems" filter
// keeps, the checks of the text typed into the dialog, and the acceptance of a warning.

#include "edit/phrase_commit.h"
#include "session/editor_session.h"
#include "workspace/file_names.h"

namespace velmora {

std::vector<size_t> EditorSession::problemPhrases(std::string_view check) const
{
    const std::string name = scriptNameInOld(ws_.CurrentPath);
    return velmora::problemPhrases(ws_, original(), name, accepted_, check);
}

std::vector<CheckFinding> EditorSession::checkTypedPhrase(const std::vector<std::string>& lines) const
{
    if (editIndex_ < 0 || size_t(editIndex_) >= ws_.Entries.size())
        return {};
    // Judged as OK will commit it: typographic marks in their plain forms.
    std::vector<std::string> typed = lines;
    (void)prepareLines(typed, openedText_);
    const std::string name = scriptNameInOld(ws_.CurrentPath);
    return typedFindings(ws_, original(), size_t(editIndex_), joinPhraseLines(typed), name, accepted_);
}

AcceptOutcome EditorSession::acceptWarning(int index, std::string_view check)
{
    const std::string name = scriptNameInOld(ws_.CurrentPath);
    AcceptOutcome outcome = index < 0
                                ? AcceptOutcome{AcceptVerdict::NoSuchPhrase, "no phrase is there"}
                                : velmora::acceptWarning(*acceptances_, ws_, original(), name, size_t(index), check);
    port_.showStatus(outcome.message);
    if (outcome.verdict == AcceptVerdict::Accepted) {
        readAcceptances();
        port_.phraseListChanged();
    }
    return outcome;
}

void EditorSession::keepAcceptancesIn(std::unique_ptr<CheckAcceptances> acceptances)
{
    acceptances_ = std::move(acceptances);
    readAcceptances();
    port_.phraseListChanged();
}

void EditorSession::readAcceptances()
{
    accepted_ = ws_.Loaded() ? acceptances_->accepted(scriptNameInOld(ws_.CurrentPath)) : AcceptedChecks{};
}

} // namespace velmora
