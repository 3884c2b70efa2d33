#include "format/command_log.h"

#include <charconv>

#include "format/hex_text.h"

namespace velmora {

namespace {

uint32_t parseNumber(std::string_view text, int base)
{
    uint32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, base);
    return value;
}

// Reads the operands of one decoded instruction for the template's fields.
class OperandView {
public:
    OperandView(const Instruction& instruction, Bytes file) : instruction_(instruction), file_(file) {}

    uint32_t offset(int operand) const { return instruction_.operandOffsets[operand]; }
    char kind(int operand) const { return instruction_.row->operands[operand]; }

    uint32_t value(int operand) const
    {
        const uint32_t at = offset(operand);
        return kind(operand) == 'a' ? wordAt(file_, at) : file_[at];
    }

    std::string name(int operand) const
    {
        const uint32_t at = offset(operand);
        std::string text;
        for (uint32_t i = at; i < file_.size() && file_[i] != 0; ++i)
            text += char(file_[i]);
        return text;
    }

    // The i-th byte after a count, which the log reads even past the count.
    bool countedByte(int operand, uint32_t index, uint32_t& byte) const
    {
        const uint64_t at = uint64_t(offset(operand)) + 1 + index;
        if (at >= file_.size())
            return false;
        byte = file_[at];
        return true;
    }

    uint32_t count(int operand) const { return file_[offset(operand)]; }

    // The words of a list before its closing 0xFFFF.
    uint32_t listWords() const { return instruction_.addressCount - 1; }
    uint32_t listWord(int operand, uint32_t index) const { return wordAt(file_, offset(operand) + 2 * index); }

private:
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

// {cN:K=T;K=T;...}
void appendChoice(std::string& out, std::string_view cases, uint32_t value)
{
    while (!cases.empty()) {
        const size_t end = std::min(cases.find(';'), cases.size());
        const std::string_view choice = cases.substr(0, end);
        cases.remove_prefix(std::min(end + 1, cases.size()));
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
void appendField(std::string& out, std::string_view field, const OperandView& operands, uint32_t perLine)
{
    const char form = field[0];
    if (form == '@') {
        appendValue(out, field[1], perLine);
        return;
    }
    const int operand = field[1] - '0';
    field.remove_prefix(2);
    if (form == 'c') {
        appendChoice(out, field.substr(1), operands.value(operand));
        return;
    }
    if (form == 's') {
        out += operands.name(operand);
        return;
    }
    if (field.empty()) {
        appendValue(out, form, form == 'd' && operands.kind(operand) == 'c' ? operands.count(operand)
                                                                            : operands.value(operand));
        return;
    }
    if (field[0] == '+') {  // every word of a list: {xN+SEP}
        for (uint32_t i = 0; i < operands.listWords(); ++i) {
            out += field.substr(1);
            appendValue(out, form, operands.listWord(operand, i));
        }
        return;
    }
    // field is ".i" or ".i+SEP": counted bytes
    const size_t plus = field.find('+');
    const uint32_t first = parseNumber(field.substr(1, plus - 1), 10);
    if (plus == std::string_view::npos) {
        uint32_t byte = 0;
        if (operands.countedByte(operand, first, byte))
            appendValue(out, form, byte);
        else
            out += '?';
        return;
    }
    const std::string_view separator = field.substr(plus + 1);
    for (uint32_t i = first; i < operands.count(operand); ++i) {
        uint32_t byte = 0;
        (void)operands.countedByte(operand, i, byte);
        out += separator;
        appendValue(out, form, byte);
    }
}

std::string expand(std::string_view pattern, const OperandView& operands, uint32_t perLine)
{
    std::string line;
    while (!pattern.empty()) {
        const size_t open = pattern.find('{');
        line += pattern.substr(0, open);
        if (open == std::string_view::npos)
            break;
        const size_t close = pattern.find('}', open);
        appendField(line, pattern.substr(open + 1, close - open - 1), operands, perLine);
        pattern.remove_prefix(close + 1);
    }
    return line;
}

} // namespace

void appendCommandLog(const Instruction& instruction, Bytes file, std::vector<std::string>& lines)
{
    const char* pattern = instruction.row->log;
    if (pattern == nullptr)
        return;
    const OperandView operands(instruction, file);
    const std::string_view text(pattern);
    const size_t perWord = text.find("{@");
    if (perWord == std::string_view::npos) {
        lines.push_back(expand(text, operands, 0));
        return;
    }
    const int list = text[perWord + 3] - '0';
    for (uint32_t i = 0; i < operands.listWords(); ++i)
        lines.push_back(expand(text, operands, operands.listWord(list, i)));
}

} // namespace velmora
