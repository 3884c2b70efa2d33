#pragma once

// The workspace folder, whose old/, new/, orig/ and tm/ every step works on: a value
// with an absolute root, chosen by File > Open Folder or -C DIR. Nothing changes the
// process's working directory; each file is found by joining its workspace-relative
// name ("old/intro.ovl", which messages keep showing) to the root.

#include <string>
#include <string_view>

namespace velmora {

class WorkspaceFolder {
public:
    // Names resolve as the process's working directory resolves them: for a caller
    // that never chose a folder.
    WorkspaceFolder() = default;
    // `folder` made absolute against the working directory.
    explicit WorkspaceFolder(std::string_view folder);

    // The working directory as it is now.
    [[nodiscard]] static WorkspaceFolder current();

    // The folder `name` names in this one.
    [[nodiscard]] WorkspaceFolder within(std::string_view name) const { return WorkspaceFolder(path(name)); }

    // The absolute root; empty for the default folder.
    [[nodiscard]] const std::string& root() const { return root_; }
    // `name` joined to the root; an absolute name as it is.
    [[nodiscard]] std::string path(std::string_view name) const;
    [[nodiscard]] bool isFolder() const;

    friend bool operator==(const WorkspaceFolder&, const WorkspaceFolder&) = default;

private:
    std::string root_;
};

} // namespace velmora
