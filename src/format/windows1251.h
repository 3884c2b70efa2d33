#pragma once

// Windows-1251, the code page of the phrase texts, and Unicode: the edge where 8-bit
// text meets what a window or an exchange file shows. Every byte has a character
// except 0x98, which the code page leaves undefined.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

[[nodiscard]] std::optional<char32_t> windows1251ToUnicode(uint8_t byte);
[[nodiscard]] std::optional<uint8_t> unicodeToWindows1251(char32_t character);

// A message in Windows-1251 as UTF-8, for a terminal; 0x98 becomes U+FFFD.
[[nodiscard]] std::string windows1251ToUtf8(std::string_view text);

} // namespace velmora
