/*
 * Converts single bytes and phrase starts between Windows-1251 and the font's codes, combining the
 * opcode test of the command table with the letter maps of the game text.
 */
#include "format/game_bytes.h"

#include "format/command_table.h"
#include "format/game_text.h"
#include "format/script_bytes.h"

namespace velmora {

uint8_t savedPhraseStart(uint8_t first, uint8_t held)
{
    // With first 0xFF, a held 0xC0 gives 0xA4, while a held 0xFF is itself an opcode and leaves
    // 0xFF in place.
    return isCommandOpcode(first) && inEncodeSet(first) && !isCommandOpcode(held) ? EncodeGameChar(first) : first;
}

bool readsBackAsSaved(std::string_view reread, std::string_view committed)
{
    if (reread == committed)
        return true;
    return !committed.empty() && reread.size() == committed.size() && readsAsReturn(uint8_t(committed[0])) &&
           uint8_t(reread[0]) == EncodeGameChar(ReturnOpcode) && reread.substr(1) == committed.substr(1);
}

std::string withReadableYa(std::string_view text, bool bodyPhrase)
{
    std::string readable(text);
    if (leadsWithYa(readable, bodyPhrase))
        readable[0] = char(ReturnOpcode); // я in Windows-1251
    return readable;
}

uint8_t generatedByte(uint8_t byte, bool fontLetters)
{
    return fontLetters ? byte : EncodeGameChar(byte);
}

std::optional<uint8_t> drawnCharacter(uint8_t copyByte)
{
    // Must precede the ASCII test: 0x23 and 0x40 lie below 0x80 but are drawn as letters.
    if (inDecodeSet(copyByte)) {
        const char code = char(copyByte);
        return uint8_t(DecodeGameText(std::string_view(&code, 1)).front());
    }
    if (copyByte < 0x80)
        return copyByte;
    return std::nullopt;
}

} // namespace velmora
