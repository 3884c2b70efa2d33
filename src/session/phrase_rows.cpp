/*
 * Builds one row for each entry by joining lists that share the entry's index: letters, findings,
 * states and the need for translation. The progress counts are then taken from finished rows, with
 * no second look at the script.
 */
#include "session/phrase_rows.h"

#include <algorithm>

#include "format/phrase_entry.h"
#include "session/phrase_findings.h"
#include "session/phrase_kind.h"
#include "session/phrase_problems.h"
#include "workspace/script_letters.h"

namespace velmora {

bool PhraseRow::marked() const
{
    // Accepted warnings stay in the row but do not mark it by themselves.
    return !problems.empty() ||
           std::any_of(warnings.begin(), warnings.end(), [](const CheckFinding& warning) { return !warning.accepted; });
}

std::vector<PhraseRow> phraseRows(const Workspace& ws, const ScriptOriginal* original, std::string_view script,
                                  const AcceptedChecks& accepted)
{
    const std::vector<PhraseLetters> letters = scriptLetters(ws).phrases;
    std::vector<std::vector<CheckFinding>> findings = phraseFindings(ws, letters, original, script, accepted);
    const std::vector<PhraseState> states = phraseStates(ws.Entries, original);
    const std::vector<bool> needs = translatablePhrases(ws, original);
    std::vector<PhraseRow> rows(ws.Entries.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        PhraseRow& row = rows[i];
        const std::string_view text = entryText(ws.Entries[i]);
        const PhraseKind kind = phraseKindOf(ws, i);
        row.text = readableText(text, letters[i]);
        // Unknown is the state in which `original` is not read, so a null one is not touched.
        if (states[i] != PhraseState::Unknown)
            row.original = std::string(entryText(original->decoded[i]));
        row.kind = kind;
        row.lineLengths = lineLengths(text, kind);
        // Judged before the trailing empty line is dropped below: "ab" and a line break measure
        // {2, 0} here, and the row keeps {2}.
        if (auto limit = limitProblem(row.lineLengths))
            row.problems.push_back(std::move(*limit));
        // A line break at the end is no line of its own, as the dialog counts them.
        if (row.lineLengths.size() > 1 && row.lineLengths.back() == 0)
            row.lineLengths.pop_back();
        row.state = states[i];
        row.needsTranslation = needs[i];
        row.noClean = isNoCleanEntry(ws.Entries[i]);
        // The findings are moved from, so findings[i] is spent after this loop. A limit problem
        // already stands first in `problems`.
        for (CheckFinding& finding : findings[i]) {
            if (finding.check->severity == CheckSeverity::Problem)
                row.problems.push_back(std::move(finding.message));
            else
                row.warnings.push_back(std::move(finding));
        }
    }
    return rows;
}

TranslationProgress progressOf(const std::vector<PhraseRow>& rows)
{
    TranslationProgress progress;
    for (const PhraseRow& row : rows) {
        // Each bool adds 0 or 1. An Outdated phrase that needs translation counts as translatable
        // but not as translated.
        progress.translatable += row.needsTranslation;
        progress.translated += row.needsTranslation && row.state == PhraseState::Translated;
    }
    return progress;
}

} // namespace velmora
