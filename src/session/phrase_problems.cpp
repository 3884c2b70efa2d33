#include "session/phrase_problems.h"

#include <algorithm>

#include "format/game_bytes.h"
#include "format/game_text.h"
#include "format/hex_text.h"
#include "format/new_text.h"
#include "format/script_bytes.h"
#include "format/windows1251.h"
#include "session/phrase_check.h"

namespace velmora {

std::vector<size_t> lineLengths(std::string_view text, PhraseKind kind)
{
    if (!holdsLines(kind))
        return {text.size()};
    // As splitPhraseLines splits, without making the lines: the grid measures every phrase.
    std::vector<size_t> lengths;
    if (text.empty())
        return lengths;
    size_t begin = 0;
    for (size_t end = text.find(LineSeparator); end != std::string_view::npos; end = text.find(LineSeparator, begin)) {
        lengths.push_back(end - begin);
        begin = end + 1;
    }
    lengths.push_back(text.size() - begin);
    return lengths;
}

std::optional<std::string> limitProblem(const std::vector<size_t>& lengths)
{
    const PhraseCheck verdict = checkPhrase(lengths);
    if (verdict.tooManyLines)
        return std::to_string(lengths.size()) + " lines";
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (verdict.tooLong[i])
            return "line " + std::to_string(i + 1) + " has " + std::to_string(lengths[i]) + " characters";
    }
    return std::nullopt;
}

std::optional<std::string> leadingYaHazard(const std::vector<uint8_t>& image, std::string_view text, uint32_t offset,
                                           PhraseKind kind)
{
    // Every body phrase begins where the game reads an instruction: at a run's start,
    // or after a phrase break, which the game reads as "cls".
    if (!isBodyPhrase(kind) || text.empty() || !readsAsReturn(uint8_t(text[0])))
        return std::nullopt;
    const bool afterBreak = offset > 0 && offset <= image.size() && image[offset - 1] == 0x01;
    return afterBreak ? "begins with я (0xFF) right after a phrase break: the game reads it as return"
                      : "begins with я (0xFF) where the game reads an instruction";
}

namespace {

const char* const HashOrAtHazard = "holds \"#\" or \"@\", which the game draws as щ and ъ";

// A character of the translator's that the game draws as `drawn`, or as nothing.
std::string drawnOtherwise(uint8_t written, std::optional<uint8_t> drawn)
{
    const std::string shown = drawn ? "as " + windows1251ToUtf8(std::string(1, char(*drawn))) : "as no letter it has";
    return "holds " + windows1251ToUtf8(characterName(written)) + " (0x" + hex2(written) + "), which the game draws " +
           shown;
}

} // namespace

std::vector<std::string> phraseHazards(std::string_view text, PhraseKind kind, PhraseLetters letters)
{
    std::vector<std::string> hazards;
    // In font codes "#" and "@" are the letters щ and ъ already.
    // Not find_first_of, which calls memchr on "#@" for every byte: check reads every phrase.
    if (letters == PhraseLetters::Windows1251 &&
        std::any_of(text.begin(), text.end(), [](char c) { return c == '#' || c == '@'; }))
        hazards.push_back(HashOrAtHazard);
    // Generate copies what is no letter as it is, and the font draws A0..BF as letters
    // of its own and has none at 80..9F; only Ё and ё come through as themselves, and a
    // body phrase's leading 0xA4 is я either way.
    if (letters == PhraseLetters::Windows1251) {
        std::string seen;
        for (size_t i = leadsWithYa(text, isBodyPhrase(kind)) ? 1 : 0; i < text.size(); ++i) {
            const uint8_t byte = uint8_t(text[i]);
            if (isPlainTextByte(byte) || seen.find(char(byte)) != std::string::npos)
                continue;
            seen += char(byte);
            hazards.push_back(drawnOtherwise(byte, drawnCharacter(byte)));
        }
    }
    const auto control = std::find_if(text.begin(), text.end(), [](char c) { return !isTextByte(uint8_t(c)); });
    if (control != text.end()) {
        hazards.push_back("holds the control byte 0x" + hex2(uint8_t(*control)));
    }
    return hazards;
}

std::vector<std::string> copyHazards(std::string_view copy, std::string_view written, PhraseKind kind)
{
    std::vector<std::string> hazards;
    const std::string meant = withReadableYa(written, isBodyPhrase(kind));
    if (copy.size() != meant.size())
        return hazards;
    std::string seen;
    for (size_t i = 0; i < copy.size(); ++i) {
        const uint8_t byte = uint8_t(meant[i]);
        const std::optional<uint8_t> drawn = drawnCharacter(uint8_t(copy[i]));
        if (drawn == byte || seen.find(char(byte)) != std::string::npos)
            continue;
        seen += char(byte);
        const bool otherLetter = byte == '#' || byte == '@';
        if (!otherLetter)
            hazards.push_back(drawnOtherwise(byte, drawn));
        else if (seen.find_first_of("#@") == seen.size() - 1)
            hazards.push_back(HashOrAtHazard); // once for both, as phraseHazards says it
    }
    return hazards;
}

} // namespace velmora
