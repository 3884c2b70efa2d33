// Committing an edited phrase: the entry is replaced and every later phrase offset
// and every address word that points past the phrase moves by the change in length.

#include <gtest/gtest.h>

#include "edit/phrase_commit.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

using Words = std::vector<uint16_t>;

// Phrases at 100, 256 (10 bytes), 400 and 500; address words around the second.
Workspace tablesAround256()
{
    // The second phrase holds ten bytes at 256, so its text ends at 266. The offsets leave wide
    // gaps on purpose: a commit moves the tables by the change in length alone and never
    // recomputes them from the texts.
    Workspace ws;
    ws.Entries = {makeEntry("first", false), makeEntry("0123456789", false), makeEntry("third", false),
                  makeEntry("fourth", false)};
    ws.PhraseOffsets = {100, 256, 400, 500};
    // The first word is the header word, which stays put although 0x050A (1290) is past every
    // phrase. The others lie before the phrase (255), on its first byte (256), beyond it (300) and
    // inside it (260); 0xFFFF ends a list and is no address.
    ws.AddressTable = {0x050A, 255, 256, 300, 0xFFFF, 260};
    return ws;
}

// Returns the change in text length, negative when the phrase shrinks.
int commit(Workspace& ws, size_t index, const std::string& text)
{
    return CommitPhrase(ws, index, text);
}

TEST(PhraseCommit, GrowingThenShrinkingMovesWhatFollowsByTheTotalChange)
{
    Workspace ws = tablesAround256();
    EXPECT_EQ(commit(ws, 1, "0123456789abc"), 3);
    // The prefix is rebuilt from the new text: thirteen characters give [013].
    EXPECT_EQ(ws.Entries[1], "[013]0123456789abc");
    EXPECT_EQ(ws.PhraseOffsets, (Words{100, 256, 403, 503}));
    // 255 and 256 do not lie past the phrase's first byte; 260 lies inside it.
    EXPECT_EQ(ws.AddressTable, (Words{0x050A, 255, 256, 303, 0xFFFF, 263}));

    // This commit starts from the tables the first one left: 13 characters become 8, so 403 goes
    // to 398, two below the original 400, and 263 goes to 258.
    EXPECT_EQ(commit(ws, 1, "01234567"), -5);
    EXPECT_EQ(ws.PhraseOffsets, (Words{100, 256, 398, 498}));
    EXPECT_EQ(ws.AddressTable, (Words{0x050A, 255, 256, 298, 0xFFFF, 258}));
    // The 0xFFFF in the table must not count as an overflow.
    EXPECT_FALSE(ws.OffsetOverflow);
}

TEST(PhraseCommit, UnchangedTextMovesNothingAndRebuildsTheSamePrefix)
{
    Workspace ws = tablesAround256();
    const Workspace before = ws;
    EXPECT_EQ(commit(ws, 1, "0123456789"), 0);
    EXPECT_EQ(ws.Entries, before.Entries);
    EXPECT_EQ(ws.PhraseOffsets, before.PhraseOffsets);
    EXPECT_EQ(ws.AddressTable, before.AddressTable);
}

TEST(PhraseCommit, LastPhraseMovesNoOffsetButTheWordsBeyondIt)
{
    Workspace ws = tablesAround256();
    // 510 lies past the phrase at 500, and six characters becoming eight move it to 512. No other
    // word moves: the header word is exempt and the rest lie below 500 or end a list.
    ws.AddressTable.push_back(510);
    commit(ws, 3, "fourth!!");
    EXPECT_EQ(ws.PhraseOffsets, (Words{100, 256, 400, 500}));
    EXPECT_EQ(ws.AddressTable.back(), 512);
}

TEST(PhraseCommit, NoCleanEntryKeepsItsMarkAndLinesJoinWithTheSeparator)
{
    Workspace ws = tablesAround256();
    ws.Entries[2] = makeEntry("third", true);
    commit(ws, 2, joinPhraseLines({"abc", "", "de"}));
    EXPECT_EQ(ws.Entries[2], std::string("[~~~]abc") + LineSeparator + LineSeparator + "de");
    // The trailing empty line leaves a separator at the end of the text, yet the prefix says 003:
    // separators are not counted.
    commit(ws, 0, joinPhraseLines({"abc", ""}));
    EXPECT_EQ(ws.Entries[0], std::string("[003]abc") + LineSeparator);
}

TEST(PhraseCommit, RawFileCommitChangesTheEntryOnly)
{
    // The literal is split because a hex escape takes every hex digit after it, and "\x0DCD" would
    // swallow the C and D of the second line.
    LoadedScript loaded = loadImage(bytesOf("AB\x0D"
                                            "CD\x0D"));
    commit(loaded.ws, 0, "longer");
    EXPECT_EQ(loaded.ws.Entries, (std::vector<std::string>{"[006]longer", "[002]CD"}));
    // A raw file has entries but no tables, so a commit must not assume an offset exists for the
    // index.
    EXPECT_TRUE(loaded.ws.PhraseOffsets.empty());
    EXPECT_TRUE(loaded.ws.AddressTable.empty());
}

TEST(PhraseCommit, FirstHeaderWordNeverMoves)
{
    // W(0) reads 0x050A: an "address" past the phrase that must keep the byte 0x0A.
    const ScriptBuilder builder = ScriptBuilder().firstWord(0x050A).text("AB").bytes({0x00});
    LoadedScript loaded = loadImage(builder.build());
    ASSERT_EQ(loaded.ws.AddressTable.front(), 0x050A);
    // Growing by four would turn the word into 0x050E if it were treated as an address.
    commit(loaded.ws, 0, "ABCDEF");
    EXPECT_EQ(loaded.ws.AddressTable.front(), 0x050A);
}

TEST(PhraseCommit, WordMovedOntoTheListEndOrOutOfSixteenBitsIsOverflow)
{
    struct Case {
        uint16_t word;
        std::string text; // replaces the ten bytes at 256
        bool overflow;
    };
    const Case cases[] = {
        {0xFFF0, "0123456789abc", false},
        {0xFFFC, "0123456789abc", true}, // onto 0xFFFF
        {0xFFFE, "0123456789abc", true}, // past 0xFFFF
        {0xFFFE, "0123", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Each case needs fresh tables, since a commit moves the words in place.
        Workspace ws = tablesAround256();
        // With three more characters 0xFFF0 becomes 0xFFF3, which still fits, while 0xFFFC becomes
        // 0xFFFF, which would read as a list end. With six fewer, 0xFFFE becomes 0xFFF8.
        ws.AddressTable.push_back(c.word);
        commit(ws, 1, c.text);
        EXPECT_EQ(ws.OffsetOverflow, c.overflow);
    }
    // Below 0: a phrase at offset 2 shrinks by more than a word past it holds.
    Workspace ws;
    ws.Entries = {makeEntry("0123456789", false)};
    ws.PhraseOffsets = {2};
    // Ten characters are removed, so the word 5 would become -5. The first word is only there to
    // fill the header's place.
    ws.AddressTable = {0x000A, 5};
    commit(ws, 0, "");
    EXPECT_TRUE(ws.OffsetOverflow);
}

// Committing a phrase relocates the tables exactly as a script built with the new
// text lays them out: the relocation's whole purpose.
struct Relocation {
    const char* what;
    // Indexes both the workspace's entries and the list of texts, which therefore have to be in
    // the same order.
    int index;
    std::string text;
};

// Needs six texts: three for the menu, two joined by the phrase break 0x01 and one after the label
// "second". Labels stand before, between and after the body phrases and are referred to forwards
// and backwards, so a change in one text moves some addresses and leaves others.
ScriptBuilder storyWith(const std::vector<std::string>& texts)
{
    ScriptBuilder builder;
    builder.menu({{{1, texts[0]}, {2, texts[1]}}, {{3, texts[2]}}})
        .bytes({0x0B, 0x36})
        .address("second")
        .label("first")
        .text(texts[3] + "\x01" + texts[4])
        .bytes({0x00, 0x09})
        .addressList({"first", "second", "end"})
        .bytes({0x0B, 0x33, 0x01})
        .address("end")
        .label("second")
        .text(texts[5])
        .bytes({0x0B, 0x39, 0x02})
        .addressList({"first", "end"})
        .label("end")
        .bytes({0x0F});
    return builder;
}

TEST(PhraseCommit, TablesAfterCommitsEqualThoseOfTheScriptBuiltWithTheNewTexts)
{
    const std::vector<std::string> original{"Go", "Stay", "Back", "One", "Two", "Three"};
    const Relocation cases[] = {
        {"a menu text grows", 1, "Stay here"},
        {"a menu text shrinks", 0, "G"},
        {"the last menu text", 2, "Go back"},
        {"a body phrase grows", 3, "One more"},
        {"a phrase after a phrase break shrinks", 4, "T"},
        {"the last phrase", 5, "Three and four"},
    };
    for (const Relocation& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedScript edited = loadImage(storyWith(original).build());
        commit(edited.ws, c.index, c.text);
        std::vector<std::string> texts = original;
        texts[size_t(c.index)] = c.text;
        const LoadedScript expected = loadImage(storyWith(texts).build());
        // If the rebuilt script did not load without errors, its tables would be no measure for
        // the edited ones.
        ASSERT_FALSE(expected.result.metError());
        EXPECT_EQ(edited.ws.Entries, expected.ws.Entries);
        EXPECT_EQ(edited.ws.PhraseOffsets, expected.ws.PhraseOffsets);
        EXPECT_EQ(edited.ws.AddressTable, expected.ws.AddressTable);
    }
    // Several commits add up.
    LoadedScript edited = loadImage(storyWith(original).build());
    std::vector<std::string> texts = original;
    for (const Relocation& c : cases) {
        // Every phrase is changed once, each commit working on tables the earlier ones moved. The
        // first five changes are +5, -1, +3, +5 and -2, so the last phrase ends up 10 bytes later.
        commit(edited.ws, c.index, c.text);
        texts[size_t(c.index)] = c.text;
    }
    const LoadedScript expected = loadImage(storyWith(texts).build());
    EXPECT_EQ(edited.ws.PhraseOffsets, expected.ws.PhraseOffsets);
    EXPECT_EQ(edited.ws.AddressTable, expected.ws.AddressTable);
}

} // namespace
} // namespace velmora::testing
