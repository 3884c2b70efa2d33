/*
 * Grows a script by rebuilding it whole after each added scene, keeping the last image that fits.
 */
#include "largest_script.h"

#include "workspace/workspace.h"

namespace velmora {

std::vector<uint8_t> largestScript(testing::ScriptBuilder builder, const AddScene& addScene)
{
    // Returned as it is when even scene 0 does not fit.
    std::vector<uint8_t> image = builder.build();
    // Ends only if addScene keeps making the script larger.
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

void addGameScene(testing::ScriptBuilder& builder, int scene)
{
    using testing::gameFontText;
    const std::string here = "scene" + std::to_string(scene);
    // The picture's byte wraps, scene 256 giving 0, but the label keeps the full number.
    builder.label(here)
        .bytes({0x06, uint8_t(scene)})
        .text(gameFontText("Кай: Здравствуй, путник.\nДорога была длинной?") + "\x01" +
              gameFontText("Путник: Да, очень.") + "\x01" + gameFontText("ВЫ УСТАЛИ"))
        .bytes({0x00, 0x0B, 0x36})
        .address(here);
}

} // namespace velmora
