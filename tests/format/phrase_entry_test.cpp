// The five-character prefix of a phrase entry, and getting the text back from it.

#include <gtest/gtest.h>

#include "format/game_text.h"
#include "format/phrase_entry.h"

namespace velmora {
namespace {

const std::string Sep(1, LineSeparator);

TEST(PhraseEntry, PrefixShowsTheLongestLineInThreeDigits)
{
    struct Case {
        std::string text;
        bool noClean;
        std::string prefix;
    };
    const Case cases[] = {
        {"", false, "[000]"},
        {Sep, false, "[000]"},
        {"abc" + Sep + "defgh", false, "[005]"},
        {"abcdefgh" + Sep + "de", false, "[008]"},
        {"ab" + Sep + Sep + "abcd", false, "[004]"},
        {"\nab", false, "[003]"}, // a character 10 is text, not a line break
        {std::string(65, 'x'), false, "[065]"},
        {std::string(120, 'x'), false, "[120]"},
        {std::string(999, 'x'), false, "[999]"},
        {"", true, "[~~~]"},
        {"abc" + Sep + "d", true, "[~~~]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        EXPECT_EQ(ptrs(c.text, c.noClean), c.prefix);
    }
}

TEST(PhraseEntry, EveryEntryGivesItsTextBackAfterExactlyFiveCharacters)
{
    // A loaded line of 1000 characters or more keeps a prefix of five characters,
    // so its text still reaches Save unchanged.
    const std::string texts[] = {"", "a", "x" + Sep + "yz", std::string(1000, 'q'), std::string(1200, 'w') + Sep + "v"};
    for (const std::string& text : texts) {
        for (bool noClean : {false, true}) {
            const std::string entry = makeEntry(text, noClean);
            ASSERT_EQ(entry.size(), text.size() + EntryPrefixLength);
            EXPECT_EQ(entryText(entry), text);
            EXPECT_EQ(isNoCleanEntry(entry), noClean);
        }
    }
    EXPECT_EQ(ptrs(std::string(1200, 'w'), false), "[1K+]");
    EXPECT_EQ(entryText("[000]"), "");
}

} // namespace
} // namespace velmora
