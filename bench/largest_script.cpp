#include "largest_script.h"

#include "workspace/workspace.h"

namespace velmora {

std::vector<uint8_t> largestScript(testing::ScriptBuilder builder, const AddScene& addScene)
{
    std::vector<uint8_t> image = builder.build();
    for (int scene = 0;; ++scene) {
        testing::ScriptBuilder next = builder;
        addScene(next, scene);
        std::vector<uint8_t> larger = next.build();
        if (larger.size() > MaxScriptSize)
            return image;
        builder = std::move(next);
        image = std::move(larger);
    }
}

} // namespace velmora
