#pragma once

// How the 8-bit text of a phrase is written in an exchange file (PO or CSV) and read
// back, so that every byte survives the road through a translator's tools:
//
// - a line break of a phrase (LineSeparator) is a newline; a menu item has no line
//   breaks, and its byte 0x7F is escaped like a control byte;
// - a byte below 0x20, byte 0x7F where it is no line break, and 0x98 (which
//   Windows-1251 leaves undefined) are written as a visible escape \xHH, two
//   upper-case hexadecimal digits;
// - a backslash of the text is written twice, \\ , so that no text reads as an escape;
// - every other byte is its Windows-1251 character.
//
// Reading undoes this. A backslash that begins neither \\ nor \xHH is taken as it
// stands, as a translator who types one means it.

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/phrase_kind.h"

namespace velmora {

[[nodiscard]] QString exchangeText(std::string_view text, PhraseKind kind);

struct ExchangeLines {
    // The 8-bit bytes of each line, split at the newlines; an escape may put any byte
    // into a line, a newline never.
    std::vector<std::string> lines;
    // The first character that Windows-1251 cannot hold, when there is one.
    std::optional<char32_t> foreign;
};

[[nodiscard]] ExchangeLines readExchangeText(const QString& text);

// The text with each pair of backslashes taken as one: translate-toolkit's po2csv
// writes every backslash twice, and its csv2po keeps both. A lone backslash stays.
[[nodiscard]] QString halvedBackslashes(const QString& text);

} // namespace velmora
