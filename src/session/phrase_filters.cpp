/*
 * Sorts a script's phrases into ascending index lists, those still to translate and those with a
 * problem; the second list is the full problem list reduced to one index per phrase.
 */
#include "session/phrase_filters.h"

#include "format/phrase_entry.h"
#include "session/phrase_kind.h"
#include "session/phrase_findings.h"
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
        // Both vectors are read by the same phrase index, and any state but Translated counts as
        // untranslated.
        if (translatable[i] && states[i] != PhraseState::Translated)
            untranslated.push_back(i);
    }
    return untranslated;
}

std::vector<PhraseProblem> phraseProblems(const Workspace& ws, const ScriptOriginal* original, std::string_view script,
                                          const AcceptedChecks& accepted)
{
    std::vector<PhraseProblem> problems;
    const std::vector<std::vector<CheckFinding>> findings =
        phraseFindings(ws, scriptLetters(ws).phrases, original, script, accepted);
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        // A limit problem carries no check row, so acceptance, which is looked up only on
        // findings, never hides it.
        if (auto limit = limitProblem(lineLengths(entryText(ws.Entries[i]), phraseKindOf(ws, i))))
            problems.push_back({i, std::move(*limit)});
        for (const CheckFinding& finding : findings[i]) {
            if (!finding.accepted)
                problems.push_back({i, finding.message, finding.check});
        }
    }
    return problems;
}

std::vector<size_t> problemPhrases(const Workspace& ws, const ScriptOriginal* original, std::string_view script,
                                   const AcceptedChecks& accepted, std::string_view check)
{
    std::vector<size_t> indices;
    for (const PhraseProblem& problem : phraseProblems(ws, original, script, accepted)) {
        // An empty `check` keeps every problem; a named one also drops limit problems, which have
        // no id to match.
        if (!check.empty() && (!problem.check || problem.check->id != check))
            continue;
        // Problems arrive in phrase order, so comparing with the last index removes repeats: 2, 2,
        // 5 gives 2, 5.
        if (indices.empty() || indices.back() != problem.index)
            indices.push_back(problem.index);
    }
    return indices;
}

} // namespace velmora
