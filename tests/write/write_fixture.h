#pragma once

// What the tests of Save and Generate share besides the loaded script and the scratch
// folder of every test: a script loaded under the name Save writes back to, a commit
// as the dialog makes it, and the first difference of two images.

#include <cstdint>
#include <string>
#include <vector>

#include "support/loaded_script.h"
#include "support/scratch_folder.h"
#include "workspace/workspace.h"

namespace velmora::testing {

// Loads `image` as if it had been read from `path` (nothing is read from disk).
[[nodiscard]] LoadedScript loadForWrite(std::vector<uint8_t> image, const std::string& path = "old/t.ovl");

// Commits `text` to entry `index` as OK in the Edit Phrase dialog does.
void commitEntry(Workspace& ws, size_t index, const std::string& text);

// Where two images first differ, for a failure message; empty when they are equal.
[[nodiscard]] std::string firstDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected);

} // namespace velmora::testing
