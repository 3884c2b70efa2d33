/*
 * Turns a decoded instruction into readable log lines by filling the template of its command row
 * with operands read from the file's bytes. A template is split once into pieces, each a literal
 * and perhaps a field, and the result is kept for the whole run, so expanding an instruction
 * parses no template again. A template normally gives one line; one with a per-line field gives a
 * line for each word of its list. Both public writers share one expansion and differ in where in
 * the caller's vector they start.
 */
#include "format/command_log.h"

#include <charconv>
#include <cstring>

#include "format/hex_text.h"

namespace velmora {

namespace {

// Reading stops at the first character that is no digit of the base; text without a leading digit,
// or a number too large for 32 bits, gives 0.
uint32_t parseNumber(std::string_view text, int base)
{
    uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, base);
    return value;
}

// One field of a log template, read once from its text (see command_table.h).
struct Field {
    enum class Kind : uint8_t {
        PerLineWord,  // {@xN}
        Choice,       // {cN:K=T;..}
        Name,         // {sN}
        Value,        // {hN} {xN} {dN}
        ListWords,    // {xN+SEP}
        CountedByte,  // {hN.i}
        CountedBytes, // {hN.i+SEP}
    };
    Kind kind = Kind::Value;
    // The first letter of the field, or the one after '@'; for values it picks the number format
    // in appendValue().
    char form = 'h';
    int operand = 0;
    // For counted bytes, the position of the byte after the count, or of the first one written.
    uint32_t index = 0;
    // A view into the template's own text, which must outlive the parsed log.
    std::string_view text; // the separator, or the cases of a choice
};

// The literal text before a field, and the field (none after the last literal).
struct Piece {
    std::string_view literal;
    bool hasField = false;
    Field field;
};

struct ParsedLog {
    std::vector<Piece> pieces;
    int perWordList = -1; // the list whose words each get a line of their own
};

// Takes the text between the braces, which must be well formed: lengths are not checked, and an
// operand number is a single digit. "h2.3+," becomes form 'h', operand 2, index 3 and separator
// ",", so CountedBytes; "h2.3" has no '+' and becomes CountedByte.
Field parseField(std::string_view text)
{
    Field field;
    field.form = text[0];
    if (field.form == '@') {
        field.kind = Field::Kind::PerLineWord;
        field.form = text[1];
        field.operand = text[2] - '0';
        return field;
    }
    field.operand = text[1] - '0';
    text.remove_prefix(2);
    if (field.form == 'c') {
        field.kind = Field::Kind::Choice;
        field.text = text.substr(1);
    } else if (field.form == 's') {
        field.kind = Field::Kind::Name;
    } else if (text.empty()) {
        field.kind = Field::Kind::Value;
    } else if (text[0] == '+') {
        field.kind = Field::Kind::ListWords;
        field.text = text.substr(1);
    } else {
        const size_t plus = text.find('+');
        // Without a '+', plus is npos and the length stays huge, so substr() takes all the digits
        // that are left.
        field.index = parseNumber(text.substr(1, plus - 1), 10);
        field.kind = plus == std::string_view::npos ? Field::Kind::CountedByte : Field::Kind::CountedBytes;
        if (plus != std::string_view::npos)
            field.text = text.substr(plus + 1);
    }
    return field;
}

ParsedLog parseLog(std::string_view pattern)
{
    ParsedLog parsed;
    while (!pattern.empty()) {
        const size_t open = pattern.find('{');
        Piece piece;
        piece.literal = pattern.substr(0, open);
        // What follows the last field is a piece without a field; a template that ends in a field
        // gets no such piece.
        if (open == std::string_view::npos) {
            parsed.pieces.push_back(piece);
            break;
        }
        const size_t close = pattern.find('}', open);
        piece.hasField = true;
        piece.field = parseField(pattern.substr(open + 1, close - open - 1));
        if (piece.field.kind == Field::Kind::PerLineWord)
            parsed.perWordList = piece.field.operand;
        parsed.pieces.push_back(piece);
        pattern.remove_prefix(close + 1);
    }
    return parsed;
}

// Every row's template is read once; a walk then only fills in the operands.
const ParsedLog* parsedLogOf(const CommandRow* row)
{
    // A row without a template still takes an empty slot, which keeps this vector parallel to
    // commandRows().
    static const std::vector<ParsedLog> parsed = [] {
        std::vector<ParsedLog> logs;
        for (const CommandRow& each : commandRows())
            logs.push_back(each.log ? parseLog(each.log) : ParsedLog{});
        return logs;
    }();
    // The index is the row's distance from the start of the table, so the pointer must lead into
    // that table and not to a copy of a row.
    return &parsed[size_t(row - commandRows().data())];
}

// Reads the operands of one decoded instruction for the template's fields.
class OperandView {
public:
    OperandView(const Instruction& instruction, Bytes file) : instruction_(instruction), file_(file) {}

    uint32_t offset(int operand) const { return instruction_.operandOffsets[operand]; }
    char kind(int operand) const { return instruction_.row->operands[operand]; }

    uint32_t value(int operand) const
    {
        // Kind 'a' is a little-endian word; any other kind is read as one byte.
        const uint32_t at = offset(operand);
        return kind(operand) == 'a' ? wordAt(file_, at) : file_[at];
    }

    void appendName(std::string& out, int operand) const
    {
        const uint32_t at = offset(operand);
        const auto* begin = reinterpret_cast<const char*>(file_.data() + at);
        // A name without its 0x00 runs to the end of the file.
        const void* zero = std::memchr(begin, 0, file_.size() - at);
        out.append(begin, zero ? static_cast<const char*>(zero) - begin : file_.size() - at);
    }

    // The i-th byte after a count, which the log reads even past the count.
    bool countedByte(int operand, uint32_t index, uint32_t& byte) const
    {
        // The 1 steps over the count byte itself; the sum is 64-bit so that a large index cannot
        // wrap back into the file.
        const uint64_t at = uint64_t(offset(operand)) + 1 + index;
        if (at >= file_.size())
            return false;
        byte = file_[at];
        return true;
    }

    uint32_t count(int operand) const { return file_[offset(operand)]; }

    // The words of a list before its closing 0xFFFF.
    uint32_t listWords() const { return instruction_.addressCount - 1; }
    // The index is not checked here: callers keep it below listWords(), which leaves out the
    // closing word.
    uint32_t listWord(int operand, uint32_t index) const { return wordAt(file_, offset(operand) + 2 * index); }

private:
    // Held by reference, so the view must not outlive the instruction.
    const Instruction& instruction_;
    Bytes file_;
};

void appendValue(std::string& out, char form, uint32_t value)
{
    switch (form) {
    case 'h':
        appendHex(out, value);
        break;
    case 'x':
        appendHex(out, value, 2);
        break;
    case 'd':
        appendDec(out, value);
        break;
    }
}

// K=T;K=T;...
void appendChoice(std::string& out, std::string_view cases, uint32_t value)
{
    // The first case that matches wins, so "*" has to come last. Keys are hexadecimal: with
    // "<=0F=low;*=high", 9 gives "low" and 0x10 gives "high". When nothing matches, nothing is
    // written.
    while (!cases.empty()) {
        const size_t end = std::min(cases.find(';'), cases.size());
        const std::string_view choice = cases.substr(0, end);
        // The last case has no ';' after it; the limit keeps remove_prefix() within the view and
        // ends the loop.
        cases.remove_prefix(std::min(end + 1, cases.size()));
        // The search starts past a leading "<=", whose own '=' would otherwise be taken for the
        // end of the key.
        const size_t equals = choice.find('=', choice.starts_with("<=") ? 2 : 0);
        const std::string_view key = choice.substr(0, equals);
        const std::string_view text = choice.substr(equals + 1);
        const bool matches = key == "*" || (key.starts_with("<=") ? value <= parseNumber(key.substr(2), 16)
                                                                  : value == parseNumber(key, 16));
        if (matches) {
            out += text;
            return;
        }
    }
}

// Expands one field; `perLine` is the list word of a line written once per word.
void appendField(std::string& out, const Field& field, const OperandView& operands, uint32_t perLine)
{
    const int operand = field.operand;
    switch (field.kind) {
    case Field::Kind::PerLineWord:
        appendValue(out, field.form, perLine);
        return;
    case Field::Kind::Choice:
        appendChoice(out, field.text, operands.value(operand));
        return;
    case Field::Kind::Name:
        operands.appendName(out, operand);
        return;
    case Field::Kind::Value:
        appendValue(out, field.form,
                    field.form == 'd' && operands.kind(operand) == 'c' ? operands.count(operand)
                                                                       : operands.value(operand));
        return;
    case Field::Kind::ListWords:
        // The separator goes before each word, the first included; an empty list writes nothing.
        for (uint32_t i = 0; i < operands.listWords(); ++i) {
            out += field.text;
            appendValue(out, field.form, operands.listWord(operand, i));
        }
        return;
    case Field::Kind::CountedByte: {
        uint32_t byte = 0;
        if (operands.countedByte(operand, field.index, byte))
            appendValue(out, field.form, byte);
        else
            out += '?';
        return;
    }
    case Field::Kind::CountedBytes:
        // Starts at the field's index: a count of 5 and an index of 2 write bytes 2, 3 and 4, and
        // a count of 2 or less writes none. A byte past the end of the file is written as 0.
        for (uint32_t i = field.index; i < operands.count(operand); ++i) {
            uint32_t byte = 0;
            (void)operands.countedByte(operand, i, byte);
            out += field.text;
            appendValue(out, field.form, byte);
        }
        return;
    }
}

void expand(std::string& line, const ParsedLog& log, const OperandView& operands, uint32_t perLine)
{
    // The string may hold a line of an earlier instruction, which is dropped here while its
    // storage can be reused.
    line.clear();
    for (const Piece& piece : log.pieces) {
        line += piece.literal;
        if (piece.hasField)
            appendField(line, piece.field, operands, perLine);
    }
}

// Expands the command's template once per line into the strings from lines[first] on,
// adding strings as needed; returns the index just past the last line written.
size_t expandLines(const Instruction& instruction, Bytes file, std::vector<std::string>& lines, size_t first)
{
    if (instruction.row->log == nullptr)
        return first;
    const ParsedLog& log = *parsedLogOf(instruction.row);
    const OperandView operands(instruction, file);
    const bool perWord = log.perWordList >= 0;
    const size_t count = commandLogLineCount(instruction, file);
    size_t at = first;
    for (size_t i = 0; i < count; ++i, ++at) {
        // first is at most lines.size() and at grows by one, so one new string is enough each
        // time.
        if (at == lines.size())
            lines.emplace_back();
        // The list word changes from line to line while the other fields repeat; templates without
        // a per-line field get an unused 0.
        expand(lines[at], log, operands, perWord ? operands.listWord(log.perWordList, uint32_t(i)) : 0);
    }
    return at;
}

} // namespace

void appendCommandLog(const Instruction& instruction, Bytes file, std::vector<std::string>& lines)
{
    (void)expandLines(instruction, file, lines, lines.size());
}

// Overwrites from the first string on and never shrinks the vector: strings from the returned
// index on keep their old text, so the caller must stop there.
size_t writeCommandLog(const Instruction& instruction, Bytes file, std::vector<std::string>& lines)
{
    return expandLines(instruction, file, lines, 0);
}

// expandLines() takes its number of lines from here, so the two always agree; a per-word template
// with an empty list gives 0.
size_t commandLogLineCount(const Instruction& instruction, Bytes file)
{
    if (instruction.row->log == nullptr)
        return 0;
    return parsedLogOf(instruction.row)->perWordList >= 0 ? OperandView(instruction, file).listWords() : 1;
}

} // namespace velmora
