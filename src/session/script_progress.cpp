/*
 * Loads a script into a scratch workspace, counts its translated phrases against its original, and
 * adds such counts up for the whole game.
 */
#include "session/script_progress.h"

#include "load/load_script.h"
#include "workspace/file_names.h"
#include "workspace/silent_port.h"

namespace velmora {

std::optional<TranslationProgress> scriptProgress(const std::string& name, const WorkspaceFolder& folder)
{
    Workspace ws;
    ws.Folder = folder;
    SilentPort quiet;
    if (!loadScriptAt(ws, quiet, std::string(OldFolder) + name, LoadOptions{.log = false}).complete())
        return std::nullopt;
    const std::optional<ScriptOriginal> original = readOriginal(name, folder);
    // A script without a readable original still counts: its phrases with letters go into the
    // total, none of them as translated.
    return translationProgress(ws, original ? &*original : nullptr);
}

void GameProgress::add(const TranslationProgress& script)
{
    phrases.translated += script.translated;
    phrases.translatable += script.translatable;
    ++scripts;
}

std::string gameProgressText(const GameProgress& game)
{
    // Just 1 takes the singular; 0 reads as "0 scripts".
    return std::to_string(game.phrases.translated) + " of " + std::to_string(game.phrases.translatable) +
           " phrases translated in " + std::to_string(game.scripts) + (game.scripts == 1 ? " script" : " scripts");
}

} // namespace velmora
