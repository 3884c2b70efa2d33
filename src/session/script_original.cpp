/*
 * Builds the forms of an original that phrases are compared with: as loaded, after RUS, and after
 * RUS and Save. readOriginal reads the file, originalOf loads its bytes, originalOfPhrases makes
 * the RUS form, and originalOf then runs a rebuild and reload in memory for the saved form. The
 * lists share one index, so a reloaded list of another length is dropped.
 */
#include "session/script_original.h"

#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "session/original_keeper.h"
#include "workspace/file_names.h"
#include "workspace/script_file.h"
#include "workspace/script_letters.h"
#include "workspace/silent_port.h"
#include "write/script_rebuild.h"

namespace velmora {

std::optional<ScriptOriginal> readOriginal(const std::string& name, const WorkspaceFolder& folder)
{
    if (!isPlainFileName(name))
        return std::nullopt;
    Result<std::vector<uint8_t>> image = readScriptFile(originalPath(name), folder);
    if (!image.ok())
        return std::nullopt;
    std::optional<ScriptOriginal> original = originalOf(std::move(image.value()));
    if (original)
        original->outdated = readOutdatedMarks(name, folder);
    return original;
}

std::optional<ScriptOriginal> originalOf(std::vector<uint8_t> image)
{
    Workspace ws;
    SilentPort port;
    if (!LoadImage(ws, port, std::move(image)).complete())
        return std::nullopt;
    ScriptOriginal original = originalOfPhrases(ws.Entries, ws.PhraseKinds);
    // RebuildScript works from ws, which still has everything else the loader found; only the
    // phrases change to their RUS form.
    ws.Entries = original.decoded;
    // Save itself says what it writes; a rebuild it would stop leaves the RUS form.
    const RebuiltScript rebuilt = RebuildScript(ws, port);
    Workspace saved;
    if (!rebuilt.fault && LoadImage(saved, port, rebuilt.image).complete() &&
        saved.Entries.size() == original.entries.size())
        original.saved = std::move(saved.Entries);
    return original;
}

ScriptOriginal originalOfPhrases(std::vector<std::string> entries, std::vector<PhraseKind> kinds)
{
    Workspace ws;
    ws.Entries = std::move(entries);
    ws.PhraseKinds = std::move(kinds);
    ScriptOriginal original;
    original.entries = ws.Entries;
    // Letters are read before the switch: SwitchCodePage takes them, and hasLetters describes the
    // original's own phrases.
    const ScriptLetters letters = scriptLetters(ws);
    for (PhraseLetters phrase : letters.phrases)
        original.hasLetters.push_back(phrase != PhraseLetters::None);
    (void)SwitchCodePage(ws, letters);
    // A copy first, since the next line moves the list away.
    original.saved = ws.Entries;
    original.decoded = std::move(ws.Entries);
    original.kinds = std::move(ws.PhraseKinds);
    return original;
}

std::optional<std::string> originalText(const Workspace& ws, const ScriptOriginal* original, size_t index)
{
    if (!original || original->entries.size() != ws.Entries.size() || index >= ws.Entries.size())
        return std::nullopt;
    // The form of the whole script decides, not that of this one phrase.
    const bool decoded = scriptLetterForm(ws) == LetterForm::Windows1251;
    return std::string(entryText(decoded ? original->decoded[index] : original->entries[index]));
}

} // namespace velmora
