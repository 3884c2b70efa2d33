// File faults met by the editor's session: each shows a message with the system's
// reason, ends the operation, keeps the unsaved changes, and leaves every file of
// the workspace as it was before the operation.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "faults/fault_scratch.h"
#include "session/editor_session.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::FaultScratch;
using testing::ScriptBuilder;

std::vector<uint8_t> sampleScript()
{
    return ScriptBuilder()
        .menu({{{1, "Yes"}, {2, "No"}}})
        .bytes({0x0B, 0x36})
        .address("end")
        .text("First phrase\x01"
              "Second")
        .bytes({0x00})
        .label("end")
        .bytes({0x0F})
        .build();
}

enum class Step { Load, Save, Generate };

struct SessionFault {
    const char* name;
    Step step;
    const char* disk; // the folder a full disk is mounted on, or nullptr
    // In the parent before the session starts: a fault the session must meet from
    // the start (modes are set as the owner of the tree would set them).
    std::function<void()> beforeStart;
    // In the session, just before the step.
    std::function<void()> beforeStep;
    const char* reason; // the system's words in the message
};

const SessionFault Faults[] = {
    {"MissingFile", Step::Load, nullptr, {}, [] { fs::remove("old/a.ovl"); }, "No such file or directory"},
    {"UnreadableFile",
     Step::Load,
     nullptr,
     [] { fs::permissions("old/a.ovl", fs::perms::none); },
     {},
     "Permission denied"},
    {"FolderInPlaceOfTheScript",
     Step::Load,
     nullptr,
     {},
     [] {
         fs::remove("old/a.ovl");
         fs::create_directory("old/a.ovl");
     },
     "folder"},
    {"FolderInPlaceOfTheScriptAtSave",
     Step::Save,
     nullptr,
     {},
     [] {
         fs::remove("old/a.ovl");
         fs::create_directory("old/a.ovl");
     },
     "directory"},
    {"ReadOnlyOldFolder",
     Step::Save,
     nullptr,
     [] { fs::permissions("old", fs::perms::owner_write, fs::perm_options::remove); },
     {},
     "Permission denied"},
    {"NoPermissionOnNewFolder",
     Step::Generate,
     nullptr,
     [] { fs::permissions("new", fs::perms::owner_write, fs::perm_options::remove); },
     {},
     "Permission denied"},
    {"FullDiskAtSave", Step::Save, "old", {}, {}, "No space left on device"},
    {"FullDiskAtGenerate", Step::Generate, "new", {}, {}, "No space left on device"},
};

void PrintTo(const SessionFault& fault, std::ostream* out)
{
    *out << fault.name;
}

// In the child: the session up to the step, the fault, the step; what it saw.
std::vector<std::string> runSession(const SessionFault& fault)
{
    Workspace ws;
    RecordingPort port;
    EditorSession session(ws, port);
    session.start({});
    if (fault.step != Step::Load) {
        session.selectScript(0);
        if (!ws.Loaded())
            return {"!the script did not load before the fault"};
    }
    if (fault.step == Step::Save) {
        (void)session.openPhrase(1);
        if (session.commitPhrase({"a phrase much longer than the one it replaces"}))
            return {"!the commit was refused"};
    }
    if (fault.beforeStep)
        fault.beforeStep();
    port.messages.clear();
    const testing::TreeRecord before = testing::recordTree(".");

    std::string outcome;
    switch (fault.step) {
    case Step::Load:
        session.selectScript(0);
        outcome = ws.Loaded() ? "loaded" : "not loaded";
        break;
    case Step::Save:
        outcome = session.save() == SaveOutcome::FileFailed ? "file failed" : "other";
        outcome += session.modified() ? ", still modified" : ", not modified";
        break;
    case Step::Generate: {
        const auto generated = session.generate();
        outcome = generated && *generated == GenerateOutcome::FileFailed ? "file failed" : "other";
        break;
    }
    }
    std::vector<std::string> lines{outcome, "difference=" + testing::treeDifference(before, testing::recordTree("."))};
    for (const std::string& message : port.messages)
        lines.push_back("message=" + message);
    return lines;
}

class SessionFileFaults : public ::testing::TestWithParam<SessionFault> {};

TEST_P(SessionFileFaults, ShowTheReasonEndTheOperationAndKeepEveryFile)
{
    const SessionFault& fault = GetParam();
    testing::FaultSetup setup(fault.disk);
    if (setup.unavailable())
        GTEST_SKIP() << *setup.unavailable();
    FaultScratch& scratch = setup.scratch();
    scratch.write("old/a.ovl", sampleScript());
    if (fault.step == Step::Generate)
        scratch.write("new/a.ovl", {'o', 'l', 'd', ' ', 'c', 'o', 'p', 'y'});
    setup.fillDisk();
    scratch.handOver();
    if (fault.beforeStart)
        fault.beforeStart();

    const std::vector<std::string> lines = testing::runUnprivileged([&] { return runSession(fault); });
    ASSERT_FALSE(lines.empty());
    if (lines[0].rfind("!cannot drop privileges", 0) == 0)
        GTEST_SKIP() << lines[0];
    ASSERT_NE(lines[0][0], '!') << lines[0];
    const std::string expected = fault.step == Step::Load   ? "not loaded"
                                 : fault.step == Step::Save ? "file failed, still modified"
                                                            : "file failed";
    EXPECT_EQ(lines[0], expected);
    EXPECT_EQ(lines.at(1), "difference=");
    bool reasonShown = false;
    std::string messages;
    for (size_t i = 2; i < lines.size(); ++i) {
        messages += lines[i] + "\n";
        reasonShown = reasonShown || lines[i].find(fault.reason) != std::string::npos;
    }
    EXPECT_TRUE(reasonShown) << "the messages were:\n" << messages;
}

INSTANTIATE_TEST_SUITE_P(Faults, SessionFileFaults, ::testing::ValuesIn(Faults),
                         [](const auto& info) { return std::string(info.param.name); });

// A script that changed on disk after it was loaded: Save asks before it overwrites
// it, and an answer of No keeps the file as it now is and the changes unsaved.
TEST(SessionFileFaults, ScriptChangedOnDiskAfterTheLoadIsOverwrittenOnlyWhenTheUserSaysSo)
{
    for (const bool overwrite : {false, true}) {
        FaultScratch scratch;
        scratch.write("old/a.ovl", sampleScript());
        Workspace ws;
        RecordingPort port;
        port.answer = overwrite;
        EditorSession session(ws, port);
        session.start({});
        session.selectScript(0);
        (void)session.openPhrase(1);
        ASSERT_EQ(session.commitPhrase({"changed"}), std::nullopt);
        const std::vector<uint8_t> theirs = ScriptBuilder().text("someone else's script").bytes({0x00}).build();
        scratch.write("old/a.ovl", theirs);

        const SaveOutcome outcome = session.save().outcome;
        ASSERT_EQ(port.questions.size(), 1u);
        EXPECT_NE(port.questions[0].find("changed on disk"), std::string::npos) << port.questions[0];
        if (overwrite) {
            EXPECT_EQ(outcome, SaveOutcome::Saved);
            EXPECT_NE(scratch.read("old/a.ovl"), theirs);
            EXPECT_FALSE(session.modified());
        } else {
            EXPECT_EQ(outcome, SaveOutcome::Declined);
            EXPECT_EQ(scratch.read("old/a.ovl"), theirs);
            EXPECT_TRUE(session.modified());
        }
    }
}

} // namespace
} // namespace velmora
