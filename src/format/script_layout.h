#pragma once

// Where the regions of a compiled script lie: header, menu section, body. Every
// offset that a walk follows is checked against the file here, once, before any
// walker steps over the file, so the loader, Save and Generate meet the same
// regions and none of them reads outside the file.

#include <cstdint>
#include <optional>
#include <vector>

#include "format/byte_cursor.h"

namespace velmora {

inline constexpr uint8_t CompiledScriptMark = 0x0A;
inline constexpr uint16_t ListEnd = 0xFFFF;

// A file whose first byte is 0x0A is read as a compiled script; any other as raw text.
[[nodiscard]] inline bool isCompiledScript(Bytes file)
{
    return !file.empty() && file[0] == CompiledScriptMark;
}

struct MenuList {
    uint32_t offset = 0;    // of its first word
    uint32_t wordCount = 0; // item offsets and the closing 0xFFFF
};

struct ScriptLayout {
    uint32_t headerEnd = 0;   // just past the last header word (W(8) + 2 for an even W(8))
    uint32_t scriptStart = 0; // W(W(2))
    bool hasMenu = false;
    uint32_t menuTable = 0;          // W(4)
    uint32_t menuTableEnd = 0;       // W(6)
    uint32_t menuInitPos = 0;        // W(W(W(4))): the first item's number byte
    uint32_t menuTextEnd = 0;        // W(10)
    std::vector<MenuList> menuLists; // in the order of the menu pointer table
    uint32_t wordsBeforeBodyEnd = 0; // just past the words before the body
    uint32_t bodyStart = 0;

    [[nodiscard]] uint32_t headerWordCount() const { return headerEnd / 2; }
    [[nodiscard]] uint32_t wordsBeforeBodyCount() const { return (wordsBeforeBodyEnd - menuTextEnd) / 2; }
};

enum class HeaderCheck {
    Passed,
    Failed,  // W(W(8)) is not the terminating zero word
    Damaged, // W(8), or the word it points at, lies outside the file
};

struct LayoutReading {
    HeaderCheck check = HeaderCheck::Passed;
    std::optional<Damage> damage; // an offset the walk follows lies outside the file
    ScriptLayout layout;          // valid when check passed and nothing is damaged
};

// Reads the layout of a compiled script (the caller has seen its mark).
[[nodiscard]] LayoutReading readScriptLayout(Bytes file);

// The menu test that all three walkers share.
[[nodiscard]] bool hasMenu(uint16_t firstMenuEntry, uint16_t scriptStart);

// A run of words from `begin` in steps of two while the offset is below `limit`;
// the first word always belongs to it. Returns the offset just past the last word.
[[nodiscard]] uint32_t wordRunEnd(uint32_t begin, uint32_t limit);

} // namespace velmora
