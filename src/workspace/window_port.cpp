#include "workspace/window_port.h"

#include <algorithm>
#include <cmath>

namespace velmora {

int gaugePercent(size_t readPos, size_t fileSize)
{
    if (fileSize == 0)
        return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(double(std::min(readPos, fileSize)) * 100.0 / double(fileSize)));
}

} // namespace velmora
