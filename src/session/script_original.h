#pragma once

// A script's original (orig/NAME) as the phrase states and a revert need it: its
// phrase list as the game has it, and the same list as RUS and Save leave it.

#include <optional>
#include <string>
#include <vector>

#include "session/outdated_marks.h"
#include "workspace/workspace.h"

namespace velmora {

struct ScriptOriginal {
    std::vector<std::string> entries; // as the loader lists the original
    std::vector<PhraseKind> kinds;    // of each entry, as the loader lists them
    std::vector<std::string> decoded; // after RUS
    // After RUS and Save, loaded again: Save writes a letter that would begin an
    // instruction (a leading я) in the game's code, 0xA4.
    std::vector<std::string> saved;
    // The phrase has Cyrillic letters, so it needs a translation.
    std::vector<bool> hasLetters;
    // The translations a newer game made outdated, from orig/previous/.
    OutdatedMarks outdated;
};

// The original of the script NAME with its outdated marks, or nothing when orig/NAME
// is missing, cannot be read, or does not load to its end (then nothing can be held
// against it).
[[nodiscard]] std::optional<ScriptOriginal> readOriginal(const std::string& name, const WorkspaceFolder& folder = {});

// The original of a script from its bytes.
[[nodiscard]] std::optional<ScriptOriginal> originalOf(std::vector<uint8_t> image);

// The original from its phrase list as the loader lists it, with `saved` as RUS leaves
// it: what Save reads back of it is the caller's to set.
[[nodiscard]] ScriptOriginal originalOfPhrases(std::vector<std::string> entries, std::vector<PhraseKind> kinds);

// Phrase `index`'s original in the script's current letter form: decoded when the
// script is Windows-1251, the original's own bytes otherwise. Nothing when the script
// has no such phrase in its original (no original, or the phrase counts differ).
[[nodiscard]] std::optional<std::string> originalText(const Workspace& workspace, const ScriptOriginal* original,
                                                      size_t index);

} // namespace velmora
