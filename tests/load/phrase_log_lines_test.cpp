// The log line of each phrase: the loader notes, for each entry of the phrase list,
// which line of its log shows the instruction that holds it, so that the window can
// mark it beside the phrase.

#include <gtest/gtest.h>

#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "support/demo_scripts.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"
#include "workspace/script_letters.h"
#include "workspace/silent_port.h"

namespace velmora::testing {
namespace {

using Lines = std::vector<std::string>;

// The lines the loader noted, one per entry.
Lines notedLines(const LoadedScript& script)
{
    Lines lines;
    for (uint32_t line : script.ws.PhraseLogLines)
        lines.push_back(line < script.port.log.size() ? script.port.log[line] : "(past the log)");
    return lines;
}

TEST(PhraseLogLines, AreTheMenuOrderAndTextLinesOfEachPhrase)
{
    const LoadedScript script = loadImage(ScriptBuilder()
                                              .menu({{{2, "No"}, {1, "Yes"}}, {{3, "Back"}}})
                                              .bytes({0x06, 0x02})
                                              .text("Hello\nthere\x01"
                                                    "Bye")
                                              .bytes({0x00, 0x0B, 0x36})
                                              .address("end")
                                              .label("end")
                                              .text("Last")
                                              .build());
    ASSERT_TRUE(script.result.complete());
    const std::string sep(1, LineSeparator);
    EXPECT_EQ(notedLines(script), (Lines{"->2. No", "---->1. Yes", "->3. Back", "\ttext = Hello" + sep + "there",
                                         "\ttext = Bye", "\ttext = Last"}));
}

TEST(PhraseLogLines, AMenuItemNoListNamesIsShownByTheMenusFirstLine)
{
    std::vector<uint8_t> image = ScriptBuilder().menu({{{1, "Yes"}, {2, "No"}}}).text("AB").build();
    // Header words, the menu pointer table and its zero word, then the list: its second
    // word, which named "No", names "Yes" again.
    image[18] = image[16];
    image[19] = image[17];
    const LoadedScript script = loadImage(image);
    ASSERT_TRUE(script.result.complete());
    ASSERT_EQ(script.ws.Entries.size(), 3u);
    const Lines noted = notedLines(script);
    EXPECT_EQ(noted[0], "->1. Yes");
    EXPECT_TRUE(noted[1].starts_with("menu init=")) << noted[1];
    EXPECT_EQ(noted[2], "\ttext = AB");
}

using NamedScripts = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Every demo script, a raw file and a script that stops.
NamedScripts demoRawAndStopping()
{
    NamedScripts scripts;
    for (const DemoScript& demo : demoScripts())
        scripts.emplace_back(demo.fileName, demo.bytes);
    scripts.emplace_back("raw", bytesOf("First line\x0D\x0A"
                                        "Second\nline\x0D\x0A"));
    scripts.emplace_back("stops", ScriptBuilder().text("Before").bytes({0x00, 0x0B, 0xEE}).text("After").build());
    return scripts;
}

TEST(PhraseLogLines, HoldForEveryDemoScriptARawFileAndAScriptThatStops)
{
    for (const auto& [name, image] : demoRawAndStopping()) {
        const LoadedScript script = loadImage(image);
        ASSERT_EQ(script.ws.PhraseLogLines.size(), script.ws.Entries.size()) << name;
        const Lines noted = notedLines(script);
        for (size_t i = 0; i < noted.size(); ++i) {
            const std::string text(entryText(script.ws.Entries[i]));
            if (isMenuText(script.ws, i)) {
                const bool listLine = noted[i].starts_with("-") && noted[i].ends_with(". " + text);
                EXPECT_TRUE(listLine || noted[i].starts_with("menu init=")) << name << ", " << i << ": " << noted[i];
            } else {
                EXPECT_EQ(noted[i], "\ttext = " + text) << name << ", " << i;
            }
        }
    }
}

// A port that keeps no log spares the loader forming its lines, but not counting
// them: `velmora check` shows how many lines each script's log has.
TEST(PhraseLogLines, AreCountedAlikeWhenNoPortKeepsTheLog)
{
    NamedScripts scripts = demoRawAndStopping();
    // A line for each word of a list, and for each word of the menu's lists.
    scripts.emplace_back("lists", ScriptBuilder()
                                      .menu({{{1, "Yes"}, {2, "No"}}})
                                      .bytes({0x09})
                                      .addressList({"a", "b", "a"})
                                      .label("a")
                                      .text("One")
                                      .bytes({0x00})
                                      .label("b")
                                      .build());
    std::vector<uint8_t> cut = ScriptBuilder().text("Whole").bytes({0x00, 0x13, 0x01, 0x00}).build();
    scripts.emplace_back("cut off", cut);
    for (const auto& [name, image] : scripts) {
        const LoadedScript formed = loadImage(image);
        Workspace ws;
        SilentPort silent;
        const LoadResult counted = LoadImage(ws, silent, image);
        EXPECT_EQ(counted.logLines, formed.port.log.size()) << name;
        EXPECT_EQ(formed.result.logLines, formed.port.log.size()) << name;
    }
}

} // namespace
} // namespace velmora::testing
