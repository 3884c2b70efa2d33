// Inputs that the fuzz targets once broke, kept as plain tests so that every build,
// not only the sanitizer build, meets them again.

#include <gtest/gtest.h>

#include "load/load_script.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"

namespace velmora {
namespace {

using testing::ScriptBuilder;

// A menu phrase's offset was computed after its text had been moved into the list,
// which gave the offset of its terminator under compilers that evaluate arguments
// left to right; a commit of a menu text then relocated the wrong words.
TEST(FuzzFindings, MenuPhraseOffsetsPointAtTheirText)
{
    const std::vector<uint8_t> script =
        ScriptBuilder().menu({{{1, "Yes"}, {2, ""}, {3, "Back"}}}).text("Hi").bytes({0x0F}).build();
    Workspace ws;
    RecordingPort port;
    ASSERT_NE(LoadImage(ws, port, script).outcome, LoadOutcome::HeaderRefused);
    ASSERT_EQ(ws.PhraseOffsets.size(), 3u);
    EXPECT_EQ(ws.PhraseOffsets[0], ws.MenuInitPos + 1); // "Yes", after its number byte
    EXPECT_EQ(ws.PhraseOffsets[1], ws.MenuInitPos + 8); // "Back", after 0x00, 2, 0x00, 3
    for (size_t i = 0; i < ws.Entries.size(); ++i) {
        const std::string text = ws.Entries[i].substr(5);
        const auto at = script.begin() + ws.PhraseOffsets[i];
        EXPECT_EQ(std::string(at, at + long(text.size())), text) << "phrase " << i;
    }
}

} // namespace
} // namespace velmora
