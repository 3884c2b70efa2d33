#pragma once

// The translations a newer game made outdated: for each such phrase of a script, the
// original it was translated from and the translation as the newer game found it. They
// are kept beside the originals, in orig/previous/NAME.json, so that losing velmora.db
// never turns an outdated phrase into a translated one. A phrase is outdated while it
// still holds that translation; any other text (a new translation, its original back)
// settles it, and so does the translator's OK on the text as it is.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/result.h"
#include "workspace/workspace_folder.h"

namespace velmora {

inline constexpr std::string_view PreviousFolder = "orig/previous/";

struct OutdatedMark {
    std::string earlier;     // the original the translation was made from, in readable letters
    std::string translation; // the phrase's text (without its entry's prefix) when its original changed

    friend bool operator==(const OutdatedMark&, const OutdatedMark&) = default;
};

// By phrase index.
using OutdatedMarks = std::map<size_t, OutdatedMark>;

// orig/previous/NAME.json
[[nodiscard]] std::string outdatedMarksPath(std::string_view name);

// The file's bytes, and the marks they hold; a file that reads as no marks file holds none.
[[nodiscard]] std::vector<uint8_t> outdatedMarksBytes(const OutdatedMarks& marks);
[[nodiscard]] OutdatedMarks outdatedMarksOf(std::span<const uint8_t> bytes);

// The bytes of the marks file of the script NAME; empty when there is none.
[[nodiscard]] Result<std::vector<uint8_t>> readOutdatedMarksFile(const std::string& name,
                                                                 const WorkspaceFolder& folder = {});
// The marks of the script NAME; none when there is no file or it cannot be read.
[[nodiscard]] OutdatedMarks readOutdatedMarks(const std::string& name, const WorkspaceFolder& folder = {});

// Replaces the marks file at once; with no marks left, the file goes.
[[nodiscard]] std::optional<FileError> writeOutdatedMarks(const std::string& name, const OutdatedMarks& marks,
                                                          const WorkspaceFolder& folder = {});

// The marks that still hold for the phrase list `entries`: those whose phrase holds its translation.
[[nodiscard]] OutdatedMarks marksStillHolding(const OutdatedMarks& marks, const std::vector<std::string>& entries);

// Brings the marks file of the script NAME up to `entries` as just saved: the marks
// whose phrase no longer holds its translation go, and so do those of `settled`, the
// phrases the translator confirmed. Writes nothing when nothing goes.
[[nodiscard]] std::optional<FileError> keepHoldingMarks(const std::string& name,
                                                        const std::vector<std::string>& entries,
                                                        const std::set<size_t>& settled = {},
                                                        const WorkspaceFolder& folder = {});

} // namespace velmora
