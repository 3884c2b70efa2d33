#include "format/trace_line.h"

namespace velmora {

void appendTraceLine(std::vector<std::string>& trace, uint32_t offset, uint8_t first)
{
    // Made in place: the loader writes one for every instruction of the body.
    constexpr char Digits[] = "0123456789ABCDEF";
    const char line[] = {'$', Digits[offset >> 12 & 0xF], Digits[offset >> 8 & 0xF], Digits[offset >> 4 & 0xF],
                         Digits[offset & 0xF], ':', ' ', Digits[first >> 4], Digits[first & 0xF]};
    trace.emplace_back(line, sizeof line);
}

} // namespace velmora
