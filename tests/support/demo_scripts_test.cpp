// The committed demo workspace is what the script builder makes now, and every demo
// script loads cleanly; together they use every command of the set.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "format/command_table.h"
#include "format/script_layout.h"
#include "format/text_run.h"
#include "support/demo_scripts.h"
#include "support/loaded_script.h"

namespace velmora::testing {
namespace {

// A file that can't be opened comes back empty, which shows up as a difference from the built
// script. Binary mode keeps line breaks and control bytes as they are on disk.
std::vector<uint8_t> committedFile(const std::string& fileName)
{
    std::ifstream file(std::string(VELMORA_DEMO_OLD_FOLDER) + "/" + fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(DemoScripts, CommittedFilesEqualWhatTheBuilderMakes)
{
    for (const DemoScript& script : demoScripts()) {
        EXPECT_EQ(committedFile(script.fileName), script.bytes)
            << script.fileName << " differs: run make_demo_scripts and commit demo/old";
    }
}

TEST(DemoScripts, EveryScriptLoadsWithoutErrorAndOnlyOneReturns)
{
    int returning = 0;
    for (const DemoScript& script : demoScripts()) {
        SCOPED_TRACE(script.fileName);
        const LoadedScript loaded = loadImage(script.bytes);
        EXPECT_TRUE(loaded.checked());
        EXPECT_FALSE(loaded.result.metError());
        EXPECT_FALSE(loaded.logHas("ERROR"));
        EXPECT_FALSE(loaded.ws.Entries.empty());
        // Adds 1 only when "ret" is the script's sole message; with a second message beside it the
        // script wouldn't count.
        returning += loaded.port.messages == std::vector<std::string>{"ret"};
    }
    EXPECT_EQ(returning, 1);
}

TEST(DemoScripts, TogetherTheyUseEveryCommandOfTheSet)
{
    // Rows are told apart by address, so the instruction's row must point into the same table that
    // commandRows returns. The last loop takes its rows by reference for that reason: a copy would
    // have another address and never be found.
    std::set<const CommandRow*> used;
    for (const DemoScript& script : demoScripts()) {
        const Bytes file = script.bytes;
        // A raw text file has no commands to walk.
        if (!isCompiledScript(file))
            continue;
        const LayoutReading reading = readScriptLayout(file);
        // The loop has no step of its own: each branch moves the position on, past a whole text
        // run or a whole command. Operand bytes that look like opcodes are thus not counted as
        // commands.
        for (uint32_t at = reading.layout.bodyStart; at < file.size();) {
            if (!isCommandOpcode(file[at])) {
                at = textRunEnd(file, at, RunReading::Editor);
                continue;
            }
            const Instruction instruction = decodeCommand(file, at);
            used.insert(instruction.row);
            at = instruction.end();
        }
    }
    // Rows with a verdict other than Listed pass without being used.
    for (const CommandRow& row : commandRows()) {
        EXPECT_TRUE(row.verdict != SubCodeVerdict::Listed || used.count(&row) == 1)
            << std::hex << int(row.opcode) << " " << row.sub;
    }
}

} // namespace
} // namespace velmora::testing
