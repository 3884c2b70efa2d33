#pragma once

// How far a script of old/ is translated, read from its file and its original without
// loading it into the editor: what the editor's script list shows beside each name;
// and how far the whole game is, the sum of them, as `check` and the window say it.

#include <optional>
#include <string>

#include "session/phrase_states.h"
#include "workspace/workspace_folder.h"

namespace velmora {

// Nothing when the script cannot be read or does not load to its end.
[[nodiscard]] std::optional<TranslationProgress> scriptProgress(const std::string& name,
                                                                const WorkspaceFolder& folder = {});

// The phrases of the scripts of old/ that could be counted: those that load.
struct GameProgress {
    TranslationProgress phrases;
    size_t scripts = 0;

    void add(const TranslationProgress& script);
};

// "1234 of 56789 phrases translated in 1000 scripts".
[[nodiscard]] std::string gameProgressText(const GameProgress& game);

} // namespace velmora
