#pragma once

// Generate's copy: the loaded script at the same offsets, with the Windows-1251
// letters of its text mapped to the game's font codes (a phrase already in font
// codes stays as it is; docs/letters.md), and every control byte that begins one of
// its body instructions compared with the one the load recorded there. It touches
// no file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/letter_form.h"
#include "workspace/window_port.h"
#include "workspace/workspace.h"
#include "workspace/walk_fault.h"

namespace velmora {

// One comparison of a control byte with the load's record.
struct ControlComparison {
    int expected; // the byte the load recorded; NotRecorded past the end of its record
    uint8_t found;

    static constexpr int NotRecorded = -1;

    [[nodiscard]] bool matches() const { return expected == found; }
};

// "EE && FF": the expected byte first, "??" when the load recorded none.
[[nodiscard]] std::string comparisonLine(const ControlComparison& comparison);

struct GameCopy {
    std::vector<uint8_t> image;                 // exactly FileSize bytes
    std::vector<ControlComparison> comparisons; // in walk order, matching ones included
    size_t mismatches = 0;
    std::optional<WalkFault> fault; // the walk stopped; the bytes after it are the script's own
};

// Raw files are mapped byte by byte and never compared.
[[nodiscard]] GameCopy BuildGameCopy(const Workspace& workspace, WindowPort& port);
// The same with the phrases' letters worked out already (scriptLetters of `workspace`).
[[nodiscard]] GameCopy BuildGameCopy(const Workspace& workspace, const std::vector<PhraseLetters>& letters,
                                     WindowPort& port);

} // namespace velmora
