// The compiled walk over the header and the menu section: its log lines, the menu
// phrases and their offsets, and every address word in canonical order.

#include <gtest/gtest.h>

#include "support/loaded_script.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

using Lines = std::vector<std::string>;
using Words = std::vector<uint16_t>;

// Builds script images in memory, loads each through loadImage and compares the recorded log and
// the workspace with exact values. The log is compared in order, so it also fixes when each line
// is written: header, menu, body, count. The offsets follow from the builder's layout, so a change
// of that layout changes the numbers here.
TEST(CompiledWalk, ScriptWithoutMenuLogsHeaderThenBody)
{
    const LoadedScript loaded = loadImage(ScriptBuilder().text("AB").bytes({0x00}).build());
    EXPECT_EQ(loaded.port.log, (Lines{"filetype=2", "Check OK!", "script start=0010", "Menu = None", "\ttext = AB",
                                      "text lines count=1"}));
    EXPECT_FALSE(loaded.ws.HasMenu);
    EXPECT_EQ(loaded.ws.ScriptStart, 0x10u);
    // The header words, the terminating zero word included.
    EXPECT_EQ(loaded.ws.AddressTable, (Words{0x000A, 12, 12, 14, 14, 16, 16, 0}));
}

TEST(CompiledWalk, MenuSectionLogsItemsListsAndCollectsWordsInCanonicalOrder)
{
    // The header, with two list pointers and their zero word, fills bytes 0 to 17, the lists 18 to
    // 27 and the menu text 28 to 42. The word at 43 holds the body's start, 45, which the log
    // shows as 002D.
    const LoadedScript loaded =
        loadImage(ScriptBuilder().menu({{{1, "Yes"}, {2, "No"}}, {{3, "Back"}}}).text("AB").bytes({0x00}).build());
    EXPECT_EQ(loaded.port.log,
              (Lines{"filetype=2", "Check OK!", "script start=002D", "Menu = True",
                     "warning: init [1C] is not in current position [12]", "menu init=1C", "menu items count=3",
                     "menu order:", "->1. Yes", "---->2. No", "->3. Back", "\ttext = AB", "text lines count=1"}));
    EXPECT_TRUE(loaded.ws.HasMenu);
    EXPECT_EQ(loaded.ws.MenuInitPos, 0x1Cu);
    EXPECT_EQ(loaded.ws.MenuTextEnd, 43u);
    EXPECT_EQ(loaded.ws.Entries, (Lines{"[003]Yes", "[002]No", "[004]Back", "[002]AB"}));
    // Each offset lies past the item's number byte: the first item begins at 28, so "Yes" is at
    // 29. Its zero byte at 32 puts the next item at 33 and "No" at 34.
    EXPECT_EQ(loaded.ws.PhraseOffsets, (Words{29, 34, 38, 45}));
    EXPECT_EQ(loaded.ws.TextLineCount, 1); // menu phrases are not text lines
    EXPECT_EQ(loaded.ws.AddressTable, (Words{
                                          0x000A, 43, 12, 16, 16, 43, 18, 24, 0, // header
                                          28, 33, 0xFFFF,                        // first list
                                          37, 0xFFFF,                            // second list
                                          45,                                    // word before the body
                                      }));
}

TEST(CompiledWalk, WarningNamesBothOffsetsWhenListsStandBeforeTheMenuText)
{
    const LoadedScript loaded =
        loadImage(ScriptBuilder()
                      .menu({{{1, "a"}, {2, "b"}, {3, "c"}}, {{4, "d"}, {5, "e"}, {6, "f"}}, {{7, "g"}, {8, "h"}}})
                      .text("AB")
                      .build());
    // Three pointers and a zero word after the first 12 bytes end at 20, hex 14. The lists take 4
    // + 4 + 3 words, their 0xFFFF included, so the text begins 22 bytes later at 42, hex 2A.
    EXPECT_TRUE(loaded.logHas("warning: init [2A] is not in current position [14]"));
    EXPECT_TRUE(loaded.logHas("menu init=2A"));
    EXPECT_EQ(loaded.logAfter("menu order:"),
              (Lines{"->1. a", "---->2. b", "---->3. c", "->4. d", "---->5. e", "---->6. f", "->7. g", "---->8. h",
                     "\ttext = AB", "text lines count=1"}));
}

TEST(CompiledWalk, EmptyMenuItemAddsNoEntryAndMenuTextKeepsByteTen)
{
    const LoadedScript loaded =
        loadImage(ScriptBuilder().menu({{{1, "Yes"}, {2, ""}, {3, "A\nB"}}}).text("AB").build());
    EXPECT_TRUE(loaded.logHas("menu items count=2"));
    EXPECT_EQ(loaded.logAfter("menu order:"),
              (Lines{"->1. Yes", "---->2. ", "---->3. A\nB", "\ttext = AB", "text lines count=1"}));
    EXPECT_EQ(loaded.ws.Entries, (Lines{"[003]Yes", "[003]A\nB", "[002]AB"}));
    // The empty item still takes its number and zero byte, at 29 and 30, so the third begins at 31
    // and its text at 32, although it is only the second entry.
    EXPECT_EQ(loaded.ws.PhraseOffsets, (Words{25, 32, 38}));
}

} // namespace
} // namespace velmora::testing
