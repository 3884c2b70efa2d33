// File faults met while keeping an original: a read-only orig/, a folder in place of
// orig/NAME, a full disk under orig/. Each is told once with the system's reason,
// orig/ stays as it was, and the work goes on: the editor loads and saves, velmora
// apply saves; velmora originals, whose work the original is, exits with 2.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "faults/fault_scratch.h"
#include "session/editor_session.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::FaultScratch;

// Each call builds the same bytes, so the tests can compare the script on disk with a fresh one.
std::vector<uint8_t> gameScript()
{
    return testing::ScriptBuilder().text(testing::gameFontText("Кай: здравствуй")).bytes({0x00}).build();
}

// The fault runs in the parent, inside the workspace, which is why its paths are relative. The
// reason is looked for as a part of the output.
struct OriginalFault {
    const char* name;
    bool fullDisk;
    std::function<void()> fault; // after the tree is handed over
    const char* reason;
};

void PrintTo(const OriginalFault& fault, std::ostream* out)
{
    *out << fault.name;
}

// The full disk needs no function of its own, as SetUp has already mounted and filled it.
const OriginalFault Faults[] = {
    {"ReadOnlyOrigFolder", false, [] { fs::permissions("orig", fs::perms::owner_write, fs::perm_options::remove); },
     "Permission denied"},
    {"FolderInPlaceOfTheOriginal", false, [] { fs::create_directory("orig/a.ovl"); }, "is not a file"},
    {"FullDiskUnderOrig", true, {}, "No space left on device"},
};

class OriginalFaults : public ::testing::TestWithParam<OriginalFault> {
protected:
    // The order matters: the disk is mounted and filled, the script written, the tree handed over,
    // and only then is the fault made. A skip here also keeps the test body from running.
    void SetUp() override
    {
        if (auto why = testing::unprivilegedUnavailable())
            GTEST_SKIP() << *why;
        fs::create_directory("orig");
        if (GetParam().fullDisk) {
            disk.emplace("orig");
            if (disk->unavailable())
                GTEST_SKIP() << *disk->unavailable();
            // Only orig/ is full. The script in old/ lies on the workspace's own disk, so a save
            // still has room.
            disk->fill();
        }
        scratch.write("old/a.ovl", gameScript());
        scratch.handOver();
        if (GetParam().fault)
            GetParam().fault();
        // Recorded after the fault, so that the fault itself, or the file that fills the disk,
        // does not count as a difference.
        before = testing::recordTree("orig");
    }

    // Counts the places where the part begins, not lines, and overlapping ones too: "aa" is found
    // twice in "aaa".
    static size_t linesHolding(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // Declared before the disk and so destroyed after it: orig/ is unmounted before the workspace
    // goes.
    FaultScratch scratch;
    std::optional<testing::SmallDisk> disk;
    testing::TreeRecord before;
};

// The session lives in the child process, so the parent learns of it only through the returned
// lines and the files on disk.
TEST_P(OriginalFaults, TheEditorLoadsAndSavesAndTellsOnce)
{
    const std::vector<std::string> lines = testing::runUnprivileged([] {
        Workspace ws;
        RecordingPort port;
        EditorSession session(ws, port);
        session.start({});
        // A load clears the log pane, and Save loads again: the lines are taken after each.
        std::string log;
        // Joined with "|" because a newline would split the log into several lines on its way
        // through runUnprivileged.
        const auto takeLog = [&] {
            for (const std::string& line : port.log)
                log += line + "|";
        };
        session.selectScript(0);
        takeLog();
        const bool loaded = ws.Loaded();
        const bool turned = session.switchCodePage();
        // Lines already taken must go, or a second takeLog could add them again and spoil the
        // count of one.
        port.clearLog();
        const bool saved = session.save() == SaveOutcome::Saved;
        takeLog();
        return std::vector<std::string>{loaded && turned && saved ? "loaded and saved" : "stopped", log};
    });
    ASSERT_EQ(lines.size(), 2u);
    if (lines[0].rfind("!cannot drop privileges", 0) == 0)
        GTEST_SKIP() << lines[0];
    EXPECT_EQ(lines[0], "loaded and saved");
    // The count covers the load and the save together.
    EXPECT_EQ(linesHolding(lines[1], "No original kept for a.ovl: "), 1u) << lines[1];
    EXPECT_NE(lines[1].find(GetParam().reason), std::string::npos) << lines[1];
    EXPECT_EQ(testing::treeDifference(before, testing::recordTree("orig")), "");
    EXPECT_NE(scratch.read("old/a.ovl"), gameScript()) << "the Save went on";
}

TEST_P(OriginalFaults, ApplySavesAndOriginalsExitsWithTwo)
{
    const testing::CommandResult applied =
        testing::runCommand(testing::unprivilegedCommand({VELMORA_CLI, "apply", "old/a.ovl", "--rus"}));
    EXPECT_EQ(applied.exitStatus, 0) << applied.output;
    EXPECT_EQ(linesHolding(applied.output, "No original kept for a.ovl: "), 1u) << applied.output;
    EXPECT_NE(applied.output.find(GetParam().reason), std::string::npos) << applied.output;
    EXPECT_NE(scratch.read("old/a.ovl"), gameScript()) << "the Save went on";

    // apply has rewritten the script, so originals is given the same starting bytes that apply
    // had.
    scratch.write("old/a.ovl", gameScript());
    const testing::CommandResult originals =
        testing::runCommand(testing::unprivilegedCommand({VELMORA_CLI, "originals"}));
    EXPECT_EQ(originals.exitStatus, 2) << originals.output;
    EXPECT_NE(originals.output.find(GetParam().reason), std::string::npos) << originals.output;
    // The record dates from SetUp, so this one comparison covers both commands.
    EXPECT_EQ(testing::treeDifference(before, testing::recordTree("orig")), "");
}

// GoogleTest builds test names from these, so each name must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, OriginalFaults, ::testing::ValuesIn(Faults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora
