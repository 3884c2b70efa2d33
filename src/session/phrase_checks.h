#pragma once

// The checks translators know, in one table: each compares a translated phrase with
// its original in readable letters (spaces, end punctuation, lines, doubled words,
// numbers, brackets), or looks at what the game would make of the phrase. A warning
// is listed and may be accepted; a problem makes `velmora check` fail. The grid, its
// filter, the Edit Phrase dialog, `velmora check`, import and `velmora accept` all
// read this table, and a new check is a row.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/letter_form.h"
#include "format/phrase_kind.h"

namespace velmora {

enum class CheckSeverity : uint8_t {
    Warning, // listed; the translator may accept it for the phrase's text
    Problem, // the script should not ship with it: `velmora check` exits 3
};

// "warning", "problem": the words of `velmora check`.
[[nodiscard]] std::string_view severityName(CheckSeverity severity);

// What a check looks at, and so which phrases it judges.
enum class CheckSubject : uint8_t {
    Translation, // a translated phrase held against its original in readable letters
    GameBytes,   // any phrase's bytes, as the game will read them
    History,     // the translation against the original it was made from
};

// One phrase as the checks see it.
struct CheckedPhrase {
    std::string_view text;     // as the script holds it
    std::string_view readable; // in readable letters, a body phrase's leading я as я
    // The original in the same form, where the phrase is translated from one; the
    // checks of a translation pass over a phrase without.
    std::optional<std::string_view> original;
    PhraseKind kind = PhraseKind::Dialogue;
    PhraseLetters letters = PhraseLetters::None;
    // The original the phrase was translated from, in readable letters, where a newer
    // game changed it since (the phrase is outdated).
    std::optional<std::string_view> earlier;
    // The script file the phrase was read from and where the phrase begins in it, for
    // a leading я the game would read as "return"; null in the editor, whose Save
    // writes it so that the game reads a letter.
    const std::vector<uint8_t>* file = nullptr;
    uint32_t offset = 0;
};

// What one reading of a translation and its original found, for the checks to share.
struct PhraseScan;
struct CheckFinding;

// Whether the check fails on `phrase`. Each finding it adds to `said` says in its
// message (UTF-8, one sentence) what fails; where it adds none, the row's message does.
using CheckLook = bool (*)(const CheckedPhrase& phrase, const PhraseScan& scan, std::vector<CheckFinding>& said);

struct CheckRow {
    std::string_view id; // "double-space": what `velmora accept` and the JSON name
    CheckSeverity severity;
    CheckSubject subject;
    CheckLook look;
    std::string_view message; // what a failure means, for a list of the checks
};

// Every check, in the order their findings are listed.
[[nodiscard]] std::span<const CheckRow> phraseCheckTable();

// The row of `id`; null for a name that is no check.
[[nodiscard]] const CheckRow* findCheck(std::string_view id);

struct CheckFinding {
    const CheckRow* check = nullptr;
    std::string message;   // UTF-8: what fails, in words
    bool accepted = false; // a warning the translator accepted for the phrase's text as it is
};

// Each failing check of `phrase`, in the table's order; a check may say several
// things (one per character the game draws otherwise). None is accepted yet.
[[nodiscard]] std::vector<CheckFinding> runChecks(const CheckedPhrase& phrase);

} // namespace velmora
