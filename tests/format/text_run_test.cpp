// The two readings of a text run side by side: the editor's (the loader's and
// Save's), which keeps a line or phrase break that follows a text byte, and the
// game's (Generate's), which ends a run before a phrase break and before a space.
// Each file ends at an unreadable page, so a reading past its end would crash.

#include <gtest/gtest.h>

#include "format/game_text.h"
#include "format/text_run.h"
#include "support/guarded_bytes.h"
#include "support/script_builder.h"

namespace velmora {
namespace {

using testing::bytesOf;
using testing::GuardedBytes;

struct RunCase {
    std::string bytes; // the run at offset 0, then what follows it
    uint32_t editorEnd;
    uint32_t gameEnd;
    std::vector<std::string> phrases; // the editor's phrase texts
    std::vector<bool> closedByBreak;
};

const std::string Sep(1, LineSeparator);

// clang-format off
const RunCase Cases[] = {
    {std::string("AB\nC\x01" "DE\0", 8),  7, 4, {"AB" + Sep + "C", "DE"}, {true, false}},
    {std::string("AB CD\0", 6),           5, 2, {"AB CD"},                {false}},
    {"AB\x01\nC",                         3, 2, {"AB"},                   {true}},
    {"AB\n\x01",                          3, 3, {"AB" + Sep},             {false}},
    {std::string("\nAB\0", 4),            3, 3, {"\nAB"},                 {false}},
    {"A\xFF" "B",                         3, 3, {"A\xFF" "B"},            {false}},
    {"A\x7F\x80",                         3, 3, {"A\x7F\x80"},            {false}},
    {"AB\x01",                            3, 2, {"AB"},                   {true}},
    {"A\n",                               2, 2, {"A" + Sep},              {false}},
    {"A\n\n",                             2, 3, {"A" + Sep},              {false}},
    {"\x0D",                              1, 1, {"\x0D"},                 {false}},
    {"A\x01" "B\x01" "C\x05",             5, 1, {"A", "B", "C"},          {true, true, false}},
};
// clang-format on

TEST(TextRun, EditorAndGameReadingsEndWhereEachReads)
{
    for (const RunCase& c : Cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        const GuardedBytes file(bytesOf(c.bytes));
        std::vector<std::string> phrases;
        std::vector<bool> closed;
        const uint32_t end = walkEditorRun(file.bytes(), 0, [&](const PhraseSpan& span) {
            phrases.push_back(phraseText(file.bytes(), span, 0));
            closed.push_back(span.closedByBreak);
        });
        EXPECT_EQ(end, c.editorEnd);
        EXPECT_EQ(textRunEnd(file.bytes(), 0, RunReading::Editor), c.editorEnd);
        EXPECT_EQ(textRunEnd(file.bytes(), 0, RunReading::Game), c.gameEnd);
        EXPECT_EQ(phrases, c.phrases);
        EXPECT_EQ(closed, c.closedByBreak);
    }
}

TEST(TextRun, PhraseOffsetsCountFromTheFileStart)
{
    const GuardedBytes file(bytesOf(std::string("\x00\x00"
                                                "AB\x01"
                                                "CD\x00",
                                                8)));
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    const uint32_t end =
        walkEditorRun(file.bytes(), 2, [&](const PhraseSpan& span) { spans.emplace_back(span.begin, span.end); });
    EXPECT_EQ(end, 7u);
    EXPECT_EQ(spans, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 4}, {5, 7}}));
}

} // namespace
} // namespace velmora
