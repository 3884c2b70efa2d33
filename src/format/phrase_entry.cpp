/*
 * Builds the fixed-width prefix that shows the length of a phrase's longest line, either alone or
 * in front of the text. Both builders let one routine fill the five characters in place, so their
 * prefixes agree.
 */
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
    // The last line has no separator after it: for "ab", a separator and "cde", the loop leaves
    // longest at 2 and current at 3.
    return std::max(longest, current);
}

void writeEntryPrefix(char* prefix, size_t longest, bool noClean)
{
    if (noClean) {
        NoCleanPrefix.copy(prefix, EntryPrefixLength);
        return;
    }
    if (longest > 999) {
        std::string_view("[1K+]").copy(prefix, EntryPrefixLength);
        return;
    }
    // A longest line of 47 gives the digits 0, 4 and 7, hence [047].
    prefix[0] = '[';
    prefix[1] = char('0' + longest / 100);
    prefix[2] = char('0' + longest / 10 % 10);
    prefix[3] = char('0' + longest % 10);
    prefix[4] = ']';
}

std::string ptrs(std::string_view text, bool noClean)
{
    std::string prefix(EntryPrefixLength, ' ');
    writeEntryPrefix(prefix.data(), noClean ? 0 : longestLine(text), noClean);
    return prefix;
}

std::string makeEntry(std::string_view text, bool noClean)
{
    std::string entry;
    entry.reserve(EntryPrefixLength + text.size());
    entry.append(EntryPrefixLength, ' ');
    writeEntryPrefix(entry.data(), noClean ? 0 : longestLine(text), noClean);
    entry += text;
    return entry;
}

} // namespace velmora
