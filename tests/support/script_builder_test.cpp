// The script builder lays out what it claims: a built script loads with its body at
// bodyStart(), its phrases at their labels and its address words naming the labels.

#include <gtest/gtest.h>

#include "format/script_layout.h"
#include "support/guarded_bytes.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

// Checks the builder against the program's own loader and layout reader, so that a fixture and the
// code under test cannot drift apart unnoticed. The script has a menu, a reference forward to a
// label and a list that points both back and forward.
TEST(ScriptBuilder, BuiltScriptLoadsWithTheOffsetsItClaims)
{
    ScriptBuilder builder;
    builder.menu({{{1, "Go"}, {2, "Stay"}}, {{3, "Back"}}})
        .bytes({0x0B, 0x36})
        .address("second")
        .label("first")
        .text("One\x01Two")
        .bytes({0x00, 0x09})
        .addressList({"first", "second"})
        .label("second")
        .text("Three")
        .bytes({0x0F});
    const std::vector<uint8_t> image = builder.build();
    // Labels are file offsets: the body starts at 46, with "first" 4 bytes into it at 50 and
    // "second" 19 bytes into it at 65.
    EXPECT_EQ(image[builder.offsetOf("first")], 'O');
    EXPECT_EQ(image[builder.offsetOf("second")], 'T');

    const LoadedScript loaded = loadImage(image);
    ASSERT_TRUE(loaded.checked());
    EXPECT_FALSE(loaded.result.metError()) << ::testing::PrintToString(loaded.port.log);
    EXPECT_EQ(loaded.ws.ScriptStart, builder.bodyStart());
    EXPECT_EQ(readScriptLayout(image).layout.bodyStart, builder.bodyStart());

    // The menu items' texts follow their number bytes, which the lists address.
    const std::vector<uint16_t>& words = loaded.ws.AddressTable;
    // Six header words, two list pointers and the zero word fill indexes 0 to 8. The first list
    // takes 9 and 10, its 0xFFFF 11, and the second list starts at 12.
    const std::vector<uint16_t> items{words[9], words[10], words[12]};
    const uint16_t first = builder.offsetOf("first");
    const uint16_t second = builder.offsetOf("second");
    // Two begins 4 bytes after One: three letters and the break.
    const std::vector<uint16_t> offsets{
        uint16_t(items[0] + 1), uint16_t(items[1] + 1), uint16_t(items[2] + 1), first, uint16_t(first + 4), second};
    EXPECT_EQ(loaded.ws.PhraseOffsets, offsets);
    EXPECT_EQ(loaded.ws.Entries,
              (std::vector<std::string>{"[002]Go", "[004]Stay", "[004]Back", "[003]One", "[003]Two", "[005]Three"}));
    // The body's words come last in the table: the single address, then the list of two with its
    // terminator.
    const std::vector<uint16_t> bodyWords(words.end() - 4, words.end());
    EXPECT_EQ(bodyWords, (std::vector<uint16_t>{second, first, second, 0xFFFF}));
}

TEST(ScriptBuilder, FontTextHoldsTheGameCodesOfTheLetters)
{
    EXPECT_EQ(windows1251Text("Да, ёж"), "\xC4\xE0, \xB8\xE6");
    // Only the letters change; the comma, the space and the line break keep their codes.
    EXPECT_EQ(gameFontText("Да, ёж\n"), "\xA9\xC6, \xCC\xCD\n");
    EXPECT_THROW((void)windows1251Text("\xE2\x82\xB9"), std::invalid_argument); // a rupee sign
}

TEST(GuardedBytesDeathTest, AReadPastTheEndCrashes)
{
    const GuardedBytes file(bytesOf("AB"));
    // Volatile keeps the compiler from dropping reads whose value is not used.
    const volatile uint8_t* end = file.bytes().data() + file.bytes().size();
    // The last byte must still be readable, which shows that the crash below comes from the first
    // byte past the end and not earlier.
    EXPECT_EQ(end[-1], 'B');
    EXPECT_DEATH((void)end[0], "");
}

} // namespace
} // namespace velmora::testing
