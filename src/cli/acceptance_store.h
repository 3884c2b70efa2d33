#pragma once

// Where `velmora` keeps the translator's acceptances of warnings, and the words it
// uses for the checks.

#include <string>

#include "session/check_acceptances.h"

namespace velmora {

// The acceptances of the workspace velmora works in. The project database keeps
// them between runs; until the tool opens it, they are held for the run alone.
[[nodiscard]] CheckAcceptances& workspaceAcceptances();

// The table of checks for --help: one line each, its id, severity and message.
[[nodiscard]] std::string checkListText();

} // namespace velmora
