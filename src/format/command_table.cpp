/*
 * Holds the script's command set as one constant table and turns the bytes at an offset into an
 * instruction with its row, length and operand positions. During compilation the rows are indexed
 * by opcode, checked, then condensed into a row lookup and one shape per row, which the inline
 * decodeCommand uses for the common case. What a shape cannot place, or the end of the file may
 * cut off, goes to readOperands, which walks the row's operand letters with a cursor. Index must
 * come before the checks and the lookup, because both read it.
 */
#include "format/command_table.h"

#include <algorithm>

namespace velmora {

namespace {

using enum SubCodeVerdict;
using enum CommandEffect;
// The trailing underscore keeps this apart from CommandEffect::None, which the using enum above
// brings into the same scope.
constexpr int None_ = NoSubCode;
constexpr int Any = AnySubCode;

// clang-format off
constexpr CommandRow Rows[] = {
//   opcode sub   operands   log                                                          verdict         effect
    {0x00, None_, "",        nullptr},
    {0x01, None_, "",        "cls"},
    {0x02, None_, "",        nullptr},
    {0x03, None_, "",        nullptr},
    {0x04, None_, "n",       "fgoto name=\"{s0}\""},
    {0x05, None_, "",        nullptr},
    {0x06, None_, "b",       "music={h0}"},
    {0x07, None_, "b",       "music={h0}"},
    {0x08, None_, "",        "wait_nocleen",                                              Listed,         MarksNextPhrase},
    {0x09, None_, "l",       "loc_switch_pos={@x0}\tWARNING"},
    {0x0B, 0x01,  "bb",      "menu_set_{h0}_{h1}"},
    {0x0B, 0x02,  "bb",      "menu_set_?_{h0}_{h1}"},
    {0x0B, 0x05,  "bb",      "{c0:<=A=menu_set ;*=set switch }id={h0} state={h1}"},
    {0x0B, 0x06,  "bbb",     "set ? switch={h0} switch_expr={h1} ? {h2}"},
    {0x0B, 0x07,  "bbb",     "set switch={h0} switch_expr={h1} ? {h2}"},
    {0x0B, 0x08,  "bbb",     "set switch={h0} switch_expr={h1} and {h2}"},
    {0x0B, 0x0A,  "b",       "if switch={h0}"},
    {0x0B, 0x0B,  "c",       "set_and switch={h0.0} switch_expr={h0.1}{h0.2+ and }"},
    {0x0B, 0x0C,  "c",       "set_? switch_expr={h0.0}{h0.1+ ? }"},
    {0x0B, 0x14,  "bb",      "set_random_mul switch={h0} state={h1}"},
    {0x0B, 0x32,  "ba",      "goto_loc_ifg switch={h0} pos=\"{x1}\"\tWARNING"},
    {0x0B, 0x33,  "ba",      "goto_loc_ife switch={h0} pos=\"{x1}\"\tWARNING"},
    {0x0B, 0x34,  "ba",      "goto_loc_if? switch={h0} pos=\"{x1}\"\tWARNING"},
    {0x0B, 0x36,  "a",       "goto_loc pos=\"{x0}\"\tWARNING"},
    {0x0B, 0x39,  "bl",      "set_local_if_{h0} addrs{x1+_}\tWARNING"},
    {0x0B, Any,   "",        "menu_",                                                     Unlisted},
    {0x0C, 0x01,  "bb",      "set_from_global switch={h0} glsw={h1}"},
    {0x0C, 0x02,  "bb",      "set_{h0}_{h1}"},
    {0x0C, 0x03,  "bb",      "set_global glsw={h0} state={h1}"},
    {0x0C, Any,   "bb",      "set_",                                                      UnlistedCopied},
    {0x0F, None_, "",        "end = good"},
    {0x10, None_, "",        "end = bad"},
    {0x12, 0x01,  "b",       "menu_del main={h0}"},
    {0x12, 0x02,  "b",       "menu_add main={h0}"},
    {0x12, 0x04,  "bb",      "menu_sub_del main={h0} sub={h1}"},
    {0x12, 0x05,  "bb",      "menu_sub_add main={h0} sub={h1}"},
    {0x12, Any,   "b",       "menu_ main={h0}",                                           UnlistedCopied},
    {0x13, 0x01,  "bbbbbn",  "grf_static_drawload name=\"{s5}\""},
    {0x13, 0x02,  "bbbbbbb", "grf_static_redraw object=\"{c5:3=front;4=back;*=}\""},
    {0x13, 0x03,  "bbbbbn",  "grf_static_load x={h3} y={h4} name=\"{s5}\""},
    {0x13, 0x04,  "bbn",     "grf_static_load_back name=\"{s2}\""},
    {0x13, 0x0F,  "",        "grf_static_back_restore"},
    {0x13, 0x10,  "",        "grf_static_save_to_back"},
    {0x13, Any,   "",        "grf_static: unknown sub-code",                              Unlisted},
    {0x14, 0x01,  "c",       "fskip len={d0}"},
    {0x14, 0x03,  "b",       "grf_blackscreen type={d0}"},
    {0x14, Any,   "",        "fskip: unknown sub-code",                                   Unlisted},
    {0x15, 0x01,  "bbbbn",   "grf_anim_load group={h0} x={h2} y={h3} name=\"{s4}\""},
    {0x15, 0x03,  "b",       "grf_anim_play group={h0}"},
    {0x15, 0x04,  "",        "grf_anim_stop"},
    {0x15, 0x05,  "",        "grf_15_05"},
    {0x15, Any,   "",        "grf_anim: unknown sub-code",                                Unlisted},
    {0x16, None_, "b",       "flash value={h0}"},
    {0x17, None_, "b",       "_value={h0}"},
    {0x18, None_, "b",       "shake value={h0}"},
    {0xFF, None_, "",        "return",                                                    Listed,         Returns},
};
// clang-format on

// Rows of one opcode stand together; FirstRow[op] is the first of them, or -1.
struct OpcodeIndex {
    std::array<int16_t, 256> first{};
    // Tells whether the byte after the opcode is a sub-code or already belongs to the operands.
    std::array<bool, 256> hasSubCode{};
};

constexpr OpcodeIndex buildIndex()
{
    OpcodeIndex index;
    // Row 0 is a real row, so the zeros of a fresh array could not mean "no row".
    index.first.fill(-1);
    for (int i = 0; i < int(std::size(Rows)); ++i) {
        if (index.first[Rows[i].opcode] < 0)
            index.first[Rows[i].opcode] = int16_t(i);
        // Every row of the opcode overwrites this and the last one wins; tableIsWellFormed rejects
        // an opcode whose rows disagree.
        index.hasSubCode[Rows[i].opcode] = Rows[i].sub != NoSubCode;
    }
    return index;
}

constexpr OpcodeIndex Index = buildIndex();

constexpr bool tableIsWellFormed()
{
    for (size_t i = 0; i < std::size(Rows); ++i) {
        const CommandRow& row = Rows[i];
        // operandOffsets, operandAt and placed have MaxOperands slots each, and the decoders index
        // them by operand without a further check.
        if (row.operands.size() > MaxOperands)
            return false;
        // Rows of an opcode stand together, with the catch-all row last.
        if (i > 0 && Rows[i - 1].opcode != row.opcode && Index.first[row.opcode] != int(i))
            return false;
        // rowFor stops at a catch-all row, so a row of the same opcode after it could never be
        // found. The test also rejects a second row after one without a sub-code.
        if (i + 1 < std::size(Rows) && Rows[i + 1].opcode == row.opcode && row.sub < 0)
            return false;
        for (size_t j = i + 1; j < std::size(Rows); ++j) {
            if (Rows[j].opcode == row.opcode && Rows[j].sub == row.sub)
                return false;
        }
        // An opcode either has sub-codes in every row or in none.
        if ((row.sub == NoSubCode) == Index.hasSubCode[row.opcode])
            return false;
        // At most one operand holds address words, so they stand together.
        if (std::ranges::count_if(row.operands, [](char k) { return k == 'a' || k == 'l'; }) > 1)
            return false;
        // The switch in readOperands has no default: an unknown letter would take up no bytes and
        // shift every later operand.
        if (std::ranges::any_of(row.operands,
                                [](char k) { return std::string_view("banlc").find(k) == std::string_view::npos; }))
            return false;
    }
    return true;
}
static_assert(tableIsWellFormed(), "the command table must have one row per opcode and sub-code");

// Scans the opcode's rows for the sub-code and settles for the catch-all. For 0x0B, sub-code 0x05
// finds its own row, while 0x03 has none and runs on to the row marked Any. Returns -1 for an
// opcode without rows, since its first entry is already -1.
constexpr int rowFor(uint8_t opcode, int sub)
{
    for (int i = Index.first[opcode]; i >= 0 && i < int(std::size(Rows)) && Rows[i].opcode == opcode; ++i) {
        if (Rows[i].sub == sub || Rows[i].sub == AnySubCode)
            return i;
    }
    return -1;
}

using command_decoder::RowForm;
using command_decoder::RowIndex;
using command_decoder::RowShape;

// Gives each opcode with sub-codes a slot in ascending order, so 0x0B gets 0, 0x0C gets 1 and 0x12
// gets 2, and stores the row for all 256 sub-codes there. subCodeRows has eight slots; a ninth
// such opcode would index past them and fail to compile.
constexpr RowIndex buildLookup()
{
    RowIndex lookup;
    lookup.firstRow = Index.first;
    lookup.subCodeSlot.fill(-1);
    int8_t slots = 0;
    for (int opcode = 0; opcode < 256; ++opcode) {
        if (!Index.hasSubCode[opcode])
            continue;
        lookup.subCodeSlot[opcode] = slots;
        // A result of -1 would be stored as 255, which everySubCodeHasARow then rejects as no
        // valid row.
        for (int sub = 0; sub < 256; ++sub)
            lookup.subCodeRows[slots][sub] = uint8_t(rowFor(uint8_t(opcode), sub));
        ++slots;
    }
    return lookup;
}

// Where each operand and the address word stand from the opcode while the operands of
// fixed size ('b', 'a') all fit in the file.
constexpr RowShape shapeOf(const CommandRow& row)
{
    // For 0x0B 0x32 with operands "ba", the operands stand at 2 and 3, addressAt is 3 and
    // fixedLength ends at 5. Placed at offset 100, that gives operands at 102 and 103 and a length
    // of 5.
    RowShape shape;
    shape.row = &row;
    shape.fixedLength = row.sub == NoSubCode ? 1 : 2;
    for (size_t i = 0; i < row.operands.size(); ++i) {
        shape.operandAt[i] = shape.fixedLength;
        // placeInstruction masks the offset with this, so an operand the row has moves with the
        // instruction and an absent one stays 0, without a branch.
        shape.placed[i] = ~0u;
        if (row.operands[i] == 'a') {
            shape.addressAt = shape.fixedLength;
            shape.addressCount = 1;
            shape.fixedLength += 2;
        } else if (row.operands[i] == 'b') {
            shape.fixedLength += 1;
        } else if (row.operands[i] == 'n' && i + 1 == row.operands.size()) {
            // Only a closing name fits this form: its length is known once its 0x00 is found, and
            // nothing after it needs a position.
            shape.form = RowForm::FixedThenName;
        } else {
            // A list, counted bytes or a name in the middle makes later positions depend on the
            // file. The shape stays half filled, which does no harm because decodeCommand tests
            // for Read before using its lengths.
            shape.form = RowForm::Read;
            break;
        }
    }
    return shape;
}

constexpr std::array<RowShape, std::size(Rows)> buildShapes()
{
    std::array<RowShape, std::size(Rows)> shapes;
    for (size_t i = 0; i < std::size(Rows); ++i)
        shapes[i] = shapeOf(Rows[i]);
    return shapes;
}

// Stands in the same order as Rows, so one row number selects both the row and its shape.
constexpr std::array<RowShape, std::size(Rows)> ShapeOfRow = buildShapes();

} // namespace

namespace command_decoder {

// The header's extern declaration gives this external linkage, which a constexpr variable would
// otherwise lack, so the inlined decoders elsewhere can link to it.
constexpr RowIndex Lookup = buildLookup();
const RowShape* const Shapes = ShapeOfRow.data();

} // namespace command_decoder

namespace {

using command_decoder::Lookup;

// Every sub-code of such an opcode finds a row: its own or the opcode's catch-all.
constexpr bool everySubCodeHasARow()
{
    for (int opcode = 0; opcode < 256; ++opcode) {
        for (int sub = 0; sub < 256 && Lookup.subCodeSlot[opcode] >= 0; ++sub) {
            if (Lookup.subCodeRows[Lookup.subCodeSlot[opcode]][sub] >= std::size(Rows))
                return false;
        }
    }
    return true;
}
// Row numbers are stored in a uint8_t, so the table must stay below 256 rows.
static_assert(std::size(Rows) < 256 && everySubCodeHasARow(), "every sub-code must find its row");

// A sub-code of 0 or more requires an opcode that has a slot, as the slot is used unchecked.
// NoSubCode and AnySubCode take the scan instead, which may yield null.
const CommandRow* findRow(uint8_t opcode, int sub)
{
    if (sub >= 0)
        return &Rows[Lookup.subCodeRows[Lookup.subCodeSlot[opcode]][sub]];
    const int row = rowFor(opcode, sub);
    return row < 0 ? nullptr : &Rows[row];
}

// Stretches the instruction to the end of the file, so that end() equals the file size and nothing
// after the damage is decoded as a command. The offset must already be set.
void markDamaged(Instruction& instruction, Bytes file, const ByteCursor& cursor)
{
    instruction.damaged = true;
    instruction.damageOffset = cursor.failedAt();
    instruction.damageWhat = cursor.failedWhat();
    instruction.length = uint32_t(file.size()) - instruction.offset;
}

} // namespace

// Reads the operands one by one with a bounds-checked cursor: every row, and every
// instruction that the end of the file may cut off.
Instruction command_decoder::readOperands(Bytes file, uint32_t offset)
{
    Instruction instruction;
    instruction.offset = offset;
    const uint8_t opcode = file[offset];
    ByteCursor cursor(file, offset + 1);
    int sub = NoSubCode;
    if (Index.hasSubCode[opcode]) {
        sub = cursor.byte("sub-code");
        if (!cursor.ok()) {
            // The sub-code is unknown, yet listed() reads through the row, so the opcode's
            // catch-all stands in for it.
            instruction.row = findRow(opcode, AnySubCode);
            markDamaged(instruction, file, cursor);
            return instruction;
        }
    }
    instruction.row = findRow(opcode, sub);

    const std::string_view operands = instruction.row->operands;
    for (size_t i = 0; i < operands.size() && cursor.ok(); ++i) {
        // Recorded before the read, so a cut-off operand still has its start; the operands after
        // it keep 0.
        instruction.operandOffsets[i] = cursor.position();
        switch (operands[i]) {
        case 'b':
            (void)cursor.byte("operand byte");
            break;
        case 'a':
            instruction.addressOffset = cursor.position();
            // Set before the word is read: a cut-off word is counted too, and damaged tells the
            // difference.
            instruction.addressCount = 1;
            (void)cursor.word("address word");
            break;
        case 'n':
            cursor.skipName("name without its 0x00");
            break;
        case 'l':
            instruction.addressOffset = cursor.position();
            // The first word is an entry whatever it reads; the list closes at the next 0xFFFF.
            (void)cursor.word("word list without its 0xFFFF");
            instruction.addressCount = 1;
            while (cursor.ok()) {
                const uint16_t word = cursor.word("word list without its 0xFFFF");
                if (!cursor.ok())
                    break;
                // Counted before the terminator test, so the terminator is included. The words
                // 0xFFFF, 0x0010, 0xFFFF give a count of 3, the first being an entry.
                ++instruction.addressCount;
                if (word == 0xFFFF)
                    break;
            }
            break;
        case 'c': {
            // The count byte belongs to the operand: 0x14 0x01 with a count of 3 is 2 + 1 + 3 = 6
            // bytes long.
            const uint8_t count = cursor.byte("count byte");
            cursor.skip(count, "counted bytes");
            break;
        }
        }
    }
    if (!cursor.ok()) {
        markDamaged(instruction, file, cursor);
        return instruction;
    }
    instruction.length = cursor.position() - offset;
    return instruction;
}

// The span views the static table, so it and the row pointers in instructions stay valid for the
// whole run.
std::span<const CommandRow> commandRows()
{
    return Rows;
}

} // namespace velmora
