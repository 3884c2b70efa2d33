/*
 * Forms the paths of files written for a loaded script by cutting its path to a stem and adding a
 * folder and ending; the stem keeps its dot, so the endings carry none.
 */
#include "workspace/file_names.h"

namespace velmora {

std::string FileStem(std::string_view currentPath)
{
    // Keeps the unsigned subtraction below from wrapping: "old/a.ovl" has nine characters, and 9 -
    // 4 - 3 leaves the two of "a.".
    if (currentPath.size() < OldFolder.size() + 4)
        return {};
    return std::string(currentPath.substr(OldFolder.size(), currentPath.size() - OldFolder.size() - 3));
}

std::string loadTracePath(std::string_view currentPath)
{
    return std::string(OldFolder) + FileStem(currentPath) + "init";
}

std::string saveTracePath(std::string_view currentPath)
{
    return std::string(OldFolder) + FileStem(currentPath) + "save";
}

std::string savePartialPath(std::string_view currentPath)
{
    return std::string(OldFolder) + FileStem(currentPath) + "part";
}

std::string generatedPath(std::string_view currentPath)
{
    return std::string(NewFolder) + FileStem(currentPath) + "ovl";
}

std::string comparisonPath(std::string_view currentPath)
{
    return std::string(NewFolder) + FileStem(currentPath) + "err";
}

bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

std::string scriptNameInOld(std::string_view path)
{
    if (!path.starts_with(OldFolder))
        return {};
    const std::string_view name = path.substr(OldFolder.size());
    // A path into a deeper folder, such as "old/a/b.ovl", gives an empty name too.
    return isPlainFileName(name) ? std::string(name) : std::string();
}

} // namespace velmora
