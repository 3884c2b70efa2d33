/*
 * Checks one script in memory and gathers what it finds in a ScriptCheck. The script is loaded
 * into a Workspace; its letters are classified first, because the phrase findings, the test for a
 * game copy and the trial Generate all rest on them. A single loop then sorts the findings of each
 * phrase into the result's lists under the phrase's index and offset. The trial Save and Generate
 * come last and run only after a complete load. An unreadable file or a refused header ends the
 * check early, with the later fields left at their defaults.
 */
#include "exchange/script_check.h"

#include <QFileInfo>

#include <algorithm>

#include "session/phrase_kind.h"
#include "format/hex_text.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "session/phrase_findings.h"
#include "session/phrase_problems.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "workspace/silent_port.h"
#include "workspace/script_letters.h"
#include "write/game_copy.h"
#include "write/script_rebuild.h"

namespace velmora {

namespace {

std::string stoppedAt(const WalkFault& fault)
{
    return fault.where.what + " at 0x" + hex4(fault.where.offset);
}

// Rebuilds the script in memory and compares it with the bytes that were loaded. An empty
// roundTrip afterwards means the two are identical; otherwise roundTripOffset is set along with
// the text.
void proveRoundTrip(const Workspace& ws, ScriptCheck& check)
{
    RecordingPort quiet;
    const RebuiltScript rebuilt = RebuildScript(ws, quiet);
    if (rebuilt.fault) {
        check.roundTrip = "Save would stop: " + stoppedAt(*rebuilt.fault);
        check.roundTripOffset = rebuilt.fault->where.offset;
        return;
    }
    // Nearly every script comes back whole: compared in one pass before the byte is sought.
    if (ws.InputImage == rebuilt.image)
        return;
    // Both ends are given, so the search stops at the end of the shorter image. If 10 bytes were
    // read and 8 equal ones rebuilt, the offset is 8 and the message below names the two sizes, as
    // there is no second byte to show.
    const auto [mine, theirs] =
        std::mismatch(ws.InputImage.begin(), ws.InputImage.end(), rebuilt.image.begin(), rebuilt.image.end());
    const uint32_t offset = uint32_t(mine - ws.InputImage.begin());
    check.roundTripOffset = offset;
    if (mine != ws.InputImage.end() && theirs != rebuilt.image.end()) {
        check.roundTrip =
            "Save would change the byte at 0x" + hex4(offset) + " from 0x" + hex2(*mine) + " to 0x" + hex2(*theirs);
    } else {
        check.roundTrip = "Save would write " + std::to_string(rebuilt.image.size()) + " bytes instead of " +
                          std::to_string(ws.InputImage.size()) + ", the same up to 0x" + hex4(offset);
    }
}

// A script in the game's font codes outside old/ is a game-ready copy.
bool isGameCopy(const std::string& folder, LetterForm letters, const WorkspaceFolder& workspace)
{
    // Canonical paths resolve links and relative parts, so two spellings of the same folder
    // compare equal. A folder that does not exist gives an empty path.
    auto canonical = [&workspace](std::string_view name) {
        return QFileInfo(QString::fromLocal8Bit(workspace.path(name).c_str())).canonicalFilePath();
    };
    return letters == LetterForm::Font && canonical(folder) != canonical(OldFolder);
}

// The translator's text of each phrase of a copy, from the script of old/ of its name,
// where that script holds as many phrases: nothing for a phrase whose letters there are
// not Windows-1251, which the game draws as the copy holds it.
std::optional<std::vector<std::optional<std::string>>> writtenTexts(const std::string& name, size_t phrases,
                                                                    const WorkspaceFolder& workspace)
{
    Workspace source;
    source.Folder = workspace;
    RecordingPort quiet;
    const LoadResult load = loadScriptAt(source, quiet, std::string(OldFolder) + name);
    // The texts are paired with the copy's phrases by index alone, so a different count would hold
    // phrases against the wrong lines. A load that stopped at an error is still accepted when the
    // counts agree.
    if (load.outcome == LoadOutcome::Unreadable || source.Entries.size() != phrases)
        return std::nullopt;
    const ScriptLetters letters = scriptLetters(source);
    std::vector<std::optional<std::string>> texts(phrases);
    for (size_t i = 0; i < phrases; ++i) {
        if (letters.phrases[i] == PhraseLetters::Windows1251)
            texts[i] = std::string(entryText(source.Entries[i]));
    }
    return texts;
}

void checkGameCopy(const Workspace& ws, const std::vector<PhraseLetters>& letters, ScriptCheck& check)
{
    RecordingPort quiet;
    const GameCopy copy = BuildGameCopy(ws, letters, quiet);
    check.generateMismatches = copy.mismatches;
    if (copy.fault)
        check.generateFault = "Generate would stop: " + stoppedAt(*copy.fault);
}

} // namespace

bool ScriptCheck::hasProblem() const
{
    const bool failedProblem = std::any_of(checks.begin(), checks.end(), [](const PhraseCheckFinding& c) {
        return c.finding.check->severity == CheckSeverity::Problem;
    });
    // Warnings do not count here, while ambiguous phrases do. copyHazards needs no term of its
    // own, since each of its lines is in hazards too.
    return !loaded() || roundTrip || generateMismatches > 0 || generateFault || !overLimits.empty() ||
           !hazards.empty() || !ambiguous.empty() || failedProblem;
}

size_t ScriptCheck::warnings() const
{
    return size_t(std::count_if(checks.begin(), checks.end(), [](const PhraseCheckFinding& c) {
        return c.finding.check->severity == CheckSeverity::Warning;
    }));
}

size_t ScriptCheck::acceptedWarnings() const
{
    return size_t(
        std::count_if(checks.begin(), checks.end(), [](const PhraseCheckFinding& c) { return c.finding.accepted; }));
}

ScriptCheck checkScript(const std::string& folder, const std::string& name, const WorkspaceFolder& workspace,
                        const AcceptedChecks& accepted)
{
    return checkScript(folder, name, KeptOriginals(workspace), accepted);
}

ScriptCheck checkScript(const std::string& folder, const std::string& name, const KeptOriginals& originals,
                        const AcceptedChecks& accepted)
{
    const WorkspaceFolder& workspace = originals.workspace();
    ScriptCheck check;
    check.script = name;
    Workspace ws;
    ws.Folder = workspace;
    // The log's lines are counted, never formed: the table shows how many there are.
    SilentPort port;
    const LoadResult load = loadScriptAt(ws, port, folder + name);
    check.logLines = load.logLines;
    if (load.outcome == LoadOutcome::Unreadable) {
        check.unreadable = load.problem();
        return check;
    }
    // After an error in the walk the phrases listed so far are still checked; after a refused
    // header the check ends here.
    if (!load.complete()) {
        check.scriptError = load.problem();
        if (load.outcome == LoadOutcome::HeaderRefused)
            return check;
    }

    const ScriptLetters letters = scriptLetters(ws);
    check.letters = letters.form;
    const std::optional<ScriptOriginal> original = originals.read(name);
    // Holds one list per phrase, in the order of ws.Entries, which the loop below relies on when
    // it indexes both together.
    std::vector<std::vector<CheckFinding>> findings =
        phraseFindings(ws, letters.phrases, original ? &*original : nullptr, name, accepted, ScriptBytes::AsRead);
    std::optional<std::vector<std::optional<std::string>>> written;
    if (isGameCopy(folder, letters.form, workspace)) {
        written = writtenTexts(name, ws.Entries.size(), workspace);
        if (written)
            check.copyOf = std::string(OldFolder) + name;
    }
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        // Where no offset is recorded for a phrase, 0 stands in instead of a read past the end.
        const uint32_t offset = i < ws.PhraseOffsets.size() ? ws.PhraseOffsets[i] : 0;
        if (auto problem = limitProblem(lineLengths(entryText(ws.Entries[i]), phraseKindOf(ws, i))))
            check.overLimits.push_back({i, offset, *problem});
        for (CheckFinding& finding : findings[i]) {
            // The message is copied before the finding is moved into checks, so this order must
            // stay.
            if (finding.check->subject == CheckSubject::GameBytes)
                check.hazards.push_back({i, offset, finding.message});
            check.checks.push_back({i, offset, std::move(finding)});
        }
        if (written && (*written)[i]) {
            for (std::string& hazard : copyHazards(entryText(ws.Entries[i]), *(*written)[i], phraseKindOf(ws, i))) {
                // The first list takes a copy and the second takes the string itself; swapped,
                // hazards would get an emptied text.
                check.hazards.push_back({i, offset, hazard});
                check.copyHazards.push_back({i, offset, std::move(hazard)});
            }
        }
        if (letters.phrases[i] == PhraseLetters::Ambiguous)
            check.ambiguous.push_back({i, offset, "capitals only: font codes or Windows-1251 letters?"});
        check.cyrillicPhrases += letters.phrases[i] == PhraseLetters::Windows1251;
    }
    check.phrases = ws.Entries.size();
    check.progress = translationProgress(ws, original ? &*original : nullptr);
    // roundTrip and generateFault stay empty here because neither trial ran, so they must be read
    // together with loaded().
    if (!load.complete())
        return check; // Save and Generate stop where the load stopped

    proveRoundTrip(ws, check);
    checkGameCopy(ws, letters.phrases, check);
    return check;
}

} // namespace velmora
