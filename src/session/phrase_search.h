#pragma once

// Find: which phrases hold a text, in their original or in their translation, read in
// readable letters (a phrase still in the game's font codes as RUS would turn it) and
// without regard to case, Cyrillic included. The query is Windows-1251, as typed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "session/script_original.h"
#include "workspace/workspace.h"

namespace velmora {

struct SearchOptions {
    bool yoAsYe = false; // Ё and ё match Е and е, and the other way round
};

// What a search compares: `text` with capitals made small, and Ё made Е when asked.
// One byte for one, so a place in the folded text is the same place in the text.
[[nodiscard]] std::string foldForSearch(std::string_view text, SearchOptions options = {});

// The phrases whose translation (the script's text) or original holds `query`, in list
// order. An empty query finds none. `original` may be null: then only the script's own
// texts are searched, as they are where the original has another number of phrases.
[[nodiscard]] std::vector<size_t> findPhrases(const Workspace& workspace, const ScriptOriginal* original,
                                              std::string_view query, SearchOptions options = {});

} // namespace velmora
