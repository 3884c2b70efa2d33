#include "exchange/script_check.h"

#include <algorithm>

#include "edit/phrase_commit.h"
#include "session/phrase_kind.h"
#include "format/game_text.h"
#include "format/hex_text.h"
#include "format/new_text.h"
#include "format/windows1251.h"
#include "format/phrase_entry.h"
#include "format/script_bytes.h"
#include "load/load_script.h"
#include "session/phrase_check.h"
#include "workspace/recording_port.h"
#include "workspace/script_letters.h"
#include "write/game_copy.h"
#include "write/script_rebuild.h"

namespace velmora {

namespace {

std::optional<std::string> limitProblem(std::string_view text, PhraseKind kind)
{
    std::vector<size_t> lengths;
    if (holdsLines(kind)) {
        for (const std::string& line : splitPhraseLines(std::string(text)))
            lengths.push_back(line.size());
    } else {
        lengths.push_back(text.size());
    }
    const PhraseCheck verdict = checkPhrase(lengths);
    if (verdict.tooManyLines)
        return std::to_string(lengths.size()) + " lines";
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (verdict.tooLong[i])
            return "line " + std::to_string(i + 1) + " has " + std::to_string(lengths[i]) + " characters";
    }
    return std::nullopt;
}

// What the game would read otherwise than the editor shows it.
std::vector<std::string> hazardsOf(const std::vector<uint8_t>& image, std::string_view text, uint32_t offset,
                                   PhraseKind kind, PhraseLetters letters)
{
    std::vector<std::string> hazards;
    // In font codes "#" and "@" are the letters щ and ъ already.
    if (letters == PhraseLetters::Windows1251 && text.find_first_of("#@") != std::string_view::npos)
        hazards.push_back("holds \"#\" or \"@\", which the game draws as щ and ъ");
    // Every body phrase begins where the game reads an instruction: at a run's start,
    // or after a phrase break, which the game reads as "cls".
    if (isBodyPhrase(kind) && !text.empty() && readsAsReturn(uint8_t(text[0]))) {
        const bool afterBreak = offset > 0 && offset <= image.size() && image[offset - 1] == 0x01;
        hazards.push_back(afterBreak ? "begins with я (0xFF) right after a phrase break: the game reads it as return"
                                     : "begins with я (0xFF) where the game reads an instruction");
    }
    // The font draws A0..BF as letters of its own and has none at 80..9F; only Ё and ё
    // come through as themselves, and a body phrase's leading 0xA4 is я either way.
    if (letters == PhraseLetters::Windows1251) {
        std::string seen;
        for (size_t i = leadsWithYa(text, isBodyPhrase(kind)) ? 1 : 0; i < text.size(); ++i) {
            const uint8_t byte = uint8_t(text[i]);
            if (isPlainTextByte(byte) || seen.find(char(byte)) != std::string::npos)
                continue;
            seen += char(byte);
            const std::string shown = inDecodeSet(byte)
                                          ? "as " + windows1251ToUtf8(DecodeGameText(std::string(1, char(byte))))
                                          : "as no letter it has";
            hazards.push_back("holds " + windows1251ToUtf8(characterName(byte)) + " (0x" + hex2(byte) +
                              "), which the game draws " + shown);
        }
    }
    const auto control = std::find_if(text.begin(), text.end(), [](char c) { return !isTextByte(uint8_t(c)); });
    if (control != text.end()) {
        hazards.push_back("holds the control byte 0x" + hex2(uint8_t(*control)));
    }
    return hazards;
}

std::string faultText(const WalkFault& fault)
{
    return fault.where.what + " at 0x" + hex4(fault.where.offset);
}

void proveRoundTrip(const Workspace& ws, ScriptCheck& check)
{
    RecordingPort quiet;
    const RebuiltScript rebuilt = RebuildScript(ws, quiet);
    if (rebuilt.fault) {
        check.roundTrip = "Save would stop: " + faultText(*rebuilt.fault);
        check.roundTripOffset = rebuilt.fault->where.offset;
        return;
    }
    const auto [mine, theirs] =
        std::mismatch(ws.InputImage.begin(), ws.InputImage.end(), rebuilt.image.begin(), rebuilt.image.end());
    if (mine == ws.InputImage.end() && theirs == rebuilt.image.end())
        return;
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

void checkGameCopy(const Workspace& ws, ScriptCheck& check)
{
    RecordingPort quiet;
    const GameCopy copy = BuildGameCopy(ws, quiet);
    check.generateMismatches = copy.mismatches;
    if (copy.fault)
        check.generateFault = "Generate would stop: " + faultText(*copy.fault);
}

} // namespace

bool ScriptCheck::hasProblem() const
{
    return !loaded() || roundTrip || generateMismatches > 0 || generateFault || !overLimits.empty() ||
           !hazards.empty() || !ambiguous.empty();
}

ScriptCheck checkScript(const std::string& folder, const std::string& name)
{
    ScriptCheck check;
    check.script = name;
    Workspace ws;
    RecordingPort port;
    const LoadResult load = loadScriptAt(ws, port, folder + name);
    check.logLines = port.log.size();
    if (load.outcome == LoadOutcome::Unreadable) {
        check.unreadable = load.problem();
        return check;
    }
    if (!load.complete()) {
        check.scriptError = load.problem();
        if (load.outcome == LoadOutcome::HeaderRefused)
            return check;
    }

    const ScriptLetters letters = scriptLetters(ws);
    check.letters = letters.form;
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        const std::string_view text = entryText(ws.Entries[i]);
        const PhraseKind kind = phraseKindOf(ws, i);
        const uint32_t offset = i < ws.PhraseOffsets.size() ? ws.PhraseOffsets[i] : 0;
        if (auto problem = limitProblem(text, kind))
            check.overLimits.push_back({i, offset, *problem});
        for (std::string& hazard : hazardsOf(ws.InputImage, text, offset, kind, letters.phrases[i]))
            check.hazards.push_back({i, offset, std::move(hazard)});
        if (letters.phrases[i] == PhraseLetters::Ambiguous)
            check.ambiguous.push_back({i, offset, "capitals only: font codes or Windows-1251 letters?"});
        check.cyrillicPhrases += letters.phrases[i] == PhraseLetters::Windows1251;
    }
    check.phrases = ws.Entries.size();
    const std::optional<ScriptOriginal> original = readOriginal(name);
    check.progress = translationProgress(ws, original ? &*original : nullptr);
    if (ws.ErrorFlag)
        return check; // Save and Generate stop where the load stopped

    proveRoundTrip(ws, check);
    checkGameCopy(ws, check);
    return check;
}

} // namespace velmora
