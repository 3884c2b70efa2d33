#pragma once

// The disassembly log's line(s) for a command, formed from its row's template.

#include <string>
#include <vector>

#include "format/command_table.h"

namespace velmora {

// Appends the command's log lines to `lines` (none for a command without a log line).
void appendCommandLog(const Instruction& instruction, Bytes file, std::vector<std::string>& lines);

// The same lines written over `lines` from its first string on, so that a walk reuses
// their storage from one command to the next; returns how many were written.
[[nodiscard]] size_t writeCommandLog(const Instruction& instruction, Bytes file, std::vector<std::string>& lines);

// How many lines the command writes, without forming them.
[[nodiscard]] size_t commandLogLineCount(const Instruction& instruction, Bytes file);

} // namespace velmora
