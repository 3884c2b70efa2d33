#pragma once

// The one rule on a phrase's lines: at most three lines (one for a menu item), each of
// at most 65 characters, no empty text, no empty line, not spaces only, and no byte
// that would end or cut the text run. The Edit Phrase dialog shows its verdict as the
// translator types, the grid measures every phrase by it, and the commit rule refuses
// by it before it tries the script.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "edit/phrase_commit.h"
#include "format/phrase_kind.h"

namespace velmora {

inline constexpr std::string_view StatusOk = "Status: OK";
inline constexpr std::string_view StatusPrefix = "Status: ";
inline constexpr std::string_view LineTooLong = "Line's length too big! ";
inline constexpr std::string_view FourthLineLost = " 4-th string will be lost.";
inline constexpr std::string_view NotCommitted = "Not committed: ";
inline constexpr std::string_view MenuItemOneLine = "A menu item holds one line.";
inline constexpr std::string_view SpacesOnly = "a phrase of spaces only shows nothing";

enum class RuleBreak {
    NoSuchPhrase,
    EmptyText, // the phrase would vanish: an empty text is no phrase on reload
    SpacesOnly,
    TooManyLines,
    TooLong,
    EmptyLine,     // the game reads an empty line as the end of the text run
    ControlByte,   // a byte that would end or cut the text run, or add a line
    KeptOut,       // a character the game's font has no letter for
    NoOriginal,    // a phrase to give its original back has none
    ChangesScript, // the saved script would read back otherwise
};

struct LinesRefusal {
    RuleBreak kind = RuleBreak::ChangesScript;
    std::string reason;
};

struct PhraseCheck {
    std::array<size_t, MaxPhraseLines> lengths{}; // of lines 1 to 3; 0 for a missing line
    std::array<bool, MaxPhraseLines> tooLong{};
    size_t lines = 0; // counted: a last empty line is not
    bool tooManyLines = false;
    bool secondMenuLine = false; // a menu item with a line break
    // The first thing the rule refuses in the lines, the limits above included;
    // nothing for a text the phrase already holds, which goes back as it came.
    std::optional<LinesRefusal> refusal;

    [[nodiscard]] bool ok() const;
    // The dialog's status line: one of its four lines for the limits, else the
    // rule's reason.
    [[nodiscard]] std::string status() const;
};

// The status line after OK was refused: "Status: Not committed: " and the rule's reason.
[[nodiscard]] std::string refusalStatus(std::string_view reason);

// The limits alone, of a phrase whose lines have the lengths `lineLengths`; a last
// empty line (the text ends in a line break) is not counted. `oneLine`: the phrase is
// a menu item, which a line break would not divide in the game but reach it as a byte
// of its own.
[[nodiscard]] PhraseCheck checkPhrase(std::span<const size_t> lineLengths, bool oneLine = false);

// The whole rule on the dialog's `lines` for a phrase of `kind` that holds `current`.
[[nodiscard]] PhraseCheck checkLines(const std::vector<std::string>& lines, std::string_view current, PhraseKind kind);

} // namespace velmora
