#pragma once

// Which loaded scripts an invariant of the session fuzzer applies to. Save
// reproduces a script byte for byte only where its walk writes back exactly what it
// skipped; these predicates say where that is so, from the bytes themselves.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace velmora::fuzz {

// A compiled script laid out as the script builder (and the game) lays it out: the
// header up to its terminating zero word at an even W(8); with a menu, the menu lists
// right after the header in the order of the pointer table, the menu text block of
// whole items from the first item up to W(10), and whole words up to the script
// start; without a menu, the body right after the header. Save writes the menu
// lists after the header in that order, whatever their place in the old file.
[[nodiscard]] bool followsBuilderLayout(std::span<const uint8_t> file);

// A compiled script without a menu, or one whose menu lists follow the header in the
// order of the pointer table with the menu text block right after them: the only
// menus Save can write back, since it writes the lists in that place.
[[nodiscard]] bool menuListsInPlace(std::span<const uint8_t> file);

// A raw text file whose listed lines hold no byte 0x7F: the loader reads 0x7F as a
// text byte, the phrase list shows it as a line separator, Save writes it as 0x0A.
[[nodiscard]] bool rawLinesFreeOfSeparator(std::span<const uint8_t> file);

// The phrases of a loaded script, by what may stand in them.
enum class PhraseShape { Menu, Body, RawLine };

[[nodiscard]] std::vector<PhraseShape> phraseShapes(const Workspace& workspace);

// An unchanged Save gives back exactly the bytes of a script that loaded without
// error and is one of the above, with no 0x7F in a body phrase (Save writes it as a
// line break).
[[nodiscard]] bool saveReproduces(const Workspace& workspace, bool loadedClean);

// The lines of a fuzzer-chosen text, split at 0x0A and nothing else: the commit
// rule, not the fuzzer, says which of them a phrase can take.
[[nodiscard]] std::vector<std::string> dialogLines(const std::string& text);

// Entries equal, but for a body phrase's first character, where the letter я may
// come back as the game's own code: Save writes 0xFF there as 0xA4 so that it does
// not become the command "return".
[[nodiscard]] bool sameEntries(const std::vector<std::string>& reloaded, const std::vector<std::string>& expected,
                               const std::vector<PhraseShape>& kinds);

} // namespace velmora::fuzz
