#include "session/commit_rule.h"

#include "edit/phrase_commit.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "format/script_bytes.h"
#include "format/text_run.h"
#include "load/load_script.h"
#include "session/phrase_kind.h"
#include "workspace/silent_port.h"
#include "write/script_rebuild.h"

namespace velmora {

namespace {

using Verdict = LinesRefusal;

// What can be told from the lines alone.
std::optional<Verdict> linesVerdict(const Workspace& ws, const PhraseEdit& edit)
{
    if (edit.index >= ws.Entries.size()) {
        return Verdict{RuleBreak::NoSuchPhrase, "there is no phrase " + std::to_string(edit.index) +
                                                    ": the script has " + std::to_string(ws.Entries.size())};
    }
    return checkLines(edit.lines, entryText(ws.Entries[edit.index]), phraseKindOf(ws, edit.index)).refusal;
}

// Save writes a я that begins an instruction in the game's own code, so that the game
// does not read it as "return".
bool readsBackAs(std::string_view reread, std::string_view committed)
{
    if (reread == committed)
        return true;
    return !committed.empty() && reread.size() == committed.size() && readsAsReturn(uint8_t(committed[0])) &&
           uint8_t(reread[0]) == EncodeGameChar(ReturnOpcode) && reread.substr(1) == committed.substr(1);
}

// The script as Save would write it, loaded again in memory. Where Save itself would
// refuse (an offset past 16 bits, a script too long, a layout it cannot write), it
// says so with its own message, and the rule leaves it to Save.
std::optional<Verdict> readBackVerdict(const Workspace& ws)
{
    if (ws.OffsetOverflow)
        return std::nullopt;
    SilentPort quiet;
    RebuiltScript rebuilt = RebuildScript(ws, quiet);
    if (rebuilt.fault || rebuilt.image.size() > MaxScriptSize)
        return std::nullopt;
    Workspace reread;
    const LoadResult load = LoadImage(reread, quiet, std::move(rebuilt.image));
    const auto changes = [](std::string what) { return Verdict{RuleBreak::ChangesScript, std::move(what)}; };
    if (!load.complete() || reread.IsRaw != ws.IsRaw)
        return changes("the saved script would not load again: " + load.problem());
    if (reread.Entries.size() != ws.Entries.size()) {
        return changes("the saved script would hold " + std::to_string(reread.Entries.size()) + " phrases instead of " +
                       std::to_string(ws.Entries.size()));
    }
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        if (!readsBackAs(entryText(reread.Entries[i]), entryText(ws.Entries[i])))
            return changes("phrase " + std::to_string(i) + " would read back otherwise after Save");
    }
    if (reread.PhraseOffsets != ws.PhraseOffsets || reread.AddressTable != ws.AddressTable ||
        reread.ControlTrail != ws.ControlTrail)
        return changes("the saved script's offsets or instructions would read back otherwise");
    return std::nullopt;
}

std::optional<Verdict> commitChecked(Workspace& ws, const PhraseEdit& edit)
{
    if (auto verdict = linesVerdict(ws, edit))
        return verdict;
    CommitPhrase(ws, edit.index, joinPhraseLines(edit.lines));
    return std::nullopt;
}

} // namespace

std::vector<CommitRefusal> commitEdits(Workspace& ws, std::span<const PhraseEdit> edits)
{
    std::vector<CommitRefusal> refused;
    Workspace trial = ws;
    for (size_t e = 0; e < edits.size(); ++e) {
        if (auto verdict = commitChecked(trial, edits[e]))
            refused.push_back({e, verdict->kind, std::move(verdict->reason)});
    }
    if (!refused.empty())
        return refused;
    // Texts given back unchanged cannot change what Save writes.
    if (trial.Entries == ws.Entries || !readBackVerdict(trial)) {
        ws = std::move(trial);
        return refused;
    }

    // The batch does not read back: find the edits at fault, each one tried on top of
    // those before it that do.
    trial = ws;
    for (size_t e = 0; e < edits.size(); ++e) {
        Workspace before = trial;
        (void)commitChecked(trial, edits[e]);
        if (auto verdict = readBackVerdict(trial)) {
            refused.push_back({e, verdict->kind, std::move(verdict->reason)});
            trial = std::move(before);
        }
    }
    if (refused.empty())
        refused.push_back({edits.size() - 1, RuleBreak::ChangesScript, "together the edits would change the script"});
    return refused;
}

PreparedEdit prepareEdit(const Workspace& ws, PhraseEdit edit)
{
    PreparedEdit prepared;
    const std::string_view held = edit.index < ws.Entries.size() ? entryText(ws.Entries[edit.index]) : "";
    if (joinPhraseLines(edit.lines) != held) {
        for (std::string& line : edit.lines) {
            NewText text = prepareNewText(line, held);
            addReports(prepared.reports, text);
            line = std::move(text.text);
        }
    }
    prepared.edit = std::move(edit);
    return prepared;
}

std::optional<CommitRefusal> commitEdit(Workspace& ws, const PhraseEdit& edit)
{
    std::vector<CommitRefusal> refused = commitEdits(ws, std::span(&edit, 1));
    if (refused.empty())
        return std::nullopt;
    return std::move(refused.front());
}

} // namespace velmora
