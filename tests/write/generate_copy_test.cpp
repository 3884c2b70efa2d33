// Generate: which bytes the copy maps and which it leaves, the control-byte check
// with its comparison file, script errors, and the files it writes or refuses.

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>

#include "edit/code_page_switch.h"
#include "format/game_text.h"
#include "load/load_script.h"
#include "support/script_builder.h"
#include "write/game_copy.h"
#include "write/generate_copy.h"
#include "write/save_script.h"
#include "write/write_fixture.h"

namespace velmora::testing {
namespace {

const std::string Script = "old/t.ovl";
const std::string Copy = "new/t.ovl";
const std::string Comparison = "new/t.err";

// Windows-1251: Д о м, А, я.
const std::string Dom = "\xC4\xEE\xEC";
const std::string Ya = "\xFF";

std::string mapped(std::string_view text)
{
    std::string out;
    for (char c : text)
        out += char(EncodeGameChar(uint8_t(c)));
    return out;
}

struct OnDisk {
    ScratchFolder folder;
    std::vector<uint8_t> original;
    LoadedScript loaded;

    explicit OnDisk(std::vector<uint8_t> image, const std::string& path = Script) : original(std::move(image))
    {
        writeFile(path, original);
        loaded.ws.CurrentPath = path;
        loaded.result = LoadScript(loaded.ws, loaded.port);
    }

    GenerateOutcome generate(const std::string& target = {})
    {
        return GenerateCopy(loaded.ws, loaded.port, target).outcome;
    }
};

TEST(GenerateCopy, MapsTheTextOfRunsAndMenusAndLeavesEveryOperandAlone)
{
    // Header (16 bytes) and one list of two items (6 bytes), then the items.
    constexpr size_t MenuText = 22;
    const size_t MenuTextEnd = MenuText + 2 + Dom.size() + 2;
    // The same script twice: as loaded, and as the game needs it.
    auto script = [&](bool game) {
        auto text = [game](std::string_view t) { return game ? mapped(t) : std::string(t); };
        ScriptBuilder builder;
        builder.menu({{{0xC0, Dom}, {0xC1, ""}}});
        builder
            .text(text(Dom) + "\n" + text("\xC0#@") + "\x01" + text("b" + Ya)) // я inside a run
            .bytes({0x04})
            .name(Dom)                             // a name: an operand
            .bytes({0x09, 0xC8, 0xC8, 0xFF, 0xFF}) // a word list of 0xC8C8
            .bytes({0x13, 0x03, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4})
            .name("\xE0")
            .bytes({0xFF}) // "return" stays 0xFF
            .text(text(" " + Dom))
            .bytes({0x0F});
        std::vector<uint8_t> bytes = builder.build();
        if (game) {
            // The menu's number bytes and terminators go through the map too.
            for (size_t at = MenuText; at < MenuTextEnd; ++at)
                bytes[at] = EncodeGameChar(bytes[at]);
        }
        return bytes;
    };
    LoadedScript loaded = loadForWrite(script(false));
    ASSERT_FALSE(loaded.result.metError());
    ASSERT_EQ(loaded.ws.MenuInitPos, MenuText);
    ASSERT_EQ(loaded.ws.MenuTextEnd, MenuTextEnd);
    const GameCopy copy = BuildGameCopy(loaded.ws, loaded.port);
    EXPECT_FALSE(copy.fault.has_value());
    EXPECT_EQ(copy.mismatches, 0u);
    EXPECT_EQ(firstDifference(copy.image, script(true)), "");
}

TEST(GenerateCopy, MapsARawFileByteByByteAndComparesNothing)
{
    OnDisk disk(bytesOf("AB" + Dom + std::string("\0\x05\n", 3) + Ya + "\x7F"));
    ASSERT_TRUE(disk.loaded.ws.IsRaw);
    disk.loaded.ws.ControlTrail = {0x42}; // never consulted
    EXPECT_EQ(disk.generate(), GenerateOutcome::Generated);
    EXPECT_EQ(readBack(Copy), bytesOf("AB" + mapped(Dom) + std::string("\0\x05\n", 3) + "\xA4\x7F"));
    EXPECT_FALSE(fileExists(Comparison));
    EXPECT_TRUE(disk.loaded.port.messages.empty());
}

// A phrase already in the game's font codes reaches the copy as it is; Windows-1251
// letters are mapped, phrase by phrase by its letters (docs/letters.md).
TEST(GenerateCopy, MapsEachPhraseByItsLetters)
{
    const std::string font = gameFontText("Пойти в лес");
    const std::string typed = windows1251Text("Вернуться");
    const std::string capitals = windows1251Text("ДА");
    auto script = [](std::string_view first, std::string_view second, std::string_view third, uint8_t number) {
        return ScriptBuilder()
            .menu({{{number, std::string(first)}}})
            .text(std::string(second) + "\x01" + std::string(third))
            .bytes({0x00})
            .build();
    };
    const struct {
        const char* what;
        std::vector<uint8_t> script;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"a font script, its capitals and a menu item's number byte", script(font, capitals, font, 0xC0),
         script(font, capitals, font, EncodeGameChar(0xC0))},
        {"a Windows-1251 script, its capitals too", script(typed, capitals, typed, 0xC0),
         script(mapped(typed), mapped(capitals), mapped(typed), EncodeGameChar(0xC0))},
        {"a mixed script maps its capitals as Windows-1251 letters", script(font, capitals, typed, 0x01),
         script(font, mapped(capitals), mapped(typed), 0x01)},
    };
    for (const auto& c : cases) {
        OnDisk disk(c.script);
        ASSERT_EQ(disk.generate(), GenerateOutcome::Generated) << c.what;
        EXPECT_EQ(firstDifference(readBack(Copy), c.expected), "") << c.what;
    }

    OnDisk raw(bytesOf(font + "\x0D" + typed + "\x0D" + font));
    ASSERT_TRUE(raw.loaded.ws.IsRaw);
    ASSERT_EQ(raw.generate(), GenerateOutcome::Generated);
    // The text after the last control byte is no listed line, and is mapped as always.
    EXPECT_EQ(readBack(Copy), bytesOf(font + "\x0D" + mapped(typed) + "\x0D" + mapped(font)));
}

// The demo scripts hold the game's font codes, as scripts taken from the game do.
TEST(GenerateCopy, GivesEveryDemoScriptBackAsShippedAndAfterRusAndSave)
{
    for (const char* name : {"commands.ovl", "crossroads.ovl", "intro.ovl", "notes.ovl"}) {
        const std::vector<uint8_t> game = readBack(std::string(VELMORA_DEMO_OLD_FOLDER) + "/" + name);
        ASSERT_FALSE(game.empty()) << name;
        OnDisk disk(game);
        ASSERT_EQ(disk.generate(), GenerateOutcome::Generated) << name;
        EXPECT_EQ(firstDifference(readBack(Copy), game), "") << name << " as shipped";

        ASSERT_GT(SwitchCodePage(disk.loaded.ws), 0u) << name;
        ASSERT_EQ(SaveScript(disk.loaded.ws, disk.loaded.port), SaveOutcome::Saved) << name;
        ASSERT_NE(readBack(Script), game) << name;
        ASSERT_EQ(disk.generate(), GenerateOutcome::Generated) << name;
        EXPECT_EQ(firstDifference(readBack(Copy), game), "") << name << " after RUS and Save";
    }
}

TEST(GenerateCopy, WritesEveryComparisonWhenAControlByteDiffers)
{
    OnDisk disk(ScriptBuilder().bytes({0x05, 0x02}).text(Dom).bytes({0x0F}).build());
    ASSERT_EQ(disk.loaded.ws.ControlTrail, (std::vector<uint8_t>{0x05, 0x02, 0x0F}));
    disk.loaded.ws.ControlTrail[1] = 0x07; // as if the load had read the body otherwise

    EXPECT_EQ(disk.generate(), GenerateOutcome::Mismatch);
    EXPECT_EQ(disk.loaded.port.messages, std::vector<std::string>{"Generated file is corrupted!"});
    EXPECT_EQ(readBack(Comparison), bytesOf("05 && 05\r\n07 && 02\r\n0F && 0F\r\n"));
    EXPECT_EQ(readBack(Copy), ScriptBuilder().bytes({0x05, 0x02}).text(mapped(Dom)).bytes({0x0F}).build());
}

// The load stops at an unlisted sub-code of 0x0C; Generate copies it by its length and
// walks on, past the control bytes the load recorded.
TEST(GenerateCopy, CountsAControlByteTheLoadNeverRecordedAsAMismatch)
{
    OnDisk disk(ScriptBuilder().bytes({0x0C, 0x09, 0x01, 0x02, 0x05}).text(Dom).bytes({0x0F}).build());
    ASSERT_TRUE(disk.loaded.result.metError());
    EXPECT_EQ(disk.generate(), GenerateOutcome::Mismatch); // not a script error of its own
    EXPECT_EQ(readBack(Comparison), bytesOf("0C && 0C\r\n?? && 05\r\n?? && 0F\r\n"));
    EXPECT_EQ(readBack(Copy),
              ScriptBuilder().bytes({0x0C, 0x09, 0x01, 0x02, 0x05}).text(mapped(Dom)).bytes({0x0F}).build());
}

TEST(GenerateCopy, StopsOnAScriptErrorAndStillWritesTheWholeCopy)
{
    struct ErrorCase {
        const char* name;
        std::string body;
        std::string expected; // past the instruction in error, the script's own bytes
    };
    const std::string stop("\0", 1);
    const ErrorCase cases[] = {
        {"an unlisted sub-code", Dom + stop + "\x0B\x7E" + Dom + "\x0F",
         mapped(Dom) + stop + "\x0B\x7E" + Dom + "\x0F"},
        {"a run that begins with a control byte, mapped to its end", Dom + stop + "\x0D" + Dom + "\x0F" + Dom,
         mapped(Dom) + stop + "\x0D" + mapped(Dom) + "\x0F" + Dom},
        {"a name cut off by the end of the file", Dom + stop + "\x04" + Dom, mapped(Dom) + stop + "\x04" + Dom},
    };
    for (const ErrorCase& c : cases) {
        OnDisk disk(ScriptBuilder().text(c.body).build());
        EXPECT_EQ(disk.generate(), GenerateOutcome::ScriptError) << c.name;
        EXPECT_EQ(disk.loaded.port.messages.back(), "Error") << c.name;
        EXPECT_TRUE(disk.loaded.result.metError()) << c.name;
        EXPECT_EQ(firstDifference(readBack(Copy), ScriptBuilder().text(c.expected).build()), "") << c.name;
    }
}

TEST(GenerateCopy, NamesTheCopyAfterTheScriptAndMakesTheFolder)
{
    OnDisk disk(ScriptBuilder().text("Hi").bytes({0x0F}).build(), "old/abc.OVL");
    ASSERT_FALSE(QDir("new").exists());
    EXPECT_EQ(disk.generate(), GenerateOutcome::Generated);
    EXPECT_EQ(readBack("new/abc.ovl"), disk.original);
    // Given a target, the comparison file stands beside it.
    disk.loaded.ws.ControlTrail = {0x0E};
    EXPECT_EQ(disk.generate("out/x.bin"), GenerateOutcome::Mismatch);
    EXPECT_EQ(readBack("out/x.err"), bytesOf("0E && 0F\r\n"));
}

TEST(GenerateCopy, RefusesWithNoScriptAndReportsARefusedWrite)
{
    {
        ScratchFolder folder;
        LoadedScript nothing;
        EXPECT_EQ(GenerateCopy(nothing.ws, nothing.port), GenerateOutcome::Refused);
        EXPECT_EQ(nothing.port.messages.size(), 1u);
        EXPECT_FALSE(QDir("new").exists());
    }
    OnDisk disk(ScriptBuilder().text("Hi").bytes({0x0F}).build());
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Copy)));
    EXPECT_EQ(disk.generate(), GenerateOutcome::FileFailed);
    ASSERT_EQ(disk.loaded.port.messages.size(), 1u);
    EXPECT_TRUE(disk.loaded.port.messages[0].starts_with("Cannot write the game-ready copy " + Copy + ": "));
}

} // namespace
} // namespace velmora::testing
