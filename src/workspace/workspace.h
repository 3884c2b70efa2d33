#pragma once

// The loaded script as a document: what the load found, fixed until the next load,
// and the phrase texts with the offsets and address words that edits change. The
// phrase entries here are the one store of the phrase texts; the windows only show
// them.

#include <cstdint>
#include <string>
#include <vector>

#include "format/phrase_kind.h"
#include "workspace/workspace_folder.h"

namespace velmora {

// A script is at most this long: every offset in it is a 16-bit word.
inline constexpr size_t MaxScriptSize = 65536;

// What the load found. Only the loader writes it: no edit changes a fact here, and no
// fact is worked out again from the offsets that edits move.
struct LoadedFacts {
    std::vector<uint8_t> InputImage;   // the script exactly as read: FileSize() bytes
    std::vector<uint8_t> ControlTrail; // control bytes that begin body instructions
    // Of each entry, the line of the load's log that shows the instruction holding it:
    // a phrase's "text = " line, a menu item's first line in the menu order (the
    // "menu init" line when no list names it). Counted from 0, as the log pane's lines.
    std::vector<uint32_t> PhraseLogLines;
    // Of each entry, its kind: an edit that moves the offsets never moves an entry
    // into or out of the menu.
    std::vector<PhraseKind> PhraseKinds;

    bool IsRaw = false;
    bool HasMenu = false;

    uint32_t ScriptStart = 0;
    uint32_t MenuInitPos = 0;
    uint32_t MenuTextEnd = 0;
    int TextLineCount = 0;

    [[nodiscard]] size_t FileSize() const { return InputImage.size(); }
};

// What edits change: the phrases' texts and every offset that moves with them.
struct PhraseTexts {
    std::vector<std::string> Entries;    // the phrase list: prefix + text, in file order
    std::vector<uint16_t> PhraseOffsets; // of each entry's first byte (compiled scripts)
    std::vector<uint16_t> AddressTable;  // every address word, in canonical order
    // A commit moved an address word past what 16 bits can address; Save refuses.
    bool OffsetOverflow = false;

    [[nodiscard]] size_t PhraseCount() const { return PhraseOffsets.size(); }
    [[nodiscard]] size_t AddressCount() const { return AddressTable.size(); }
    friend bool operator==(const PhraseTexts&, const PhraseTexts&) = default;
};

struct Workspace : LoadedFacts, PhraseTexts {
    std::string CurrentPath; // "old/" + the script's name; empty while none is loaded
    WorkspaceFolder Folder;  // where CurrentPath and every file named after it are

    // The lines of a load asked to trace: one per body instruction.
    std::vector<std::string> TraceList;

    [[nodiscard]] bool Loaded() const { return !CurrentPath.empty(); }
    [[nodiscard]] const PhraseTexts& texts() const { return *this; }
    [[nodiscard]] PhraseTexts& texts() { return *this; }
};

} // namespace velmora
