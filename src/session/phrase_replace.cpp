#include "session/phrase_replace.h"

#include <algorithm>

#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "workspace/script_letters.h"

namespace velmora {

namespace {

// `text` with each match of `needle` in `folded` (the same text folded) replaced.
std::string replaced(std::string_view text, std::string_view folded, std::string_view needle, std::string_view with)
{
    std::string result;
    size_t from = 0;
    for (size_t at = folded.find(needle); at != std::string_view::npos; at = folded.find(needle, from)) {
        result.append(text.substr(from, at - from));
        result.append(with);
        from = at + needle.size();
    }
    result.append(text.substr(from));
    return result;
}

// `text` as the dialog takes typed text: marks in their plain forms, the bytes the
// phrase held (`held`) kept as they were. Nothing when a character must be kept out:
// the preview then shows the text as asked, and the apply says why it is refused.
std::optional<std::string> preparedText(std::string_view text, std::string_view held)
{
    std::vector<std::string> lines = splitPhraseLines(text);
    if (!prepareLines(lines, held).keptOut.empty())
        return std::nullopt;
    return joinPhraseLines(lines);
}

} // namespace

std::vector<ReplaceChange> previewReplace(const Workspace& ws, std::string_view find, std::string_view with,
                                          SearchOptions options)
{
    std::vector<ReplaceChange> changes;
    const std::string needle = foldForSearch(find, options);
    if (needle.empty())
        return changes;
    std::vector<std::string> texts = readablePhrases(ws);
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string& before = texts[i];
        const std::string folded = foldForSearch(before, options);
        if (folded.find(needle) == std::string::npos)
            continue;
        std::string after = replaced(before, folded, needle, with);
        if (std::optional<std::string> prepared = preparedText(after, before))
            after = std::move(*prepared);
        if (after != before)
            changes.push_back({i, std::move(before), std::move(after)});
    }
    return changes;
}

ReplaceOutcome applyReplace(Workspace& ws, const std::vector<ReplaceChange>& changes)
{
    ReplaceOutcome outcome;
    // A change is made from the text the preview showed, in readable letters.
    const std::vector<std::string> readable = readablePhrases(ws);
    ChangeRequest request{{}, ChangeKind::Replace, ChangePolicy::EachOnItsOwn};
    std::vector<bool> changing(ws.Entries.size(), false);
    for (const ReplaceChange& change : changes) {
        // A second change of the same phrase was made from the text the first one changes.
        if (change.index >= ws.Entries.size() || changing[change.index] || readable[change.index] != change.before) {
            outcome.refused.push_back({change.index, "the phrase changed since the preview"});
            continue;
        }
        changing[change.index] = true;
        request.edits.push_back({change.index, splitPhraseLines(change.after), EditText::Typed});
    }
    ChangeOutcome changed = changeScript(ws, request);
    for (const CommitRefusal& refusal : changed.refusals)
        outcome.refused.push_back({request.edits[refusal.edit].index, std::move(refusal.reason)});
    std::stable_sort(outcome.refused.begin(), outcome.refused.end(),
                     [](const ReplaceRefusal& a, const ReplaceRefusal& b) { return a.index < b.index; });
    std::vector<bool> refused(request.edits.size(), false);
    for (const CommitRefusal& refusal : changed.refusals)
        refused[refusal.edit] = true;
    for (size_t e = 0; e < request.edits.size(); ++e) {
        if (!refused[e])
            outcome.replaced.push_back(request.edits[e].index);
    }
    outcome.turned = changed.turned > 0;
    outcome.changes = std::move(changed.changes);
    return outcome;
}

} // namespace velmora
