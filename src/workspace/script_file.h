#pragma once

// Reading and writing the files of the workspace. Every write is atomic: it goes to
// a temporary file beside the target, which replaces the target only when it is
// complete, so a failed write leaves what was on disk as it was.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "workspace/result.h"
#include "workspace/workspace_folder.h"

namespace velmora {

// Each takes a file's name in the workspace `folder` and names it so in its error.

// The whole file; refused, with a reason in plain words, when it is empty or longer
// than a script can be (checked before anything is read).
[[nodiscard]] Result<std::vector<uint8_t>> readScriptFile(const std::string& path, const WorkspaceFolder& folder = {});

[[nodiscard]] std::optional<FileError> writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                                           const WorkspaceFolder& folder = {});

// One line per entry, each closed by CR LF, as 8-bit text.
[[nodiscard]] std::optional<FileError> writeTextLines(const std::string& path, const std::vector<std::string>& lines,
                                                      const WorkspaceFolder& folder = {});

// Creates a folder (and its parents) when it is missing.
[[nodiscard]] std::optional<FileError> ensureFolder(const std::string& path, const WorkspaceFolder& folder = {});

} // namespace velmora
