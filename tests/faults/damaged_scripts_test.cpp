// Damaged and malformed scripts through velmora: what `dump` logs, the exit status
// of dump, apply and generate, and that no command rewrites the script.

#include <gtest/gtest.h>

#include "faults/fault_scratch.h"
#include "support/script_builder.h"

namespace velmora {
namespace {

using testing::ScriptBuilder;

std::vector<uint8_t> body(std::initializer_list<uint8_t> bytes)
{
    return ScriptBuilder().bytes(bytes).build();
}

// A header without a menu: W(2) = W(4) = 12, W(6) = W(8) = 14, W(10) = W(12) = 16.
std::vector<uint8_t> header(std::initializer_list<uint8_t> rest)
{
    std::vector<uint8_t> bytes{0x0A, 0, 12, 0, 12, 0, 14, 0, 14, 0, 16, 0, 16, 0, 0, 0};
    bytes.insert(bytes.end(), rest);
    return bytes;
}

// A script just under the limit, whose one phrase an edit makes longer than it.
std::vector<uint8_t> nearlyFull()
{
    return ScriptBuilder().text("short").bytes({0x14, 0x01, 0xFF}).text(std::string(65500, 'x')).bytes({0x00}).build();
}

struct DamageCase {
    const char* name;
    std::vector<uint8_t> script;
    const char* shown; // in the output of dump (the log) or on standard error
    int dump, apply, generate;
};

void PrintTo(const DamageCase& damage, std::ostream* out)
{
    *out << damage.name;
}

const DamageCase Cases[] = {
    {"Empty", {}, "the file is empty", 2, 2, 2},
    {"LongerThanAScript", std::vector<uint8_t>(70000, 'A'), "more than the 65536 bytes a script can have", 2, 2, 2},
    {"TerminatorOutsideTheFile",
     {0x0A, 0, 12, 0, 12, 0, 14, 0, 0xF0, 0},
     "damaged at 00F0: the terminating zero word at 00F0 lies outside the file",
     0,
     3,
     3},
    {"HeaderCheckFails",
     {0x0A, 0, 12, 0, 12, 0, 14, 0, 14, 0, 16, 0, 16, 0, 1, 0, 'H', 'i'},
     "Check Encountered Error!",
     0,
     2,
     3}, // apply: the edit names an entry the empty list lacks
    {"ScriptStartOutsideTheFile",
     {0x0A, 0, 0x40, 0, 12, 0, 14, 0, 14, 0, 16, 0, 16, 0, 0, 0, 0x0F},
     "the script start word at 0040 lies outside the file",
     0,
     3,
     3},
    // The script start word at 16, the menu list at 18, its one item at 22.
    {"MenuItemWithoutItsEnd",
     {0x0A, 0, 16, 0, 12, 0, 14, 0, 14, 0, 25, 0, 18, 0, 0, 0, 0x30, 0, 22, 0, 0xFF, 0xFF, 1, 'Y', 'e'},
     "menu item at 0016 has no 0x00 before the end of the file",
     0,
     3,
     3},
    {"NameWithoutItsEnd", body({0x04, 'a', 'b'}), "name without its 0x00", 0, 3, 3},
    {"WordListWithoutItsEnd", body({0x09, 0x10, 0x00}), "word list without its 0xFFFF", 0, 3, 3},
    {"AddressWordCutOff", header({0x0B, 0x36, 0x10}), "damaged at 0012", 0, 3, 3},
    {"CountedBytesCutOff", body({0x0B, 0x0B, 0x05, 0x01}), "damaged at", 0, 3, 3},
    {"UnlistedSubCode", body({0x0B, 0x7E, 0x00, 0x00}), "\"ERROR\"", 0, 3, 3},
    {"RunBeginsWithAControlByte", body({0x0D, 'H', 'i', 0x00}), "\"ERROR\"", 0, 3, 3},
    {"SaveWouldPassTheLimit", nearlyFull(), "more than the 65536 bytes a script can have", 0, 2, 0},
};

class DamagedScripts : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedScripts, AreReportedWithTheirExitStatusAndNoCommandRewritesThem)
{
    const DamageCase& damage = GetParam();
    testing::FaultScratch scratch;
    scratch.write("old/a.ovl", damage.script);
    scratch.write("edits.json", testing::bytesOf(R"([{"index": 0, "lines": ["a much longer first phrase"]}])"));

    const testing::CommandResult dumped = testing::runCommand({VELMORA_CLI, "dump", "old/a.ovl"});
    EXPECT_EQ(dumped.exitStatus, damage.dump) << dumped.output;
    const testing::CommandResult applied =
        testing::runCommand({VELMORA_CLI, "apply", "old/a.ovl", "--edits", "edits.json"});
    EXPECT_EQ(applied.exitStatus, damage.apply) << applied.output;
    EXPECT_NE((dumped.output + applied.output).find(damage.shown), std::string::npos)
        << dumped.output.substr(0, 2000) << applied.output;
    EXPECT_EQ(scratch.read("old/a.ovl"), damage.script);

    const testing::CommandResult generated = testing::runCommand({VELMORA_CLI, "generate", "old/a.ovl"});
    EXPECT_EQ(generated.exitStatus, damage.generate) << generated.output;
    EXPECT_EQ(scratch.read("old/a.ovl"), damage.script);
    // A copy is written only of a script that could be read: as long as the script.
    if (damage.generate != 2) {
        EXPECT_EQ(scratch.read("new/a.ovl").size(), damage.script.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, DamagedScripts, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora
