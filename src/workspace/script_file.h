#pragma once

// Reading and writing the files of the workspace. Every write is atomic: it goes to
// a temporary file beside the target, which replaces the target only when it is
// complete, so a failed write leaves what was on disk as it was.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "workspace/result.h"
#include "workspace/workspace_folder.h"

class QSaveFile;

namespace velmora {

// Each takes a file's name in the workspace `folder` and names it so in its error.

// The whole file; refused, with a reason in plain words, when it is empty or longer
// than a script can be (checked before anything is read).
[[nodiscard]] Result<std::vector<uint8_t>> readScriptFile(const std::string& path, const WorkspaceFolder& folder = {});

[[nodiscard]] std::optional<FileError> writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                                                           const WorkspaceFolder& folder = {});

// The same atomic write for a file too large to hold at once, given part by part as
// it is made: the parts go to the temporary file, and commit() puts it in the
// target's place. A file dropped before its commit, or after a failed write, leaves
// the target as it was and its temporary file removed.
class AtomicFile {
public:
    AtomicFile(const std::string& path, const WorkspaceFolder& folder = {});
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    [[nodiscard]] std::optional<FileError> open();
    [[nodiscard]] std::optional<FileError> write(std::span<const uint8_t> bytes);
    [[nodiscard]] std::optional<FileError> commit();

private:
    std::string path_;
    std::unique_ptr<QSaveFile> file_;
};

// One line per entry, each closed by CR LF, as 8-bit text.
[[nodiscard]] std::optional<FileError> writeTextLines(const std::string& path, const std::vector<std::string>& lines,
                                                      const WorkspaceFolder& folder = {});

// Creates a folder (and its parents) when it is missing.
[[nodiscard]] std::optional<FileError> ensureFolder(const std::string& path, const WorkspaceFolder& folder = {});

} // namespace velmora
