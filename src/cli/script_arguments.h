#pragma once

// The scripts that export and check work on, named by scripts and folders on the
// command line.

#include <QStringList>

#include <optional>
#include <vector>

#include "exchange/phrase_export.h"

namespace velmora {

// Each folder stands for its scripts in the order of the editor's file list; a
// script named again, by any path, is taken once. Returns the first argument that
// is neither a script nor a folder.
[[nodiscard]] std::optional<QString> collectScripts(const WorkspaceFolder& workspace, const QStringList& arguments,
                                                    std::vector<ScriptFile>& scripts);

// The scripts of the command's arguments `sources`, or of old/ when there are none
// (`sources` then names it). When there is no old/, or an argument names nothing,
// standard error says so and the exit status is returned.
[[nodiscard]] std::optional<int> scriptArguments(const WorkspaceFolder& workspace, QStringList& sources,
                                                 std::vector<ScriptFile>& scripts);

} // namespace velmora
