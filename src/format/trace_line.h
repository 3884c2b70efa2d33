#pragma once

// The trace lines that the loader and Save write in trace mode, one per body
// instruction: "$01A3: 0B", the instruction's offset and its first byte.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// Made in place and inline: the loader writes one for every instruction of the body.
inline void appendTraceLine(std::vector<std::string>& trace, uint32_t offset, uint8_t first)
{
    constexpr char Digits[] = "0123456789ABCDEF";
    const char line[] = {'$',
                         Digits[offset >> 12 & 0xF],
                         Digits[offset >> 8 & 0xF],
                         Digits[offset >> 4 & 0xF],
                         Digits[offset & 0xF],
                         ':',
                         ' ',
                         Digits[first >> 4],
                         Digits[first & 0xF]};
    trace.emplace_back(line, sizeof line);
}

} // namespace velmora
