#pragma once

// The one rule for keeping the game's originals in orig/: a script is kept under its
// own name when orig/ holds none of that name yet and its letters are the game's
// (font codes, or no Cyrillic at all), never over an original that is there. The
// editor, `velmora apply`, `velmora import` and `velmora originals` all keep through
// it. What it cannot keep it tells once per script, and the work goes on.

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "workspace/workspace_folder.h"

namespace velmora {

// "No original kept for NAME: " + why.
inline constexpr std::string_view NoOriginalKept = "No original kept for ";
inline constexpr std::string_view LettersAlreadyWindows1251 = "its letters are already Windows-1251";

// orig/ + NAME.
[[nodiscard]] std::string originalPath(std::string_view name);

enum class KeepOutcome {
    Kept,        // written now
    AlreadyKept, // orig/NAME was there (or, taken from the game, held the same bytes)
    NotTheGames, // its letters are Windows-1251 already: no original
    Failed,      // orig/NAME could not be written, or the name is no plain file name
};

class OriginalKeeper {
public:
    // `tell` receives each line for the user (8-bit text), at most one per script.
    using Tell = std::function<void(const std::string& line)>;
    // Keeps into the orig/ of `folder`.
    explicit OriginalKeeper(Tell tell, WorkspaceFolder folder = {}) : tell_(std::move(tell)), folder_(std::move(folder))
    {}

    // The script NAME of old/, as read there (`image`, before any change), kept when
    // orig/NAME is missing.
    KeepOutcome keep(const std::string& name, std::span<const uint8_t> image);

    // NAME from a copy of the game's own scripts: replaces an original that differs,
    // since a team sets a wrong original right this way.
    KeepOutcome takeFromGame(const std::string& name, std::span<const uint8_t> image);

private:
    KeepOutcome write(const std::string& name, std::span<const uint8_t> image);
    void tellOnce(const std::string& name, const std::string& why);

    Tell tell_;
    WorkspaceFolder folder_;
    std::set<std::string> told_;
};

} // namespace velmora
