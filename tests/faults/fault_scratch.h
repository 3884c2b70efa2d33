#pragma once

// What the file-fault tests share: a scratch workspace with old/ and new/ that the
// faulty operation's user owns, a record of every file in it, a way to run an
// operation as a user whom mode bits stop, and a filesystem small enough to fill.
//
// The tests run as root in CI, and root passes every mode bit: there the operation
// runs in a child process as "nobody", on a tree that nobody owns. A fault that
// cannot be set up on this machine makes the test skip, saying why.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace velmora::testing {

class FaultScratch {
public:
    // Creates the workspace and makes it the working directory while it lives.
    FaultScratch();
    ~FaultScratch();
    FaultScratch(const FaultScratch&) = delete;
    FaultScratch& operator=(const FaultScratch&) = delete;

    [[nodiscard]] std::string path() const;
    // Relative to the workspace.
    void write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    [[nodiscard]] std::vector<uint8_t> read(const std::string& relative) const;
    // Gives every file and folder to the user the operation runs as.
    void handOver() const;

private:
    ScratchFolder folder_{ScratchFolder::NewFolder::Made};
};

// Every file and folder under `root`: its relative path, its mode and its bytes (a
// folder as "<folder>", a file the caller may not read as "<unreadable>" and its size).
using TreeRecord = std::map<std::string, std::string>;
[[nodiscard]] TreeRecord recordTree(const std::string& root);
// The first difference between two records, for a failure message.
[[nodiscard]] std::string treeDifference(const TreeRecord& before, const TreeRecord& after);

// Why an operation cannot run as a user whom mode bits stop, or nothing.
[[nodiscard]] std::optional<std::string> unprivilegedUnavailable();
// Runs `operation` in a child process as that user (nobody when we are root) and
// returns its lines.
[[nodiscard]] std::vector<std::string> runUnprivileged(const std::function<std::vector<std::string>()>& operation);
// The command line that runs a program as that user: setpriv when we are root.
[[nodiscard]] std::vector<std::string> unprivilegedCommand(std::vector<std::string> command);

struct CommandResult {
    int exitStatus = -1; // -1 when the program did not exit normally
    std::string output;  // standard output and standard error together
};
// Runs a program, in the working directory, and waits for it.
[[nodiscard]] CommandResult runCommand(const std::vector<std::string>& command);

// A tmpfs of 64 KiB (or `size`, as mount's size= takes it) mounted over a folder, for
// a full disk.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder, const std::string& size = "64k");
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Why it could not be mounted, or nothing.
    [[nodiscard]] const std::optional<std::string>& unavailable() const { return unavailable_; }
    // Fills what is left with a file of its own, to the last byte.
    void fill() const;

private:
    std::string folder_;
    std::optional<std::string> unavailable_;
};

// What a file-fault test stands on: a user whom mode bits stop, the scratch workspace
// and, for a full disk, a small disk over one of its folders. When one of them cannot
// be had on this machine, unavailable() says why and the test skips.
class FaultSetup {
public:
    // `diskFolder`: the folder a full disk is mounted on, or nullptr.
    explicit FaultSetup(const char* diskFolder);

    [[nodiscard]] const std::optional<std::string>& unavailable() const { return unavailable_; }
    [[nodiscard]] FaultScratch& scratch() { return *scratch_; }
    // Fills the small disk, when there is one, to the last byte.
    void fillDisk() const;

private:
    std::optional<std::string> unavailable_;
    std::optional<FaultScratch> scratch_;
    std::optional<SmallDisk> disk_;
};

} // namespace velmora::testing
