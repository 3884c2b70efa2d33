// Loading a script from old/ in a working directory of its own: the trace file of
// trace mode, and the files the loader refuses.

#include <gtest/gtest.h>

#include <filesystem>

#include "load/load_script.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Each test writes its files into a scratch folder, loads them by path, then looks at the
// workspace, the port's messages and the files left beside the script. One workspace and port
// serve a whole test, so the state of one load is still there when the next begins, which the
// refusal test depends on. The path is set in the workspace before the load, and a refused load
// has to clear it again.
class LoadScriptTest : public ::testing::Test {
protected:
    LoadResult load(const std::string& path, Trace trace = Trace::None)
    {
        ws.CurrentPath = path;
        return LoadScript(ws, port, LoadOptions{.trace = trace});
    }

    Workspace ws;
    RecordingPort port;

private:
    ScratchFolder folder_;
};

TEST_F(LoadScriptTest, TraceModeWritesOneLinePerBodyInstruction)
{
    // With one menu item the body begins at 27, $001B: 06 and its operand 02, then the text at
    // $001D. A line shows only the first byte of its instruction, 41 for "A", and the menu gets no
    // line.
    writeFile("old/scene.ovl", ScriptBuilder().menu({{{1, "Yes"}}}).bytes({0x06, 0x02}).text("AB").build());
    (void)load("old/scene.ovl", Trace::File);
    ASSERT_TRUE(ws.Loaded());
    EXPECT_EQ(readBack("old/scene.init"), bytesOf("$001B: 06\r\n$001D: 41\r\n"));
}

TEST_F(LoadScriptTest, TraceOfARawFileIsEmptyAndAFailedCheckWritesNone)
{
    writeFile("old/notes.ovl", bytesOf("AB\x0D"));
    std::vector<uint8_t> unchecked = ScriptBuilder().text("AB").build();
    unchecked[14] = 0x01; // the terminating zero word
    writeFile("old/broken.ovl", unchecked);
    writeFile("old/quiet.ovl", ScriptBuilder().text("AB").build());

    (void)load("old/notes.ovl", Trace::File);
    ASSERT_TRUE(fs::exists("old/notes.init"));
    EXPECT_EQ(fs::file_size("old/notes.init"), 0u);
    (void)load("old/broken.ovl", Trace::File);
    EXPECT_FALSE(fs::exists("old/broken.init"));
    (void)load("old/quiet.ovl");
    EXPECT_FALSE(fs::exists("old/quiet.init"));
}

TEST_F(LoadScriptTest, RefusedFileLeavesNoScriptLoadedAndSaysWhy)
{
    writeFile("old/good.ovl", ScriptBuilder().text("AB").build());
    writeFile("old/empty.ovl", {});
    // One byte more than the largest file the last test loads. It begins with 0x0A as a compiled
    // script does, so only its length is at fault.
    writeFile("old/long.ovl", std::vector<uint8_t>(65537, 0x0A));
    fs::create_directory("old/folder.ovl");
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"old/empty.ovl", "empty"},
        {"old/long.ovl", "65537 bytes"},
        {"old/missing.ovl", "No such file"},
        {"old/folder.ovl", "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        (void)load("old/good.ovl");
        // The good script gives the refused load something to clear. Without it the checks for
        // emptiness below would hold for a fresh workspace too.
        ASSERT_EQ(ws.Entries.size(), 1u);
        port.messages.clear();
        (void)load(c.path);
        EXPECT_FALSE(ws.Loaded());
        EXPECT_TRUE(ws.CurrentPath.empty());
        EXPECT_TRUE(ws.Entries.empty());
        EXPECT_TRUE(ws.InputImage.empty());
        EXPECT_TRUE(ws.AddressTable.empty());
        ASSERT_EQ(port.messages.size(), 1u);
        EXPECT_NE(port.messages[0].find(c.path), std::string::npos) << port.messages[0];
        EXPECT_NE(port.messages[0].find(c.reason), std::string::npos) << port.messages[0];
    }
}

TEST_F(LoadScriptTest, FileOfExactly65536BytesLoadsToItsLastWord)
{
    // fskip commands fill the body up to a goto_loc whose word is the file's last two bytes.
    ScriptBuilder builder;
    size_t size = builder.bodyStart();
    while (65536 - size - 4 > 0) {
        // A command is three bytes and at most 255 counted ones, 258 in all. After a 16-byte
        // header that makes 253 full commands and a last one of 242 bytes, whose count is 239.
        const size_t length = std::min<size_t>(258, 65536 - size - 4);
        // With 1 or 2 bytes left, length - 3 would wrap around, being unsigned.
        ASSERT_GE(length, 3u);
        builder.bytes({0x14, 0x01, uint8_t(length - 3)});
        builder.text(std::string(length - 3, 'x'));
        size += length;
    }
    // Words stand low byte first, so 0x34, 0x12 is the 0x1234 expected at the end of the address
    // table.
    builder.bytes({0x0B, 0x36, 0x34, 0x12});
    const std::vector<uint8_t> image = builder.build();
    ASSERT_EQ(image.size(), 65536u);
    writeFile("old/full.ovl", image);
    const LoadResult loaded = load("old/full.ovl");
    ASSERT_TRUE(ws.Loaded());
    EXPECT_FALSE(loaded.metError());
    EXPECT_EQ(ws.AddressTable.back(), 0x1234);
}

} // namespace
} // namespace velmora::testing
