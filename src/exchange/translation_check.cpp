#include "exchange/translation_check.h"

#include <vector>

#include "exchange/exchange_text.h"
#include "format/game_text.h"
#include "format/hex_text.h"
#include "session/phrase_check.h"

namespace velmora {

namespace {

CheckedTranslation refuse(Refusal refusal, std::string detail)
{
    return CheckedTranslation{{}, refusal, std::move(detail)};
}

bool isControl(uint8_t byte)
{
    return byte < 0x20 || byte == uint8_t(LineSeparator);
}

// A menu item's text ends at 0x00 only; a body phrase is text from 0x20 on, except
// that the first byte of a run is text whatever it is, so a control byte is kept
// only where the phrase already begins with it; a raw text line holds none.
std::optional<uint8_t> misplacedControlByte(const std::vector<std::string>& lines, std::string_view current,
                                            PhraseKind kind)
{
    for (size_t l = 0; l < lines.size(); ++l) {
        for (size_t i = 0; i < lines[l].size(); ++i) {
            const uint8_t byte = uint8_t(lines[l][i]);
            if (kind == PhraseKind::MenuItem ? byte != 0x00 : !isControl(byte))
                continue;
            const bool phraseStart = l == 0 && i == 0;
            if (isBodyPhrase(kind) && phraseStart && !current.empty() && uint8_t(current[0]) == byte)
                continue;
            return byte;
        }
    }
    return std::nullopt;
}

} // namespace

std::string_view refusalReason(Refusal refusal)
{
    switch (refusal) {
    case Refusal::UnknownPhrase:
        return "unknown script or index";
    case Refusal::Duplicate:
        return "a second translation of the same phrase";
    case Refusal::Stale:
        return "stale: the phrase changed since the export";
    case Refusal::TooManyLines:
        return "too many lines";
    case Refusal::TooLong:
        return "too long";
    case Refusal::OutsideWindows1251:
        return "character outside Windows-1251";
    case Refusal::ControlByte:
        return "control byte the phrase cannot hold";
    case Refusal::EmptyLine:
        return "empty line: the game would read the text run as ended there";
    }
    return {};
}

bool sourceMatches(const QString& source, std::string_view current, PhraseKind kind)
{
    const ExchangeLines read = readExchangeText(source);
    if (read.foreign || (!holdsLines(kind) && read.lines.size() > 1))
        return false;
    std::string text;
    for (size_t i = 0; i < read.lines.size(); ++i) {
        if (i > 0)
            text += LineSeparator;
        text += read.lines[i];
    }
    return text == current;
}

CheckedTranslation checkTranslation(const QString& translation, std::string_view current, PhraseKind kind)
{
    ExchangeLines read = readExchangeText(translation);
    if (read.foreign) {
        return refuse(
            Refusal::OutsideWindows1251,
            "U+" + QString::number(uint(*read.foreign), 16).toUpper().rightJustified(4, QChar('0')).toStdString() +
                " " + QString::fromUcs4(&*read.foreign, 1).toStdString());
    }
    if (!holdsLines(kind) && read.lines.size() > 1)
        return refuse(Refusal::TooManyLines, "a menu item has one line");

    // As in the dialog, a line break at the very end opens no line of its own; it is
    // kept, as the phrase may well end with one.
    const bool endsWithBreak = read.lines.size() > 1 && read.lines.back().empty();
    if (endsWithBreak)
        read.lines.pop_back();
    std::vector<size_t> lengths;
    for (const std::string& line : read.lines)
        lengths.push_back(line.size());
    const PhraseCheck verdict = checkPhrase(lengths);
    if (verdict.tooManyLines)
        return refuse(Refusal::TooManyLines, std::to_string(read.lines.size()) + " lines");
    for (size_t i = 0; i < read.lines.size(); ++i) {
        if (verdict.tooLong[i]) {
            return refuse(Refusal::TooLong, "line " + std::to_string(i + 1) + " has " +
                                                std::to_string(read.lines[i].size()) + " characters");
        }
    }

    if (const auto byte = misplacedControlByte(read.lines, current, kind))
        return refuse(Refusal::ControlByte, "\\x" + hex2(*byte));
    std::string text = joinPhraseLines(read.lines);
    if (endsWithBreak)
        text += LineSeparator;
    if (isBodyPhrase(kind) && !text.empty() && text.front() == LineSeparator)
        return refuse(Refusal::EmptyLine, "line 1 is empty");
    for (size_t i = 1; isBodyPhrase(kind) && i < read.lines.size(); ++i) {
        if (read.lines[i].empty())
            return refuse(Refusal::EmptyLine, "line " + std::to_string(i + 1) + " is empty");
    }
    return CheckedTranslation{std::move(text), std::nullopt, {}};
}

} // namespace velmora
