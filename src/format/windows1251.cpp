/*
 * Maps single characters from Unicode to the code page and turns code-page text into UTF-8.
 */
#include "format/windows1251.h"

namespace velmora {

std::optional<uint8_t> unicodeToWindows1251(char32_t character)
{
    if (character < 0x80)
        return uint8_t(character);
    // А to я, most of what a translation holds, stand in one run from 0xC0.
    if (character >= 0x0410 && character <= 0x044F)
        return uint8_t(0xC0 + (character - 0x0410));
    // The index plus 0x80 is the byte: U+0401 is found at index 0x28 and gives 0xA8.
    for (size_t i = 0; i < Windows1251HighHalf.size(); ++i) {
        if (Windows1251HighHalf[i] != 0 && Windows1251HighHalf[i] == character)
            return uint8_t(0x80 + i);
    }
    return std::nullopt;
}

std::string windows1251ToUtf8(std::string_view text)
{
    std::string utf8;
    // Two bytes hold a Cyrillic letter; the string grows past this for text rich in three-byte
    // characters.
    utf8.reserve(text.size() * 2);
    for (const char c : text) {
        const char32_t character = windows1251ToUnicode(uint8_t(c)).value_or(U'\uFFFD');
        if (character < 0x80) {
            utf8 += char(character);
        } else if (character < 0x800) {
            utf8 += char(0xC0 | character >> 6);
            utf8 += char(0x80 | (character & 0x3F));
        } else {
            // U+2116 becomes E2 84 96. Three bytes are enough for the code page's characters and
            // for U+FFFD.
            utf8 += char(0xE0 | character >> 12);
            utf8 += char(0x80 | (character >> 6 & 0x3F));
            utf8 += char(0x80 | (character & 0x3F));
        }
    }
    return utf8;
}

} // namespace velmora
