#include "session/phrase_replace.h"

#include <algorithm>

#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "format/new_text.h"
#include "session/commit_rule.h"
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
    for (std::string& line : lines) {
        NewText prepared = prepareNewText(line, held);
        if (!prepared.keptOut.empty())
            return std::nullopt;
        line = std::move(prepared.text);
    }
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
    Workspace work = ws;
    outcome.turned = holdsFontCodes(work) && SwitchCodePage(work) > 0;

    std::vector<PhraseEdit> edits;
    std::vector<bool> changing(work.Entries.size(), false);
    for (const ReplaceChange& change : changes) {
        // A second change of the same phrase was made from the text the first one changes.
        if (change.index >= work.Entries.size() || changing[change.index] ||
            entryText(work.Entries[change.index]) != change.before) {
            outcome.refused.push_back({change.index, "the phrase changed since the preview"});
            continue;
        }
        PreparedEdit prepared = prepareEdit(work, PhraseEdit{change.index, splitPhraseLines(change.after)});
        if (!prepared.reports.keptOut.empty()) {
            outcome.refused.push_back({change.index, keptOutText(prepared.reports.keptOut)});
            continue;
        }
        changing[change.index] = true;
        edits.push_back(std::move(prepared.edit));
    }

    // The rule takes a batch whole or not at all: the edits it refuses leave the batch,
    // and the rest is tried again. Each round takes one edit out at least.
    while (!edits.empty()) {
        const std::vector<CommitRefusal> refusals = commitEdits(work, edits);
        if (refusals.empty())
            break;
        std::vector<bool> out(edits.size(), false);
        for (const CommitRefusal& refusal : refusals) {
            outcome.refused.push_back({edits[refusal.edit].index, refusal.reason});
            out[refusal.edit] = true;
        }
        std::vector<PhraseEdit> left;
        for (size_t e = 0; e < edits.size(); ++e) {
            if (!out[e])
                left.push_back(std::move(edits[e]));
        }
        edits = std::move(left);
    }
    std::stable_sort(outcome.refused.begin(), outcome.refused.end(),
                     [](const ReplaceRefusal& a, const ReplaceRefusal& b) { return a.index < b.index; });
    if (edits.empty()) {
        outcome.turned = false;
        return outcome;
    }
    for (const PhraseEdit& edit : edits)
        outcome.replaced.push_back(edit.index);
    ws = std::move(work);
    return outcome;
}

} // namespace velmora
