#include "workspace/walk_gauge.h"

#include <algorithm>
#include <cstdint>

namespace velmora {

int gaugePercent(size_t readPos, size_t fileSize)
{
    if (fileSize == 0)
        return 0;
    // Exact integer rounding, halves to even: the walks ask after every step.
    const uint64_t scaled = uint64_t(std::min(readPos, fileSize)) * 100;
    const uint64_t whole = scaled / fileSize;
    const uint64_t twiceRest = 2 * (scaled % fileSize);
    const bool up = twiceRest > fileSize || (twiceRest == fileSize && whole % 2 == 1);
    return int(whole + (up ? 1 : 0));
}

} // namespace velmora
