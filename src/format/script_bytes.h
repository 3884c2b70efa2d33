#pragma once

// What single bytes of a script mean where the walkers meet them: the facts that the
// loader, Save, Generate, the commit rule and the checks share, so that each reads a
// byte as the others do.

#include <cstdint>

namespace velmora {

inline constexpr uint8_t LineBreak = 0x0A;
inline constexpr uint8_t PhraseBreak = 0x01;

// Text bytes are 0x20 (the space) and above; every byte below is a control byte.
inline constexpr uint8_t FirstTextByte = 0x20;

[[nodiscard]] constexpr bool isTextByte(uint8_t byte)
{
    return byte >= FirstTextByte;
}

// A byte that a text run may begin with, and that a raw text file holds inside a line.
[[nodiscard]] constexpr bool isTextOrLineBreak(uint8_t byte)
{
    return isTextByte(byte) || byte == LineBreak;
}

// Control bytes that begin a body instruction are recorded for Generate's check:
// every byte below the text bytes but the phrase break and the line break.
[[nodiscard]] constexpr bool isControlByte(uint8_t byte)
{
    return !isTextByte(byte) && byte != PhraseBreak && byte != LineBreak;
}

// 0xFF is the letter я inside text, but where an instruction starts the game reads it
// as the command "return".
inline constexpr uint8_t ReturnOpcode = 0xFF;

[[nodiscard]] constexpr bool readsAsReturn(uint8_t instructionStart)
{
    return instructionStart == ReturnOpcode;
}

} // namespace velmora
