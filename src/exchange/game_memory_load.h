#pragma once

// The game's memory as `velmora suggest`, `velmora fill`, `velmora check` and the
// editor read it: the project database's index brought up to date with old/, read
// whole, and the pairs of every translation memory in tm/ beside it.

#include <cstddef>
#include <vector>

#include "exchange/translation_memory.h"
#include "project/game_memory.h"
#include "project/script_index.h"

namespace velmora {

struct LoadedMemory {
    GameMemory memory;
    IndexRefresh refresh; // the index brought up to date first
    ProjectOutcome read;  // not done: the memory was worked out from the scripts' files
    // Each file of tm/ that could not be read, once, with its reason.
    std::vector<FileError> memoryProblems;
    size_t pairsLeftOut = 0; // pairs with a character that Windows-1251 cannot hold
};

// `memories` false leaves tm/ out: what a fill and the consistency read.
[[nodiscard]] LoadedMemory loadGameMemory(const ProjectOptions& options, bool memories = true);

// The pairs of the translation memories added to `memory`; returns how many were left
// out, having a character that Windows-1251 cannot hold.
size_t addMemories(GameMemory& memory, const TranslationMemory& memories);

} // namespace velmora
