// Where the regions of a compiled script lie, and that a layout cut off anywhere, or
// with an offset pointing outside the file, is damage and never a read past the end.

#include <gtest/gtest.h>

#include "format/script_layout.h"
#include "support/guarded_bytes.h"
#include "support/script_builder.h"

namespace velmora {
namespace {

using testing::GuardedBytes;
using testing::ScriptBuilder;

ScriptBuilder menuScript()
{
    ScriptBuilder builder;
    builder.menu({{{1, "Yes"}, {2, "No"}}, {{3, "Back"}}}).text("AB").bytes({0x00});
    return builder;
}

void setWord(std::vector<uint8_t>& file, size_t at, uint16_t word)
{
    file[at] = uint8_t(word & 0xFF);
    file[at + 1] = uint8_t(word >> 8);
}

TEST(ScriptLayout, MenuSectionLiesBetweenHeaderAndBody)
{
    const ScriptBuilder builder = menuScript();
    const GuardedBytes file(builder.build());
    const LayoutReading reading = readScriptLayout(file.bytes());
    ASSERT_EQ(reading.check, HeaderCheck::Passed);
    ASSERT_FALSE(reading.damage);
    const ScriptLayout& layout = reading.layout;
    EXPECT_TRUE(layout.hasMenu);
    EXPECT_EQ(layout.headerEnd, 18u);
    EXPECT_EQ(layout.headerWordCount(), 9u);
    ASSERT_EQ(layout.menuLists.size(), 2u);
    EXPECT_EQ(layout.menuLists[0].offset, 18u);
    EXPECT_EQ(layout.menuLists[0].wordCount, 3u);
    EXPECT_EQ(layout.menuLists[1].offset, 24u);
    EXPECT_EQ(layout.menuLists[1].wordCount, 2u);
    EXPECT_EQ(layout.menuInitPos, 28u);
    EXPECT_EQ(layout.menuTextEnd, 43u);
    EXPECT_EQ(layout.wordsBeforeBodyCount(), 1u);
    EXPECT_EQ(layout.scriptStart, builder.bodyStart());
    EXPECT_EQ(layout.bodyStart, builder.bodyStart());
}

TEST(ScriptLayout, FirstMenuPointerOfZeroEndOrScriptStartMeansNoMenu)
{
    EXPECT_FALSE(hasMenu(0x0000, 0x0010));
    EXPECT_FALSE(hasMenu(0xFFFF, 0x0010));
    EXPECT_FALSE(hasMenu(0x0010, 0x0010));
    EXPECT_TRUE(hasMenu(0x0012, 0x0010));

    const GuardedBytes file(ScriptBuilder().text("AB").build());
    const LayoutReading reading = readScriptLayout(file.bytes());
    ASSERT_EQ(reading.check, HeaderCheck::Passed);
    EXPECT_FALSE(reading.layout.hasMenu);
    EXPECT_EQ(reading.layout.headerEnd, 16u);
    EXPECT_EQ(reading.layout.bodyStart, 16u);
}

TEST(ScriptLayout, MissingTerminatingZeroWordFailsTheCheck)
{
    std::vector<uint8_t> image = ScriptBuilder().text("AB").build();
    setWord(image, 14, 0x0001);
    const GuardedBytes file(image);
    EXPECT_EQ(readScriptLayout(file.bytes()).check, HeaderCheck::Failed);
}

TEST(ScriptLayout, AFileCutOffAnywhereBeforeItsBodyIsDamaged)
{
    for (const ScriptBuilder& builder : {ScriptBuilder().text("AB"), menuScript()}) {
        const std::vector<uint8_t> whole = builder.build();
        for (size_t size = 1; size <= whole.size(); ++size) {
            SCOPED_TRACE(size);
            const GuardedBytes file({whole.begin(), whole.begin() + long(size)});
            const LayoutReading reading = readScriptLayout(file.bytes());
            const bool sound = reading.check == HeaderCheck::Passed && !reading.damage;
            EXPECT_EQ(sound, size >= builder.bodyStart());
            EXPECT_TRUE(reading.check != HeaderCheck::Damaged || reading.damage);
        }
    }
}

TEST(ScriptLayout, OffsetsPointingOutsideTheFileAreDamage)
{
    struct Case {
        size_t at;     // the word to change
        uint16_t word; // its new value, outside the file
        const char* what;
    };
    const Case cases[] = {
        {2, 0x7000, "script start word"}, {4, 0x7000, "first menu pointer"},
        {10, 0x7000, "menu text end"},    {12, 0x7000, "menu list word"}, // the first list
        {18, 0x7000, "menu item offset"},                                 // the first item of the first list
        {18, 0xFFFF, "menu item offset"},                                 // a first word 0xFFFF is an item offset too
    };
    const std::vector<uint8_t> whole = menuScript().build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> image = whole;
        setWord(image, c.at, c.word);
        const GuardedBytes file(image);
        const LayoutReading reading = readScriptLayout(file.bytes());
        EXPECT_EQ(reading.check, HeaderCheck::Passed);
        ASSERT_TRUE(reading.damage);
        EXPECT_NE(reading.damage->what.find(c.what), std::string::npos) << reading.damage->what;
    }
}

// A menu whose pointer table has `entries` entries that all name one list of `items`
// item offsets; the body is "AB", 0x00.
std::vector<uint8_t> sharedListScript(uint16_t entries, uint16_t items)
{
    const uint16_t tableEnd = uint16_t(12 + 2 * entries);
    const uint16_t list = uint16_t(tableEnd + 2);
    const uint16_t item = uint16_t(list + 2 * (items + 1));
    const uint16_t textEnd = uint16_t(item + 3);
    const uint16_t start = uint16_t(textEnd + 2);
    std::vector<uint16_t> words{0x000A, textEnd, 12, tableEnd, tableEnd, textEnd};
    words.insert(words.end(), entries, list);
    words.push_back(0x0000);
    words.insert(words.end(), items, item);
    words.push_back(0xFFFF);
    std::vector<uint8_t> image;
    for (uint16_t word : words)
        image.insert(image.end(), {uint8_t(word & 0xFF), uint8_t(word >> 8)});
    image.insert(image.end(), {1, 'A', 0x00, uint8_t(start & 0xFF), uint8_t(start >> 8), 'A', 'B', 0x00});
    return image;
}

TEST(ScriptLayout, MenuListsHoldingMoreWordsThanTheFileAreDamage)
{
    // One table entry loads as it should. A hundred entries naming the same long list would
    // make the walk collect tens of thousands of words from a file of 624 bytes; a
    // pointer table that wraps past 0xFFFF would never end.
    const GuardedBytes sound(sharedListScript(1, 200));
    const LayoutReading soundReading = readScriptLayout(sound.bytes());
    EXPECT_FALSE(soundReading.damage);
    EXPECT_EQ(soundReading.layout.menuLists.size(), 1u);

    const GuardedBytes shared(sharedListScript(100, 200));
    const LayoutReading reading = readScriptLayout(shared.bytes());
    ASSERT_TRUE(reading.damage);
    EXPECT_EQ(reading.damage->what, "the menu lists from 000C hold more words than the file");
}

TEST(ScriptLayout, MenuItemWithoutItsZeroIsDamage)
{
    // The only list's item offset points at the body, which holds no 0x00.
    const ScriptBuilder builder = ScriptBuilder().menu({{{1, "Yes"}}}).text("AB");
    std::vector<uint8_t> image = builder.build();
    setWord(image, 16, builder.bodyStart());
    const GuardedBytes file(image);
    const LayoutReading reading = readScriptLayout(file.bytes());
    ASSERT_TRUE(reading.damage);
    EXPECT_NE(reading.damage->what.find("no 0x00"), std::string::npos) << reading.damage->what;
}

} // namespace
} // namespace velmora
