/*
 * Plans a fill and words it as a change request, leaving the workspace itself as it is. The number
 * of translations the memory gives for a phrase's kind and original decides: one becomes an edit,
 * more go to the undecided, none leaves the phrase out of the plan.
 */
#include "project/phrase_fill.h"

#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "session/phrase_kind.h"
#include "session/phrase_states.h"

namespace velmora {

FillPlan planFill(const GameMemory& memory, const Workspace& ws, const ScriptOriginal* original)
{
    FillPlan plan;
    const std::vector<PhraseState> states = phraseStates(ws.Entries, original);
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i] != PhraseState::Untouched && states[i] != PhraseState::Decoded)
            continue;
        const PhraseKind kind = phraseKindOf(ws, i);
        // `original` is read untested: this counts on phraseStates giving neither state without
        // one.
        std::string text = memoryText(entryText(original->decoded[i]), kind);
        std::vector<TextUse> translations = memory.translationsOf(kind, text);
        if (translations.size() == 1)
            plan.edits.push_back({i, splitPhraseLines(translations.front().text), EditText::Exact});
        else if (translations.size() > 1)
            plan.undecided.push_back({i, kind, std::move(text), std::move(translations)});
    }
    return plan;
}

ChangeRequest fillRequest(const FillPlan& plan)
{
    return ChangeRequest{plan.edits, ChangeKind::Fill, ChangePolicy::EachOnItsOwn, true};
}

} // namespace velmora
