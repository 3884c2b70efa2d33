#pragma once

// How the commands about one phrase of the game name it, and show its text on a
// terminal.

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// SCRIPT[:INDEX]: a script's name in old/ and, after the last colon, a phrase's index.
struct PhraseArgument {
    std::string script;
    std::optional<size_t> index;
};

// The last colon splits off the index only when a number follows it, so that a
// script's name may hold colons of its own.
[[nodiscard]] PhraseArgument phraseArgument(const QString& argument);

// A text in readable letters (8-bit) as a terminal shows it: UTF-8, each line break as ↵.
[[nodiscard]] std::string terminalText(std::string_view readable);

} // namespace velmora
