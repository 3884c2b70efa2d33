#include "format/text_run.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "format/game_text.h"
#include "format/phrase_entry.h"

namespace velmora {

uint32_t textRunEnd(Bytes file, uint32_t start, RunReading reading)
{
    if (reading == RunReading::Editor)
        return walkEditorRun(file, start, [](const PhraseSpan&) {});
    uint32_t at = start + 1;
    while (at < file.size() && (file[at] == LineBreak || (isTextByte(file[at]) && file[at] != ' ')))
        ++at;
    return at;
}

std::string phraseText(Bytes file, const PhraseSpan& span, uint32_t runStart)
{
    return phraseEntry(file, span, runStart, false).substr(EntryPrefixLength);
}

namespace {

// The longest line of a phrase's text, whose lines LineSeparator parts.
size_t longestTextLine(std::string_view text)
{
    size_t longest = 0;
    size_t lineStart = 0;
    for (size_t at = text.find(LineSeparator); at != std::string_view::npos; at = text.find(LineSeparator, at + 1)) {
        longest = std::max(longest, at - lineStart);
        lineStart = at + 1;
    }
    return std::max(longest, text.size() - lineStart);
}

} // namespace

std::string phraseEntry(Bytes file, const PhraseSpan& span, uint32_t runStart, bool noClean)
{
    // The loader makes an entry for every phrase: the bytes are copied whole and the
    // few line breaks looked for, rather than each byte decided on its own.
    const size_t length = span.end - span.begin;
    std::string entry(EntryPrefixLength + length, ' ');
    char* const text = entry.data() + EntryPrefixLength;
    std::memcpy(text, file.data() + span.begin, length);
    const std::string_view copied(text, length);
    for (size_t at = copied.find(char(LineBreak)); at != std::string_view::npos;
         at = copied.find(char(LineBreak), at + 1)) {
        // The run's own first byte is text whatever its value.
        if (span.begin + at != runStart)
            text[at] = LineSeparator;
    }
    writeEntryPrefix(entry.data(), longestTextLine(copied), noClean);
    return entry;
}

} // namespace velmora
