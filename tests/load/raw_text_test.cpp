// The raw reading of a file whose first byte is not 0x0A.

#include <gtest/gtest.h>

#include "format/game_text.h"
#include "load/load_script.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

using Lines = std::vector<std::string>;

// Loads bytes that do not begin with 0x0A and compares the phrases, the log and the gauge. Each
// case pairs a file with its expected entries: a control byte closes the text before it, and the
// byte after a closing 0x00 is dropped whatever it is, so "AB", 0x00, "CD", 0x0D lists "AB" and
// "D". The bracketed digits are not the length of the whole text: "A", a line break and "B" give
// 001.
struct RawCase {
    const char* what;
    std::string file;
    Lines entries;
};

// clang-format off
const RawCase RawCases[] = {
    {"the byte after a closing 0x00 is passed over", std::string("AB\0\x05" "CD\x0D", 7), {"[002]AB", "[002]CD"}},
    {"a passed-over byte may be a letter", std::string("AB\0" "CD\x0D", 6),            {"[002]AB", "[001]D"}},
    {"text after the last control byte is not listed", "AB\x0D" "CD",                  {"[002]AB"}},
    {"control bytes at the start close nothing", std::string("\x05\0" "AB\x0D", 5),    {"[002]AB"}},
    {"0x0A is a line break", "A\nB\x0D",                                               {"[001]A\x7F" "B"}},
    {"a line of line breaks alone is listed", "A\x0D\n\n\x0D",                         {"[001]A", "[000]\x7F\x7F"}},
    {"0x80 and above are text", "\xC0\xFF\x0D",                                        {"[002]\xC0\xFF"}},
};
// clang-format on

TEST(RawText, ControlBytesCutTheFileIntoListedLines)
{
    for (const RawCase& c : RawCases) {
        SCOPED_TRACE(c.what);
        const LoadedScript loaded = loadImage(bytesOf(c.file));
        ASSERT_TRUE(loaded.checked());
        EXPECT_TRUE(loaded.ws.IsRaw);
        EXPECT_EQ(loaded.ws.Entries, c.entries);
        // The expected log is formed from the expected entries. An entry's text begins at its
        // sixth character, after the bracketed digits, and the log shows it without them.
        Lines log{"filetype=raw !!!", "Check OK!", "script start=0"};
        for (const std::string& entry : c.entries)
            log.push_back("\ttext = " + entry.substr(5));
        log.push_back("text lines count=" + std::to_string(c.entries.size()));
        EXPECT_EQ(loaded.port.log, log);
        // A raw file has no offsets, address words, control bytes or trace lines.
        EXPECT_TRUE(loaded.ws.PhraseOffsets.empty());
        EXPECT_TRUE(loaded.ws.AddressTable.empty());
        EXPECT_TRUE(loaded.ws.ControlTrail.empty());
        EXPECT_TRUE(loaded.ws.TraceList.empty());
    }
}

TEST(RawText, ARawFileIsNeverCheckedWhateverFollows)
{
    // Bytes that would fail the header check of a compiled script.
    const LoadedScript loaded = loadImage(bytesOf("\x0B\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0B\x0C"));
    EXPECT_TRUE(loaded.checked());
    EXPECT_TRUE(loaded.logHas("Check OK!"));
    EXPECT_FALSE(loaded.result.metError());
}

// Keeps every percentage in the order it was set, so that a missing, repeated or misplaced call
// shows in the comparison.
class GaugePort : public RecordingPort {
public:
    void setGauge(int percent) override { gauges.push_back(percent); }
    std::vector<int> gauges;
};

TEST(RawText, GaugeIsSetAfterEveryByte)
{
    Workspace ws;
    GaugePort port;
    ASSERT_EQ(LoadImage(ws, port, bytesOf("ABCDEFG\x0D")).outcome, LoadOutcome::RawText);
    // One byte of eight is 12.5 percent, so every other step falls on a half, and halves go to the
    // even neighbour: 12.5 to 12, 37.5 to 38, 62.5 to 62, 87.5 to 88.
    EXPECT_EQ(port.gauges, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
}

} // namespace
} // namespace velmora::testing
