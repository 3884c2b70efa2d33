// Every command and sub-code: its length, its address words and its log lines, as
// the decoder and the log templates give them for a row of bytes.

#include <gtest/gtest.h>

#include <set>

#include "format/command_log.h"
#include "format/command_table.h"
#include "support/guarded_bytes.h"

namespace velmora {
namespace {

// Feeds rows of raw bytes to decodeCommand and checks the instruction that comes back, then passes
// it with the same bytes to appendCommandLog and compares the log lines. The table of cases is
// shared by three tests: one decodes each row as it stands, one repeats it at other file positions
// and cut short, and one ends the file at each length up to the full one. The remaining tests
// build their own bytes for counted operands, for the set of opcodes and for damage. Throughout,
// an instruction that the file cuts off must be marked damaged and must end where the file ends.
struct CommandCase {
    std::vector<uint8_t> bytes; // the instruction, then whatever follows it
    // May be less than the number of bytes: 0x0B 0x0B 0x00 0x07 0x08 has a count of 0 and so a
    // length of 3.
    uint32_t length;
    uint32_t addressCount;  // address words, list terminators included
    uint32_t addressOffset; // of the first of them, from the opcode
    // Empty for a command that logs nothing; 0x09 gives one line for each address word except its
    // terminator.
    std::vector<std::string> log;
    // Rows with a sub-code outside the table name their verdict; the others rely on this default.
    SubCodeVerdict verdict = SubCodeVerdict::Listed;
};

// clang-format off
const CommandCase Cases[] = {
    {{0x00},                               1, 0, 0, {}},
    {{0x01},                               1, 0, 0, {"cls"}},
    {{0x02},                               1, 0, 0, {}},
    {{0x03},                               1, 0, 0, {}},
    {{0x04, 'a', 'b', 0x00},               4, 0, 0, {"fgoto name=\"ab\""}},
    {{0x04, 0x00},                         2, 0, 0, {"fgoto name=\"\""}},
    {{0x05},                               1, 0, 0, {}},
    {{0x06, 0x1F},                         2, 0, 0, {"music=1F"}},
    {{0x07, 0x00},                         2, 0, 0, {"music=0"}},
    {{0x08},                               1, 0, 0, {"wait_nocleen"}},
    {{0x09, 0x23, 0x01, 0x40, 0x00, 0xFF, 0xFF}, 7, 3, 1,
        {"loc_switch_pos=123\tWARNING", "loc_switch_pos=40\tWARNING"}},
    {{0x09, 0xFF, 0xFF, 0x05, 0x00, 0xFF, 0xFF}, 7, 3, 1,
        {"loc_switch_pos=FFFF\tWARNING", "loc_switch_pos=05\tWARNING"}},
    {{0x0B, 0x01, 0x0A, 0x02},             4, 0, 0, {"menu_set_A_2"}},
    {{0x0B, 0x02, 0x0A, 0x02},             4, 0, 0, {"menu_set_?_A_2"}},
    {{0x0B, 0x05, 0x0A, 0x01},             4, 0, 0, {"menu_set id=A state=1"}},
    {{0x0B, 0x05, 0x0B, 0x01},             4, 0, 0, {"set switch id=B state=1"}},
    {{0x0B, 0x06, 0x01, 0x02, 0x03},       5, 0, 0, {"set ? switch=1 switch_expr=2 ? 3"}},
    {{0x0B, 0x07, 0x01, 0x02, 0x03},       5, 0, 0, {"set switch=1 switch_expr=2 ? 3"}},
    {{0x0B, 0x08, 0x01, 0x02, 0x03},       5, 0, 0, {"set switch=1 switch_expr=2 and 3"}},
    {{0x0B, 0x0A, 0x2C},                   3, 0, 0, {"if switch=2C"}},
    {{0x0B, 0x0B, 0x04, 0x01, 0x02, 0x03, 0x04}, 7, 0, 0, {"set_and switch=1 switch_expr=2 and 3 and 4"}},
    {{0x0B, 0x0B, 0x00, 0x07, 0x08},       3, 0, 0, {"set_and switch=7 switch_expr=8"}},
    {{0x0B, 0x0B, 0x00},                   3, 0, 0, {"set_and switch=? switch_expr=?"}},
    {{0x0B, 0x0C, 0x01, 0x07},             4, 0, 0, {"set_? switch_expr=7"}},
    {{0x0B, 0x0C, 0x03, 0x07, 0x08, 0x09}, 6, 0, 0, {"set_? switch_expr=7 ? 8 ? 9"}},
    {{0x0B, 0x14, 0x03, 0x04},             4, 0, 0, {"set_random_mul switch=3 state=4"}},
    {{0x0B, 0x32, 0x05, 0xA3, 0x01},       5, 1, 3, {"goto_loc_ifg switch=5 pos=\"1A3\"\tWARNING"}},
    {{0x0B, 0x33, 0x05, 0x05, 0x00},       5, 1, 3, {"goto_loc_ife switch=5 pos=\"05\"\tWARNING"}},
    {{0x0B, 0x34, 0x05, 0x10, 0x00},       5, 1, 3, {"goto_loc_if? switch=5 pos=\"10\"\tWARNING"}},
    {{0x0B, 0x36, 0x34, 0x12},             4, 1, 2, {"goto_loc pos=\"1234\"\tWARNING"}},
    {{0x0B, 0x39, 0x02, 0x10, 0x00, 0x20, 0x00, 0xFF, 0xFF}, 9, 3, 3,
        {"set_local_if_2 addrs_10_20\tWARNING"}},
    {{0x0B, 0x7E, 0x00, 0x00},             2, 0, 0, {"menu_"}, SubCodeVerdict::Unlisted},
    {{0x0C, 0x01, 0x03, 0x04},             4, 0, 0, {"set_from_global switch=3 glsw=4"}},
    {{0x0C, 0x02, 0x03, 0x04},             4, 0, 0, {"set_3_4"}},
    {{0x0C, 0x03, 0x03, 0x04},             4, 0, 0, {"set_global glsw=3 state=4"}},
    {{0x0C, 0x09, 0x03, 0x04},             4, 0, 0, {"set_"}, SubCodeVerdict::UnlistedCopied},
    {{0x0F},                               1, 0, 0, {"end = good"}},
    {{0x10},                               1, 0, 0, {"end = bad"}},
    {{0x12, 0x01, 0x07},                   3, 0, 0, {"menu_del main=7"}},
    {{0x12, 0x02, 0x07},                   3, 0, 0, {"menu_add main=7"}},
    {{0x12, 0x04, 0x07, 0x08},             4, 0, 0, {"menu_sub_del main=7 sub=8"}},
    {{0x12, 0x05, 0x07, 0x08},             4, 0, 0, {"menu_sub_add main=7 sub=8"}},
    {{0x12, 0x03, 0x07},                   3, 0, 0, {"menu_ main=7"}, SubCodeVerdict::UnlistedCopied},
    {{0x13, 0x01, 1, 2, 3, 4, 5, 'p', 0x00}, 9, 0, 0, {"grf_static_drawload name=\"p\""}},
    {{0x13, 0x02, 1, 2, 3, 4, 5, 0x03, 7}, 9, 0, 0, {"grf_static_redraw object=\"front\""}},
    {{0x13, 0x02, 1, 2, 3, 4, 5, 0x04, 7}, 9, 0, 0, {"grf_static_redraw object=\"back\""}},
    {{0x13, 0x02, 1, 2, 3, 4, 5, 0x05, 7}, 9, 0, 0, {"grf_static_redraw object=\"\""}},
    {{0x13, 0x03, 1, 2, 3, 0x1A, 0x2B, 'b', 'g', 0x00}, 10, 0, 0, {"grf_static_load x=1A y=2B name=\"bg\""}},
    {{0x13, 0x04, 1, 2, 'b', 0x00},        6, 0, 0, {"grf_static_load_back name=\"b\""}},
    {{0x13, 0x0F},                         2, 0, 0, {"grf_static_back_restore"}},
    {{0x13, 0x10},                         2, 0, 0, {"grf_static_save_to_back"}},
    {{0x13, 0x05},                         2, 0, 0, {"grf_static: unknown sub-code"}, SubCodeVerdict::Unlisted},
    {{0x14, 0x01, 0x00},                   3, 0, 0, {"fskip len=0"}},
    {{0x14, 0x01, 0x05, 0x0B, 0x36, 'A', 0xFF, 0x01}, 8, 0, 0, {"fskip len=5"}},
    {{0x14, 0x03, 0x0C},                   3, 0, 0, {"grf_blackscreen type=12"}},
    {{0x14, 0x02},                         2, 0, 0, {"fskip: unknown sub-code"}, SubCodeVerdict::Unlisted},
    {{0x15, 0x01, 0x02, 9, 0x10, 0x20, 'a', 0x00}, 8, 0, 0, {"grf_anim_load group=2 x=10 y=20 name=\"a\""}},
    {{0x15, 0x03, 0x02},                   3, 0, 0, {"grf_anim_play group=2"}},
    {{0x15, 0x04},                         2, 0, 0, {"grf_anim_stop"}},
    {{0x15, 0x05},                         2, 0, 0, {"grf_15_05"}},
    {{0x15, 0x02},                         2, 0, 0, {"grf_anim: unknown sub-code"}, SubCodeVerdict::Unlisted},
    {{0x16, 0x0A},                         2, 0, 0, {"flash value=A"}},
    {{0x17, 0x0A},                         2, 0, 0, {"_value=A"}},
    {{0x18, 0x0A},                         2, 0, 0, {"shake value=A"}},
    {{0xFF},                               1, 0, 0, {"return"}},
};
// clang-format on

TEST(CommandTable, DecodesLengthAddressWordsAndLogOfEveryCommand)
{
    // A case stands for one opcode and sub-code, sometimes several times to cover an empty name, a
    // zero count or another branch of the log template.
    for (const CommandCase& c : Cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        // Decoding at offset 0 makes positions in the file equal to positions from the opcode, so
        // the expected addressOffset can be compared without a shift.
        const Instruction instruction = decodeCommand(c.bytes, 0);
        // Stops the whole test, not just this case, because the checks below use the row and
        // operands of a sound instruction.
        ASSERT_FALSE(instruction.damaged) << instruction.damage().what;
        EXPECT_EQ(instruction.length, c.length);
        EXPECT_EQ(instruction.addressCount, c.addressCount);
        // Without address words the offset in the table is just a filler. With them it is exact:
        // 0x0B 0x39 has a sub-code and one byte before its list, so the first word is at 3, and
        // three words bring the length to 9.
        if (c.addressCount > 0) {
            EXPECT_EQ(instruction.addressOffset, c.addressOffset);
        }
        EXPECT_EQ(instruction.row->verdict, c.verdict);
        std::vector<std::string> log;
        // The log needs the file's bytes besides the instruction, and can look past its end: 0x0B
        // 0x0B 0x00 followed by 7 and 8 logs those two values although its length is 3, and logs
        // question marks when nothing follows.
        appendCommandLog(instruction, c.bytes, log);
        EXPECT_EQ(log, c.log);
    }
}

// The length must be the three leading bytes plus the count, so a count of 0xFF gives 258.
TEST(CommandTable, CountedCommandsTakeExactlyTheirCount)
{
    // The ends of the byte's range and 0x7F, the largest value that a signed byte could hold;
    // reading 0xFF as signed would make the count negative.
    for (int n : {0, 1, 0x7F, 0xFF}) {
        for (uint8_t sub : {0x0B, 0x0C}) {
            std::vector<uint8_t> bytes{0x0B, sub, uint8_t(n)};
            // Keeps the three leading bytes and adds n fillers, so the file ends exactly with the
            // instruction and one byte too many would run past it.
            bytes.resize(3 + n, 0x41);
            EXPECT_EQ(decodeCommand(bytes, 0).length, uint32_t(3 + n));
        }
        std::vector<uint8_t> skip{0x14, 0x01, uint8_t(n)};
        // The skipped bytes are 0xFF, which is also an opcode and half of a list terminator, so
        // the length has to come from the count and not from the content.
        skip.resize(3 + n, 0xFF);
        EXPECT_EQ(decodeCommand(skip, 0).length, uint32_t(3 + n));
    }
}

// Checks both directions: each listed opcode is accepted and each other byte value is refused,
// then each row is looked up through the decoder.
TEST(CommandTable, EveryOpcodeOfTheFormatHasRowsAndNoOtherDoes)
{
    const std::set<int> opcodes{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0B,
                                0x0C, 0x0F, 0x10, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0xFF};
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(isCommandOpcode(uint8_t(b)), opcodes.count(b) == 1) << b;
    // Every row is reached by the decoder for its own opcode and sub-code.
    for (const CommandRow& row : commandRows()) {
        // Builds the shortest start that selects this row: the opcode, then a sub-code if the row
        // has one. For a row that takes any sub-code, 0xEE stands in, which works as long as no
        // row of the same opcode lists 0xEE itself.
        std::vector<uint8_t> bytes{row.opcode};
        if (row.sub != NoSubCode)
            bytes.push_back(row.sub == AnySubCode ? 0xEE : uint8_t(row.sub));
        bytes.resize(bytes.size() + 16, 0x00);
        // The zeros before this serve as operands, ending names and giving counts of 0. The 0xFFFF
        // closes the list of 0x09, which reads eight zero words first.
        bytes.insert(bytes.end(), {0xFF, 0xFF});
        // Compares addresses, so a different row with equal content would fail too. The loop must
        // therefore take rows by reference, since a copy would have an address of its own.
        EXPECT_EQ(decodeCommand(bytes, 0).row, &row) << int(row.opcode) << " " << row.sub;
    }
}

// Each row stops inside a different kind of operand, and the decoder must report damage with a
// description instead of guessing a value.
TEST(CommandTable, OperandsCutOffByTheEndOfTheFileAreDamage)
{
    const std::vector<std::vector<uint8_t>> cutOff = {
        {0x04, 'a', 'b'},                 // a name without its 0x00
        {0x06},                           // a byte operand
        {0x09, 0x10, 0x00, 0x20},         // a word list without 0xFFFF
        {0x0B},                           // the sub-code
        {0x0B, 0x36, 0x12},               // half an address word
        {0x0B, 0x0B, 0x05, 1, 2},         // fewer bytes than counted
        {0x14, 0x01},                     // the count itself
        {0x13, 0x03, 1, 2, 3, 4, 5, 'x'}, // a name after carried bytes
    };
    for (const auto& bytes : cutOff) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const Instruction instruction = decodeCommand(bytes, 0);
        EXPECT_TRUE(instruction.damaged);
        // A damaged instruction takes up the rest of the file: 0x0B 0x36 0x12 ends at 3, not at
        // the 4 that a full address word would give.
        EXPECT_EQ(instruction.end(), bytes.size());
        EXPECT_FALSE(instruction.damage().what.empty());
    }
}

// The decoder places the operands of a whole instruction from its row, and reads one
// that the end of the file cuts off operand by operand: both must agree wherever the
// instruction stands, the cut one as far as it goes.
TEST(CommandTable, CutOffInstructionsReadAsFarAsTheWholeOneWhereverTheyStand)
{
    // An offset of 0 means that there is no such operand and must stay 0 at any position. No real
    // operand can be at 0, where the opcode stands. With a lead of 7, an offset of 3 becomes 10.
    const auto moved = [](uint32_t at, uint32_t lead) { return at == 0 ? 0 : at + lead; };
    for (const CommandCase& c : Cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        // Cut to the expected length, so the reference result can't depend on the extra bytes that
        // some cases carry.
        const Instruction atStart = decodeCommand(std::vector<uint8_t>(c.bytes.begin(), c.bytes.begin() + c.length), 0);
        // Covers the start of the file, odd positions and one that doesn't fit in a byte.
        for (const uint32_t lead : {0u, 1u, 7u, 0x1234u}) {
            SCOPED_TRACE(lead);
            std::vector<uint8_t> file(lead, 0x20);
            file.insert(file.end(), c.bytes.begin(), c.bytes.end());
            const Instruction whole = decodeCommand(file, lead);
            ASSERT_FALSE(whole.damaged);
            EXPECT_EQ(whole.row, atStart.row);
            EXPECT_EQ(whole.offset, lead);
            EXPECT_EQ(whole.length, atStart.length);
            EXPECT_EQ(whole.addressCount, atStart.addressCount);
            EXPECT_EQ(whole.addressOffset, moved(atStart.addressOffset, lead));
            for (size_t i = 0; i < MaxOperands; ++i)
                EXPECT_EQ(whole.operandOffsets[i], moved(atStart.operandOffsets[i], lead)) << "operand " << i;

            // Starts with the opcode alone and stops one byte short of the whole, so a one-byte
            // command has no cuts to try.
            for (uint32_t size = lead + 1; size < whole.end(); ++size) {
                const testing::GuardedBytes cut({file.begin(), file.begin() + size});
                const Instruction part = decodeCommand(cut.bytes(), lead);
                EXPECT_TRUE(part.damaged);
                EXPECT_EQ(part.end(), size);
                // The damage lies after the opcode and at the latest at the cut itself, where the
                // next operand would have begun.
                EXPECT_GT(part.damageOffset, lead);
                EXPECT_LE(part.damageOffset, size);
                // With only the opcode left, a command with sub-codes can't be matched to its row
                // yet. From the second byte on, or when there is no sub-code, the row must be the
                // same.
                if (size > lead + 1 || whole.row->sub == NoSubCode) {
                    EXPECT_EQ(part.row, whole.row);
                }
                // A cut list may have fewer words, but the first one can't move.
                if (part.addressCount > 0) {
                    EXPECT_EQ(part.addressOffset, whole.addressOffset);
                }
                // Cut before its last byte, it has met every operand of the whole one.
                for (size_t i = 0; i < MaxOperands; ++i) {
                    // A zero is accepted for an operand that a shorter cut hasn't reached. With a
                    // single byte missing, zeros are compared as well.
                    if (part.operandOffsets[i] != 0 || size + 1 == whole.end()) {
                        EXPECT_EQ(part.operandOffsets[i], whole.operandOffsets[i]) << size << " operand " << i;
                    }
                }
            }
        }
    }
}

// Tries each file size from the opcode alone to the exact length, where the instruction must be
// sound with nothing behind it.
TEST(CommandTable, NoCommandIsReadPastTheEndOfTheFile)
{
    for (const CommandCase& c : Cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        for (size_t size = 1; size <= c.length; ++size) {
            const testing::GuardedBytes file({c.bytes.begin(), c.bytes.begin() + long(size)});
            const Instruction instruction = decodeCommand(file.bytes(), 0);
            EXPECT_EQ(instruction.damaged, size < c.length);
            EXPECT_EQ(instruction.end(), size);
            // The lines aren't compared here, because they may differ from the table once the
            // trailing bytes are gone; the point is that building them stays within the file.
            if (!instruction.damaged) {
                std::vector<std::string> log;
                appendCommandLog(instruction, file.bytes(), log);
            }
        }
    }
}

} // namespace
} // namespace velmora
