#pragma once

// The scripts of the demo workspace (demo/old/): a short Russian dialogue, a menu
// with several lists and jumps, every command of the set, and translator's notes as
// a raw text file. Their text is in the game's font codes, as in scripts taken from
// the game. make_demo_scripts writes them; a test checks the committed files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::testing {

struct DemoScript {
    std::string fileName; // "intro.ovl"
    std::vector<uint8_t> bytes;
};

[[nodiscard]] std::vector<DemoScript> demoScripts();

// The bytes of the demo script `fileName` ("intro.ovl"); empty when there is none.
[[nodiscard]] std::vector<uint8_t> demoScript(std::string_view fileName);

} // namespace velmora::testing
