#pragma once

// Find across the game: the phrases of every script of old/ whose translation or
// original holds a text, read from the index of velmora.db as it stands (the window
// keeps it up to date), in readable letters and without regard to case, as find in
// one script reads them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "project/project_database.h"
#include "session/phrase_search.h"

namespace velmora {

struct GameFind {
    std::string script; // its name in old/
    size_t index = 0;
    std::string text; // the phrase's text in readable letters
};

struct GameSearch {
    ProjectOutcome outcome;
    std::vector<GameFind> found; // by script name, then index
    bool cut = false;            // more were found than `limit`
};

// At most `limit` phrases; an empty query finds none.
[[nodiscard]] GameSearch findInGame(std::string_view query, SearchOptions options, size_t limit,
                                    const ProjectOptions& project = {});

} // namespace velmora
