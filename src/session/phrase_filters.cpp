#include "session/phrase_filters.h"

#include "edit/phrase_commit.h"
#include "format/game_text.h"
#include "format/hex_text.h"
#include "format/new_text.h"
#include "format/phrase_entry.h"
#include "format/script_bytes.h"
#include "session/phrase_check.h"
#include "session/phrase_kind.h"
#include "session/phrase_states.h"
#include "workspace/script_letters.h"

namespace velmora {

namespace {

// The dialog's verdict on the phrase as it stands, in the commit rule's words.
std::optional<std::string> limitProblem(std::string_view text, PhraseKind kind)
{
    std::vector<size_t> lengths;
    for (const std::string& line : splitPhraseLines(text))
        lengths.push_back(line.size());
    const PhraseCheck check = checkPhrase(lengths, !holdsLines(kind));
    if (check.secondMenuLine)
        return "a menu item holds one line";
    if (check.tooManyLines) {
        const size_t lines = lengths.back() == 0 ? lengths.size() - 1 : lengths.size();
        return std::to_string(lines) + " lines: a phrase holds at most " + std::to_string(MaxPhraseLines);
    }
    for (size_t line = 0; line < check.tooLong.size(); ++line) {
        if (check.tooLong[line]) {
            return "line " + std::to_string(line + 1) + " has " + std::to_string(check.lengths[line]) +
                   " characters: a line holds at most " + std::to_string(MaxLineLength);
        }
    }
    return std::nullopt;
}

// What the game would draw otherwise than the editor shows it. In font codes "#" and
// "@" are the letters щ and ъ already, and A0..BF the font's own letters; in
// Windows-1251 letters the font draws them as those letters all the same.
void addHazards(std::vector<PhraseProblem>& problems, size_t index, std::string_view text, PhraseKind kind,
                PhraseLetters letters)
{
    if (letters == PhraseLetters::Windows1251) {
        if (text.find_first_of("#@") != std::string_view::npos)
            problems.push_back({index, std::string(DrawnAsOtherLetters)});
        std::string seen;
        // A body phrase's leading 0xA4 is я in either form: Save writes it for a leading я.
        for (size_t i = leadsWithYa(text, isBodyPhrase(kind)) ? 1 : 0; i < text.size(); ++i) {
            const uint8_t byte = uint8_t(text[i]);
            if (isPlainTextByte(byte) || seen.find(char(byte)) != std::string::npos)
                continue;
            seen += char(byte);
            const std::string shown =
                inDecodeSet(byte) ? "as " + DecodeGameText(std::string(1, char(byte))) : "as no letter it has";
            problems.push_back(
                {index, "holds " + characterName(byte) + " (0x" + hex2(byte) + "), which the game draws " + shown});
        }
    }
    for (const char c : text) {
        if (!isTextByte(uint8_t(c))) {
            problems.push_back({index, "holds the control byte 0x" + hex2(uint8_t(c))});
            break;
        }
    }
}

} // namespace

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
        if (std::optional<std::string> limit = limitProblem(text, kind))
            problems.push_back({i, std::move(*limit)});
        addHazards(problems, i, text, kind, letters[i]);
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
