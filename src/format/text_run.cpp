#include "format/text_run.h"

#include <algorithm>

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

std::string phraseEntry(Bytes file, const PhraseSpan& span, uint32_t runStart, bool noClean)
{
    std::string entry(EntryPrefixLength + span.end - span.begin, ' ');
    char* out = entry.data() + EntryPrefixLength;
    size_t longest = 0;
    size_t line = 0;
    for (uint32_t at = span.begin; at < span.end; ++at) {
        char c = char(file[at]);
        // The run's own first byte is text whatever its value.
        if (c == char(LineBreak) && at != runStart)
            c = LineSeparator;
        *out++ = c;
        if (c == LineSeparator) {
            longest = std::max(longest, line);
            line = 0;
        } else {
            ++line;
        }
    }
    writeEntryPrefix(entry.data(), std::max(longest, line), noClean);
    return entry;
}

} // namespace velmora
