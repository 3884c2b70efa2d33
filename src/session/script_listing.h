#pragma once

// The scripts of old/ as the file list shows them: every file whose name ends in
// ".ovl", whatever its case, sorted by name without regard to case.

#include <string>
#include <vector>

namespace velmora {

// Names without the folder, in the system's 8-bit file name encoding; folders and
// hidden files are left out. A missing folder gives an empty list.
[[nodiscard]] std::vector<std::string> listScripts(const std::string& folder);

} // namespace velmora
