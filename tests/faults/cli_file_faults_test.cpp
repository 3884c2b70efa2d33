// File faults met by the command-line tool: each is named with the system's reason
// on standard error, ends the command with exit status 2, and leaves every file as
// it was. As root the tool runs as nobody (setpriv), whom mode bits stop.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "faults/fault_scratch.h"
#include "support/script_builder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::FaultScratch;

struct CliFault {
    const char* name;
    std::vector<std::string> arguments; // after "velmora"
    const char* disk;                   // the folder a full disk is mounted on, or nullptr
    std::function<void()> fault;        // set up after the tree is handed over
    const char* reason;
    // The command brings velmora.db up to date on its way, which the record of the
    // tree leaves out: the index is no file of the user's.
    bool indexes = false;
};

void PrintTo(const CliFault& fault, std::ostream* out)
{
    *out << fault.name;
}

void replaceByFolder()
{
    fs::remove("old/a.ovl");
    fs::create_directory("old/a.ovl");
}

void removeWriteBit(const char* path)
{
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::remove);
}

const std::vector<std::string> Apply = {"apply", "old/a.ovl", "--edits", "edits.json"};
const std::vector<std::string> Generate = {"generate", "old/a.ovl"};

const CliFault Faults[] = {
    {"DumpMissingFile", {"dump", "old/a.ovl"}, nullptr, [] { fs::remove("old/a.ovl"); }, "No such file or directory"},
    {"DumpUnreadableFile",
     {"dump", "old/a.ovl"},
     nullptr,
     [] { fs::permissions("old/a.ovl", fs::perms::none); },
     "Permission denied"},
    {"DumpFolderInPlaceOfTheScript", {"dump", "old/a.ovl"}, nullptr, replaceByFolder, "folder"},
    {"ApplyMissingFile", Apply, nullptr, [] { fs::remove("old/a.ovl"); }, "No such file or directory"},
    {"ApplyUnreadableEdits", Apply, nullptr, [] { fs::permissions("edits.json", fs::perms::none); },
     "Permission denied"},
    {"ApplyReadOnlyOldFolder", Apply, nullptr, [] { removeWriteBit("old"); }, "Permission denied"},
    {"ApplyOutputInAMissingFolder",
     {"apply", "old/a.ovl", "--edits", "edits.json", "-o", "gone/a.ovl"},
     nullptr,
     {},
     "No such file or directory"},
    {"ApplyFullDisk", Apply, "old", {}, "No space left on device"},
    {"GenerateUnreadableFile", Generate, nullptr, [] { fs::permissions("old/a.ovl", fs::perms::none); },
     "Permission denied"},
    {"GenerateNoPermissionOnNewFolder", Generate, nullptr, [] { removeWriteBit("new"); }, "Permission denied"},
    {"GenerateFullDisk", Generate, "new", {}, "No space left on device"},
    {"ExportFullDisk", {"export", "old", "-o", "new/all.po"}, "new", {}, "No space left on device", true},
};

// Every file but the index's.
testing::TreeRecord userFiles(testing::TreeRecord record)
{
    std::erase_if(record, [](const auto& file) { return file.first.starts_with("velmora.db"); });
    return record;
}

class CliFileFaults : public ::testing::TestWithParam<CliFault> {};

TEST_P(CliFileFaults, NameTheReasonExitWithTwoAndKeepEveryFile)
{
    const CliFault& fault = GetParam();
    testing::FaultSetup setup(fault.disk);
    if (setup.unavailable())
        GTEST_SKIP() << *setup.unavailable();
    FaultScratch& scratch = setup.scratch();
    const std::vector<uint8_t> script = testing::ScriptBuilder()
                                            .bytes({0x0B, 0x36})
                                            .address("end")
                                            .text("First phrase\x01"
                                                  "Second")
                                            .bytes({0x00})
                                            .label("end")
                                            .bytes({0x0F})
                                            .build();
    scratch.write("old/a.ovl", script);
    // Kept already: a Save that fails leaves this file, like every other, as it was.
    fs::create_directory("orig");
    scratch.write("orig/a.ovl", script);
    scratch.write("new/a.ovl", testing::bytesOf("an earlier copy"));
    scratch.write("new/all.po", testing::bytesOf("an earlier export"));
    scratch.write("edits.json", testing::bytesOf(R"([{"index": 0, "lines": ["a phrase much longer than before"]}])"));
    setup.fillDisk();
    scratch.handOver();
    if (fault.fault)
        fault.fault();
    const auto record = [&fault] {
        const testing::TreeRecord tree = testing::recordTree(".");
        return fault.indexes ? userFiles(tree) : tree;
    };
    const testing::TreeRecord before = record();

    std::vector<std::string> command{VELMORA_CLI};
    command.insert(command.end(), fault.arguments.begin(), fault.arguments.end());
    const testing::CommandResult result = testing::runCommand(testing::unprivilegedCommand(command));

    EXPECT_EQ(result.exitStatus, 2) << result.output;
    EXPECT_NE(result.output.find(fault.reason), std::string::npos) << result.output;
    EXPECT_EQ(testing::treeDifference(before, record()), "");
}

INSTANTIATE_TEST_SUITE_P(Faults, CliFileFaults, ::testing::ValuesIn(Faults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora
