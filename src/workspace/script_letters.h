#pragma once

// The letters of the loaded script's phrases (docs/letters.md): one verdict per entry
// of the phrase list, and the script's letter form.

#include <cstddef>
#include <string>
#include <vector>

#include "format/letter_form.h"
#include "workspace/workspace.h"

namespace velmora {

// Entry `index` is the text of a menu item, as the load found it.
[[nodiscard]] bool isMenuText(const Workspace& workspace, size_t index);

// Entry `index` is a phrase of a text run (neither a menu item nor a line of a raw file).
[[nodiscard]] bool isBodyEntry(const Workspace& workspace, size_t index);

[[nodiscard]] ScriptLetters scriptLetters(const Workspace& workspace);
[[nodiscard]] LetterForm scriptLetterForm(const Workspace& workspace);

// A phrase's text in readable letters: turned as RUS turns it when its letters are
// the game's font codes.
[[nodiscard]] std::string readableText(std::string_view text, PhraseLetters letters);

// The phrases' texts in readable letters: those in the game's font codes turned as RUS
// turns them, the others as they are.
[[nodiscard]] std::vector<std::string> readablePhrases(const Workspace& workspace);

} // namespace velmora
