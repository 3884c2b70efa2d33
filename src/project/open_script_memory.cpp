/*
 * Ties the loaded workspace to the game's memory. showScript puts the script into the memory as it
 * stands, and suggestionsFor asks with a text made from that same workspace. The asking place
 * takes its name from the script the memory shows, so showScript must have run for this script
 * first.
 */
#include "project/open_script_memory.h"

#include "format/phrase_entry.h"
#include "project/index_rows.h"
#include "session/phrase_kind.h"
#include "workspace/script_letters.h"

namespace velmora {

void showScript(GameMemory& memory, const std::string& name, const Workspace& ws, const ScriptOriginal* original,
                const WorkspaceFolder& folder)
{
    const std::string before = memory.openScript();
    if (!before.empty() && before != name) {
        // Saved or not, its file is what the game holds of it now.
        if (const std::optional<ScriptOnDisk> disk = readScriptOnDisk(WorkspaceFiles(folder), before))
            memory.addScript(before, disk->index());
    }
    memory.showOpenScript(name, indexWorkspace(ws, original));
}

std::string suggestionQuery(const Workspace& ws, const ScriptOriginal* original, size_t index)
{
    const PhraseKind kind = phraseKindOf(ws, index);
    // The decoded list serves only when it is as long as the workspace's, so that one index means
    // the same phrase in both.
    if (original && original->decoded.size() == ws.Entries.size())
        return memoryText(entryText(original->decoded[index]), kind);
    return memoryText(readableText(entryText(ws.Entries[index]), scriptLetters(ws).phrases[index]), kind);
}

std::vector<Suggestion> suggestionsFor(const GameMemory& memory, const Workspace& ws, const ScriptOriginal* original,
                                       size_t index)
{
    return memory.suggest(suggestionQuery(ws, original, index), PhrasePlace{memory.openScript(), index});
}

} // namespace velmora
