// The Edit Phrase dialog's verdict: the four status lines and what OK may do.

#include <gtest/gtest.h>

#include "session/phrase_check.h"

namespace velmora {
namespace {

// One input and the verdict expected for it: the lengths of however many lines were typed, a
// too-long mark for each of the first three, and the status line that sums up both kinds of
// problem.
struct CheckCase {
    std::vector<size_t> lineLengths;
    std::array<bool, 3> tooLong;
    std::string status;
};

// clang-format off
const CheckCase Cases[] = {
    {{},                {false, false, false}, "Status: OK"},
    {{65, 0, 65},       {false, false, false}, "Status: OK"},
    {{66},              {true,  false, false}, "Status: Line's length too big! "},
    {{1, 70, 80},       {false, true,  true},  "Status: Line's length too big! "},
    {{65, 65, 65, 0},   {false, false, false}, "Status: OK"},  // the line break that ends the text
    {{1, 2, 3, 0, 0},   {false, false, false}, "Status:  4-th string will be lost."},
    {{1, 2, 3, 4},      {false, false, false}, "Status:  4-th string will be lost."},
    {{1, 2, 3, 500},    {false, false, false}, "Status:  4-th string will be lost."},
    {{66, 2, 3, 4, 5},  {true,  false, false}, "Status: Line's length too big!  4-th string will be lost."},
};
// clang-format on

TEST(PhraseCheck, GivesOneOfFourStatusLines)
{
    // A single empty fourth line is allowed, so {65, 65, 65, 0} is OK, but {1, 2, 3, 0, 0} is not.
    // A fourth line of 500 brings only the notice of loss, since length is judged for the first
    // three.
    for (const CheckCase& c : Cases) {
        const PhraseCheck check = checkPhrase(c.lineLengths);
        SCOPED_TRACE(::testing::PrintToString(c.lineLengths));
        EXPECT_EQ(check.tooLong, c.tooLong);
        EXPECT_EQ(check.status(), c.status);
        EXPECT_EQ(check.ok(), c.status == StatusOk);
        // Lines that were not typed read as 0: {66} gives 66, 0, 0.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(check.lengths[i], i < c.lineLengths.size() ? c.lineLengths[i] : 0);
    }
}

} // namespace
} // namespace velmora
