#include "session/phrase_filters.h"

#include "format/phrase_entry.h"
#include "session/phrase_kind.h"
#include "session/phrase_problems.h"
#include "session/phrase_states.h"
#include "workspace/script_letters.h"

namespace velmora {

std::vector<size_t> untranslatedPhrases(const Workspace& ws, const ScriptOriginal* original)
{
    const std::vector<PhraseState> states = phraseStates(ws.Entries, original);
    const std::vector<bool> translatable = translatablePhrases(ws, original);
    std::vector<size_t> untranslated;
    for (size_t i = 0; i < states.size(); ++i) {
        if (translatable[i] && states[i] != PhraseState::Translated)
            untranslated.push_back(i);
    }
    return untranslated;
}

std::vector<PhraseProblem> phraseProblems(const Workspace& ws)
{
    std::vector<PhraseProblem> problems;
    const std::vector<PhraseLetters> letters = scriptLetters(ws).phrases;
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        const std::string_view text = entryText(ws.Entries[i]);
        const PhraseKind kind = phraseKindOf(ws, i);
        for (std::string& problem : velmora::phraseProblems(text, kind, letters[i]))
            problems.push_back({i, std::move(problem)});
    }
    return problems;
}

std::vector<size_t> problemPhrases(const Workspace& ws)
{
    std::vector<size_t> indices;
    for (const PhraseProblem& problem : phraseProblems(ws)) {
        if (indices.empty() || indices.back() != problem.index)
            indices.push_back(problem.index);
    }
    return indices;
}

} // namespace velmora
