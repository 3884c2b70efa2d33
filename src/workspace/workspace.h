#pragma once

// The shared state of the editor: the loaded script, the tables that the loader
// collects and each commit keeps up to date, and the state the windows show. The
// phrase entries here are the one store of the phrase texts; the windows only show
// them.

#include <cstdint>
#include <string>
#include <vector>

#include "format/phrase_kind.h"

namespace velmora {

// A script is at most this long: every offset in it is a 16-bit word.
inline constexpr size_t MaxScriptSize = 65536;

struct Workspace {
    std::string CurrentPath; // "old/" + the script's name; empty while none is loaded

    std::vector<uint8_t> InputImage;  // the script exactly as read: FileSize() bytes
    std::vector<std::string> Entries; // the phrase list: prefix + text, in file order

    std::vector<uint16_t> PhraseOffsets; // of each entry's first byte (compiled scripts)
    std::vector<uint16_t> AddressTable;  // every address word, in canonical order
    std::vector<uint8_t> ControlTrail;   // control bytes that begin body instructions
    // Of each entry, the line of the load's log that shows the instruction holding it:
    // a phrase's "text = " line, a menu item's first line in the menu order (the
    // "menu init" line when no list names it). Counted from 0, as the log pane's lines.
    std::vector<uint32_t> PhraseLogLines;
    // Of each entry, its kind as the load found it: an edit that moves the offsets
    // never moves an entry into or out of the menu.
    std::vector<PhraseKind> PhraseKinds;

    bool IsRaw = false;
    bool HasMenu = false;
    bool ErrorFlag = false;
    bool TraceMode = false;

    uint32_t ScriptStart = 0;
    uint32_t MenuInitPos = 0;
    uint32_t MenuTextEnd = 0;
    int TextLineCount = 0;

    // A commit moved an address word past what 16 bits can address; Save refuses.
    bool OffsetOverflow = false;

    std::vector<std::string> TraceList; // lines of the running load, Save or Generate

    [[nodiscard]] size_t FileSize() const { return InputImage.size(); }
    [[nodiscard]] size_t PhraseCount() const { return PhraseOffsets.size(); }
    [[nodiscard]] size_t AddressCount() const { return AddressTable.size(); }
    [[nodiscard]] bool Loaded() const { return !CurrentPath.empty(); }
};

} // namespace velmora
