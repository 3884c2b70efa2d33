/*
 * Sets up file faults and runs operations as a user whom mode bits stop. A test writes its files,
 * hands the tree over, brings about the fault and then runs the operation, either as a function in
 * a forked child or as a separate program. Both ways send their output through a pipe that the
 * parent reads to its end before it waits for the child. When the tests run as root, the operation
 * runs as nobody while the parent stays root. Tree records taken before and after show what the
 * operation touched.
 */
#include "faults/fault_scratch.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace velmora::testing {

namespace fs = std::filesystem;

namespace {

// The numeric ids serve lchown and setresuid, while unprivilegedCommand passes setpriv the names
// nobody and nogroup. Both must mean the same user, or the program would not own the tree it is
// given.
constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

bool runningAsRoot()
{
    return geteuid() == 0;
}

} // namespace

FaultScratch::FaultScratch()
{
    // Whoever the operation runs as must be able to enter the workspace.
    fs::permissions(path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

FaultScratch::~FaultScratch()
{
    // Give every folder back its write bit, so that the workspace can be removed.
    std::error_code ignored;
    // The iterator enters a folder only when it advances, so each folder has its owner bits back
    // before its contents are listed.
    for (const auto& entry : fs::recursive_directory_iterator(path(), ignored)) {
        if (entry.is_directory(ignored))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

std::string FaultScratch::path() const
{
    return folder_.path().toStdString();
}

void FaultScratch::write(const std::string& relative, const std::vector<uint8_t>& bytes) const
{
    writeFile(path() + "/" + relative, bytes);
}

std::vector<uint8_t> FaultScratch::read(const std::string& relative) const
{
    return readBack(path() + "/" + relative);
}

// Without root nothing needs to change hands, because the operation runs as the user who created
// the files.
void FaultScratch::handOver() const
{
    if (!runningAsRoot())
        return;
    std::error_code ignored;
    // The iterator yields only what lies inside the workspace, so the top folder is handed over
    // separately. lchown changes a symbolic link itself, not its target.
    lchown(path().c_str(), Nobody, NoGroup);
    for (const auto& entry : fs::recursive_directory_iterator(path(), ignored))
        lchown(entry.path().c_str(), Nobody, NoGroup);
}

// Each value is the octal mode, a space and the contents: a file of mode 0644 holding "Hi" becomes
// "644 Hi". A change of mode alone therefore counts as a change. Compare records taken by the same
// user, since what root can read may be "<unreadable>" to nobody.
TreeRecord recordTree(const std::string& root)
{
    TreeRecord record;
    std::error_code ignored;
    for (const auto& entry :
         fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ignored)) {
        std::ostringstream what;
        what << std::oct << int(entry.symlink_status(ignored).permissions()) << " ";
        if (entry.is_directory(ignored)) {
            what << "<folder>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            if (in)
                what << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            else
                what << "<unreadable> " << entry.file_size(ignored);
        }
        record[fs::relative(entry.path(), root).string()] = what.str();
    }
    return record;
}

// An empty result means the trees are equal. Missing and changed entries come before new ones:
// from {a, b} to {a, c} the answer is "b is gone", not "c appeared".
std::string treeDifference(const TreeRecord& before, const TreeRecord& after)
{
    for (const auto& [name, what] : before) {
        const auto found = after.find(name);
        if (found == after.end())
            return name + " is gone";
        if (found->second != what)
            return name + " changed";
    }
    for (const auto& [name, what] : after) {
        if (!before.count(name))
            return name + " appeared";
    }
    return {};
}

std::optional<std::string> unprivilegedUnavailable()
{
    if (runningAsRoot() && getpwnam("nobody") == nullptr)
        return "the tests run as root and there is no user nobody to drop to";
    return std::nullopt;
}

// A line beginning with "!" reports that the run itself failed. Lines travel with a newline after
// each, so an empty last line survives, but a line that contains a newline comes back as two.
std::vector<std::string> runUnprivileged(const std::function<std::vector<std::string>()>& operation)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {"!no pipe: " + std::string(std::strerror(errno))};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string text;
        // The groups go first and the user id last, because a process that has given up root may
        // no longer change its groups.
        if (runningAsRoot() && (setgroups(0, nullptr) != 0 || setresgid(NoGroup, NoGroup, NoGroup) != 0 ||
                                setresuid(Nobody, Nobody, Nobody) != 0)) {
            text = "!cannot drop privileges: " + std::string(std::strerror(errno)) + "\n";
        } else {
            for (const std::string& line : operation())
                text += line + "\n";
        }
        // A write to a pipe may take fewer bytes than asked, so the loop goes on from where the
        // last one stopped.
        for (size_t done = 0; done < text.size();) {
            const ssize_t written = ::write(channel[1], text.data() + done, text.size() - done);
            if (written <= 0)
                break;
            done += size_t(written);
        }
        _exit(0); // no destructors of the parent's objects in the child
    }
    // While the parent holds the write end open, its read loop would never see the end of the
    // data.
    close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal may have sent half its text, so none of it is returned.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"!the child process ended abnormally"};
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// setpriv changes the ids and then becomes the command, so the exit status is still the command's
// own.
std::vector<std::string> unprivilegedCommand(std::vector<std::string> command)
{
    if (runningAsRoot())
        command.insert(command.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    return command;
}

CommandResult runCommand(const std::vector<std::string>& command)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {-1, "no pipe: " + std::string(std::strerror(errno))};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        dup2(channel[1], STDOUT_FILENO);
        dup2(channel[1], STDERR_FILENO);
        std::vector<char*> arguments;
        for (const std::string& argument : command)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        // execvp returns only on failure. The message then reaches the caller through the pipe,
        // with 127, the shell's status for a command not found.
        execvp(arguments[0], arguments.data());
        std::fprintf(stderr, "cannot run %s: %s\n", arguments[0], std::strerror(errno));
        _exit(127);
    }
    close(channel[1]);
    CommandResult result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}

// The mount hides whatever the folder held, so files meant for the small disk must be written
// afterwards. A set unavailable_ also tells the destructor that there is nothing to unmount.
SmallDisk::SmallDisk(const std::string& folder, const std::string& size) : folder_(folder)
{
    if (!runningAsRoot()) {
        unavailable_ = "mounting a small tmpfs for a full disk needs root";
        return;
    }
    const std::string options = "size=" + size + ",mode=0755";
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        unavailable_ = "cannot mount a small tmpfs: " + std::string(std::strerror(errno));
}

SmallDisk::~SmallDisk()
{
    if (!unavailable_)
        umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::fill() const
{
    const int file = open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return;
    static const char block[4096] = {};
    // Whole blocks go first, then halves down to a single byte. With 5000 bytes left, one block of
    // 4096 fits and the smaller sizes use up the rest.
    for (size_t size = sizeof block; size > 0; size /= 2) {
        while (::write(file, block, size) == ssize_t(size)) {
        }
    }
    close(file);
}

// Check unavailable() before calling scratch(), which may otherwise be empty. The workspace comes
// first because it becomes the working directory in which a relative diskFolder is found.
FaultSetup::FaultSetup(const char* diskFolder) : unavailable_(unprivilegedUnavailable())
{
    if (unavailable_)
        return;
    scratch_.emplace();
    if (diskFolder) {
        disk_.emplace(diskFolder);
        unavailable_ = disk_->unavailable();
    }
}

void FaultSetup::fillDisk() const
{
    if (disk_)
        disk_->fill();
}

} // namespace velmora::testing
