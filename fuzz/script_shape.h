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
enum class PhraseKind { Menu, Body, RawLine };

[[nodiscard]] std::vector<PhraseKind> phraseKinds(const Workspace& workspace);

// An unchanged Save gives back exactly the bytes of a script that loaded without
// error and is one of the above, with no 0x7F in a body phrase (Save writes it as a
// line break).
[[nodiscard]] bool saveReproduces(const Workspace& workspace, bool loadedClean);

// The dialog's lines for a fuzzer-chosen text: split at 0x0A, at most three, each
// cut to the 65 characters the dialog allows.
[[nodiscard]] std::vector<std::string> dialogLines(const std::string& text);

// Whether committing `lines` in place of the entry text `old` keeps the script's
// structure, so that Save and a reload give the committed text back: no empty text,
// no empty line, no 0x7F; in a body phrase and a raw line only text bytes (0x20 and
// above), and the old text neither begins a run with a character 10 nor ends it with
// a line break (either would join the phrase to its neighbour once the new text has
// replaced it); in a menu text no 0x00.
[[nodiscard]] bool keepsStructure(PhraseKind kind, std::string_view old, const std::vector<std::string>& lines);

// Entries equal, but for a body phrase's first character, where the letter я may
// come back as the game's own code: Save writes 0xFF there as 0xA4 so that it does
// not become the command "return".
[[nodiscard]] bool sameEntries(const std::vector<std::string>& reloaded, const std::vector<std::string>& expected,
                               const std::vector<PhraseKind>& kinds);

} // namespace velmora::fuzz
