#pragma once

// The game-ready copies this editor wrote into new/, so that Generate asks before it
// replaces a copy only when the file there was changed by someone else: a copy it
// wrote itself, or one that already holds the same bytes, is replaced without a word.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "workspace/workspace_folder.h"

namespace velmora {

class WrittenCopies {
public:
    // The file at `path` exists and holds neither `copy` nor what was last written there.
    [[nodiscard]] bool changedElsewhere(const std::string& path, const std::vector<uint8_t>& copy,
                                        const WorkspaceFolder& folder) const;
    void remember(const std::string& path, std::vector<uint8_t> copy);

private:
    std::map<std::string, std::vector<uint8_t>> written_;
};

} // namespace velmora
