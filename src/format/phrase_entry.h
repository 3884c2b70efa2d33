#pragma once

// A phrase entry of the phrase list: a five-character prefix, then the phrase text.
// The prefix is "[" + the longest line's length in three digits + "]", or "[~~~]"
// for the phrase after "wait_nocleen". Every reader drops exactly five characters.

#include <string>
#include <string_view>

namespace velmora {

inline constexpr size_t EntryPrefixLength = 5;
inline constexpr std::string_view NoCleanPrefix = "[~~~]";

// The length of the longest line of a text, lines being split at LineSeparator.
[[nodiscard]] size_t longestLine(std::string_view text);

// The prefix of an entry for `text`. A line of 1000 characters or more, which only a
// loaded phrase can have, shows as "[1K+]" so that the prefix keeps its five characters.
[[nodiscard]] std::string ptrs(std::string_view text, bool noClean);

// Writes the five characters of the prefix for a text whose longest line has
// `longest` characters.
void writeEntryPrefix(char* prefix, size_t longest, bool noClean);

// ptrs(text, noClean) + text, built in one piece.
[[nodiscard]] std::string makeEntry(std::string_view text, bool noClean);

[[nodiscard]] inline std::string_view entryText(std::string_view entry)
{
    return entry.size() <= EntryPrefixLength ? std::string_view() : entry.substr(EntryPrefixLength);
}

[[nodiscard]] inline bool isNoCleanEntry(std::string_view entry)
{
    return entry.size() > 1 && entry[1] == '~';
}

} // namespace velmora
