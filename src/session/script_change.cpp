/*
 * Applies a batch of phrase edits to a script by trying them on copies first. In changeScript,
 * base is the script, turned to Windows-1251 if need be, and trial is base with the edits judged
 * and committed in order. readBackVerdict then rebuilds and reloads trial in memory; if that
 * fails, findEditsAtFault repeats the commits one at a time to name the culprits. The caller's
 * workspace is written at the very end, so a batch refused as a whole leaves it as it was.
 */
#include "session/script_change.h"

#include <algorithm>
#include <array>
#include <utility>

#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "format/game_bytes.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "session/phrase_kind.h"
#include "session/script_original.h"
#include "workspace/file_names.h"
#include "workspace/silent_port.h"
#include "write/script_rebuild.h"

namespace velmora {

namespace {

using Verdict = LinesRefusal;

// The script as Save would write it, loaded again in memory without a log. Where Save
// itself would refuse (an offset past 16 bits, a script too long, a layout it cannot
// write), it says so with its own message, and the rule leaves it to Save.
std::optional<Verdict> readBackVerdict(const Workspace& ws)
{
    if (ws.OffsetOverflow)
        return std::nullopt;
    SilentPort quiet;
    RebuiltScript rebuilt = RebuildScript(ws, quiet);
    if (rebuilt.fault || rebuilt.image.size() > MaxScriptSize)
        return std::nullopt;
    Workspace reread;
    const LoadResult load = LoadImage(reread, quiet, std::move(rebuilt.image), LoadOptions{.log = false});
    const auto changes = [](std::string what) { return Verdict{RuleBreak::ChangesScript, std::move(what)}; };
    if (!load.complete() || reread.IsRaw != ws.IsRaw)
        return changes("the saved script would not load again: " + load.problem());
    // The counts must agree before the loop below may index both lists with the same i.
    if (reread.Entries.size() != ws.Entries.size()) {
        return changes("the saved script would hold " + std::to_string(reread.Entries.size()) + " phrases instead of " +
                       std::to_string(ws.Entries.size()));
    }
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        if (!readsBackAsSaved(entryText(reread.Entries[i]), entryText(ws.Entries[i])))
            return changes("phrase " + std::to_string(i) + " would read back otherwise after Save");
    }
    // Equal texts are not enough: a phrase can read back the same while its offset or the
    // instructions around it have moved.
    if (reread.PhraseOffsets != ws.PhraseOffsets || reread.AddressTable != ws.AddressTable ||
        reread.ControlTrail != ws.ControlTrail)
        return changes("the saved script's offsets or instructions would read back otherwise");
    return std::nullopt;
}

// An edit as the commit takes it: its lines in the form they reach the script, or why
// it cannot be committed at all.
struct Judged {
    std::optional<std::vector<std::string>> lines;
    std::optional<Verdict> refusal;
    NewText reports;
};

// Judges against ws as the earlier edits left it, so the second of two edits of one phrase sees
// the first one's text. On return exactly one of lines and refusal is set.
Judged judge(const Workspace& ws, const PhraseEdit& edit, const ChangeRequest& request)
{
    Judged judged;
    if (edit.index >= ws.Entries.size()) {
        judged.refusal = Verdict{RuleBreak::NoSuchPhrase, "there is no phrase " + std::to_string(edit.index) +
                                                              ": the script has " + std::to_string(ws.Entries.size())};
        return judged;
    }
    const std::string_view current = entryText(ws.Entries[edit.index]);
    std::vector<std::string> lines = edit.lines;
    if (edit.text == EditText::Original) {
        // ws is already turned here if the request asks for that, so the original comes back in
        // the letter form the commit needs.
        std::optional<std::string> original = originalText(ws, request.original, edit.index);
        if (!original) {
            judged.refusal = Verdict{RuleBreak::NoOriginal, "the phrase has no original in " + std::string(OrigFolder)};
            return judged;
        }
        lines = splitPhraseLines(*original);
    } else if (edit.text == EditText::Typed) {
        judged.reports = prepareLines(lines, current);
        if (!judged.reports.keptOut.empty()) {
            judged.refusal = Verdict{RuleBreak::KeptOut, keptOutText(judged.reports.keptOut)};
            return judged;
        }
    }
    // Checked after prepareLines, which may rewrite the lines: the rule has to see the bytes that
    // would be committed.
    judged.refusal = checkLines(lines, current, phraseKindOf(ws, edit.index)).refusal;
    if (!judged.refusal)
        judged.lines = std::move(lines);
    return judged;
}

// Each edit judged and committed in order onto `trial`, each on top of those before it.
// Returns the lines each edit committed; nothing for a refused one, whose refusal is
// added to `refusals`.
std::vector<std::optional<std::vector<std::string>>> commitInOrder(Workspace& trial, const ChangeRequest& request,
                                                                   ChangeOutcome& outcome)
{
    std::vector<std::optional<std::vector<std::string>>> committed;
    for (size_t e = 0; e < request.edits.size(); ++e) {
        Judged judged = judge(trial, request.edits[e], request);
        if (judged.refusal) {
            outcome.refusals.push_back({e, judged.refusal->kind, std::move(judged.refusal->reason)});
            // An empty slot keeps committed[e] in step with request.edits[e], which
            // findEditsAtFault relies on.
            committed.emplace_back();
            continue;
        }
        CommitPhrase(trial, request.edits[e].index, joinPhraseLines(*judged.lines));
        if (!judged.reports.replaced.empty() || judged.reports.drawnAsOtherLetters)
            outcome.notes.push_back({e, std::move(judged.reports)});
        committed.push_back(std::move(judged.lines));
    }
    return committed;
}

// The batch does not read back: the edits at fault, each tried on top of those before
// it that do. `base` is the script before any edit, turned when the change turns it.
void findEditsAtFault(const Workspace& base, const std::vector<std::optional<std::vector<std::string>>>& committed,
                      const ChangeRequest& request, ChangeOutcome& outcome, Workspace& trial)
{
    // Starts over from base, since the failed trial holds all the committed edits at once. With
    // edits 0, 1 and 2 where 1 breaks the script, 0 stays, 1 is rolled back and 2 is tried on top
    // of 0 alone.
    trial = base;
    const size_t before = outcome.refusals.size();
    for (size_t e = 0; e < committed.size(); ++e) {
        if (!committed[e])
            continue;
        const PhraseTexts kept = trial.texts();
        CommitPhrase(trial, request.edits[e].index, joinPhraseLines(*committed[e]));
        if (auto verdict = readBackVerdict(trial)) {
            outcome.refusals.push_back({e, verdict->kind, std::move(verdict->reason)});
            trial.texts() = kept;
        }
    }
    if (outcome.refusals.size() == before) {
        // The subtraction needs at least one edit. changeScript gets here only when trial differs
        // from base, and that takes a committed edit.
        outcome.refusals.push_back(
            {request.edits.size() - 1, RuleBreak::ChangesScript, "together the edits would change the script"});
    }
    // Refusals from the judging stand first in the list, with those found here after them: edits
    // 3, 1 become 1, 3.
    std::stable_sort(outcome.refusals.begin(), outcome.refusals.end(),
                     [](const CommitRefusal& a, const CommitRefusal& b) { return a.edit < b.edit; });
}

// Exact and Original edits do not count, so on their own they leave a script in font codes
// unturned.
bool asksForWindows1251(const ChangeRequest& request)
{
    if (request.turn)
        return true;
    return std::any_of(request.edits.begin(), request.edits.end(),
                       [](const PhraseEdit& edit) { return edit.text == EditText::Typed; });
}

// Compares the start with the end, not edit by edit: two edits of one phrase give one change, and
// a phrase edited back to its old text gives none. Both lists must have the same length.
std::vector<PhraseChange> changesBetween(const PhraseTexts& before, const PhraseTexts& after,
                                         const ChangeRequest& request)
{
    std::vector<bool> edited(before.Entries.size(), false);
    for (const PhraseEdit& edit : request.edits) {
        if (edit.index < edited.size())
            edited[edit.index] = true;
    }
    std::vector<PhraseChange> changes;
    for (size_t i = 0; i < before.Entries.size(); ++i) {
        if (before.Entries[i] == after.Entries[i])
            continue;
        changes.push_back({i, std::string(entryText(before.Entries[i])), std::string(entryText(after.Entries[i])),
                           edited[i] ? request.kind : ChangeKind::Rus});
    }
    return changes;
}

} // namespace

namespace {

// clang-format off
constexpr std::array<std::pair<ChangeKind, std::string_view>, 9> KindNames = {{
    {ChangeKind::Dialog,  "dialog"},
    {ChangeKind::Replace, "replace"},
    {ChangeKind::Revert,  "revert"},
    {ChangeKind::Rus,     "rus"},
    {ChangeKind::Apply,   "apply"},
    {ChangeKind::Import,  "import"},
    {ChangeKind::Fill,    "fill"},
    {ChangeKind::Update,  "update"},
    {ChangeKind::Outside, "outside"},
}};
// clang-format on

} // namespace

// A kind without a row in KindNames would be written as "outside" and come back from
// changeKindNamed as Outside, so a new kind needs a row and a larger array count.
std::string_view changeKindName(ChangeKind kind)
{
    for (const auto& [named, name] : KindNames) {
        if (named == kind)
            return name;
    }
    return "outside";
}

std::optional<ChangeKind> changeKindNamed(std::string_view name)
{
    for (const auto& [kind, named] : KindNames) {
        if (named == name)
            return kind;
    }
    return std::nullopt;
}

NewText prepareLines(std::vector<std::string>& lines, std::string_view held)
{
    NewText reports;
    // Lines equal to the held text skip the step, so confirming a phrase unchanged does not
    // rewrite marks it already had.
    if (joinPhraseLines(lines) == held)
        return reports;
    for (std::string& line : lines) {
        NewText text = prepareNewText(line, held);
        addReports(reports, text);
        line = std::move(text.text);
    }
    return reports;
}

ChangeOutcome changeScript(Workspace& ws, const ChangeRequest& request)
{
    ChangeOutcome outcome;
    // New text is Windows-1251: a script in font codes takes that form first, or not at all.
    Workspace base = ws;
    if (asksForWindows1251(request))
        outcome.turned = SwitchCodePage(base);

    Workspace trial = base;
    const auto committed = commitInOrder(trial, request, outcome);
    const bool someTaken = std::any_of(committed.begin(), committed.end(), [](const auto& c) { return c.has_value(); });
    const bool allOrNone = request.policy == ChangePolicy::AllOrNone;
    // Nothing has reached ws yet, so returning is enough to drop the work. A turn made only for
    // typed text goes with it: if the one typed edit is refused, ws keeps its font codes and
    // turned goes back to 0.
    if ((outcome.refused() && allOrNone) || (!someTaken && !request.turn)) {
        outcome.notes.clear();
        outcome.turned = 0;
        return outcome;
    }
    // Texts given back unchanged cannot change what Save writes.
    if (trial.texts() != base.texts() && readBackVerdict(trial)) {
        findEditsAtFault(base, committed, request, outcome, trial);
        if (allOrNone) {
            outcome.notes.clear();
            outcome.turned = 0;
            return outcome;
        }
        // These edits got their notes when they were committed to the first trial, but have since
        // been refused.
        std::erase_if(outcome.notes, [&](const EditNote& note) {
            return std::any_of(outcome.refusals.begin(), outcome.refusals.end(),
                               [&](const CommitRefusal& refusal) { return refusal.edit == note.edit; });
        });
    }
    // Taken before the move below gives trial's texts away, and measured from ws rather than base,
    // so that turned phrases are listed too.
    outcome.changes = changesBetween(ws.texts(), trial.texts(), request);
    ws.texts() = std::move(trial.texts());
    return outcome;
}

} // namespace velmora
