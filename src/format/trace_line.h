#pragma once

// The trace lines that the loader and Save write in trace mode, one per body
// instruction: "$01A3: 0B", the instruction's offset and its first byte.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

void appendTraceLine(std::vector<std::string>& trace, uint32_t offset, uint8_t first);

} // namespace velmora
