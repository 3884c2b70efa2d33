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
[[nodiscard]] std::optional<QString> collectScripts(const QStringList& arguments, std::vector<ScriptFile>& scripts);

} // namespace velmora
