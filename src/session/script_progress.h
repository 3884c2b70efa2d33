#pragma once

// How far a script of old/ is translated, read from its file and its original without
// loading it into the editor: what the editor's script list shows beside each name.

#include <optional>
#include <string>

#include "session/phrase_states.h"
#include "workspace/workspace_folder.h"

namespace velmora {

// Nothing when the script cannot be read or does not load to its end.
[[nodiscard]] std::optional<TranslationProgress> scriptProgress(const std::string& name,
                                                                const WorkspaceFolder& folder = {});

} // namespace velmora
