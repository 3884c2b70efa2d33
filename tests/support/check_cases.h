#pragma once

// One table of translations held against their originals, cases for each check of
// phrase_checks.h that it flags and cases it leaves alone, run through every place
// that shows the checks: the session (the grid, its filter, the dialog), `velmora
// check` and `velmora import`, each of which must flag the same phrases.

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::testing {

struct CheckCase {
    const char* what;
    const char* check;       // the id of the check the case is about
    const char* original;    // UTF-8: the phrase as the game has it
    const char* translation; // UTF-8, "\n" between two lines
    bool flagged;            // the check fails on the translation
};

[[nodiscard]] const std::vector<CheckCase>& checkCases();

// A script as it comes from the game: one dialogue phrase for each case, its
// original in the game's font codes, in the order of checkCases().
[[nodiscard]] std::vector<uint8_t> checkCaseScript();

// The case's translation as the dialog's lines, in Windows-1251.
[[nodiscard]] std::vector<std::string> translationLines(const CheckCase& c);

} // namespace velmora::testing
