#pragma once

// The index of velmora.db: what each script of old/ and its original hold, kept up to
// date with the files. A script is read again only when its file's (or its
// original's) size or modification time changed and its bytes' hash differs; a
// change of its phrases that no record explains is recorded then as `outside`.

#include <optional>
#include <string>
#include <vector>

#include "project/indexed_script.h"
#include "project/project_database.h"
#include "session/script_progress.h"

namespace velmora {

struct IndexRefresh {
    ProjectOutcome outcome;
    std::vector<std::string> reindexed; // the scripts read and worked out again
    size_t outsideChanges = 0;          // records made for changes that no record explained
    size_t dropped = 0;                 // scripts gone from old/
};

// Brings the named scripts of old/ up to date (a name old/ does not list is left out)
// and drops the scripts old/ no longer holds, keeping their history. Each script is a
// transaction of its own, so another program waits for one script, never for the
// whole game; a busy database stops the refresh there, and what was done stays. A
// workspace without old/ is left alone.
[[nodiscard]] IndexRefresh refreshIndex(const std::vector<std::string>& names, const ProjectOptions& options = {});

// Every script of old/.
[[nodiscard]] IndexRefresh refreshWholeIndex(const ProjectOptions& options = {});

struct ListedScript {
    std::string name;
    bool indexed = false;                        // the index holds it
    std::optional<TranslationProgress> progress; // when it is indexed and loads
};

struct ScriptList {
    ProjectOutcome outcome;
    std::vector<ListedScript> scripts; // as listScripts lists old/
};

// The file list with each script's counts as the index holds them, read in one query
// and not held against the files again: the editor shows them at once, and a refresh
// (in the background) names the scripts whose counts it changed. A script the index
// does not hold yet is for the caller to count, or to refresh.
[[nodiscard]] ScriptList listIndexedScripts(const ProjectOptions& options = {});

// The whole game's progress: each script of old/ counted as the index holds it, not
// held against its files again, and one the index cannot tell (not indexed yet, or
// no database to read) counted from its files.
[[nodiscard]] GameProgress wholeGameProgress(const ProjectOptions& options = {});

struct IndexRead {
    ProjectOutcome outcome;
    std::optional<IndexedScript> script; // nothing when the index does not hold it
};

// The index's rows of one script as they stand, not brought up to date first.
[[nodiscard]] IndexRead readIndexedScript(const std::string& name, const ProjectOptions& options = {});

} // namespace velmora
