/*
 * Derives a kind's line limit and the wordings of it from MaxPhraseLines and MaxLineLength, so the
 * texts follow when either constant changes.
 */
#include "session/phrase_kind.h"

#include "edit/phrase_commit.h"

namespace velmora {

int maxLinesOf(PhraseKind kind)
{
    return holdsLines(kind) ? MaxPhraseLines : 1;
}

std::string limitText(PhraseKind kind)
{
    const std::string length = std::to_string(MaxLineLength);
    if (!holdsLines(kind))
        return "1 line of at most " + length + " characters";
    return "at most " + std::to_string(MaxPhraseLines) + " lines of at most " + length + " characters";
}

std::string kindDescription(PhraseKind kind)
{
    // The count also picks the wording: 1 gives "1 line", 3 gives "3 lines".
    const int lines = maxLinesOf(kind);
    return std::string(kindName(kind)) + ": " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
           " of at most " + std::to_string(MaxLineLength) + " characters";
}

} // namespace velmora
