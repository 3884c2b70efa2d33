#pragma once

// A newer game taken into the workspace, script by script: each script of old/ is
// brought up to the newer game's script of the same name. Its phrases are paired with
// the earlier original's (phrase_match.h); a phrase still untouched or decoded takes
// the newer text, a translation is kept on its phrase, and one whose original changed
// becomes outdated (outdated_marks.h). orig/NAME becomes the newer game's script.
//
// A script's three files (old/NAME, its marks in orig/previous/ and orig/NAME) are
// first written together into one pending file beside the marks, then each in place,
// then the pending file goes: an update killed at any moment leaves every file whole,
// and the next update finishes what the pending file holds before it begins.

#include <cstdint>
#include <string>
#include <vector>

#include "project/project_database.h"
#include "session/script_change.h"
#include "workspace/workspace_folder.h"

namespace velmora {

enum class UpdateOutcome {
    Unchanged,   // the newer game's script is the original orig/ holds already
    Updated,     // old/NAME and orig/NAME are the newer game's
    Added,       // a script the earlier game did not have: now in old/ and orig/
    Refused,     // its translations could not be told or carried over: nothing written
    ScriptError, // old/NAME, its original or the newer script does not load: nothing written
    FileFailed,  // a file could not be read or written
};

struct ScriptUpdate {
    std::string name;
    UpdateOutcome outcome = UpdateOutcome::Unchanged;
    size_t newerText = 0; // untouched or decoded phrases that took the newer game's changed text
    size_t outdated = 0;  // translations whose original changed: outdated now
    size_t added = 0;     // phrases the newer script adds
    size_t gone = 0;      // phrases of the earlier script the newer one no longer has
    std::string problem;  // why it was refused or failed, for the translator
    // The phrases' texts before and after, by index, for the history.
    std::vector<PhraseChange> changes;
};

// The script NAME of the workspace `folder` brought up to `newer`, the newer game's
// script of that name. One script's work alone: the caller records the history.
[[nodiscard]] ScriptUpdate updateScript(const std::string& name, const std::vector<uint8_t>& newer,
                                        const WorkspaceFolder& folder);

// Finishes each update a kill left pending; the messages of those that could not be.
[[nodiscard]] std::vector<std::string> finishPendingUpdates(const WorkspaceFolder& folder);

struct GameUpdate {
    std::vector<ScriptUpdate> scripts;   // the newer game's scripts, in name order
    std::vector<std::string> gone;       // scripts of old/ the newer game does not have: left alone
    std::vector<std::string> unfinished; // pending updates that could not be finished
    ProjectOutcome recorded;             // of the history's records
};

// Every script of the newer game in `game` taken into the workspace `folder`, `jobs`
// scripts at once; the update is the same for any number.
[[nodiscard]] GameUpdate updateGame(const WorkspaceFolder& folder, const WorkspaceFolder& game, int jobs = 1);

// "crossroads.ovl: 1 phrase took the newer text, 1 outdated, 0 new, 0 gone", or what
// else became of the script; empty for an unchanged one.
[[nodiscard]] std::string updateSummary(const ScriptUpdate& update);

} // namespace velmora
