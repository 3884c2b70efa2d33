#pragma once

// The one table of the script's command set, and the one decoder over it that the
// loader, Save and Generate share. A walker adds only what is its own: the loader
// logs and records, Save copies and writes address words back, Generate maps text.

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "format/byte_cursor.h"

namespace velmora {

// How a sub-code is treated by the walkers.
enum class SubCodeVerdict : uint8_t {
    Listed,
    Unlisted,       // a script error for every walker; the instruction is its opcode and sub-code
    UnlistedCopied, // a script error for the loader; Save and Generate copy it by its length
};

// What a command does beyond its bytes.
enum class CommandEffect : uint8_t {
    None,
    MarksNextPhrase, // "wait_nocleen": the next body phrase gets the "[~~~]" prefix
    Returns,         // "return": the loader shows the box "ret"
};

inline constexpr int NoSubCode = -1;
inline constexpr int AnySubCode = -2; // the row for sub-codes outside the table

// Operand kinds, one character each in CommandRow::operands; lengths derive from them:
//   b  a byte                    a  an address word
//   n  a name (bytes, 0x00)      l  a word list of address words, closed by 0xFFFF
//   c  a count n, then n bytes
//
// Log templates: literal text with fields in braces, operands counted from 0 after
// the opcode and the sub-code:
//   {hN} hex   {xN} hex2   {dN} dec (of a count: n)   {sN} the name's text
//   {hN.i}      the i-th counted byte, "?" where it lies past the end of the file
//   {hN.i+SEP}  SEP and hex of every counted byte from the i-th on
//   {xN+SEP}    SEP and hex2 of every word of a list before its 0xFFFF
//   {@xN}       the line is written once per word of list N before its 0xFFFF
//   {cN:K=T;..} a choice on byte N: K is a hex value, "<=" and a hex value, or "*"
struct CommandRow {
    uint8_t opcode;
    int sub;
    std::string_view operands;
    const char* log; // nullptr: the command writes no log line
    SubCodeVerdict verdict = SubCodeVerdict::Listed;
    CommandEffect effect = CommandEffect::None;
};

inline constexpr int MaxOperands = 8;

// One instruction of the body as the decoder found it.
struct Instruction {
    const CommandRow* row = nullptr;
    uint32_t offset = 0;
    uint32_t length = 0; // from the opcode on; up to the end of the file when damaged
    std::array<uint32_t, MaxOperands> operandOffsets{};
    // The address words of an instruction always stand together: one word or one list.
    uint32_t addressOffset = 0;
    uint32_t addressCount = 0; // list terminators included
    bool damaged = false;      // an operand is cut off by the end of the file
    uint32_t damageOffset = 0;
    const char* damageWhat = "";

    [[nodiscard]] Damage damage() const { return {damageOffset, damageWhat}; }

    [[nodiscard]] bool listed() const { return row->verdict == SubCodeVerdict::Listed; }
    [[nodiscard]] uint32_t end() const { return offset + length; }
};

// The decoder's tables, built from the command table when it is compiled. Every walk
// decodes each command of a script, so the common case below is inlined in each walk.
namespace command_decoder {

// A row of bytes and an address word, perhaps then a name, places a whole instruction
// from its shape; any other row, and an instruction that the end of the file cuts
// off, is read operand by operand.
enum class RowForm : uint8_t { Fixed, FixedThenName, Read };

struct RowShape {
    const CommandRow* row = nullptr;
    RowForm form = RowForm::Fixed;
    uint32_t fixedLength = 0; // opcode, sub-code and the fixed operands
    std::array<uint32_t, MaxOperands> operandAt{};
    std::array<uint32_t, MaxOperands> placed{}; // ~0 for each operand the row has
    uint32_t addressAt = 0;
    uint32_t addressCount = 0;
};

// The row of a command in one or two steps: the only row of an opcode without
// sub-codes, or subCodeRows[subCodeSlot[opcode]][sub].
struct RowIndex {
    std::array<int16_t, 256> firstRow{}; // -1: the byte begins a text run
    std::array<int8_t, 256> subCodeSlot{};
    std::array<std::array<uint8_t, 256>, 8> subCodeRows{};
};

extern const RowIndex Lookup;
extern const RowShape* const Shapes; // one for each row

[[nodiscard]] Instruction readOperands(Bytes file, uint32_t offset);

[[nodiscard]] inline Instruction placeInstruction(const RowShape& shape, uint32_t offset, uint32_t length)
{
    std::array<uint32_t, MaxOperands> operandOffsets;
    for (size_t i = 0; i < MaxOperands; ++i)
        operandOffsets[i] = shape.operandAt[i] + (offset & shape.placed[i]);
    Instruction instruction;
    instruction.row = shape.row;
    instruction.offset = offset;
    instruction.length = length;
    instruction.operandOffsets = operandOffsets;
    instruction.addressOffset = shape.addressCount > 0 ? offset + shape.addressAt : 0;
    instruction.addressCount = shape.addressCount;
    return instruction;
}

} // namespace command_decoder

// 0x00 to 0x09, 0x0B, 0x0C, 0x0F, 0x10, 0x12 to 0x18 and 0xFF begin a command;
// every other byte at the start of an instruction begins a text run.
[[nodiscard]] inline bool isCommandOpcode(uint8_t byte)
{
    return command_decoder::Lookup.firstRow[byte] >= 0;
}

// Decodes the command whose opcode stands at `offset` (isCommandOpcode holds there).
[[nodiscard]] [[gnu::always_inline]] inline Instruction decodeCommand(Bytes file, uint32_t offset)
{
    using namespace command_decoder;
    const uint8_t opcode = file[offset];
    const int8_t slot = Lookup.subCodeSlot[opcode];
    if (slot >= 0 && uint64_t(offset) + 1 >= file.size())
        return readOperands(file, offset); // the sub-code is cut off
    const RowShape& shape =
        Shapes[slot >= 0 ? Lookup.subCodeRows[size_t(slot)][file[offset + 1]] : size_t(Lookup.firstRow[opcode])];
    if (shape.form == RowForm::Read || uint64_t(offset) + shape.fixedLength > file.size())
        return readOperands(file, offset);
    uint32_t length = shape.fixedLength;
    if (shape.form == RowForm::FixedThenName) {
        const uint32_t nameAt = offset + shape.fixedLength;
        const void* zero = std::memchr(file.data() + nameAt, 0, file.size() - nameAt);
        if (zero == nullptr)
            return readOperands(file, offset);
        length = uint32_t(static_cast<const uint8_t*>(zero) - file.data()) + 1 - offset;
    }
    return placeInstruction(shape, offset, length);
}

// Every row of the table, for tests and tools that list the command set.
[[nodiscard]] std::span<const CommandRow> commandRows();

} // namespace velmora
