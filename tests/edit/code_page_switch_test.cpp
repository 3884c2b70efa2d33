// "RUS": font codes into Windows-1251 letters, entry by entry, prefixes untouched.

#include <gtest/gtest.h>

#include "edit/code_page_switch.h"
#include "format/game_text.h"

namespace velmora {
namespace {

TEST(CodePageSwitch, EmptyListChangesNothing)
{
    Workspace ws;
    EXPECT_FALSE(SwitchCodePage(ws));
    EXPECT_TRUE(ws.Entries.empty());
}

TEST(CodePageSwitch, FontCodesBecomeLettersAndPrefixesStay)
{
    Workspace ws;
    ws.Entries = {"[002]\xA5\xC6", "[~~~]Hi" + std::string(1, LineSeparator) + "#@", "[003]abc"};
    ws.PhraseOffsets = {16, 20, 30};
    ASSERT_TRUE(SwitchCodePage(ws));
    EXPECT_EQ(ws.Entries, (std::vector<std::string>{"[002]\xC0\xE0",
                                                    "[~~~]Hi" + std::string(1, LineSeparator) + "\xF9\xFA",
                                                    "[003]abc"}));
    EXPECT_EQ(ws.PhraseOffsets, (std::vector<uint16_t>{16, 20, 30}));

    // A second press maps the capitals again; the small letters stay.
    ASSERT_TRUE(SwitchCodePage(ws));
    EXPECT_EQ(ws.Entries[0], "[002]\xDA\xE0");
}

} // namespace
} // namespace velmora
