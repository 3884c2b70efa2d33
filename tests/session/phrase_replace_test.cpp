// Replace across the script's phrases: the preview in readable letters, then each
// change through the one commit rule, the refused ones skipped with their reasons,
// and the whole replace one step of the history.

#include <gtest/gtest.h>

#include "edit/code_page_switch.h"
#include "edit/phrase_commit.h"
#include "format/phrase_entry.h"
#include "session/editor_session.h"
#include "session/phrase_replace.h"
#include "support/commit_cases.h"
#include "support/loaded_script.h"
#include "support/original_scripts.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"
#include "workspace/script_letters.h"

namespace velmora::testing {
namespace {

using Lines = std::vector<std::string>;

std::vector<size_t> indicesOf(const std::vector<ReplaceChange>& changes)
{
    std::vector<size_t> indices;
    for (const ReplaceChange& change : changes)
        indices.push_back(change.index);
    return indices;
}

TEST(ReplacePreview, ShowsEachChangeInReadableLettersAsItWillBeCommitted)
{
    // "яблоко упало", "Кай: здравствуй", "..." in the game's font codes.
    const LoadedScript script = loadImage(gameScript());
    const Lines loaded = script.ws.Entries;
    const auto w = [](std::string_view utf8) { return windows1251Text(utf8); };
    const struct {
        const char* find;
        const char* with;
        SearchOptions options;
        std::vector<ReplaceChange> changes;
    } cases[] = {
        {"КАЙ", "Гость", {}, {{1, w("Кай: здравствуй"), w("Гость: здравствуй")}}},
        {"о", "0", {}, {{0, w("яблоко упало"), w("ябл0к0 упал0")}}},
        {"кай", "«Гость»", {}, {{1, w("Кай: здравствуй"), w("\"Гость\": здравствуй")}}}, // marks in plain forms
        {"кай", "Кай", {}, {}},                                                          // no change
        {"...", "•", {}, {{2, "...", "\x95"}}}, // kept out at the commit: shown as asked
        {"", "x", {}, {}},
        {"ЁЛКА", "x", {.yoAsYe = true}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<ReplaceChange> changes = previewReplace(script.ws, w(c.find), w(c.with), c.options);
        ASSERT_EQ(indicesOf(changes), indicesOf(c.changes)) << c.find;
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].before, c.changes[i].before) << c.find;
            EXPECT_EQ(changes[i].after, c.changes[i].after) << c.find;
        }
    }
    EXPECT_EQ(script.ws.Entries, loaded) << "a preview changes nothing";
}

// Changes the rule takes go in; the rest come back with the reason the rule gives
// for each alone, whether it is told from the lines or from the saved script.
TEST(ReplaceApply, TakesWhatTheRuleTakesAndSkipsTheRestWithTheirReasons)
{
    Workspace ws = loadImage(commitCaseScript()).ws;
    std::vector<ReplaceChange> changes;
    for (const auto& [find, with] : std::vector<std::pair<std::string, std::string>>{
             {"hello", "Hi"}, {"bye", std::string(66, 'x')}, {"ends\x7F", "Ends"}}) {
        for (ReplaceChange& change : previewReplace(ws, find, with))
            changes.push_back(std::move(change));
    }
    ASSERT_EQ(indicesOf(changes), (std::vector<size_t>{2, 3, 4}));
    Workspace alone = ws;
    ASSERT_EQ(commitEdit(alone, PhraseEdit{2, {"Hi", "there"}}), std::nullopt);

    const ReplaceOutcome outcome = applyReplace(ws, changes);
    EXPECT_EQ(outcome.replaced, (std::vector<size_t>{2}));
    EXPECT_FALSE(outcome.turned);
    ASSERT_EQ(outcome.refused.size(), 2u);
    for (const ReplaceRefusal& refused : outcome.refused) {
        Workspace fresh = loadImage(commitCaseScript()).ws;
        const auto& change = changes[refused.index - 2];
        const std::optional<CommitRefusal> rule =
            commitEdit(fresh, PhraseEdit{change.index, splitPhraseLines(change.after)});
        ASSERT_TRUE(rule) << refused.index;
        EXPECT_EQ(refused.reason, rule->reason) << refused.index;
    }
    EXPECT_EQ(outcome.refused[0].index, 3u);
    EXPECT_EQ(outcome.refused[1].index, 4u);
    EXPECT_EQ(ws.Entries, alone.Entries);
    EXPECT_EQ(ws.AddressTable, alone.AddressTable);
    EXPECT_EQ(ws.PhraseOffsets, alone.PhraseOffsets);
}

// A replace that leaves a phrase of white space only is refused as the dialog refuses it.
TEST(ReplaceApply, RefusesAPhraseOfSpacesOnly)
{
    Workspace ws = loadImage(commitCaseScript()).ws;
    const Lines loaded = ws.Entries;
    const std::vector<ReplaceChange> changes = previewReplace(ws, "bye", "\t\xA0");
    ASSERT_EQ(indicesOf(changes), (std::vector<size_t>{3}));
    const ReplaceOutcome outcome = applyReplace(ws, changes);
    EXPECT_TRUE(outcome.replaced.empty());
    ASSERT_EQ(outcome.refused.size(), 1u);
    EXPECT_EQ(outcome.refused[0].reason, SpacesOnly);
    EXPECT_EQ(ws.Entries, loaded);
}

class SessionReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile("old/a.ovl", ScriptBuilder()
                                   .text(gameFontText("яблоко упало") + "\x01" + gameFontText("Кай: здравствуй") +
                                         "\x01...\x01" + gameFontText("Пока"))
                                   .bytes({0x00, 0x0B, 0x36})
                                   .address("end")
                                   .label("end")
                                   .bytes({0x0F})
                                   .build());
        session.start({});
        ASSERT_EQ(session.selectScript(0), EditorSession::Selection::Loaded);
        loaded = ws.Entries;
        loadedWords = ws.AddressTable;
    }

    std::vector<ReplaceChange> preview(std::string_view find, std::string_view with)
    {
        return session.previewReplace(windows1251Text(find), windows1251Text(with));
    }

    ScratchFolder folder{ScratchFolder::NewFolder::Made};
    Workspace ws;
    RecordingPort port;
    EditorSession session{ws, port};
    Lines loaded;
    std::vector<uint16_t> loadedWords;
};

TEST_F(SessionReplace, TheWholeReplaceIsOneStepAndTurnsTheScriptFirst)
{
    std::vector<ReplaceChange> changes = preview("упало", "упало вниз");
    for (ReplaceChange& change : preview("а", "a")) // Latin for Cyrillic, in two phrases
        changes.push_back(std::move(change));
    changes.push_back({3, windows1251Text("Нет"), "Hi"}); // the phrase reads otherwise now
    changes.push_back({2, "...", "\x95"});                // a bullet: the game's font has none

    // Tried first, as a preview shows it: the same verdicts, and nothing changed.
    const ReplaceOutcome tried = session.tryReplace(changes);
    EXPECT_EQ(ws.Entries, loaded);
    EXPECT_FALSE(session.modified());

    const ReplaceOutcome outcome = session.replace(changes);
    EXPECT_EQ(tried.replaced, outcome.replaced);
    ASSERT_EQ(tried.refused.size(), outcome.refused.size());
    for (size_t i = 0; i < tried.refused.size(); ++i)
        EXPECT_EQ(tried.refused[i].reason, outcome.refused[i].reason);
    EXPECT_TRUE(outcome.turned);
    // The first change to phrase 0 is taken; the second, made from the same text, is stale then.
    EXPECT_EQ(outcome.replaced, (std::vector<size_t>{0, 1, 3}));
    ASSERT_EQ(outcome.refused.size(), 3u);
    EXPECT_EQ(outcome.refused[0].index, 0u);
    EXPECT_EQ(outcome.refused[0].reason, "the phrase changed since the preview");
    EXPECT_EQ(outcome.refused[1].index, 2u);
    EXPECT_EQ(outcome.refused[1].reason, keptOutText({0x95}));
    EXPECT_EQ(outcome.refused[2].index, 3u);
    EXPECT_EQ(outcome.refused[2].reason, "the phrase changed since the preview");
    EXPECT_EQ(entryText(ws.Entries[0]), windows1251Text("яблоко упало вниз"));
    EXPECT_EQ(entryText(ws.Entries[1]), windows1251Text("Кaй: здрaвствуй"));
    EXPECT_NE(ws.AddressTable, loadedWords);
    EXPECT_EQ(port.log.back(), TurnedBeforeCommit);

    EXPECT_EQ(session.undoDescription(), "the replace in 3 phrases");
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(ws.Entries, loaded) << "one undo takes back the replace and the turn";
    EXPECT_EQ(ws.AddressTable, loadedWords);
    EXPECT_FALSE(session.modified());
    ASSERT_TRUE(session.redo());
    EXPECT_EQ(entryText(ws.Entries[0]), windows1251Text("яблоко упало вниз"));
}

TEST_F(SessionReplace, AReplaceWhollyRefusedChangesNothing)
{
    const std::vector<ReplaceChange> changes = preview("пока", std::string(70, 'x'));
    ASSERT_EQ(changes.size(), 1u);
    const ReplaceOutcome outcome = session.replace(changes);
    EXPECT_TRUE(outcome.replaced.empty());
    EXPECT_FALSE(outcome.turned);
    ASSERT_EQ(outcome.refused.size(), 1u);
    EXPECT_EQ(ws.Entries, loaded);
    EXPECT_FALSE(session.modified());
    EXPECT_FALSE(session.canUndo());
}

} // namespace
} // namespace velmora::testing
