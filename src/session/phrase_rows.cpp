#include "session/phrase_rows.h"

#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "session/phrase_kind.h"
#include "session/phrase_problems.h"
#include "workspace/script_letters.h"

namespace velmora {

std::vector<PhraseRow> phraseRows(const Workspace& ws, const ScriptOriginal* original)
{
    const std::vector<std::string> texts = readablePhrases(ws);
    const std::vector<PhraseLetters> letters = scriptLetters(ws).phrases;
    const std::vector<PhraseState> states = phraseStates(ws.Entries, original);
    const std::vector<bool> needs = needsTranslation(ws, original, states);
    std::vector<PhraseRow> rows(ws.Entries.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        PhraseRow& row = rows[i];
        const std::string_view text = entryText(ws.Entries[i]);
        const PhraseKind kind = phraseKindOf(ws, i);
        row.text = texts[i];
        if (states[i] != PhraseState::Unknown)
            row.original = std::string(entryText(original->decoded[i]));
        if (holdsLines(kind)) {
            for (const std::string& line : splitPhraseLines(text))
                row.lineLengths.push_back(line.size());
            // A line break at the end is no line of its own, as the dialog counts them.
            if (row.lineLengths.size() > 1 && row.lineLengths.back() == 0)
                row.lineLengths.pop_back();
        } else {
            row.lineLengths.push_back(text.size());
        }
        row.state = states[i];
        row.needsTranslation = needs[i];
        row.noClean = isNoCleanEntry(ws.Entries[i]);
        if (auto problem = limitProblem(text, kind))
            row.problems.push_back(*problem);
        const uint32_t offset = i < ws.PhraseOffsets.size() ? ws.PhraseOffsets[i] : 0;
        for (std::string& hazard : phraseHazards(ws.InputImage, text, offset, kind, letters[i]))
            row.problems.push_back(std::move(hazard));
    }
    return rows;
}

} // namespace velmora
