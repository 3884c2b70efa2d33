#pragma once

// Where `velmora` keeps the translator's acceptances of warnings, and the words it
// uses for the checks.

#include <string>

#include "project/project_acceptances.h"

namespace velmora {

// The acceptances of the workspace `folder`, kept in its project database.
[[nodiscard]] ProjectAcceptances workspaceAcceptances(const WorkspaceFolder& folder);

// The table of checks for --help: one line each, its id, severity and message.
[[nodiscard]] std::string checkListText();

} // namespace velmora
