#pragma once

// `velmora fill`: Fill Identical Originals over scripts of old/, each script loaded,
// filled through the one change and saved once, as import saves it (its original kept
// in orig/ first). A script with nothing to fill is neither loaded nor written; a dry
// run makes every change in memory and writes nothing.

#include <string>
#include <vector>

#include "project/phrase_fill.h"
#include "workspace/workspace_folder.h"

namespace velmora {

// A fill the commit rule refused: the phrase, and why.
struct RefusedFill {
    size_t index = 0;
    std::string reason;
};

struct ScriptFill {
    std::string script;
    size_t filled = 0; // phrases that took their translation (saved, or in a dry run would be)
    std::vector<UndecidedPhrase> undecided;
    std::vector<RefusedFill> refused;
    std::vector<PhraseChange> changes; // once saved: every phrase the Save changed
    // The script could not be loaded, has an error, or Save did not write it: why.
    std::string failure;
    bool fileFailed = false; // the failure was the system's, not the script's
};

struct FillReport {
    std::vector<ScriptFill> scripts; // those with a phrase to fill or to list, in the order asked
    // A script saved without its original kept in orig/: why, one line per script.
    std::vector<std::string> originalNotes;
};

// Fills the scripts `names` of old/ from `memory`, which holds the whole game, `jobs`
// scripts at once; the report is the same for any number.
[[nodiscard]] FillReport fillScripts(const GameMemory& memory, const std::vector<std::string>& names, bool dryRun,
                                     const WorkspaceFolder& workspace, int jobs = 1);

} // namespace velmora
