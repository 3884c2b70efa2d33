// Save: what it writes for each kind of edit, what it refuses, and that the file on
// disk survives every failure.

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>

#include "edit/code_page_switch.h"
#include "format/game_text.h"
#include "load/load_script.h"
#include "support/script_builder.h"
#include "write/generate_copy.h"
#include "write/save_script.h"
#include "write/script_rebuild.h"
#include "write/write_fixture.h"

namespace velmora::testing {
namespace {

// Checks Save at two depths. The in-memory tests build a script, load it, commit new entries and
// compare what RebuildScript returns with a second script built from the edited text, so that the
// builder places every label afresh. Tests that need real files go through OnDisk, which writes
// the script, loads it and calls SaveScript; they then look at the files, at the port's messages,
// questions and log, and at the workspace. An edit has to come after the load and before the save,
// and GenerateCopy runs on the workspace that a successful Save has loaded again.
const std::string Script = "old/t.ovl";

// True when at least one line holds the text anywhere within it, so callers can look for a
// fragment of a message; an empty list gives false.
bool contains(const std::vector<std::string>& lines, std::string_view text)
{
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// A script on disk in a scratch working directory, loaded as the editor loads it.
struct OnDisk {
    // Declared first so that the folder exists before the constructor body writes into it, and
    // goes away only after the other members.
    ScratchFolder folder;
    // The bytes as first written, kept so that a test can show the file on disk did not change.
    std::vector<uint8_t> original;
    // The workspace, the port and the latest load result; save() replaces the result only when
    // Save loaded the script again.
    LoadedScript loaded;

    // The script goes through the disk instead of straight into memory, so Save has a file to
    // compare with and to overwrite. Inside the body, traceMode is the parameter, which has the
    // same value as the member.
    explicit OnDisk(std::vector<uint8_t> image, bool traceMode = false)
        : original(std::move(image)), traceMode(traceMode)
    {
        writeFile(Script, original);
        // LoadScript is given no path of its own, so the workspace has to name the script before
        // the call.
        loaded.ws.CurrentPath = Script;
        loaded.result =
            LoadScript(loaded.ws, loaded.port, LoadOptions{.trace = traceMode ? Trace::File : Trace::Lines});
    }

    // Saves in the same trace mode as the load. An empty target means the loaded script itself.
    SaveResult save(const std::string& target = {})
    {
        SaveResult saved = SaveScript(loaded.ws, loaded.port,
                                      SaveOptions{.target = target, .trace = traceMode ? Trace::File : Trace::Lines});
        // Without a reload the result of the earlier load stays, and the script error test counts
        // on that.
        if (saved.reload)
            loaded.result = *saved.reload;
        return saved;
    }

    // Chooses Trace::File, with which the tests expect old/t.save beside the script, over
    // Trace::Lines, which leaves no such file.
    bool traceMode = false;
};

// One rebuild to check: the edits are applied to the script built from before, and the outcome
// must equal the build of expected, byte for byte.
struct EditCase {
    const char* name;
    ScriptBuilder before;
    std::vector<std::pair<size_t, std::string>> edits; // entry index, text with LineSeparator
    ScriptBuilder expected;
};

// A string rather than a character, because adding a bare character to a literal would move a
// pointer instead of joining text.
const std::string Sep(1, LineSeparator);

// Runs on RebuildScript alone, so a difference here comes from the rebuilding and not from writing
// or reloading the file.
TEST(SaveScript, WritesEachEntryInPlaceOfItsPhraseAndMovesWhatFollows)
{
    // In the first case the phrases go from 4 and 2 bytes to 5 and 1, so the address of "end"
    // comes out unchanged although both phrases changed. With 300 characters in place of 5, "end"
    // moves on by 295; with "S" in place of the 11 bytes of "Long phrase" it moves back by 10,
    // while "top", which stands before the phrase, stays. In the menu case the empty item has no
    // entry, so index 1 is "No".
    const EditCase cases[] = {
        {"line break as 0x0A, the phrase break after the new text",
         ScriptBuilder()
             .text("AB\nC\x01"
                   "DE")
             .bytes({0x00})
             .bytes({0x0B, 0x36})
             .address("end")
             .label("end")
             .bytes({0x0F}),
         {{0, "XYZ" + Sep + "W"}, {1, "V"}},
         ScriptBuilder()
             .text("XYZ\nW\x01V")
             .bytes({0x00})
             .bytes({0x0B, 0x36})
             .address("end")
             .label("end")
             .bytes({0x0F})},
        {"a phrase break before a control byte uses no more entries",
         ScriptBuilder().text("AB\x01").bytes({0x05}).label("x").text("CD").bytes({0x09}).addressList({"x", "x"}),
         {{0, "Q"}},
         ScriptBuilder().text("Q\x01").bytes({0x05}).label("x").text("CD").bytes({0x09}).addressList({"x", "x"})},
        {"a menu entry keeps LineSeparator as 0x7F and the empty item uses none",
         ScriptBuilder().menu({{{1, "Yes"}, {2, ""}}, {{3, "No"}}}).text("Hi").bytes({0x0F}),
         {{0, "Ja" + Sep + "wohl"}, {1, "Nein!"}},
         ScriptBuilder().menu({{{1, "Ja\x7Fwohl"}, {2, ""}}, {{3, "Nein!"}}}).text("Hi").bytes({0x0F})},
        {"an entry of 300 characters is written whole",
         ScriptBuilder().text("short").bytes({0x0B, 0x32, 0x01}).address("end").label("end").bytes({0x10}),
         {{0, std::string(300, 'w')}},
         ScriptBuilder()
             .text(std::string(300, 'w'))
             .bytes({0x0B, 0x32, 0x01})
             .address("end")
             .label("end")
             .bytes({0x10})},
        {"a phrase that shrinks pulls every later offset back",
         ScriptBuilder()
             .menu({{{1, "Go"}}})
             .label("top")
             .text("Long phrase")
             .bytes({0x0B, 0x39, 0x00})
             .addressList({"top", "end"})
             .text("more")
             .bytes({0x0F})
             .label("end"),
         {{1, "S"}},
         ScriptBuilder()
             .menu({{{1, "Go"}}})
             .label("top")
             .text("S")
             .bytes({0x0B, 0x39, 0x00})
             .addressList({"top", "end"})
             .text("more")
             .bytes({0x0F})
             .label("end")},
    };
    for (const EditCase& c : cases) {
        LoadedScript loaded = loadForWrite(c.before.build());
        for (const auto& [index, text] : c.edits)
            commitEntry(loaded.ws, index, text);
        const RebuiltScript result = RebuildScript(loaded.ws, loaded.port);
        EXPECT_FALSE(result.fault.has_value()) << c.name;
        // Reports the first differing byte; an empty string means the two images are equal.
        EXPECT_EQ(firstDifference(result.image, c.expected.build()), "") << c.name;
    }
}

// Raw files have no header and no address words, so only the text may change and each byte between
// the entries must come through as it was.
TEST(SaveScript, PutsRawTextBackExactlyWhereTheLoaderFoundIt)
{
    struct RawCase {
        const char* name;
        // Built with an explicit length, since the texts hold 0x00 bytes at which a plain literal
        // would end.
        std::string file;
        std::vector<std::string> entries; // texts to commit, in list order
        std::string expected;
    };
    // The second literal is split because A and B are hex digits and would otherwise join the \x06
    // escape. Its CD has no closing byte and so gets no entry, yet must be copied. In the third
    // case C directly follows the 0x00 and is passed over, which leaves "D" as the second entry.
    const RawCase cases[] = {
        {"text, 0x00, a passed-over byte, text",
         std::string("P\0\x05Q\0", 5),
         {"pp", "q" + Sep + "q"},
         std::string("pp\0\x05q\nq\0", 8)},
        {"control bytes first, unlisted text last",
         std::string("\x05\x06"
                     "AB\0CD",
                     7),
         {"X"},
         std::string("\x05\x06X\0CD", 6)},
        {"a text byte right after the 0x00 that closes a line",
         std::string("AB\0CD\x01", 6),
         {"AB", "D"},
         std::string("AB\0CD\x01", 6)},
    };
    for (const RawCase& c : cases) {
        LoadedScript loaded = loadForWrite(bytesOf(c.file));
        ASSERT_TRUE(loaded.ws.IsRaw);
        // An assertion, because the loop below uses the position in the case's list as the entry
        // index.
        ASSERT_EQ(loaded.ws.Entries.size(), c.entries.size()) << c.name;
        for (size_t i = 0; i < c.entries.size(); ++i)
            commitEntry(loaded.ws, i, c.entries[i]);
        const RebuiltScript result = RebuildScript(loaded.ws, loaded.port);
        EXPECT_FALSE(result.fault.has_value()) << c.name;
        EXPECT_EQ(firstDifference(result.image, bytesOf(c.expected)), "") << c.name;
    }
}

// A script without a menu whose start word points past the header: the body is read
// from just after the header, as the loader and Generate read it, and nothing is lost.
TEST(SaveScript, ReadsTheBodyOfAScriptWithoutAMenuWhereTheLoaderDoes)
{
    std::vector<uint8_t> script = ScriptBuilder().text("Hi").bytes({0x00, 0x0F}).build();
    // Changes the start word alone; the body still begins right after the header, and the single
    // entry checked below shows that the loader found "Hi" there.
    script[12] = 0x20;
    LoadedScript loaded = loadForWrite(script);
    ASSERT_FALSE(loaded.ws.HasMenu);
    ASSERT_EQ(loaded.ws.Entries.size(), 1u);
    EXPECT_EQ(firstDifference(RebuildScript(loaded.ws, loaded.port).image, script), "");
}

// The phrase grows from 5 to 11 bytes, so the address of "end" must move by 6 both in the file and
// in the image loaded again.
TEST(SaveScript, WritesOverTheScriptAndLoadsItAgain)
{
    OnDisk disk(ScriptBuilder().text("Hello").bytes({0x0B, 0x36}).address("end").label("end").bytes({0x0F}).build());
    commitEntry(disk.loaded.ws, 0, "Hello there");
    ASSERT_EQ(disk.save(), SaveOutcome::Saved);
    const std::vector<uint8_t> expected =
        ScriptBuilder().text("Hello there").bytes({0x0B, 0x36}).address("end").label("end").bytes({0x0F}).build();
    EXPECT_EQ(readBack(Script), expected);
    EXPECT_EQ(disk.loaded.ws.InputImage, expected);
    // The bracketed number is the length of the new text, 11 characters, as the reload counted it.
    EXPECT_EQ(disk.loaded.ws.Entries, std::vector<std::string>{"[011]Hello there"});
    EXPECT_FALSE(fileExists("old/t.save"));
    EXPECT_FALSE(fileExists("old/t.part"));
}

// Saving to another path is an export: the workspace keeps the image of the script it was loaded
// from, and no reload replaces it.
TEST(SaveScript, ToAnotherFileLeavesTheScriptAndTheLoadAlone)
{
    OnDisk disk(ScriptBuilder().text("Hello").bytes({0x0F}).build());
    commitEntry(disk.loaded.ws, 0, "Bye");
    ASSERT_EQ(disk.save("old/copy.ovl"), SaveOutcome::Saved);
    EXPECT_EQ(readBack("old/copy.ovl"), ScriptBuilder().text("Bye").bytes({0x0F}).build());
    EXPECT_EQ(readBack(Script), disk.original);
    EXPECT_EQ(disk.loaded.ws.InputImage, disk.original);
}

// The font code of я is also "return" in Windows-1251; at the start of an instruction
// Save writes the game's own code so that the letter stays a letter.
TEST(SaveScript, KeepsTheLetterYaALetterThroughRusSaveAndGenerate)
{
    OnDisk disk(ScriptBuilder().bytes({0x08}).text("\xA4\xC6").bytes({0x00}).build());
    ASSERT_TRUE(SwitchCodePage(disk.loaded.ws));
    // The switch has turned the font codes A4 C6 into the Windows-1251 letters FF E0, so the entry
    // now begins with the byte that can also mean "return".
    ASSERT_EQ(disk.loaded.ws.Entries[0], "[~~~]\xFF\xE0");
    ASSERT_EQ(disk.save(), SaveOutcome::Saved);
    EXPECT_FALSE(contains(disk.loaded.port.messages, "ret"));
    ASSERT_EQ(GenerateCopy(disk.loaded.ws, disk.loaded.port), GenerateOutcome::Generated);
    // Generate maps the letters back to font codes, so the round trip must end at the very bytes
    // it began with.
    EXPECT_EQ(readBack("new/t.ovl"), disk.original);
}

// Covers both places where a phrase can start: the head of a run and the byte after the 0x01
// break. A 0xFF written at either one could be read as "return".
TEST(SaveScript, WritesATypedYaAtARunStartOrAfterAPhraseBreakInTheGamesCode)
{
    const std::string apple = "\xFF\xE1\xEB\xEE\xEA\xEE"; // яблоко
    OnDisk disk(ScriptBuilder()
                    .text("AB\x01"
                          "CD")
                    .bytes({0x00})
                    .build());
    commitEntry(disk.loaded.ws, 0, apple);
    commitEntry(disk.loaded.ws, 1, apple);
    ASSERT_EQ(disk.save(), SaveOutcome::Saved);
    EXPECT_FALSE(contains(disk.loaded.port.messages, "ret"));
    ASSERT_EQ(disk.loaded.ws.Entries.size(), 2u);
    ASSERT_EQ(GenerateCopy(disk.loaded.ws, disk.loaded.port), GenerateOutcome::Generated);

    std::string game = "\xA4";
    // Starts at the second letter because the first is already there as 0xA4; the rest take the
    // codes that Generate uses.
    for (char c : apple.substr(1))
        game += char(EncodeGameChar(uint8_t(c)));
    EXPECT_EQ(readBack("new/t.ovl"), ScriptBuilder().text(game + "\x01" + game).bytes({0x00}).build());
}

// The counterpart of the typed letter: this 0xFF was in the game file as a return, so neither the
// switch nor Save may turn it into 0xA4.
TEST(SaveScript, KeepsTheReturnThatFollowsAPhraseBreakInAGameFile)
{
    OnDisk disk(ScriptBuilder().text("AB\x01\xFF").bytes({0x00}).build());
    ASSERT_EQ(disk.loaded.ws.Entries.size(), 2u);
    (void)SwitchCodePage(disk.loaded.ws);
    ASSERT_EQ(disk.save(), SaveOutcome::Saved);
    EXPECT_EQ(readBack(Script), disk.original);
    ASSERT_EQ(GenerateCopy(disk.loaded.ws, disk.loaded.port), GenerateOutcome::Generated);
    EXPECT_EQ(readBack("new/t.ovl"), disk.original);
}

// The first word holds 0x050A, a value that would pass for an offset behind the phrase. The long
// filler makes the file reach beyond it, so relocating this word by mistake would show.
TEST(SaveScript, NeverMovesTheFirstHeaderWord)
{
    ScriptBuilder script;
    script.firstWord(0x050A).text("Hello").bytes({0x0B, 0x36}).address("far").text(std::string(0x600, '\0'));
    script.label("far").bytes({0x0F});
    OnDisk disk(script.build());
    // The premise of the test: the phrase stands before 0x050A, so a real offset of that value
    // would have to move.
    ASSERT_LT(disk.loaded.ws.PhraseOffsets[0], 0x050A);
    commitEntry(disk.loaded.ws, 0, "Hello there, friend");
    ASSERT_EQ(disk.save(), SaveOutcome::Saved);

    const std::vector<uint8_t> saved = readBack(Script);
    EXPECT_EQ(wordAt(saved, 0), 0x050A);
    EXPECT_FALSE(disk.loaded.ws.IsRaw);
    EXPECT_FALSE(disk.loaded.result.metError());
    // The phrase grows from 5 to 19 bytes, so the address of "far" moves by 14 while the first
    // word stays.
    EXPECT_EQ(disk.loaded.ws.AddressTable.back(), script.offsetOf("far") + 14);
}

// A file of `size` bytes whose last word points at its end: growing its first phrase
// by `growth` moves that word to size + growth.
std::vector<uint8_t> scriptReaching(size_t size)
{
    // Measures the same script with two zero bytes in place of the address word; the rest of the
    // wanted size becomes filler.
    const size_t filler = size - ScriptBuilder().text("AB").bytes({0x0B, 0x36, 0x00, 0x00}).build().size();
    return ScriptBuilder()
        .text("AB")
        .bytes({0x0B, 0x36})
        .address("end")
        .text(std::string(filler, '\0'))
        .label("end")
        .build();
}

TEST(SaveScript, RefusesWhatWouldPassTheSixteenBitsOfAnOffsetOrAScript)
{
    struct EdgeCase {
        size_t size;
        size_t growth;
        SaveOutcome outcome;
        const char* message;
    };
    // Even the largest growth gives 0xFFF0 + 16 = 65536 bytes, which is still an allowed length,
    // so these refusals come from the address word and not from the size of the file.
    const EdgeCase cases[] = {
        {0xFFF0, 14, SaveOutcome::Saved, nullptr},     // the word reaches 0xFFFE
        {0xFFF0, 15, SaveOutcome::Refused, "16 bits"}, // onto 0xFFFF, the list end
        {0xFFF0, 16, SaveOutcome::Refused, "16 bits"}, // past 16 bits
    };
    for (const EdgeCase& c : cases) {
        OnDisk disk(scriptReaching(c.size));
        ASSERT_EQ(disk.loaded.ws.AddressTable.back(), c.size);
        // The phrase "AB" has 2 bytes, so a text of 2 + growth bytes lengthens the file by exactly
        // growth.
        commitEntry(disk.loaded.ws, 0, std::string(2 + c.growth, 'x'));
        EXPECT_EQ(disk.save(), c.outcome) << c.growth;
        if (c.message) {
            EXPECT_TRUE(contains(disk.loaded.port.messages, c.message)) << c.growth;
            EXPECT_EQ(readBack(Script), disk.original) << c.growth;
        }
    }
}

// The script has no address word to a label near its end, so the length alone decides: 65530 + 6
// is just allowed and 65530 + 7 is one byte too many.
TEST(SaveScript, RefusesAScriptLongerThanSixtyFourKibibytes)
{
    for (const size_t growth : {6u, 7u}) {
        // The 18 stands for the 16 bytes the builder adds before the text and the 2 of "AB".
        OnDisk disk(ScriptBuilder().text("AB").text(std::string(65530 - 18, '\0')).build());
        ASSERT_EQ(disk.original.size(), 65530u);
        commitEntry(disk.loaded.ws, 0, std::string(2 + growth, 'x'));
        const SaveOutcome outcome = disk.save().outcome;
        if (growth == 6) {
            EXPECT_EQ(outcome, SaveOutcome::Saved);
            EXPECT_EQ(readBack(Script).size(), 65536u);
        } else {
            EXPECT_EQ(outcome, SaveOutcome::Refused);
            EXPECT_TRUE(contains(disk.loaded.port.messages, "65537 bytes, more than the 65536"));
            EXPECT_EQ(readBack(Script), disk.original);
        }
    }
}

TEST(SaveScript, StopsOnAScriptErrorAndWritesNothing)
{
    struct ErrorCase {
        const char* name;
        std::vector<uint8_t> script;
    };
    const ErrorCase cases[] = {
        {"an unlisted sub-code", ScriptBuilder().text("AB").bytes({0x00, 0x0B, 0x7E, 0x0F}).build()},
        {"a run that begins with a control byte", ScriptBuilder().text("AB").bytes({0x00, 0x0D}).text("CD").build()},
        {"a name cut off by the end of the file", ScriptBuilder().text("AB").bytes({0x00, 0x04, 'x'}).build()},
        // The load stops at the unlisted 0x0C; Save copies it and then needs a phrase the list lacks.
        {"a phrase past the end of the load",
         ScriptBuilder().text("AB").bytes({0x00, 0x0C, 0x09, 1, 2}).text("CD").build()},
    };
    for (const ErrorCase& c : cases) {
        // Trace mode is needed for the log lines and the old/t.save file checked below.
        OnDisk disk(c.script, /*traceMode=*/true);
        ASSERT_TRUE(disk.loaded.result.metError()) << c.name;
        commitEntry(disk.loaded.ws, 0, "Longer text");
        // Copied after the commit, so the comparison shows that the failed Save kept the edit and
        // the tables that go with it.
        const Workspace before = disk.loaded.ws;
        // The load has already reported its own error; clearing both lists leaves only what Save
        // adds.
        disk.loaded.port.messages.clear();
        disk.loaded.port.log.clear();

        EXPECT_EQ(disk.save(), SaveOutcome::ScriptError) << c.name;
        EXPECT_EQ(disk.loaded.port.messages, std::vector<std::string>{"Error"}) << c.name;
        EXPECT_TRUE(contains(disk.loaded.port.log, "ERROR")) << c.name;
        EXPECT_TRUE(disk.loaded.result.metError()) << c.name;
        EXPECT_EQ(readBack(Script), disk.original) << c.name;
        // Nothing reloaded: the next commit relocates from the same tables.
        EXPECT_EQ(disk.loaded.ws.Entries, before.Entries) << c.name;
        EXPECT_EQ(disk.loaded.ws.AddressTable, before.AddressTable) << c.name;
        EXPECT_TRUE(fileExists("old/t.save")) << c.name;
    }
}

// Save writes the menu lists straight after the header in the order of the pointer
// table; a script whose table names them in another order is refused, not scrambled.
TEST(SaveScript, RefusesMenuListsOutOfTheOrderOfThePointerTable)
{
    std::vector<uint8_t> script = ScriptBuilder().menu({{{1, "Yes"}}, {{2, "No"}}}).text("Hi").bytes({0x0F}).build();
    // Exchanges the two pointer words at offsets 12 and 14 and leaves the lists where they are.
    // The load accepts this, so it is Save that has to refuse.
    std::swap_ranges(script.begin() + 12, script.begin() + 14, script.begin() + 14);
    OnDisk disk(script);
    ASSERT_FALSE(disk.loaded.result.metError());
    EXPECT_EQ(disk.save(), SaveOutcome::ScriptError);
    EXPECT_TRUE(contains(disk.loaded.port.log, "menu lists do not follow the header"));
    EXPECT_EQ(readBack(Script), disk.original);
}

TEST(SaveScript, WritesTheTraceAndThePartialOutputBesideTheScript)
{
    OnDisk disk(ScriptBuilder().bytes({0x06, 0x01}).text("AB").bytes({0x00, 0x0F}).build(), /*traceMode=*/true);
    // Copied before the commit and the save, as Save loads the script again. Its four lines are
    // the instruction 06 01, the text, the 0x00 and the 0x0F.
    const std::vector<std::string> loadTrace = disk.loaded.ws.TraceList;
    ASSERT_EQ(loadTrace.size(), 4u);
    commitEntry(disk.loaded.ws, 0, "ABCD");
    ASSERT_EQ(disk.save(), SaveOutcome::Saved);

    std::string trace;
    for (const std::string& line : loadTrace)
        trace += line + "\r\n";
    // The trace file repeats the lines of the load even though the edit moves what follows the
    // text by 2 bytes: Save traces the script it reads, not the one it writes.
    EXPECT_EQ(readBack("old/t.save"), bytesOf(trace));
    // The part file holds the output as it stood before the last instruction, 0x0F.
    std::vector<uint8_t> saved = readBack(Script);
    ASSERT_EQ(saved.size(), disk.original.size() + 2);
    saved.pop_back();
    EXPECT_EQ(readBack("old/t.part"), saved);
}

// The file is replaced behind the editor's back after the load, and the answer given to the port
// decides which version survives.
TEST(SaveScript, AsksBeforeOverwritingAScriptThatChangedOnDisk)
{
    for (const bool overwrite : {false, true}) {
        OnDisk disk(ScriptBuilder().text("Hello").bytes({0x0F}).build());
        const std::vector<uint8_t> changed = ScriptBuilder().text("Changed elsewhere").bytes({0x0F}).build();
        writeFile(Script, changed);
        commitEntry(disk.loaded.ws, 0, "Mine");
        disk.loaded.port.answer = overwrite;

        EXPECT_EQ(disk.save(), overwrite ? SaveOutcome::Saved : SaveOutcome::Declined);
        // Asserted before the file is checked, so an overwrite without a question cannot pass as
        // consent.
        ASSERT_EQ(disk.loaded.port.questions.size(), 1u);
        EXPECT_TRUE(contains(disk.loaded.port.questions, "changed on disk"));
        EXPECT_EQ(readBack(Script), overwrite ? ScriptBuilder().text("Mine").bytes({0x0F}).build() : changed);
    }
}

TEST(SaveScript, LeavesTheDiskAsItWasWhenTheSystemRefusesTheWrite)
{
    // The first target is the name of an existing folder, the second lies in a folder that does
    // not exist.
    for (const std::string target : {"old/folder.ovl", "missing/t.ovl"}) {
        OnDisk disk(ScriptBuilder().text("Hello").bytes({0x0F}).build());
        ASSERT_TRUE(QDir().mkpath("old/folder.ovl"));
        commitEntry(disk.loaded.ws, 0, "Bye");
        EXPECT_EQ(disk.save(target), SaveOutcome::FileFailed) << target;
        EXPECT_TRUE(contains(disk.loaded.port.messages, "Cannot save " + target + ": ")) << target;
        EXPECT_EQ(readBack(Script), disk.original);
        // Save must not create the missing folder on its own.
        EXPECT_FALSE(QDir("missing").exists());
    }
}

TEST(SaveScript, RefusesWithNoScriptLoaded)
{
    ScratchFolder folder;
    LoadedScript nothing;
    EXPECT_EQ(SaveScript(nothing.ws, nothing.port), SaveOutcome::Refused);
    EXPECT_EQ(nothing.port.messages.size(), 1u);
}

} // namespace
} // namespace velmora::testing
