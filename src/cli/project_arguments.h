#pragma once

// The project database as the commands meet it: the index brought up to date for the
// scripts a command names, and what a command says when velmora.db could not serve it.

#include <QString>

#include <string>
#include <vector>

#include "exchange/game_memory_load.h"
#include "exchange/phrase_export.h"
#include "project/project_database.h"

namespace velmora {

// The names in old/ of those of `scripts` that are scripts of old/ in the workspace.
[[nodiscard]] std::vector<std::string> oldScriptNames(const WorkspaceFolder& workspace,
                                                      const std::vector<ScriptFile>& scripts);

// For the commands that write no script (check, export, dump): the index of the named
// scripts of old/ brought up to date, `jobs` scripts read at once, and nothing else. A
// database that cannot be written or opened is left out without a word; a damaged one
// set aside, or a busy one, is said on standard error.
void refreshIndexQuietly(const WorkspaceFolder& workspace, const std::vector<std::string>& names, int jobs = 1);

// For the commands that write scripts: what became of the history of what they wrote.
// Standard error says a damaged database set aside and, when the records could not be
// made, why, and that the changes will show as changes from outside.
void tellRecorded(const ProjectOutcome& outcome);

// For the commands that read the game's memory (suggest, fill, check): standard error
// says a damaged database set aside, or a busy one and that the memory was worked out
// from the scripts' files then, and each memory file of tm/ that could not be read,
// with its reason; the work goes on without it.
void tellMemoryRead(const LoadedMemory& loaded);
// The part of it that says a busy database, the translations then read from the files.
void tellTranslationsRead(const ProjectOutcome& read);

} // namespace velmora
