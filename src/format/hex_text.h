#pragma once

// The number forms of the disassembly log and the trace lines.

#include <charconv>
#include <cstdint>
#include <string>

namespace velmora {

// Upper-case hexadecimal padded with zeros to at least minDigits (at most 8) digits.
inline void appendHex(std::string& out, uint32_t value, int minDigits = 1)
{
    // Formed right to left in a buffer and appended at once: the log forms thousands.
    char digits[8];
    char* first = digits + sizeof digits;
    do {
        *--first = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (first > digits + sizeof digits - minDigits)
        *--first = '0';
    out.append(first, size_t(digits + sizeof digits - first));
}

inline void appendDec(std::string& out, int64_t value)
{
    char digits[20];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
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
