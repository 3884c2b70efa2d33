#include "format/phrase_entry.h"

#include <algorithm>

#include "format/game_text.h"

namespace velmora {

size_t longestLine(std::string_view text)
{
    size_t longest = 0;
    size_t current = 0;
    for (char c : text) {
        if (c == LineSeparator) {
            longest = std::max(longest, current);
            current = 0;
        } else {
            ++current;
        }
    }
    return std::max(longest, current);
}

std::string ptrs(std::string_view text, bool noClean)
{
    if (noClean)
        return std::string(NoCleanPrefix);
    const size_t longest = longestLine(text);
    if (longest > 999)
        return "[1K+]";
    std::string digits = std::to_string(longest);
    digits.insert(0, 3 - digits.size(), '0');
    return "[" + digits + "]";
}

} // namespace velmora
