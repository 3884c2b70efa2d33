#pragma once

// The folders of the workspace, relative to its root (the working directory), and
// the names of every file the editor writes, formed from the loaded script's stem.

#include <string>
#include <string_view>

namespace velmora {

inline constexpr std::string_view OldFolder = "old/";
inline constexpr std::string_view NewFolder = "new/";
// Each script as taken from the game, kept once under its own name.
inline constexpr std::string_view OrigFolder = "orig/";

// The script's name without its last three characters: "old/scene01.ovl" gives
// "scene01." with its dot. Empty when CurrentPath has fewer than eight characters.
[[nodiscard]] std::string FileStem(std::string_view currentPath);

[[nodiscard]] std::string loadTracePath(std::string_view currentPath);   // old/STEM + "init"
[[nodiscard]] std::string saveTracePath(std::string_view currentPath);   // old/STEM + "save"
[[nodiscard]] std::string savePartialPath(std::string_view currentPath); // old/STEM + "part"
[[nodiscard]] std::string generatedPath(std::string_view currentPath);   // new/STEM + "ovl"
[[nodiscard]] std::string comparisonPath(std::string_view currentPath);  // new/STEM + "err"

// A name that stays inside the folder it is joined to: not empty, no folder part,
// neither "." nor "..".
[[nodiscard]] bool isPlainFileName(std::string_view name);

// The script's name in old/ for a path there ("old/scene01.ovl" gives "scene01.ovl");
// empty for a path outside old/.
[[nodiscard]] std::string scriptNameInOld(std::string_view path);

} // namespace velmora
