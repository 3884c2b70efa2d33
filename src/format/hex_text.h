#pragma once

// The number forms of the disassembly log and the trace lines.

#include <cstdint>
#include <string>

namespace velmora {

// Upper-case hexadecimal padded with zeros to at least minDigits digits.
inline void appendHex(std::string& out, uint32_t value, int minDigits = 1)
{
    char digits[8];
    int count = 0;
    do {
        digits[count++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int pad = count; pad < minDigits; ++pad)
        out += '0';
    while (count > 0)
        out += digits[--count];
}

inline void appendDec(std::string& out, int64_t value)
{
    out += std::to_string(value);
}

// hex(v): no leading zeros.
inline std::string hex(uint32_t value)
{
    std::string out;
    appendHex(out, value);
    return out;
}

// hex2(v): at least two digits.
inline std::string hex2(uint32_t value)
{
    std::string out;
    appendHex(out, value, 2);
    return out;
}

// hex4(v): at least four digits.
inline std::string hex4(uint32_t value)
{
    std::string out;
    appendHex(out, value, 4);
    return out;
}

} // namespace velmora
