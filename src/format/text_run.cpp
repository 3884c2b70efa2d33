#include "format/text_run.h"

#include "format/game_text.h"

namespace velmora {

uint32_t textRunEnd(Bytes file, uint32_t start, RunReading reading)
{
    if (reading == RunReading::Editor)
        return walkEditorRun(file, start, [](const PhraseSpan&) {});
    uint32_t at = start + 1;
    while (at < file.size() && (file[at] == LineBreak || file[at] > 0x20))
        ++at;
    return at;
}

std::string phraseText(Bytes file, const PhraseSpan& span, uint32_t runStart)
{
    std::string text(file.begin() + span.begin, file.begin() + span.end);
    for (uint32_t i = (span.begin == runStart ? 1 : 0); i < text.size(); ++i) {
        if (text[i] == char(LineBreak))
            text[i] = LineSeparator;
    }
    return text;
}

} // namespace velmora
