#pragma once

// The two readings of a text run. The editor's reading (the loader's, which Save
// shares so that it meets exactly the loader's phrases) keeps a line break or a
// phrase break that stands directly after a text byte inside the run. The game's
// reading (Generate's) ends a run before a phrase break and before a space, as the
// game itself does. A run always ends at the end of the file.

#include <cstdint>
#include <string>

#include "format/byte_cursor.h"
#include "format/script_bytes.h"

namespace velmora {

enum class RunReading { Editor, Game };

// One phrase of a run in the editor's reading: its text bytes and line breaks lie in
// [begin, end); a phrase break, when one closed it, stands at `end`.
struct PhraseSpan {
    uint32_t begin = 0;
    uint32_t end = 0;
    bool closedByBreak = false;
};

// Walks the run that starts at `start` in the editor's reading, calling
// onPhrase(PhraseSpan) for each phrase; returns the offset just past the run.
template <class OnPhrase> uint32_t walkEditorRun(Bytes file, uint32_t start, OnPhrase&& onPhrase)
{
    const uint32_t size = uint32_t(file.size());
    uint32_t at = start;
    uint32_t phraseBegin = start;
    bool phraseOpen = false;
    do {
        phraseOpen = true;
        ++at; // a text byte; the run's first byte is text whatever its value
        // The text bytes that follow: most of a run, and nothing to decide for any of them.
        while (at < size && isTextByte(file[at]))
            ++at;
        if (at < size && file[at] == LineBreak) {
            ++at;
        } else if (at < size && file[at] == PhraseBreak) {
            onPhrase(PhraseSpan{phraseBegin, at, true});
            ++at;
            phraseBegin = at;
            phraseOpen = false;
        }
    } while (at < size && isTextByte(file[at]));
    if (phraseOpen)
        onPhrase(PhraseSpan{phraseBegin, at, false});
    return at;
}

// The end of the run that starts at `start` in the given reading.
[[nodiscard]] uint32_t textRunEnd(Bytes file, uint32_t start, RunReading reading);

// The phrase text of a span: each line break becomes LineSeparator, except the
// run's own first byte, which is text whatever its value.
[[nodiscard]] std::string phraseText(Bytes file, const PhraseSpan& span, uint32_t runStart);

// The phrase entry of a span (its prefix, then phraseText), formed in one pass over
// the file's bytes: the loader makes one for every phrase of a script.
[[nodiscard]] std::string phraseEntry(Bytes file, const PhraseSpan& span, uint32_t runStart, bool noClean);

} // namespace velmora
