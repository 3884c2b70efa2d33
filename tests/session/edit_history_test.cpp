// Undo and redo in the editor's session: every commit, revert, RUS and replace is one
// step until Save, and each step gives back the phrase texts and every table it moved.

#include <gtest/gtest.h>

#include <functional>

#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "session/editor_session.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"
#include "workspace/script_letters.h"

namespace velmora::testing {
namespace {

using Lines = std::vector<std::string>;

// What a step may change, compared whole.
struct Tables {
    Lines entries;
    std::vector<uint16_t> phraseOffsets;
    std::vector<uint16_t> addressTable;
    // Compared along with the tables, so an undo that put the words back but left this flag set
    // would still fail.
    bool offsetOverflow;

    // Compares member by member, so a table added to this struct is checked by every undo and redo
    // comparison without further edits.
    bool operator==(const Tables&) const = default;
};

// Returns copies, so a snapshot keeps its values while later steps change the workspace.
Tables tablesOf(const Workspace& ws)
{
    return {ws.Entries, ws.PhraseOffsets, ws.AddressTable, ws.OffsetOverflow};
}

// A menu and a text run in the game's font codes, with address words after the run
// that every change of a phrase's length moves.
std::vector<uint8_t> fontScript()
{
    // The menu gives phrases 0 and 1, and the run, split at \x01, gives 2 to 4. Only 0, 2 and 4
    // hold Cyrillic letters, which is why turning the script changes just those three.
    return ScriptBuilder()
        .menu({{{1, gameFontText("Да")}, {2, "No"}}})
        .text(gameFontText("Кай: привет") + "\x01" + "Second\x01" + gameFontText("Третья"))
        .bytes({0x00, 0x0B, 0x36})
        .address("end")
        .bytes({0x09})
        .addressList({"end", "end"})
        .label("end")
        .bytes({0x0F})
        .build();
}

class EditHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile("old/a.ovl", fontScript());
        writeFile("old/b.ovl", ScriptBuilder().text("Other").bytes({0x00}).build());
        // Both files must be there before the session starts, because the tests pick scripts by
        // position: 0 is a.ovl and 1 is b.ovl.
        session.start({});
        ASSERT_EQ(session.selectScript(0), EditorSession::Selection::Loaded);
    }

    // Returns void because the ASSERT macros need it. A failed one leaves only this helper, and
    // the calling test goes on.
    void commit(int index, const Lines& lines)
    {
        ASSERT_TRUE(session.openPhrase(index));
        ASSERT_EQ(session.commitPhrase(lines), std::nullopt);
    }

    ScratchFolder folder{ScratchFolder::NewFolder::Made};
    Workspace ws;
    RecordingPort port;
    // Declared last because it is built on ws and port, which must exist before it and outlive it.
    EditorSession session{ws, port};
};

TEST_F(EditHistoryTest, UndoAndRedoWalkEveryKindOfStepBackAndForth)
{
    const struct {
        const char* description;
        std::function<void()> act;
    } steps[] = {
        // In font codes: the commit turns the script first, and its undo turns it back.
        {"the commit of phrase 3",
         [&] {
             commit(3, {"Second, now longer", "on two lines"});
         }},
        {"the revert of phrase 3", [&] { ASSERT_EQ(session.revertPhrase(3), std::nullopt); }},
        {"the commit of phrase 1", [&] { commit(1, {"Nope"}); }},
        {"the commit of phrase 2", [&] { commit(2, {windows1251Text("Кай: привет")}); }}, // unchanged
    };
    // Holds one state more than there are steps: states[0] is the loaded script and states[s + 1]
    // is what step s left.
    std::vector<Tables> states{tablesOf(ws)};
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(session.undoDescription(), step.description);
        // Holds even after the revert and the unchanged commit: a step that leaves the text as it
        // was still counts until it is undone.
        EXPECT_TRUE(session.modified());
        states.push_back(tablesOf(ws));
    }
    // Guards the fixture: if the longer phrase 3 moved neither table, the comparisons below would
    // pass without showing that undo restores them.
    ASSERT_NE(states[1].addressTable, states[0].addressTable) << "the fixture moves the offsets";
    ASSERT_NE(states[1].phraseOffsets, states[0].phraseOffsets);

    // Walks s from 3 down to 0. Before step s is undone, redo must offer step s + 1, undone in the
    // pass before, or nothing on the first pass.
    for (size_t s = std::size(steps); s-- > 0;) {
        EXPECT_EQ(session.redoDescription(), s + 1 < std::size(steps) ? steps[s + 1].description : "");
        const auto undone = session.undo();
        ASSERT_TRUE(undone);
        EXPECT_EQ(undone->status, std::string("Undid ") + steps[s].description);
        EXPECT_EQ(tablesOf(ws), states[s]) << "undoing " << steps[s].description;
    }
    EXPECT_EQ(scriptLetterForm(ws), LetterForm::Font) << "the first commit's turn undone with it";
    EXPECT_FALSE(session.modified());
    EXPECT_FALSE(session.canUndo());
    EXPECT_EQ(session.undo(), std::nullopt);

    for (size_t s = 0; s < std::size(steps); ++s) {
        const auto redone = session.redo();
        ASSERT_TRUE(redone);
        EXPECT_EQ(redone->status, std::string("Redid ") + steps[s].description);
        EXPECT_EQ(tablesOf(ws), states[s + 1]) << "redoing " << steps[s].description;
        EXPECT_TRUE(session.modified());
    }
    EXPECT_FALSE(session.canRedo());
    EXPECT_EQ(session.redo(), std::nullopt);
}

TEST_F(EditHistoryTest, AStepNamesThePhrasesItChanged)
{
    ASSERT_TRUE(session.switchCodePage());
    EXPECT_EQ(session.undoDescription(), "RUS");
    EXPECT_EQ(session.undo()->phrases, (std::vector<size_t>{0, 2, 4}));
    // The undo above put the script back in font codes, so this commit turns it again and its
    // single step covers phrases 0, 2 and 4 as well as 3.
    commit(3, {"Changed"});
    EXPECT_EQ(session.undo()->phrases, (std::vector<size_t>{0, 2, 3, 4})) << "turned, then committed";
    ASSERT_TRUE(session.switchCodePage());
    // The script is already turned and the phrase gets its own lines back, so the step exists and
    // can be undone but names no phrase.
    commit(2, splitPhraseLines(entryText(ws.Entries[2])));
    EXPECT_EQ(session.undo()->phrases, (std::vector<size_t>{})) << "an unchanged text";
}

TEST_F(EditHistoryTest, ANewStepDropsTheStepsUndone)
{
    // Turned beforehand so that the turn is a step of its own, below the commits. It must still be
    // there when they are gone.
    ASSERT_TRUE(session.switchCodePage());
    commit(3, {"One"});
    ASSERT_TRUE(session.undo());
    ASSERT_TRUE(session.canRedo());
    commit(3, {"Two"});
    EXPECT_FALSE(session.canRedo());
    EXPECT_EQ(session.redo(), std::nullopt);
    ASSERT_TRUE(session.undo());
    // Undoing "Two" leads to the loaded text and not to "One", whose step was dropped by the new
    // commit.
    EXPECT_EQ(ws.Entries[3], "[006]Second");
    EXPECT_EQ(session.undoDescription(), "RUS");
}

TEST_F(EditHistoryTest, UndoneToTheLoadedScriptAnotherScriptCanBeSelected)
{
    commit(3, {"Changed"});
    ASSERT_TRUE(session.undo());
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(session.generate().has_value(), true) << "no Save asked for first";
    EXPECT_EQ(session.selectScript(1), EditorSession::Selection::Loaded);
    // With every step undone there is nothing to lose, so the switch must not have raised a
    // message.
    EXPECT_TRUE(port.messages.empty());
    EXPECT_FALSE(session.canRedo()) << "the other script's steps are gone";
}

TEST_F(EditHistoryTest, SaveDiscardAndLoadingEndTheHistory)
{
    const struct {
        const char* what;
        std::function<void()> act;
    } ends[] = {
        {"Save", [&] { ASSERT_EQ(session.save(), SaveOutcome::Saved); }},
        {"Discard", [&] { session.discard(); }},
        {"loading another script",
         [&] {
             // Undoes the one commit left, so the script is unmodified when the other is selected.
             // Two steps then wait for redo, and loading must drop both.
             ASSERT_TRUE(session.undo());
             ASSERT_EQ(session.selectScript(1), EditorSession::Selection::Loaded);
         }},
    };
    for (const auto& end : ends) {
        // Accepts an outcome other than Loaded, since script 0 may already be the selected one, as
        // it is on the first pass.
        ASSERT_NE(session.selectScript(0), EditorSession::Selection::Refused) << end.what;
        // Two commits and one undo leave a step on each side, so Save and Discard have both an
        // undo and a redo to clear.
        commit(3, {"Changed"});
        commit(3, {"Again"});
        ASSERT_TRUE(session.undo());
        end.act();
        EXPECT_FALSE(session.canUndo()) << end.what;
        EXPECT_FALSE(session.canRedo()) << end.what;
        EXPECT_FALSE(session.modified()) << end.what;
        EXPECT_TRUE(session.undoDescription().empty()) << end.what;
    }
}

TEST_F(EditHistoryTest, ASaveThatDidNotWriteKeepsTheSteps)
{
    commit(3, {"Changed"});
    QFile::remove("old/a.ovl");
    QDir().rmdir("old");
    port.answer = false;
    ASSERT_NE(session.save(), SaveOutcome::Saved);
    // Only a Save that wrote may end the history; here the edit is still unsaved and must stay
    // undoable.
    EXPECT_TRUE(session.canUndo());
    ASSERT_TRUE(session.undo());
    EXPECT_FALSE(session.modified());
}

// A commit that moves an address word past 16 bits makes Save refuse; its undo gives
// the words back and lets Save write again.
TEST(EditHistoryOverflow, UndoGivesBackTheWordsAndTheOverflowFlag)
{
    ScratchFolder folder{ScratchFolder::NewFolder::Made};
    ScriptBuilder builder;
    builder.text("AB\x01" + std::string(65480, 'x'))
        .bytes({0x00, 0x0B, 0x36})
        .address("end")
        .label("end")
        .bytes({0x0F});
    const std::vector<uint8_t> image = builder.build();
    // Keeps the label within 60 bytes of the 16-bit limit. Replacing "AB" with 60 letters and "and
    // more" adds at least 66 bytes, so a label at 65476 would land at 65542 or beyond, past 65535.
    ASSERT_GT(builder.offsetOf("end"), 0xFFFF - 60);
    writeFile("old/a.ovl", image);
    Workspace ws;
    RecordingPort port;
    EditorSession session{ws, port};
    session.start({});
    ASSERT_EQ(session.selectScript(0), EditorSession::Selection::Loaded);
    const Tables loaded = tablesOf(ws);

    ASSERT_TRUE(session.openPhrase(0));
    ASSERT_EQ(session.commitPhrase({std::string(60, 'y'), "and more"}), std::nullopt);
    ASSERT_TRUE(ws.OffsetOverflow);
    EXPECT_EQ(session.save(), SaveOutcome::Refused);

    ASSERT_TRUE(session.undo());
    EXPECT_EQ(tablesOf(ws), loaded);
    ASSERT_TRUE(session.redo());
    // Redo must bring the flag back with the words, or Save would accept addresses that no longer
    // fit.
    EXPECT_TRUE(ws.OffsetOverflow);
    ASSERT_TRUE(session.undo());
    ASSERT_TRUE(session.openPhrase(0));
    // As long as "AB", so the address word stays in range and Save can write.
    ASSERT_EQ(session.commitPhrase({"AC"}), std::nullopt);
    EXPECT_EQ(session.save(), SaveOutcome::Saved);
}

} // namespace
} // namespace velmora::testing
