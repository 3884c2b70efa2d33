#include "session/phrase_check.h"

#include <algorithm>
#include <cctype>

#include "format/game_text.h"
#include "format/hex_text.h"
#include "format/script_bytes.h"
#include "format/text_run.h"

namespace velmora {

namespace {

std::string lineName(size_t line)
{
    return "line " + std::to_string(line + 1);
}

// The game's white space: a space, a tab and the no-break space of Windows-1251.
bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || uint8_t(c) == 0xA0;
}

bool spacesOnly(const std::vector<std::string>& lines)
{
    return std::all_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return std::all_of(line.begin(), line.end(), isWhiteSpace); });
}

// A byte that, inside a line, would end the text run, cut it into two phrases or add
// a line. A menu item's text ends at 0x00 only, and every other byte stands in the
// menu as itself; a body phrase and a raw text line hold text from 0x20 on. The first
// byte of a run is text whatever it is, so a body phrase keeps a byte it already
// begins with.
std::optional<LinesRefusal> misplacedByte(const std::vector<std::string>& lines, std::string_view current,
                                          PhraseKind kind)
{
    for (size_t l = 0; l < lines.size(); ++l) {
        for (size_t i = 0; i < lines[l].size(); ++i) {
            const uint8_t byte = uint8_t(lines[l][i]);
            if (kind == PhraseKind::MenuItem) {
                if (byte == 0x00)
                    return LinesRefusal{RuleBreak::ControlByte,
                                        "a menu item cannot hold the byte 0x00: it ends the item"};
                continue;
            }
            if (isBodyPhrase(kind) && l == 0 && i == 0 && !current.empty() && uint8_t(current[0]) == byte)
                continue;
            if (byte == uint8_t(LineSeparator) || byte == LineBreak)
                return LinesRefusal{RuleBreak::ControlByte, lineName(l) + " holds a line break of its own"};
            if (!isTextByte(byte)) {
                return LinesRefusal{RuleBreak::ControlByte, lineName(l) + " holds the control byte 0x" + hex2(byte) +
                                                                ", which would end or cut the text"};
            }
        }
    }
    return std::nullopt;
}

// What the rule refuses in `lines` (the line break that ends the text taken off).
std::optional<LinesRefusal> refusalOf(const PhraseCheck& check, const std::vector<std::string>& lines,
                                      std::string_view current, PhraseKind kind)
{
    if (lines.empty() || (lines.size() == 1 && lines[0].empty()))
        return LinesRefusal{RuleBreak::EmptyText, "the text is empty: the phrase would vanish from the script"};
    if (spacesOnly(lines))
        return LinesRefusal{RuleBreak::SpacesOnly, std::string(SpacesOnly)};
    if (check.secondMenuLine)
        return LinesRefusal{RuleBreak::TooManyLines, "a menu item holds one line"};
    if (check.tooManyLines) {
        return LinesRefusal{RuleBreak::TooManyLines, std::to_string(lines.size()) + " lines: a phrase holds at most " +
                                                         std::to_string(MaxPhraseLines)};
    }
    for (size_t l = 0; l < lines.size(); ++l) {
        if (lines[l].size() > MaxLineLength) {
            return LinesRefusal{RuleBreak::TooLong, lineName(l) + " has " + std::to_string(lines[l].size()) +
                                                        " characters: a line holds at most " +
                                                        std::to_string(MaxLineLength)};
        }
        // A raw text file's lines may begin with a line break of their own.
        if (lines[l].empty() && isBodyPhrase(kind))
            return LinesRefusal{RuleBreak::EmptyLine,
                                lineName(l) + " is empty: the game would read the text as ended there"};
    }
    return misplacedByte(lines, current, kind);
}

} // namespace

bool PhraseCheck::ok() const
{
    return !tooManyLines && !secondMenuLine &&
           std::none_of(tooLong.begin(), tooLong.end(), [](bool bad) { return bad; }) && !refusal;
}

std::string PhraseCheck::status() const
{
    if (ok())
        return std::string(StatusOk);
    std::string status(StatusPrefix);
    const bool anyTooLong = std::find(tooLong.begin(), tooLong.end(), true) != tooLong.end();
    if (!anyTooLong && !tooManyLines && !secondMenuLine) {
        std::string reason = refusal->reason;
        reason[0] = char(std::toupper(uint8_t(reason[0])));
        return status + reason + ".";
    }
    // One complaint however many lines are too long.
    if (anyTooLong)
        status += LineTooLong;
    if (tooManyLines)
        status += FourthLineLost;
    if (secondMenuLine)
        status += MenuItemOneLine;
    return status;
}

std::string refusalStatus(std::string_view reason)
{
    return std::string(StatusPrefix) + std::string(NotCommitted) + std::string(reason);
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

PhraseCheck checkLines(const std::vector<std::string>& lines, std::string_view current, PhraseKind kind)
{
    // The phrase as it stands goes back as it came: whatever it holds, the script held it.
    const bool unchanged = joinPhraseLines(lines) == current;
    std::vector<size_t> lengths;
    lengths.reserve(lines.size());
    for (const std::string& line : lines)
        lengths.push_back(line.size());
    // A menu item's lines are never counted apart: a last empty line is a line break too.
    PhraseCheck check = checkPhrase(lengths, !holdsLines(kind) && !unchanged);
    if (unchanged)
        return check;
    std::vector<std::string> counted = lines;
    if (holdsLines(kind) && counted.size() > 1 && counted.back().empty())
        counted.pop_back(); // the line break that ends the text
    check.refusal = refusalOf(check, counted, current, kind);
    return check;
}

} // namespace velmora
