#pragma once

// What the benchmarks share: a script grown scene by scene to the largest that a
// script can be. SilentPort keeps nothing, so a walk is measured alone.

#include <cstdint>
#include <functional>
#include <vector>

#include "support/script_builder.h"
#include "workspace/silent_port.h"

namespace velmora {

using AddScene = std::function<void(testing::ScriptBuilder&, int scene)>;

// Adds scenes 0, 1, 2, ... to `builder` while the script stays within 65,536 bytes.
[[nodiscard]] std::vector<uint8_t> largestScript(testing::ScriptBuilder builder, const AddScene& addScene);

// A scene as the game has it: a picture, three phrases in the font's codes (the first
// of two lines), a jump.
void addGameScene(testing::ScriptBuilder& builder, int scene);

} // namespace velmora
