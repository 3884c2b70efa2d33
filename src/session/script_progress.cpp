#include "session/script_progress.h"

#include "load/load_script.h"
#include "workspace/file_names.h"
#include "workspace/silent_port.h"

namespace velmora {

std::optional<TranslationProgress> scriptProgress(const std::string& name)
{
    Workspace ws;
    SilentPort quiet;
    if (!loadScriptAt(ws, quiet, std::string(OldFolder) + name).complete())
        return std::nullopt;
    const std::optional<ScriptOriginal> original = readOriginal(name);
    return translationProgress(ws, original ? &*original : nullptr);
}

} // namespace velmora
