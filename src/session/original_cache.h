#pragma once

// The originals read so far, each with the bytes of orig/NAME it was made of. Going
// back to a script needs its original again, and working one out loads it three times
// over (as read, after RUS, after Save); orig/ is written once, so a file that still
// holds the same bytes gives the original already made.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "session/script_original.h"

namespace velmora {

class OriginalCache {
public:
    // As readOriginal: null when orig/NAME is missing, cannot be read or does not load.
    [[nodiscard]] std::shared_ptr<const ScriptOriginal> read(const std::string& name,
                                                             const WorkspaceFolder& folder = {});
    // Another workspace: its orig/ is another folder.
    void clear() { read_.clear(); }

private:
    struct Read {
        std::vector<uint8_t> image;
        std::shared_ptr<const ScriptOriginal> original;
    };
    std::map<std::string, Read> read_;
};

} // namespace velmora
