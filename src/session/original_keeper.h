#pragma once

// The one rule for keeping the game's originals in orig/: a script is kept under its
// own name when orig/ holds none of that name yet and its letters are the game's
// (font codes, or no Cyrillic at all), never over an original that is there. The
// editor, `velmora apply`, `velmora import` and `velmora originals` all keep through
// it. What it cannot keep it tells once per script, and the work goes on. One keeper
// may serve the scripts of a command that works on several at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    // `tell` receives each line for the user (8-bit text), at most one per script,
    // and the script's name; one line at a time, whichever thread keeps the script.
    using Tell = std::function<void(const std::string& name, const std::string& line)>;
    // Keeps into the orig/ of `folder`.
    explicit OriginalKeeper(Tell tell, WorkspaceFolder folder = {})
        : tell_(std::move(tell)), folder_(std::move(folder)), told_(std::make_unique<Told>())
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

    // The scripts told of, behind the lock that lets one line be told at a time; held
    // apart so that a keeper can be moved.
    struct Told {
        std::mutex lock;
        std::set<std::string> names;
    };

    Tell tell_;
    WorkspaceFolder folder_;
    std::unique_ptr<Told> told_;
};

} // namespace velmora
