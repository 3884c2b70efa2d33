// Errors in a script and damaged files: the box "Error", the line "ERROR", the walk
// stopping after the instruction in hand, and everything gathered before it kept.

#include <gtest/gtest.h>

#include "format/hex_text.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

using Lines = std::vector<std::string>;

// Places a faulty command or a damaged offset in a script and checks how far the load gets. Body
// tests put a good phrase before the fault and, where the file goes on, another behind it, then
// share one helper that checks the stop. Header tests overwrite single words of a built image
// instead, which shows two results: a failed check, after which nothing is walked, and a passed
// check followed by an error. The last test cuts one script at every length. The explicit lengths
// of the two strings keep their zero bytes.
const std::string Before("AB\0", 3); // a phrase the walk meets first
const std::string After("CD\0", 3);  // a phrase the walk must not reach

// The instruction count includes the one that failed: "AB", its 0x00 and the faulty command make
// 3. The message list must hold exactly one box, and the log must still end with the line count,
// which shows that the stop leads to the normal ending. It returns void because ASSERT_FALSE can
// only be used in such a function.
void expectStoppedAfter(const LoadedScript& loaded, size_t instructions)
{
    EXPECT_TRUE(loaded.result.metError());
    EXPECT_EQ(loaded.port.messages, (Lines{"Error"}));
    EXPECT_EQ(loaded.ws.TraceList.size(), instructions);
    ASSERT_FALSE(loaded.ws.Entries.empty());
    EXPECT_EQ(loaded.ws.Entries.front(), "[002]AB");
    EXPECT_EQ(loaded.port.log.back(), "text lines count=" + std::to_string(loaded.ws.TextLineCount));
}

TEST(ScriptErrors, UnlistedSubCodeStopsTheWalkAfterItsLogLine)
{
    struct Case {
        std::string command;
        const char* line; // nullptr: any one line
    };
    const Case cases[] = {
        {"\x0B\x7E", "menu_"}, {"\x0C\x09\x03\x04", "set_"}, {"\x12\x03\x07", "menu_ main=7"},
        {"\x13\x05", nullptr}, {"\x14\x02", nullptr},        {"\x15\x02", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.command));
        const LoadedScript loaded = loadImage(ScriptBuilder().text(Before + c.command + After).build());
        expectStoppedAfter(loaded, 3);
        const Lines log = loaded.logAfter("\ttext = AB");
        ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
        // "ERROR" comes before the line of the command that caused it, since that command is still
        // logged before the walk stops.
        EXPECT_EQ(log[0], "ERROR");
        if (c.line) {
            EXPECT_EQ(log[1], c.line);
        }
        EXPECT_EQ(log[2], "text lines count=1");
    }
}

TEST(ScriptErrors, TextRunBeginningWithAControlByteIsReadToItsEndThenStops)
{
    for (uint8_t first : {0x0D, 0x0E, 0x11, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F}) {
        SCOPED_TRACE(int(first));
        const std::string run = std::string(1, char(first)) + "XY\x01"
                                                              "Z";
        // The run is one instruction although the 0x01 inside it parts two phrases, so the count
        // stays at 3 while three text lines are logged. Its first phrase keeps the control byte.
        const LoadedScript loaded = loadImage(ScriptBuilder().text(Before + run + '\0' + After).build());
        expectStoppedAfter(loaded, 3);
        EXPECT_EQ(loaded.logAfter("\ttext = AB"),
                  (Lines{"ERROR", "\ttext = " + run.substr(0, 3), "\ttext = Z", "text lines count=3"}));
    }
}

TEST(ScriptErrors, CommandCutOffByTheEndOfTheFileIsDamage)
{
    struct Case {
        std::string command;
        const char* what;
    };
    const Case cases[] = {
        {"\x04"
         "ab",
         "name without its 0x00"},
        {"\x06", "operand byte"},
        {std::string("\x09\x10\x00\x20", 4), "word list without its 0xFFFF"},
        {"\x0B", "sub-code"},
        {"\x0B\x36\x12", "address word"},
        {"\x0B\x0B\x05\x01\x02", "counted bytes"},
        {"\x14\x01", "count byte"},
        {"\x15\x01\x01\x02\x03\x04"
         "anim",
         "name without its 0x00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing follows the command here, so the file ends inside it. The case with 0x0B, 0x0B,
        // 0x05 promises five counted bytes and has two; the one with 0x0B, 0x36 has half an
        // address word.
        const std::vector<uint8_t> image = ScriptBuilder().text(Before + c.command).build();
        const LoadedScript loaded = loadImage(image);
        expectStoppedAfter(loaded, 3);
        const Lines log = loaded.logAfter("\ttext = AB");
        ASSERT_EQ(log.size(), 3u) << ::testing::PrintToString(log);
        EXPECT_EQ(log[0], "ERROR");
        EXPECT_TRUE(log[1].starts_with("damaged at ")) << log[1];
        EXPECT_TRUE(log[1].ends_with(std::string(": ") + c.what)) << log[1];
        EXPECT_EQ(log[2], "text lines count=1");
        // Nothing of the cut-off command is recorded but its control byte.
        EXPECT_EQ(loaded.ws.AddressTable.size(), 8u);
    }
}

// Writes the low byte first, as the header stores its words. The caller must keep both at and at +
// 1 inside the file, since neither is checked.
void setWord(std::vector<uint8_t>& file, size_t at, uint16_t word)
{
    file[at] = uint8_t(word & 0xFF);
    file[at + 1] = uint8_t(word >> 8);
}

TEST(ScriptErrors, HeaderOffsetPointingOutsideTheFileIsDamage)
{
    std::vector<uint8_t> image = ScriptBuilder().menu({{{1, "Yes"}}}).text("AB").build();
    // The word at byte 2 says where the script start word stands. The check does not look at it,
    // so it passes, and the error comes before any script start is logged.
    setWord(image, 2, 0x7000);
    const LoadedScript loaded = loadImage(image);
    EXPECT_TRUE(loaded.checked());
    EXPECT_EQ(loaded.port.log,
              (Lines{"filetype=2", "Check OK!", "ERROR",
                     "damaged at 7000: the script start word at 7000 lies outside the file", "text lines count=0"}));
    EXPECT_TRUE(loaded.ws.Entries.empty());
    EXPECT_TRUE(loaded.ws.AddressTable.empty());
}

TEST(ScriptErrors, TerminatingZeroWordOutsideTheFileFailsTheCheck)
{
    std::vector<uint8_t> image = ScriptBuilder().text("AB").build();
    // The word at byte 8 says where the terminating zero word stands. The check has to follow it,
    // so here the damage fails the check itself.
    setWord(image, 8, 0x7000);
    const LoadedScript loaded = loadImage(image);
    EXPECT_FALSE(loaded.checked());
    EXPECT_EQ(loaded.port.log,
              (Lines{"filetype=2", "ERROR", "damaged at 7000: the terminating zero word at 7000 lies outside the file",
                     "Check Encountered Error!"}));
}

TEST(ScriptErrors, HeaderCheckFailureLogsOnlyTheCheck)
{
    std::vector<uint8_t> image = ScriptBuilder().text("AB").build();
    // In a header without a menu the zero word is at byte 14. It can be read but is not zero, so
    // this is a plain refusal: no "ERROR" line, no damage line and no message box.
    setWord(image, 14, 0x0001); // the terminating zero word
    const LoadedScript loaded = loadImage(image);
    EXPECT_FALSE(loaded.checked());
    EXPECT_EQ(loaded.port.log, (Lines{"filetype=2", "Check Encountered Error!"}));
    EXPECT_TRUE(loaded.ws.Entries.empty());
    EXPECT_TRUE(loaded.ws.TraceList.empty());
    EXPECT_TRUE(loaded.port.messages.empty());
}

TEST(ScriptErrors, ScriptCutOffAnywhereLoadsWithoutReadingPastItsEnd)
{
    const ScriptBuilder builder = ScriptBuilder()
                                      .menu({{{1, "Go"}, {2, "Stay"}}, {{3, "Back"}}})
                                      .bytes({0x0B, 0x36})
                                      .address("end")
                                      .text("One\nTwo\x01"
                                            "Three")
                                      .bytes({0x09})
                                      .addressList({"end", "end"})
                                      .bytes({0x13, 0x03, 1, 2, 3, 4, 5})
                                      .name("picture")
                                      .bytes({0x0B, 0x0B, 0x02, 0x01, 0x02})
                                      .label("end")
                                      .bytes({0x0F});
    const std::vector<uint8_t> whole = builder.build();
    for (size_t size = 1; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        // Each cut is copied into a vector of its own, so the bytes after it are not there to be
        // read.
        const LoadedScript loaded = loadImage({whole.begin(), whole.begin() + long(size)});
        // A cut before the body must fail the check or meet an error. A cut in the body may do
        // neither, because one that falls between two instructions leaves a shorter but complete
        // script.
        EXPECT_TRUE(size >= builder.bodyStart() || !loaded.checked() || loaded.result.metError());
        EXPECT_EQ(loaded.port.messages.size(), loaded.result.metError() ? 1u : 0u);
    }
    // Shows that the uncut script has no fault, so the errors in the loop come from the cutting.
    EXPECT_FALSE(loadImage(whole).result.metError());
}

} // namespace
} // namespace velmora::testing
