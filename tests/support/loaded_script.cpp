/*
 * Loads a script from memory or disk with line tracing on and keeps workspace, port and result
 * together for the test to question. The path is set before loading, as LoadScript gets no other
 * word of which file to read.
 */
#include "support/loaded_script.h"

#include <algorithm>

#include "load/load_script.h"

namespace velmora::testing {

std::vector<std::string> LoadedScript::logAfter(std::string_view marker) const
{
    const auto found = std::find(port.log.begin(), port.log.end(), marker);
    if (found == port.log.end())
        return {};
    // Whole lines are compared, not parts of them. A marker on the last line also gives an empty
    // list, the same as a missing one.
    return {found + 1, port.log.end()};
}

bool LoadedScript::logHas(std::string_view line) const
{
    return std::find(port.log.begin(), port.log.end(), line) != port.log.end();
}

LoadedScript loadImage(std::vector<uint8_t> image, const std::string& path)
{
    LoadedScript loaded;
    loaded.ws.CurrentPath = path;
    loaded.result = LoadImage(loaded.ws, loaded.port, std::move(image), LoadOptions{.trace = Trace::Lines});
    return loaded;
}

LoadedScript loadFromDisk(const std::string& path)
{
    LoadedScript loaded;
    loaded.ws.CurrentPath = path;
    loaded.result = LoadScript(loaded.ws, loaded.port, LoadOptions{.trace = Trace::Lines});
    return loaded;
}

} // namespace velmora::testing
