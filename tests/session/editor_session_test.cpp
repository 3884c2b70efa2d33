// The editor's rules without a window: trace mode, the script list, selection and its
// refusal, Discard, opening and committing a phrase, "RUS", Save, Generate and the
// question on closing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "session/editor_session.h"
#include "session/script_listing.h"
#include "support/demo_scripts.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"
#include "workspace/script_letters.h"
#include "workspace/recording_port.h"

namespace velmora::testing {
namespace {

using Lines = std::vector<std::string>;

// A string rather than the bare separator, because adding a char to a literal would move a pointer
// instead of joining text.
const std::string Sep(1, LineSeparator);

TEST(TraceMode, FollowsAFirstArgumentThatIsNotEmpty)
{
    // Only the first argument counts, and only whether it is empty: "trace" in second place asks
    // for nothing, while "0" and "off" turn tracing on because their meaning is not read.
    const struct {
        std::vector<std::string> arguments;
        bool trace;
    } cases[] = {
        {{}, false}, {{""}, false}, {{"", "trace"}, false}, {{"0"}, true}, {{"off"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(traceModeRequested(c.arguments), c.trace) << ::testing::PrintToString(c.arguments);
}

TEST(ScriptListing, ListsOvlFilesOfAnyCaseSortedWithoutRegardToCase)
{
    ScratchFolder folder{ScratchFolder::NewFolder::Made};
    // Three of these names must stay out: a.ovlx because the extension has to match whole,
    // notes.txt, and .hidden.ovl because of its leading dot.
    for (const char* name : {"b.OVL", "scene01.ovl", "A.ovl", "a.ovlx", "notes.txt", ".hidden.ovl"})
        writeFile(std::string("old/") + name, {0x0A});
    QDir("old").mkdir("folder.ovl");

    EXPECT_EQ(listScripts("old/"), (Lines{"A.ovl", "b.OVL", "scene01.ovl"}));
    EXPECT_TRUE(listScripts("missing/").empty());
}

// The tests start with two scripts in old/, listed but not loaded: a.ovl, index 0, holds two
// phrases in plain Latin letters and b.ovl, index 1, holds one phrase in font codes.
class EditorSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The \x01 parts the phrases, giving "AB\nC" and "DE". The literal is split after it
        // because a hex escape takes in the hex digits that follow, and D and E are hex digits.
        writeFile("old/a.ovl", ScriptBuilder()
                                   .text("AB\nC\x01"
                                         "DE")
                                   .build());
        // The game's own letters: font codes A5 and C6 are its А and а.
        writeFile("old/b.ovl", ScriptBuilder().text("\xA5\xC6").build());
        // Comes after the files are written, since the script list is made here. A test that adds
        // scripts later calls start again to have them listed.
        session.start({});
    }

    // Leaves phrase 1 of a.ovl as "[003]DEF" and the session modified, so a.ovl must be loaded. A
    // failed ASSERT returns from this helper only, and the calling test runs on.
    void modify()
    {
        ASSERT_TRUE(session.openPhrase(1));
        ASSERT_EQ(session.commitPhrase({"DEF"}), std::nullopt);
    }

    // Members are built in this order and destroyed in reverse: the workspace and the port must
    // exist before the session that is given them, and must outlive it.
    ScratchFolder folder{ScratchFolder::NewFolder::Made};
    Workspace ws;
    RecordingPort port;
    EditorSession session{ws, port};
};

TEST_F(EditorSessionTest, SelectingAScriptLoadsIt)
{
    EXPECT_EQ(session.scripts(), (Lines{"a.ovl", "b.ovl"}));
    EXPECT_EQ(session.selectScript(-1), EditorSession::Selection::Ignored);
    EXPECT_EQ(session.selectScript(2), EditorSession::Selection::Ignored);
    EXPECT_FALSE(ws.Loaded());

    EXPECT_EQ(session.selectScript(0), EditorSession::Selection::Loaded);
    EXPECT_EQ(ws.CurrentPath, "old/a.ovl");
    EXPECT_EQ(session.loadedFileIndex(), 0);
    // The \n of the script's text is held as LineSeparator. The number in brackets is 2 for the
    // lines "AB" and "C", not their total of 3.
    EXPECT_EQ(ws.Entries, (Lines{"[002]AB" + Sep + "C", "[002]DE"}));
    EXPECT_FALSE(session.modified());
}

TEST_F(EditorSessionTest, SelectingTheLoadedScriptAgainDoesNotReadIt)
{
    session.selectScript(0);
    // The file now differs from what is in memory, so a second read would show: the last entry
    // would hold XY instead of DE.
    writeFile("old/a.ovl", ScriptBuilder().text("XY").build());
    EXPECT_EQ(session.selectScript(0), EditorSession::Selection::AlreadyLoaded);
    EXPECT_EQ(ws.Entries.back(), "[002]DE");
}

TEST_F(EditorSessionTest, UnsavedChangesKeptRefuseAnotherScriptAndPutTheSelectionBack)
{
    session.selectScript(0);
    modify();
    // Starts at a value no script has, so a callback that was not called cannot pass for one that
    // gave index 0.
    int putBack = -1;
    port.saveChoice = SaveChoice::Cancel;
    // The callback gets the index of the script that stays loaded, 0, not the refused 1, so that
    // the caller's list can show it again.
    EXPECT_EQ(session.selectScript(1, [&](int index) { putBack = index; }), EditorSession::Selection::Refused);
    EXPECT_EQ(putBack, 0);
    EXPECT_EQ(port.questions, Lines{std::string(SwitchWithChanges)});
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(ws.CurrentPath, "old/a.ovl");
    EXPECT_EQ(ws.Entries.back(), "[003]DEF");
    EXPECT_TRUE(session.modified());
}

// Each step that would lose unsaved changes asks first: Save writes them and the step
// goes on, Discard drops them and the step goes on, Cancel (or a Save that writes
// nothing) keeps them and the step is not taken.
TEST_F(EditorSessionTest, StepsThatWouldLoseChangesAskToSaveDiscardOrCancel)
{
    const std::vector<uint8_t> asLoaded = readBack("old/a.ovl");
    // The steps report success in different ways, and take brings them to one bool. "." is the
    // folder the test already works in; opening it still asks before the changes go.
    const struct {
        const char* step;
        std::string_view question;
        std::function<bool(EditorSession&)> take; // true when the step was taken
    } steps[] = {
        {"another script", SwitchWithChanges,
         [](EditorSession& s) { return s.selectScript(1) == EditorSession::Selection::Loaded; }},
        {"Generate", GenerateWithChanges, [](EditorSession& s) { return s.generate().has_value(); }},
        {"close", CloseWithChanges, [](EditorSession& s) { return s.mayClose(); }},
        {"another folder", OpenWithChanges, [](EditorSession& s) { return s.openFolder("."); }},
    };
    const struct {
        SaveChoice choice;
        bool saveFails;
        bool taken;
        bool saved;
    } answers[] = {
        {SaveChoice::Save, false, true, true},
        {SaveChoice::Save, true, false, false},
        {SaveChoice::Discard, false, true, false},
        {SaveChoice::Cancel, false, false, false},
    };
    for (const auto& step : steps) {
        for (const auto& answer : answers) {
            const std::string name = std::string(step.step) + ", answer " + std::to_string(int(answer.choice)) +
                                     (answer.saveFails ? ", the Save fails" : "");
            // Each round starts from the same disk, since earlier rounds may have saved DEF or
            // generated a copy. A copy left in new/ could bring up Generate's question about
            // replacing it, which the "no" below would turn into a refusal.
            writeFile("old/a.ovl", asLoaded);
            QFile::remove("new/a.ovl");
            Workspace workspace;
            RecordingPort asked;
            EditorSession editor{workspace, asked};
            editor.start({});
            ASSERT_EQ(editor.selectScript(0), EditorSession::Selection::Loaded) << name;
            ASSERT_TRUE(editor.openPhrase(1));
            ASSERT_EQ(editor.commitPhrase({"DEF"}), std::nullopt);
            asked.saveChoice = answer.choice;
            // The Save writes nothing over a script that went missing since the load
            // when the user keeps it so.
            asked.answer = false;
            if (answer.saveFails)
                QFile::remove("old/a.ovl");
            const bool taken = step.take(editor);
            if (answer.saveFails)
                writeFile("old/a.ovl", asLoaded);

            // Calling front() on an empty vector is undefined, so this has to stop the test first.
            // Only the first question is compared, because a Save that meets a missing script may
            // ask one of its own.
            ASSERT_FALSE(asked.questions.empty()) << name;
            EXPECT_EQ(asked.questions.front(), step.question) << name;
            EXPECT_EQ(taken, answer.taken) << name;
            // A taken step leaves no changes, whether they were written or dropped, and a step not
            // taken keeps them, so the flag is the exact opposite of taken.
            EXPECT_EQ(editor.modified(), !answer.taken) << name;
            EXPECT_EQ(readBack("old/a.ovl") != asLoaded, answer.saved) << name;
            if (!answer.taken) {
                EXPECT_EQ(workspace.Entries.back(), "[003]DEF") << name;
            }
            // Generate leaves the script loaded, so the entries show which way the changes went:
            // "[003]DEF" after Save, "[002]DE" read again after Discard.
            if (std::string_view(step.step) == "Generate" && answer.taken) {
                EXPECT_EQ(workspace.Entries.back(), answer.saved ? "[003]DEF" : "[002]DE") << name;
                EXPECT_EQ(readBack("new/a.ovl"), readBack("old/a.ovl")) << name << ": the copy of the file as it is";
            }
        }
    }
}

// The log shows each phrase as it stands: a commit's text in its line until it is
// undone, and the game's font codes in readable letters when asked.
TEST_F(EditorSessionTest, TheLogShowsThePhrasesAsTheyStand)
{
    session.selectScript(0);
    const size_t line = *session.logLineOf(1);
    // A copy, because currentLog lays the present texts over the lines it is given, while later
    // steps may change port.log itself.
    const Lines written = port.log;
    EXPECT_EQ(session.currentLog(written, false), written);
    modify();
    Lines shown = session.currentLog(written, false);
    EXPECT_EQ(shown[line], "\ttext = DEF");
    shown[line] = written[line];
    EXPECT_EQ(shown, written) << "no other line changes";
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.currentLog(written, false), written);

    session.discard();
    session.selectScript(1);
    // Log and line number are taken again together: a line number found in a.ovl's log would mean
    // nothing in b.ovl's.
    const Lines font = port.log;
    const size_t fontLine = *session.logLineOf(0);
    EXPECT_EQ(session.currentLog(font, true)[fontLine], "\ttext = \xC0\xE0"); // "Аа"
    ASSERT_TRUE(session.openPhrase(0));
    ASSERT_EQ(session.commitPhrase({"Hi"}), std::nullopt);
    EXPECT_EQ(session.currentLog(font, true)[fontLine], "\ttext = Hi");
    EXPECT_EQ(session.currentLog(font, false)[fontLine], "\ttext = Hi");
}

TEST_F(EditorSessionTest, DiscardReadsTheScriptAgain)
{
    session.selectScript(0);
    EXPECT_TRUE(session.discard());
    EXPECT_TRUE(port.questions.empty()) << "nothing to lose, nothing to ask";

    modify();
    // Answering no makes discard return false and touch nothing: the flag and the edited entry
    // both stay.
    port.answer = false;
    EXPECT_FALSE(session.discard());
    EXPECT_TRUE(session.modified());
    EXPECT_EQ(ws.Entries.back(), "[003]DEF");

    port.answer = true;
    EXPECT_TRUE(session.discard());
    EXPECT_EQ(port.questions, Lines(2, std::string(DiscardChanges)));
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(ws.CurrentPath, "old/a.ovl");
    EXPECT_EQ(ws.Entries.back(), "[002]DE");
    EXPECT_EQ(session.selectScript(1), EditorSession::Selection::Loaded);
}

TEST_F(EditorSessionTest, OpeningAPhraseTakesItsTextAndMark)
{
    writeFile("old/c.ovl", ScriptBuilder().bytes({0x08}).text("ab\ncd\n").build());
    session.start({});
    session.selectScript(2);
    ASSERT_EQ(ws.Entries.size(), 1u);

    // The line break that ends the text comes back as a last empty line.
    EXPECT_EQ(session.openPhrase(0), (Lines{"ab", "cd", ""}));
    EXPECT_EQ(session.openPhraseIndex(), 0);

    // Asking for -1 also closes the phrase that was open, so the commit after it has no target and
    // is refused.
    EXPECT_EQ(session.openPhrase(-1), std::nullopt);
    EXPECT_EQ(session.openPhraseIndex(), -1);
    EXPECT_NE(session.commitPhrase({"x"}), std::nullopt) << "no phrase is open";
}

TEST_F(EditorSessionTest, CommitTakesOnlyWhatTheCommitRuleTakes)
{
    session.selectScript(0);
    ASSERT_TRUE(session.openPhrase(0));
    // Each of these texts breaks one rule: four lines where three fit, 66 characters where 65 fit,
    // an empty line between two others. A refusal leaves the phrase open, so the next commit needs
    // no new openPhrase. The arrow relies on the refusal, since an accepted commit returns an
    // empty optional.
    EXPECT_EQ(session.commitPhrase({"a", "b", "c", "d"})->kind, RuleBreak::TooManyLines);
    EXPECT_EQ(session.commitPhrase({std::string(66, 'x')})->kind, RuleBreak::TooLong);
    EXPECT_EQ(session.commitPhrase({std::string(65, 'x'), "", "z"})->kind, RuleBreak::EmptyLine);
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(ws.Entries.front(), "[002]AB" + Sep + "C");

    // Committing the same text still counts as a change, though the entry comes out as it was.
    EXPECT_EQ(session.commitPhrase({"AB", "C"}), std::nullopt) << "unchanged";
    EXPECT_TRUE(session.modified());
    EXPECT_EQ(ws.Entries.front(), "[002]AB" + Sep + "C");
    // Exactly at both limits, 65 characters and three lines. The entry's number is then 65, the
    // length of the first line, not the 67 of all three.
    EXPECT_EQ(session.commitPhrase({std::string(65, 'x'), "y", "z"}), std::nullopt);
    EXPECT_EQ(ws.Entries.front(), "[065]" + std::string(65, 'x') + Sep + "y" + Sep + "z");
}

TEST_F(EditorSessionTest, CodePageSwitchTurnsFontCodesOnceAndSaysWhenNothingIsLeft)
{
    // With no script loaded the switch returns false and logs nothing, unlike a loaded script with
    // nothing left to turn, which logs NothingToTurn.
    EXPECT_FALSE(session.switchCodePage());
    EXPECT_FALSE(session.modified());
    EXPECT_TRUE(port.log.empty());

    session.selectScript(1);
    EXPECT_TRUE(session.switchCodePage());
    EXPECT_TRUE(session.modified());
    EXPECT_EQ(ws.Entries, Lines{"[002]\xC0\xE0"});

    // Pressed again, before and after Save: nothing changes, and Save stays as it was.
    for (const bool saved : {false, true}) {
        // In the first pass the turned phrase is still unsaved, so modified stays true. In the
        // second, Save has cleared the flag and the press must not set it again.
        if (saved) {
            ASSERT_EQ(session.save(), SaveOutcome::Saved);
        }
        port.log.clear();
        EXPECT_FALSE(session.switchCodePage());
        EXPECT_EQ(session.modified(), !saved);
        EXPECT_EQ(ws.Entries, Lines{"[002]\xC0\xE0"});
        EXPECT_EQ(port.log, Lines{std::string(NothingToTurn)});
    }
}

// A phrase in font codes opens in readable letters, and its OK turns the whole script
// first, so that no script ever holds both forms; a refused OK turns nothing.
TEST_F(EditorSessionTest, EditingAFontScriptTurnsItWholeFirst)
{
    for (const DemoScript& demo : demoScripts())
        writeFile("old/" + demo.fileName, demo.bytes);
    session.start({});
    for (int script = 0; script < int(session.scripts().size()); ++script) {
        if (session.scripts()[size_t(script)] == "a.ovl" || session.scripts()[size_t(script)] == "b.ovl")
            continue;
        ASSERT_EQ(session.selectScript(script), EditorSession::Selection::Loaded);
        ASSERT_EQ(scriptLetterForm(ws), LetterForm::Font) << session.scripts()[size_t(script)];
        const std::vector<std::string> entries = ws.Entries;
        // Only the last phrase is edited, yet the letter form of the whole script must change,
        // which shows the commit turning the phrases it does not write.
        const size_t last = ws.Entries.size() - 1;
        const auto lines = session.openPhrase(int(last));
        ASSERT_TRUE(lines);
        EXPECT_EQ(joinPhraseLines(*lines), DecodeGameText(entryText(entries[last])));

        ASSERT_NE(session.commitPhrase({std::string(66, 'x')}), std::nullopt);
        EXPECT_EQ(ws.Entries, entries) << "a refused OK turns nothing";

        port.log.clear();
        ASSERT_EQ(session.commitPhrase({"\xCF\xF0\xE8\xE2\xE5\xF2"}), std::nullopt); // Привет
        EXPECT_EQ(scriptLetterForm(ws), LetterForm::Windows1251) << session.scripts()[size_t(script)];
        EXPECT_EQ(port.log, Lines{std::string(TurnedBeforeCommit)});
        // Drops the edit so that the next selectScript loads straight away instead of asking about
        // unsaved changes.
        session.discard();
    }
}

TEST_F(EditorSessionTest, GenerateRefusesUnsavedChangesAndAMissingScript)
{
    EXPECT_EQ(session.generate(), std::nullopt);
    EXPECT_EQ(port.messages, Lines{std::string(NothingToGenerate)});

    session.selectScript(0);
    modify();
    port.messages.clear();
    EXPECT_EQ(session.generate(), std::nullopt);
    EXPECT_EQ(port.questions, Lines{std::string(GenerateWithChanges)});
    EXPECT_TRUE(session.modified());
    EXPECT_TRUE(QDir("new").isEmpty());
}

TEST_F(EditorSessionTest, OnlyASaveThatWroteClearsTheChanges)
{
    session.selectScript(0);
    modify();
    QFile::remove("old/a.ovl");
    QDir().rmdir("old");
    // Save asks before writing over a script that went missing since the load, and a no leaves the
    // flag and the entries as they were.
    port.answer = false;
    EXPECT_NE(session.save(), SaveOutcome::Saved);
    EXPECT_TRUE(session.modified());
    EXPECT_EQ(ws.Entries.back(), "[003]DEF");

    QDir().mkdir("old");
    port.answer = true; // to writing over a script that changed on disk since the load
    EXPECT_EQ(session.save(), SaveOutcome::Saved);
    EXPECT_FALSE(session.modified());
    EXPECT_EQ(ws.Entries.back(), "[003]DEF") << "loaded again from the saved file";
}

TEST_F(EditorSessionTest, EachFinishedStepSaysWhatItDid)
{
    session.selectScript(1);
    // The steps run in this order on one session, each building on the last: the second RUS finds
    // nothing because the first turned b.ovl's only phrase, and Save writes the committed "Hello"
    // that Generate then copies.
    const struct {
        const char* step;
        std::function<void()> act;
        std::string status;
    } steps[] = {
        {"RUS", [&] { session.switchCodePage(); },
         "RUS: 1 phrase turned from the game's font codes into Windows-1251 letters."},
        {"RUS again", [&] { session.switchCodePage(); }, std::string(NothingToTurn)},
        {"commit",
         [&] {
             ASSERT_TRUE(session.openPhrase(0));
             ASSERT_EQ(session.commitPhrase({"Hello"}), std::nullopt);
         },
         "Phrase 0 committed."},
        {"Save", [&] { session.save(); }, "Saved old/b.ovl, 21 bytes"},
        {"Generate", [&] { session.generate(); }, "Wrote new/b.ovl"},
    };
    for (const auto& step : steps) {
        step.act();
        ASSERT_FALSE(port.statuses.empty()) << step.step;
        EXPECT_EQ(port.statuses.back(), step.status) << step.step;
    }
    EXPECT_EQ(readBack("old/b.ovl").size(), 21u);

    ASSERT_TRUE(session.openPhrase(0));
    ASSERT_EQ(session.commitPhrase({"Hi"}), std::nullopt);
    QFile::remove("old/b.ovl");
    QDir().rmdir("old");
    port.answer = false; // keeps the script that went missing since the load
    EXPECT_NE(session.save(), SaveOutcome::Saved);
    EXPECT_EQ(port.statuses.back(), "Not saved: old/b.ovl is as it was.");
}

TEST_F(EditorSessionTest, GenerateAsksOnlyBeforeReplacingACopyChangedElsewhere)
{
    session.selectScript(0);
    const std::vector<uint8_t> elsewhere = {0x0A, 0x0B};
    // The cases build on each other: the Generate of the first leaves the copy that the second
    // finds.
    const struct {
        const char* before;
        std::function<void()> arrange;
        bool asks;
    } cases[] = {
        {"no copy in new/", [] { QFile::remove("new/a.ovl"); }, false},
        {"the copy this editor wrote", [] {}, false},
        {"the same bytes, written by someone else", [] {}, false},
        {"a copy changed elsewhere", [&] { writeFile("new/a.ovl", elsewhere); }, true},
    };
    for (const auto& c : cases) {
        c.arrange();
        port.questions.clear();
        // The answer stands at no even where no question is expected, so a case that asked by
        // mistake would fail to generate as well.
        port.answer = false;
        const std::vector<uint8_t> onDisk = fileExists("new/a.ovl") ? readBack("new/a.ovl") : std::vector<uint8_t>{};
        const std::optional<GenerateResult> outcome = session.generate();
        EXPECT_EQ(port.questions.size(), c.asks ? 1u : 0u) << c.before;
        if (c.asks) {
            EXPECT_FALSE(outcome.has_value()) << c.before;
            EXPECT_EQ(readBack("new/a.ovl"), onDisk) << c.before << ": kept when the answer is no";
            EXPECT_EQ(port.statuses.back(), "Not generated: new/a.ovl is as it was.");
            port.answer = true;
            EXPECT_EQ(session.generate()->outcome, GenerateOutcome::Generated) << c.before;
        } else {
            EXPECT_EQ(outcome->outcome, GenerateOutcome::Generated) << c.before;
        }
        EXPECT_EQ(readBack("new/a.ovl"), readBack("old/a.ovl")) << c.before;
    }
}

TEST_F(EditorSessionTest, ClosingAsksOnlyWhenChangesWouldBeLost)
{
    session.selectScript(0);
    EXPECT_TRUE(session.mayClose());
    EXPECT_TRUE(port.questions.empty());

    modify();
    // Cancel keeps the changes, so the next mayClose still has something to ask about and the
    // question is recorded twice.
    port.saveChoice = SaveChoice::Cancel;
    EXPECT_FALSE(session.mayClose());
    port.saveChoice = SaveChoice::Discard;
    EXPECT_TRUE(session.mayClose());
    EXPECT_EQ(port.questions, (Lines(2, std::string(CloseWithChanges))));
}

} // namespace
} // namespace velmora::testing
