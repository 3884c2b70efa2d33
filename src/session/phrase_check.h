#pragma once

// The Edit Phrase dialog's verdict on its lines: at most three lines, each of at most
// 65 characters. Only lines 1 to 3 are measured; a fourth line is lost on commit.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "edit/phrase_commit.h"
#include "session/commit_rule.h"

namespace velmora {

inline constexpr std::string_view StatusOk = "Status: OK";
inline constexpr std::string_view StatusPrefix = "Status: ";
inline constexpr std::string_view LineTooLong = "Line's length too big! ";
inline constexpr std::string_view FourthLineLost = " 4-th string will be lost.";
inline constexpr std::string_view NotCommitted = "Not committed: ";
inline constexpr std::string_view MenuItemOneLine = "A menu item holds one line.";

struct PhraseCheck {
    std::array<size_t, MaxPhraseLines> lengths{}; // of lines 1 to 3; 0 for a missing line
    std::array<bool, MaxPhraseLines> tooLong{};
    size_t lines = 0; // counted: a last empty line is not
    bool tooManyLines = false;
    bool secondMenuLine = false; // a menu item with a line break

    [[nodiscard]] bool ok() const;
    // One of the four status lines of the dialog.
    [[nodiscard]] std::string status() const;
};

// The status line after OK was refused: "Status: Not committed: " and the rule's reason.
[[nodiscard]] std::string refusalStatus(const CommitRefusal& refusal);

// `lineLengths`: the lengths of the phrase's lines; a last empty line (the text ends
// in a line break) is not counted.
// `oneLine`: the phrase is a menu item, which a line break would not divide in the
// game but reach it as a byte of its own.
[[nodiscard]] PhraseCheck checkPhrase(std::span<const size_t> lineLengths, bool oneLine = false);

} // namespace velmora
