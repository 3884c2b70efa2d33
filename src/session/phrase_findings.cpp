/*
 * Runs the phrase checks and marks the warnings the translator has accepted. Each path first
 * brings a text into readable letters, adds the original where there is one to compare with, and
 * hands both to runChecks. One function does this for every entry of a script, another for a
 * single text being typed. Accepting a warning goes through the whole-script path again, so it is
 * judged by the same findings, and then stores the text in the form that marking looks up.
 */
#include "session/phrase_findings.h"

#include <algorithm>

#include "format/game_bytes.h"
#include "format/phrase_entry.h"
#include "session/phrase_kind.h"
#include "session/phrase_states.h"
#include "workspace/script_letters.h"

namespace velmora {

namespace {

// `text` in readable letters, a body phrase's leading я as я: `text` itself where it
// is so already, else `spare` made so. Most phrases of a script need no copy.
std::string_view readableView(std::string_view text, PhraseLetters letters, bool bodyPhrase, std::string& spare)
{
    // The view returned points into either `text` or `spare`, so both must outlive it, and `spare`
    // must not be refilled while the view is in use.
    if (letters != PhraseLetters::Font && !leadsWithYa(text, bodyPhrase))
        return text;
    spare = withReadableYa(readableText(text, letters), bodyPhrase);
    return spare;
}

void markAccepted(std::vector<CheckFinding>& findings, const AcceptedChecks& accepted, std::string_view script,
                  size_t index, std::string_view text)
{
    if (accepted.empty())
        return;
    for (CheckFinding& finding : findings) {
        // Severity is tested first, so an acceptance stored for a check that is a problem has no
        // effect here.
        finding.accepted = finding.check->severity == CheckSeverity::Warning &&
                           isAccepted(accepted, script, index, finding.check->id, text);
    }
}

std::string quotedId(std::string_view id)
{
    return "\"" + std::string(id) + "\"";
}

} // namespace

std::string checkedText(const Workspace& ws, size_t index, PhraseLetters letters)
{
    std::string spare;
    // The copy is made before `spare` goes out of scope; returning the view itself would leave it
    // dangling.
    return std::string(readableView(entryText(ws.Entries[index]), letters, isBodyEntry(ws, index), spare));
}

std::vector<std::vector<CheckFinding>> phraseFindings(const Workspace& ws, const std::vector<PhraseLetters>& letters,
                                                      const ScriptOriginal* original, std::string_view script,
                                                      const AcceptedChecks& accepted, ScriptBytes bytes)
{
    const std::vector<PhraseState> states = phraseStates(ws.Entries, original);
    std::vector<std::vector<CheckFinding>> findings(ws.Entries.size());
    // Two buffers, because the phrase's view and the original's view are both in use during
    // runChecks. The next phrase overwrites them.
    std::string readableSpare, originalSpare;
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        const PhraseKind kind = phraseKindOf(ws, i);
        CheckedPhrase phrase{entryText(ws.Entries[i]), {}, std::nullopt, kind, letters[i], std::nullopt};
        phrase.readable = readableView(phrase.text, letters[i], isBodyPhrase(kind), readableSpare);
        // `original` may be null, and it is read here on the strength of the state alone. In other
        // states the phrase is checked with no original.
        if (states[i] == PhraseState::Translated || states[i] == PhraseState::Outdated) {
            phrase.original = readableView(entryText(original->decoded[i]), PhraseLetters::Windows1251,
                                           isBodyPhrase(kind), originalSpare);
        }
        if (states[i] == PhraseState::Outdated)
            phrase.earlier = original->outdated.at(i).earlier;
        // Offsets refer to the file's bytes as read, so they are given only for AsRead. An entry
        // past the end of PhraseOffsets is checked without a place in the file.
        if (bytes == ScriptBytes::AsRead && i < ws.PhraseOffsets.size()) {
            phrase.file = &ws.InputImage;
            phrase.offset = ws.PhraseOffsets[i];
        }
        findings[i] = runChecks(phrase);
        // The lookup uses the readable text, the form checkedText gives to acceptWarning; if the
        // two differed, a kept acceptance would not be found again.
        markAccepted(findings[i], accepted, script, i, phrase.readable);
    }
    return findings;
}

std::vector<CheckFinding> typedFindings(const Workspace& ws, const ScriptOriginal* original, size_t index,
                                        std::string_view typed, std::string_view script, const AcceptedChecks& accepted)
{
    // `index` must exist: it is not tested here.
    const PhraseKind kind = phraseKindOf(ws, index);
    // Typed text is Windows-1251: OK turns a script still in the font's codes.
    CheckedPhrase phrase{typed, {}, std::nullopt, kind, PhraseLetters::Windows1251, std::nullopt};
    std::string readableSpare, originalSpare;
    phrase.readable = readableView(typed, PhraseLetters::Windows1251, isBodyPhrase(kind), readableSpare);
    // Entries are paired with originals by index, which only means something when both lists are
    // equally long; otherwise the typed text is checked alone.
    if (original && original->decoded.size() == ws.Entries.size()) {
        const std::string_view decoded = readableView(entryText(original->decoded[index]), PhraseLetters::Windows1251,
                                                      isBodyPhrase(kind), originalSpare);
        // The original typed back is no translation.
        if (phrase.readable != decoded)
            phrase.original = decoded;
    }
    std::vector<CheckFinding> findings = runChecks(phrase);
    markAccepted(findings, accepted, script, index, phrase.readable);
    return findings;
}

AcceptOutcome acceptWarning(CheckAcceptances& acceptances, const Workspace& ws, const ScriptOriginal* original,
                            std::string_view script, size_t index, std::string_view check)
{
    const CheckRow* row = findCheck(check);
    if (!row)
        return {AcceptVerdict::UnknownCheck, "no check is called " + quotedId(check)};
    if (row->severity != CheckSeverity::Warning) {
        return {AcceptVerdict::NotAWarning,
                quotedId(check) + " is a problem for the game, not a warning: mend the phrase instead"};
    }
    const std::string phrase = std::string(script) + ", phrase " + std::to_string(index);
    // This must come before the indexing below. With 10 entries, index 9 is the last one taken and
    // 10 is refused.
    if (index >= ws.Entries.size()) {
        return {AcceptVerdict::NoSuchPhrase, "there is no phrase " + std::to_string(index) + ": the script has " +
                                                 std::to_string(ws.Entries.size())};
    }
    const AcceptedChecks accepted = acceptances.accepted(script);
    const std::vector<PhraseLetters> letters = scriptLetters(ws).phrases;
    // The whole script is checked to get one entry's findings, which are copied out before the
    // temporary list is destroyed. ScriptBytes stays at AsSaved.
    const std::vector<CheckFinding> findings = phraseFindings(ws, letters, original, script, accepted)[index];
    // Rows are compared by address, so this relies on findCheck and the findings pointing into the
    // same table.
    const auto failing =
        std::find_if(findings.begin(), findings.end(), [&](const CheckFinding& f) { return f.check == row; });
    if (failing == findings.end())
        return {AcceptVerdict::Passes, phrase + " passes " + quotedId(check) + ": nothing to accept"};
    if (failing->accepted)
        return {AcceptVerdict::AlreadyAccepted, phrase + ": " + quotedId(check) + " is accepted already"};
    const std::string text = checkedText(ws, index, letters[index]);
    // A returned error means the store did not keep the acceptance; an empty optional is success.
    if (std::optional<FileError> error = acceptances.accept({std::string(script), index, std::string(check), text}))
        return {AcceptVerdict::NotKept, "the acceptance was not kept: " + error->message()};
    return {AcceptVerdict::Accepted,
            phrase + ": " + quotedId(check) + " accepted (" + failing->message + ") while the phrase reads as it does"};
}

} // namespace velmora
