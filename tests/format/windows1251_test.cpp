// The code page of the phrase texts against Unicode, both ways.

#include <gtest/gtest.h>

#include "format/windows1251.h"

namespace velmora {
namespace {

TEST(Windows1251, EveryByteButTheUndefinedOneIsACharacterThatTurnsBackIntoIt)
{
    // A uint8_t counter would wrap to 0 and never reach 256.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::optional<char32_t> character = windows1251ToUnicode(uint8_t(byte));
        ASSERT_EQ(character.has_value(), byte != 0x98);
        if (character) {
            EXPECT_EQ(unicodeToWindows1251(*character), uint8_t(byte));
        }
    }
    // The round trip would still pass with two letters swapped both ways; these pin known ones.
    EXPECT_EQ(windows1251ToUnicode(0xC0), U'А');
    EXPECT_EQ(windows1251ToUnicode(0xFF), U'я');
    EXPECT_EQ(windows1251ToUnicode(0xA8), U'Ё');
}

TEST(Windows1251, ACharacterOutsideTheCodePageHasNoByte)
{
    // U+0400 and U+0450 lie right beside Ё (U+0401) and я (U+044F); U+0100 cut to its low byte
    // would pass for 0x00.
    for (const char32_t character : {U'\u0400', U'\u0450', U'\u0100', U'\u4E00', U'\uFFFD', U'\U0001F600'})
        EXPECT_FALSE(unicodeToWindows1251(character)) << uint32_t(character);
}

} // namespace
} // namespace velmora
