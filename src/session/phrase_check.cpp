#include "session/phrase_check.h"

#include <algorithm>

namespace velmora {

bool PhraseCheck::ok() const
{
    return !tooManyLines && !secondMenuLine &&
           std::none_of(tooLong.begin(), tooLong.end(), [](bool bad) { return bad; });
}

std::string PhraseCheck::status() const
{
    if (ok())
        return std::string(StatusOk);
    std::string status(StatusPrefix);
    // One complaint however many lines are too long.
    if (std::find(tooLong.begin(), tooLong.end(), true) != tooLong.end())
        status += LineTooLong;
    if (tooManyLines)
        status += FourthLineLost;
    if (secondMenuLine)
        status += MenuItemOneLine;
    return status;
}

std::string refusalStatus(const CommitRefusal& refusal)
{
    return std::string(StatusPrefix) + std::string(NotCommitted) + refusal.reason;
}

PhraseCheck checkPhrase(std::span<const size_t> lineLengths, bool oneLine)
{
    const bool lineBreaks = lineLengths.size() > 1;
    // A last empty line is the line break that ends the text, not a line of its own.
    if (lineLengths.size() > 1 && lineLengths.back() == 0)
        lineLengths = lineLengths.first(lineLengths.size() - 1);
    PhraseCheck check;
    check.lines = lineLengths.size();
    for (size_t line = 0; line < check.lengths.size() && line < lineLengths.size(); ++line) {
        check.lengths[line] = lineLengths[line];
        check.tooLong[line] = lineLengths[line] > MaxLineLength;
    }
    check.tooManyLines = lineLengths.size() > size_t(MaxPhraseLines);
    check.secondMenuLine = oneLine && lineBreaks;
    return check;
}

} // namespace velmora
