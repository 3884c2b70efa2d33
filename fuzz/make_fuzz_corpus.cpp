// Writes the seed corpus of the fuzz targets: scripts made by the tests' script
// builder (every command, menus, text runs) and raw text files, into
// DIR/load/ as files and into DIR/session/ with a session's edits in front; and the
// demo workspace's exchange files and lists of edits into DIR/po/, DIR/csv/,
// DIR/tmx/ and DIR/edits/ (exchange_seeds.h).
//
//   make_fuzz_corpus fuzz/corpus

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange_seeds.h"
#include "session_input.h"
#include "support/script_builder.h"

namespace {

using velmora::testing::bytesOf;
using velmora::testing::ScriptBuilder;

// The name becomes the file name in the corpus, so two seeds of the same name would overwrite each
// other.
struct Seed {
    std::string name;
    std::vector<uint8_t> bytes;
};

// One small script per command and sub-code, each between two phrases, so that a
// mutation of the command meets text on both sides.
std::vector<Seed> commandSeeds()
{
    // clang-format off
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> commands = {
        {"00", {0x00}}, {"01", {0x01}}, {"02", {0x02}}, {"03", {0x03}},
        {"04", {0x04, 'b', 'g', '1', 0x00}}, {"05", {0x05}}, {"06", {0x06, 0x1F}}, {"07", {0x07, 0x02}},
        {"08", {0x08}}, {"0F", {0x0F}}, {"10", {0x10}}, {"16", {0x16, 0x03}}, {"17", {0x17, 0x04}},
        {"18", {0x18, 0x05}}, {"FF", {0xFF}},
        {"0B01", {0x0B, 0x01, 0x0A, 0x02}}, {"0B02", {0x0B, 0x02, 0x0A, 0x02}},
        {"0B05", {0x0B, 0x05, 0x0B, 0x01}}, {"0B06", {0x0B, 0x06, 1, 2, 3}},
        {"0B07", {0x0B, 0x07, 1, 2, 3}}, {"0B08", {0x0B, 0x08, 1, 2, 3}}, {"0B0A", {0x0B, 0x0A, 0x2C}},
        {"0B0B", {0x0B, 0x0B, 0x04, 1, 2, 3, 4}}, {"0B0B0", {0x0B, 0x0B, 0x00}},
        {"0B0C", {0x0B, 0x0C, 0x03, 7, 8, 9}}, {"0B14", {0x0B, 0x14, 3, 4}},
        {"0C01", {0x0C, 0x01, 1, 2}}, {"0C02", {0x0C, 0x02, 1, 2}}, {"0C03", {0x0C, 0x03, 1, 2}},
        {"1201", {0x12, 0x01, 1}}, {"1202", {0x12, 0x02, 1}}, {"1204", {0x12, 0x04, 1, 2}},
        {"1205", {0x12, 0x05, 1, 2}},
        {"1301", {0x13, 0x01, 1, 2, 3, 4, 5, 'p', 'i', 'c', 0x00}},
        {"1302", {0x13, 0x02, 1, 2, 3, 4, 5, 0x03, 7}},
        {"1303", {0x13, 0x03, 1, 2, 3, 0x40, 0x50, 'b', 'g', 0x00}},
        {"1304", {0x13, 0x04, 1, 2, 'b', 'k', 0x00}}, {"130F", {0x13, 0x0F}}, {"1310", {0x13, 0x10}},
        {"1401", {0x14, 0x01, 0x03, 0x0B, 0xFF, 0x41}}, {"1403", {0x14, 0x03, 0x02}},
        {"1501", {0x15, 0x01, 1, 0, 0x10, 0x20, 'a', 'n', 0x00}}, {"1503", {0x15, 0x03, 1}},
        {"1504", {0x15, 0x04}}, {"1505", {0x15, 0x05}},
    };
    // clang-format on
    std::vector<Seed> seeds;
    // For 0B01 the calls add "Before" with a 0x01 byte, a text of two lines and 0x00, then 0B 01
    // 0A 02, then "After" and 0x0F. The bytes around the command are the same for all entries, so
    // two seeds differ by the command alone.
    for (const auto& [name, bytes] : commands) {
        ScriptBuilder script;
        script.text("Before\x01").text("one\nline").bytes({0x00});
        for (uint8_t byte : bytes)
            script.bytes({byte});
        script.text("After").bytes({0x0F});
        // The prefix keeps these names apart from those of scriptSeeds, as both lists end up in
        // the same folders.
        seeds.push_back({"command_" + name, script.build()});
    }
    return seeds;
}

// Scripts whose interest lies in how their parts are arranged, not in a single command: addresses,
// menus, high bytes and odd places for breaks. The last three are plain bytes that do not go
// through the builder, for the reading of raw files.
std::vector<Seed> scriptSeeds()
{
    std::vector<Seed> seeds;
    // Addresses point both ways here. The first four name labels placed further on, while the list
    // after 0x09 names a and b, already placed, together with c, which is still to come. The list
    // after 0x39 holds two names to match the 0x02 before it, so the two have to be changed
    // together.
    seeds.push_back({"gotos", ScriptBuilder()
                                  .text("Start")
                                  .bytes({0x00})
                                  .bytes({0x0B, 0x32, 0x05})
                                  .address("b")
                                  .bytes({0x0B, 0x33, 0x05})
                                  .address("c")
                                  .bytes({0x0B, 0x34, 0x05})
                                  .address("a")
                                  .label("a")
                                  .text("Long phrase\nsecond line\nthird")
                                  .bytes({0x00})
                                  .bytes({0x0B, 0x36})
                                  .address("c")
                                  .label("b")
                                  .bytes({0x09})
                                  .addressList({"a", "b", "c"})
                                  .bytes({0x0B, 0x39, 0x02})
                                  .addressList({"c", "a"})
                                  .label("c")
                                  .text("End\x01"
                                        "x")
                                  .bytes({0x10})
                                  .build()});
    // Two lists, one of two items and one of a single item, followed by an address that leads past
    // the text to the label. The literal is split after \x01 because a hex escape takes in all the
    // hex digits that follow, and D and E would be read as part of it.
    seeds.push_back({"menu_two_lists", ScriptBuilder()
                                           .menu({{{1, "Yes"}, {2, "No"}}, {{3, "Back"}}})
                                           .bytes({0x0B, 0x36})
                                           .address("end")
                                           .text("AB\nC\x01"
                                                 "DE")
                                           .bytes({0x00})
                                           .label("end")
                                           .bytes({0x0F})
                                           .build()});
    // The first item has no text while its neighbour has some, so the menu reader meets an empty
    // item that is not the end of the list.
    seeds.push_back({"menu_empty_item", ScriptBuilder()
                                            .menu({{{1, ""}, {2, "Go"}}})
                                            .text("Hi")
                                            .bytes({0x08})
                                            .text("kept\x01"
                                                  "next")
                                            .bytes({0x0F})
                                            .build()});
    // High bytes in a menu item as well as in the body. 0xFF occurs in three roles: as the end of
    // the item's text, inside a phrase right after 0x01, and as a byte of its own after 0x00.
    seeds.push_back({"cyrillic", ScriptBuilder()
                                     .menu({{{1, "\xC0\xE0\xFF"}}})
                                     .text("\xA5\xC6\x23\x40\xA4\x01\xFF\xE0")
                                     .bytes({0x00, 0xFF})
                                     .text("\nC")
                                     .bytes({0x05})
                                     .build()});
    // Line breaks in the places where splitting is delicate: right after 0x01, right before it,
    // and as the last character of a text. The last phrase has 0x7F between two letters.
    seeds.push_back({"runs_and_breaks", ScriptBuilder()
                                            .text("AB\x01\nC")
                                            .bytes({0x00})
                                            .text("AB\n\x01")
                                            .text("DE\n")
                                            .bytes({0x02})
                                            .text("x\x7Fy")
                                            .bytes({0x00})
                                            .build()});
    // Many phrases and a goto over all of them: offsets near the top of 16 bits.
    ScriptBuilder large;
    large.bytes({0x0B, 0x36}).address("last");
    for (int i = 0; i < 2000; ++i)
        large.text("phrase number " + std::to_string(i) + "\nwith a second line").bytes({0x00});
    large.label("last").text("last").bytes({0x0F});
    seeds.push_back({"large", large.build()});

    // The length is given because the text holds a zero byte, at which a string made from the bare
    // literal would end. The seven bytes are A, B, 0x00, 0x05, C, D and 0x0D. The literal is split
    // so that C and D are not taken into the escape before them.
    seeds.push_back({"raw_lines", bytesOf(std::string("AB\0\x05"
                                                      "CD\r",
                                                      7))});
    seeds.push_back({"raw_text", bytesOf("Line one\nline two\r\n\x01Third\x00\x41\x42 four\x02")});
    // Ten bytes, counted by hand for the same reason: the fifth is zero. Change the count together
    // with the literal, since a larger one would read past it.
    seeds.push_back({"raw_cyrillic", bytesOf(std::string("\xC0\xE0\xA8\xB8\x00\x01\xFF\xFE\n\x1F", 10))});
    return seeds;
}

// Binary mode keeps 0x0A bytes as they are on platforms that translate line ends. An existing file
// is replaced, so the tool can be run again over the same folder.
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace

// Works in two passes: scripts and raw files go to load/ and, joined with each session plan, to
// session/; the exchange seeds then go to folders named after their targets.
int main(int argc, char* argv[])
{
    // Exactly one argument is taken; anything else prints the usage and returns 1 before a folder
    // is made.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_corpus DIR\n");
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    // Creates DIR itself when needed and accepts folders that are already there. It has to come
    // before the writing, as an ofstream makes no folders.
    std::filesystem::create_directories(dir / "load");
    std::filesystem::create_directories(dir / "session");

    std::vector<Seed> seeds = commandSeeds();
    // The list returned by scriptSeeds lives until the loop ends and is used nowhere else, so its
    // seeds can be moved out instead of copied.
    for (Seed& seed : scriptSeeds())
        seeds.push_back(std::move(seed));

    // Sessions: unchanged, after RUS, and with commits (one that grows, one that
    // shrinks, one of three lines, an empty text; indices wrap to the phrase list).
    const std::vector<std::pair<std::string, velmora::fuzz::SessionPlan>> plans = {
        {"unchanged", {false, {}}},
        {"rus", {true, {}}},
        {"edits", {false, {{0, "a much longer text"}, {1, "x"}, {2, "one\ntwo\nthree"}}}},
        {"rus_edits", {true, {{3, "\xC0\xE0\xFF"}, {1, "and back"}}}},
        {"empty_text", {false, {{1, ""}}}},
    };
    // One seed gives one file in load/ and one per plan in session/. For example, gotos gives
    // load/gotos and session/gotos_unchanged, gotos_rus, gotos_edits, gotos_rus_edits and
    // gotos_empty_text.
    for (const Seed& seed : seeds) {
        writeFile(dir / "load" / seed.name, seed.bytes);
        for (const auto& [planName, plan] : plans) {
            if (seed.name == "large" && planName != "unchanged")
                continue; // one slow seed is enough
            // The plan is encoded together with the seed's bytes, so a session file stands alone
            // and does not refer to its counterpart in load/.
            writeFile(dir / "session" / (seed.name + "_" + planName), velmora::fuzz::encodeSession(plan, seed.bytes));
        }
    }
    // Names repeat between targets, as demo does for po, csv and tmx; the folder per target is
    // what keeps those files apart.
    for (const velmora::fuzz::ExchangeSeed& seed : velmora::fuzz::exchangeSeeds()) {
        std::filesystem::create_directories(dir / seed.target);
        writeFile(dir / seed.target / seed.name, seed.bytes);
    }
    return 0;
}
