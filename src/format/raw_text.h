#pragma once

// The reading of a raw text file (one whose first byte is not 0x0A): a stream of
// text bytes (0x20 and above), line breaks (0x0A) and control bytes. Each stretch of
// text that a control byte closes is one line of the phrase list; the byte right
// after a 0x00 that closes a line is passed over; text that no control byte closes
// at the end of the file is not listed. The loader lists these lines and Save puts
// the entries back in exactly their places.

#include <cstdint>

#include "format/byte_cursor.h"
#include "format/text_run.h"

namespace velmora {

// Calls onLine(begin, end) for each listed line, whose text lies in [begin, end) and
// whose closing control byte stands at `end`; calls onByte(readPos) after each step.
template <class OnLine, class OnByte> void walkRawText(Bytes file, OnLine&& onLine, OnByte&& onByte)
{
    const uint32_t size = uint32_t(file.size());
    uint32_t begin = 0;
    uint32_t at = 0;
    while (at < size) {
        if (!isTextOrLineBreak(file[at])) {
            if (begin < at) {
                onLine(begin, at);
                if (file[at] == 0x00)
                    ++at;
            }
            begin = at + 1;
        }
        ++at;
        onByte(at);
    }
}

} // namespace velmora
