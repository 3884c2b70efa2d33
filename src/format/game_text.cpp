/*
 * Translates between Windows-1251 letters and the font's codes through four tables built during
 * compilation, two for the mapping and two that tell which bytes take part in it.
 */
#include "format/game_text.h"

namespace velmora {

namespace {

struct CharacterMaps {
    std::array<uint8_t, 256> encode{};
    std::array<uint8_t, 256> decode{};
    std::array<bool, 256> encodeSet{};
    std::array<bool, 256> decodeSet{};
};

// The 66 letters in alphabetical order, capitals first, Ё after Е and ё after е,
// take the font codes A5..DF, 23, 40, A0..A4 in that order.
constexpr CharacterMaps buildMaps()
{
    CharacterMaps maps;
    // Bytes outside the letters pass through unchanged. Encoding therefore cannot always be
    // undone: "#" stays 0x23, the code щ also takes, and decodes as щ.
    for (int b = 0; b < 256; ++b) {
        maps.encode[b] = uint8_t(b);
        maps.decode[b] = uint8_t(b);
    }
    std::array<uint8_t, 66> letters{};
    int n = 0;
    for (int c = 0xC0; c <= 0xDF; ++c) {
        letters[n++] = uint8_t(c);
        if (c == 0xC5)
            letters[n++] = 0xA8; // Ё
    }
    for (int c = 0xE0; c <= 0xFF; ++c) {
        letters[n++] = uint8_t(c);
        if (c == 0xE5)
            letters[n++] = 0xB8; // ё
    }
    // The ranges give 59 + 2 + 5 = 66 codes, one per letter.
    std::array<uint8_t, 66> codes{};
    int m = 0;
    for (int g = 0xA5; g <= 0xDF; ++g)
        codes[m++] = uint8_t(g);
    codes[m++] = 0x23;
    codes[m++] = 0x40;
    for (int g = 0xA0; g <= 0xA4; ++g)
        codes[m++] = uint8_t(g);
    // Pairs by position: Ё is at index 6 and gets 0xA5 + 6 = 0xAB.
    for (int i = 0; i < 66; ++i) {
        maps.encode[letters[i]] = codes[i];
        maps.decode[codes[i]] = letters[i];
        maps.encodeSet[letters[i]] = true;
        maps.decodeSet[codes[i]] = true;
    }
    return maps;
}

constexpr CharacterMaps Maps = buildMaps();

static_assert(Maps.encode[0xC0] == 0xA5 && Maps.encode[0xA8] == 0xAB && Maps.encode[0xF9] == 0x23 &&
              Maps.encode[0xFF] == 0xA4 && Maps.decode[0x40] == 0xFA);

} // namespace

bool inEncodeSet(uint8_t byte)
{
    return Maps.encodeSet[byte];
}

bool inDecodeSet(uint8_t byte)
{
    return Maps.decodeSet[byte];
}

uint8_t EncodeGameChar(uint8_t byte)
{
    return Maps.encode[byte];
}

// Apply only once: 0xAB becomes 0xA8 (Ё), which is itself a font code and would turn into 0xC3 (Г)
// on a second pass.
std::string DecodeGameText(std::string_view text)
{
    std::string decoded(text);
    for (char& c : decoded)
        c = char(Maps.decode[uint8_t(c)]);
    return decoded;
}

} // namespace velmora
