// The two character maps between Windows-1251 Cyrillic and the game's font codes,
// checked for all 256 byte values against the table written out letter by letter.

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "format/game_text.h"

namespace velmora {
namespace {

struct LetterRow {
    uint8_t capital, capitalCode, small, smallCode;
};

// А..Я and а..я with Ё after Е and ё after е: the letter's Windows-1251 byte and the
// game's font code for it.
// clang-format off
constexpr std::array<LetterRow, 33> Letters = {{
    {0xC0, 0xA5, 0xE0, 0xC6}, {0xC1, 0xA6, 0xE1, 0xC7}, {0xC2, 0xA7, 0xE2, 0xC8},
    {0xC3, 0xA8, 0xE3, 0xC9}, {0xC4, 0xA9, 0xE4, 0xCA}, {0xC5, 0xAA, 0xE5, 0xCB},
    {0xA8, 0xAB, 0xB8, 0xCC}, {0xC6, 0xAC, 0xE6, 0xCD}, {0xC7, 0xAD, 0xE7, 0xCE},
    {0xC8, 0xAE, 0xE8, 0xCF}, {0xC9, 0xAF, 0xE9, 0xD0}, {0xCA, 0xB0, 0xEA, 0xD1},
    {0xCB, 0xB1, 0xEB, 0xD2}, {0xCC, 0xB2, 0xEC, 0xD3}, {0xCD, 0xB3, 0xED, 0xD4},
    {0xCE, 0xB4, 0xEE, 0xD5}, {0xCF, 0xB5, 0xEF, 0xD6}, {0xD0, 0xB6, 0xF0, 0xD7},
    {0xD1, 0xB7, 0xF1, 0xD8}, {0xD2, 0xB8, 0xF2, 0xD9}, {0xD3, 0xB9, 0xF3, 0xDA},
    {0xD4, 0xBA, 0xF4, 0xDB}, {0xD5, 0xBB, 0xF5, 0xDC}, {0xD6, 0xBC, 0xF6, 0xDD},
    {0xD7, 0xBD, 0xF7, 0xDE}, {0xD8, 0xBE, 0xF8, 0xDF}, {0xD9, 0xBF, 0xF9, 0x23},
    {0xDA, 0xC0, 0xFA, 0x40}, {0xDB, 0xC1, 0xFB, 0xA0}, {0xDC, 0xC2, 0xFC, 0xA1},
    {0xDD, 0xC3, 0xFD, 0xA2}, {0xDE, 0xC4, 0xFE, 0xA3}, {0xDF, 0xC5, 0xFF, 0xA4},
}};
// clang-format on

std::optional<uint8_t> codeOf(uint8_t letter)
{
    for (const LetterRow& row : Letters) {
        if (row.capital == letter)
            return row.capitalCode;
        if (row.small == letter)
            return row.smallCode;
    }
    return std::nullopt;
}

std::optional<uint8_t> letterOf(uint8_t code)
{
    for (const LetterRow& row : Letters) {
        if (row.capitalCode == code)
            return row.capital;
        if (row.smallCode == code)
            return row.small;
    }
    return std::nullopt;
}

uint8_t decodeByte(uint8_t byte)
{
    return uint8_t(DecodeGameText(std::string(1, char(byte)))[0]);
}

TEST(CharacterMaps, EveryByteEncodesAndDecodesAsTheTableSays)
{
    int encodeSet = 0;
    int decodeSet = 0;
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto byte = uint8_t(b);
        EXPECT_EQ(inEncodeSet(byte), codeOf(byte).has_value());
        EXPECT_EQ(EncodeGameChar(byte), codeOf(byte).value_or(byte));
        EXPECT_EQ(inDecodeSet(byte), letterOf(byte).has_value());
        EXPECT_EQ(decodeByte(byte), letterOf(byte).value_or(byte));
        encodeSet += inEncodeSet(byte);
        decodeSet += inDecodeSet(byte);
    }
    EXPECT_EQ(encodeSet, 66);
    EXPECT_EQ(decodeSet, 66);
}

TEST(CharacterMaps, RoundTripsLoseExactlyTheBytesOutsideTheOtherSet)
{
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const auto byte = uint8_t(b);
        // Decoding leaves the small letters E0..FF as they are; encoding then maps them.
        const bool decodeEncodeKeeps = b < 0xE0;
        EXPECT_EQ(EncodeGameChar(decodeByte(byte)) == byte, decodeEncodeKeeps);
        // Encoding leaves 23, 40, A0..A7, A9..B7, B9..BF; decoding then maps them.
        const bool encodeDecodeKeeps = !inDecodeSet(byte) || inEncodeSet(byte);
        EXPECT_EQ(decodeByte(EncodeGameChar(byte)) == byte, encodeDecodeKeeps);
    }
}

TEST(CharacterMaps, DecodingWholeTextKeepsLengthPrefixAndLineSeparator)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const std::string decoded = DecodeGameText(all);
    ASSERT_EQ(decoded.size(), all.size());
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(uint8_t(decoded[b]), decodeByte(uint8_t(b))) << b;

    const std::string entry = std::string("[012]") + "\xA5\xC6" + LineSeparator + "#@";
    EXPECT_EQ(DecodeGameText(entry), std::string("[012]") + "\xC0\xE0" + LineSeparator + "\xF9\xFA");
}

TEST(CharacterMaps, DecodingWindows1251TextAgainMovesCapitalsButNotSmallLetters)
{
    // А->Ъ, Е->Я, Ж->а, Я->ш, Ё->Г, ё->Т; а and я stay.
    EXPECT_EQ(DecodeGameText("\xC0\xC5\xC6\xDF\xA8\xB8\xE0\xFF"), "\xDA\xDF\xE0\xF8\xC3\xD2\xE0\xFF");
}

} // namespace
} // namespace velmora
