// The body walk: text runs cut into phrases, the commands' log lines, address words,
// control bytes, trace lines and the gauge after each instruction.

#include <gtest/gtest.h>

#include "format/game_text.h"
#include "load/load_script.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"
#include "workspace/walk_gauge.h"

namespace velmora::testing {
namespace {

using Lines = std::vector<std::string>;
using Words = std::vector<uint16_t>;

const std::string Sep(1, LineSeparator);

// A command "fskip" whose length is exactly `length` bytes (3 to 258).
std::string fskip(size_t length)
{
    // The third byte counts only the x's after it, so its 0 to 255 gives the range 3 to 258:
    // fskip(0xF0) writes 237, the len its log line shows.
    return std::string{0x14, 0x01, char(length - 3)} + std::string(length - 3, 'x');
}

struct BodyCase {
    const char* what;
    // A body with a zero byte in it needs its length spelled out, as a plain literal would end at
    // the first zero.
    std::string body; // laid out at 0x0010, after a header without menu
    Lines log;        // between "Menu = None" and "text lines count="
    // The number in brackets is the length of the longest line, not of the whole phrase: a, bb,
    // ccc gives [003]. After a 0x08 it is [~~~].
    Lines entries;
    // The file offset of each phrase's first byte: AB, 0x0A, C and 0x01 fill five bytes from 0x10,
    // so DE starts at 0x15.
    Words offsets;
    Lines messages = {};
};

// clang-format off
const BodyCase BodyCases[] = {
    {"line and phrase breaks", std::string("AB\nC\x01" "DE\0", 8),
        {"\ttext = AB" + Sep + "C", "\ttext = DE"}, {"[002]AB" + Sep + "C", "[002]DE"}, {0x10, 0x15}},
    {"a run that starts with 0x0A keeps it as text", std::string("\nAB\0", 4),
        {"\ttext = \nAB"}, {"[003]\nAB"}, {0x10}},
    {"0xFF inside a run is text", std::string("A\xFF" "B\0", 4),
        {"\ttext = A\xFF" "B"}, {"[003]A\xFF" "B"}, {0x10}},
    {"0xFF at an instruction start is return", std::string("\xFF" "AB\0", 4),
        {"return", "\ttext = AB"}, {"[002]AB"}, {0x11}, {"ret"}},
    {"0x08 marks only the next phrase", std::string("\x08" "AB\x01" "CD\0" "EF\0", 10),
        {"wait_nocleen", "\ttext = AB", "\ttext = CD", "\ttext = EF"}, {"[~~~]AB", "[002]CD", "[002]EF"},
        {0x11, 0x14, 0x17}},
    {"a phrase break followed by 0x0A: a new run begins with it", std::string("AB\x01\nC\0", 6),
        {"\ttext = AB", "\ttext = \nC"}, {"[002]AB", "[002]\nC"}, {0x10, 0x13}},
    {"a line break followed by 0x01: the run ends, 0x01 is cls", std::string("AB\n\x01\0", 5),
        {"\ttext = AB" + Sep, "cls"}, {"[002]AB" + Sep}, {0x10}},
    {"a phrase of three lines", std::string("a\nbb\nccc\0", 9),
        {"\ttext = a" + Sep + "bb" + Sep + "ccc"}, {"[003]a" + Sep + "bb" + Sep + "ccc"}, {0x10}},
    {"a run simply ends at the end of the file", "AB",
        {"\ttext = AB"}, {"[002]AB"}, {0x10}},
    {"a phrase break at a run's end yields no empty phrase", "AB\x01",
        {"\ttext = AB"}, {"[002]AB"}, {0x10}},
    {"a run at 0x0100", fskip(0xF0) + std::string("AB\x01" "CD\0", 6),
        {"fskip len=237", "\ttext = AB", "\ttext = CD"}, {"[002]AB", "[002]CD"}, {0x100, 0x103}},
    {"0x0B 0x0B as the last instruction shows ? for missing bytes", std::string("\x0B\x0B\x01\x07", 4),
        {"set_and switch=7 switch_expr=?"}, {}, {}},
};
// clang-format on

TEST(BodyWalk, TextRunsAndCommandsGiveTheirLinesEntriesAndOffsets)
{
    for (const BodyCase& c : BodyCases) {
        SCOPED_TRACE(c.what);
        const LoadedScript loaded = loadImage(ScriptBuilder().text(c.body).build());
        Lines log = c.log;
        log.push_back("text lines count=" + std::to_string(c.entries.size()));
        EXPECT_EQ(loaded.logAfter("Menu = None"), log);
        EXPECT_EQ(loaded.ws.Entries, c.entries);
        EXPECT_EQ(loaded.ws.PhraseOffsets, c.offsets);
        EXPECT_EQ(loaded.ws.TextLineCount, int(c.entries.size()));
        EXPECT_EQ(loaded.port.messages, c.messages);
        // Holds for the cut-off last row too: an operand past the end of the file is shown as ?
        // and is no error.
        EXPECT_FALSE(loaded.result.metError());
    }
}

TEST(BodyWalk, WaitNoCleenWithoutAPhraseAfterItMarksNothing)
{
    // The 0x08 is the file's last byte, so its mark has no phrase to go to; it must not fall back
    // on AB, whose entry keeps its length.
    const LoadedScript loaded = loadImage(ScriptBuilder().text("AB").bytes({0x00, 0x08}).build());
    EXPECT_EQ(loaded.ws.Entries, (Lines{"[002]AB"}));
    EXPECT_EQ(loaded.result.outcome, LoadOutcome::Loaded);
}

// A port that keeps every gauge value, not only the last.
class GaugePort : public RecordingPort {
public:
    void setGauge(int percent) override
    {
        gauges.push_back(percent);
        RecordingPort::setGauge(percent);
    }
    std::vector<int> gauges;
};

TEST(BodyWalk, RecordsAddressWordsControlBytesTraceLinesAndGaugePerInstruction)
{
    // clang-format off
    const std::vector<uint8_t> image = ScriptBuilder().bytes({
        0x00,                                      // 0010
        0x02,                                      // 0011
        0x0B, 0x36, 0x10, 0x00,                    // 0012 goto_loc
        'A',                                       // 0016 a text run
        0x09, 0x10, 0x00, 0x20, 0x00, 0xFF, 0xFF,  // 0017 loc_switch
        0x01,                                      // 001E cls
        0x0B, 0x39, 0x01, 0x30, 0x00, 0xFF, 0xFF,  // 001F set_local_if
        0x0B, 0x32, 0x05, 0x40, 0x00,              // 0026 goto_loc_ifg
        0xFF,                                      // 002B return
        0x0A, 'Z',                                 // 002C a text run
    }).build();
    // clang-format on
    Workspace ws;
    GaugePort port;
    const LoadResult load = LoadImage(ws, port, image, LoadOptions{.trace = Trace::Lines});
    // Stops here on a refused header, as the step over eight words below needs a table at least
    // that long.
    ASSERT_NE(load.outcome, LoadOutcome::HeaderRefused);
    EXPECT_FALSE(load.metError());
    const Words bodyWords(ws.AddressTable.begin() + 8, ws.AddressTable.end());
    // Addresses are read low byte first, 10 00 as 0x0010, and 0xFFFF is kept like the others. The
    // 0x01 of set_local_if and the 0x05 of goto_loc_ifg are no addresses and leave no word.
    EXPECT_EQ(bodyWords, (Words{0x0010, 0x0010, 0x0020, 0xFFFF, 0x0030, 0xFFFF, 0x0040}));
    // Only the opening byte is kept, so goto_loc leaves 0x0B without its 0x36; cls, return and the
    // text runs leave nothing here, though each has its trace line.
    EXPECT_EQ(ws.ControlTrail, (std::vector<uint8_t>{0x00, 0x02, 0x0B, 0x09, 0x0B, 0x0B}));
    EXPECT_EQ(ws.TraceList, (Lines{"$0010: 00", "$0011: 02", "$0012: 0B", "$0016: 41", "$0017: 09", "$001E: 01",
                                   "$001F: 0B", "$0026: 0B", "$002B: FF", "$002C: 0A"}));
    std::vector<int> gauges;
    // Where each of the ten instructions ends, which is where the next begins; 0x2E is the image's
    // size. Equal lists also mean one gauge call per instruction and no extra one at the start.
    for (uint32_t end : {0x11, 0x12, 0x16, 0x17, 0x1E, 0x1F, 0x26, 0x2B, 0x2C, 0x2E})
        gauges.push_back(gaugePercent(end, image.size()));
    EXPECT_EQ(port.gauges, gauges);
    EXPECT_EQ(port.gauges.back(), 100);
    EXPECT_EQ(port.messages, (Lines{"ret"}));
}

TEST(BodyWalk, TraceLineNamesTheOffsetInFourDigits)
{
    // 258 bytes from 0x0010 end at 0x0112, and 145 more at 0x01A3: offsets above 0xFF, which two
    // digits could not show.
    const LoadedScript loaded =
        loadImage(ScriptBuilder().text(fskip(258) + fskip(145)).bytes({0x0B, 0x36, 0x10, 0x00}).build());
    EXPECT_EQ(loaded.ws.TraceList, (Lines{"$0010: 14", "$0112: 14", "$01A3: 0B"}));
}

TEST(BodyWalk, GaugeRoundsHalvesToEven)
{
    struct Case {
        size_t readPos, fileSize;
        int percent;
    };
    // The eighths and two-hundredths fall exactly on a half: 1/8 is 12.5 and goes to 12, 3/8 is
    // 37.5 and goes to 38. The last rows are the limits: a position past the end stays at 100, and
    // a file size of 0 gives 0.
    const Case cases[] = {{1, 8, 12},  {3, 8, 38},  {5, 8, 62}, {7, 8, 88},    {1, 200, 0},   {3, 200, 2},
                          {5, 200, 2}, {7, 200, 4}, {0, 10, 0}, {10, 10, 100}, {11, 10, 100}, {5, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(gaugePercent(c.readPos, c.fileSize), c.percent) << c.readPos << "/" << c.fileSize;
}

TEST(BodyWalk, ScriptWithMoreThanThreeHundredPhrasesLoadsCompletely)
{
    ScriptBuilder builder;
    for (int run = 0; run < 50; ++run) {
        builder.label("run" + std::to_string(run));
        // The break goes between phrases only; the eighth is ended by the run's 0x00, so 50 runs
        // of 8 give 400.
        for (int phrase = 0; phrase < 8; ++phrase)
            builder.text("Phrase " + std::to_string(run * 8 + phrase) + (phrase < 7 ? "\x01" : ""));
        builder.bytes({0x00});
    }
    const LoadedScript loaded = loadImage(builder.build());
    ASSERT_EQ(loaded.ws.Entries.size(), 400u);
    EXPECT_EQ(loaded.ws.PhraseOffsets.size(), 400u);
    EXPECT_EQ(loaded.ws.TextLineCount, 400);
    EXPECT_EQ(loaded.ws.Entries.back(), "[010]Phrase 399");
    // Phrase 392 is the first of the last run, 49 * 8, so an offset that drifted over the earlier
    // phrases shows here.
    EXPECT_EQ(loaded.ws.PhraseOffsets[392], builder.offsetOf("run49"));
    EXPECT_FALSE(loaded.result.metError());
}

} // namespace
} // namespace velmora::testing
