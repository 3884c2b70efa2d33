// The game's originals in the editor's session: orig/ kept on the first load and
// before the first Save, never overwritten, and each phrase's state through RUS, an
// edit, a revert and a Save.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>

#include "format/game_text.h"
#include "session/editor_session.h"
#include "session/original_cache.h"
#include "session/script_progress.h"
#include "support/scratch_folder.h"
#include "support/original_scripts.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"
#include "workspace/script_letters.h"

namespace velmora::testing {
namespace {

using States = std::vector<PhraseState>;
// As the tests below pin them: Untouched is a phrase as the game has it, Decoded one that RUS
// merely turned, Translated one whose text differs from the original, Unknown one with no original
// to hold it against.
constexpr PhraseState Untouched = PhraseState::Untouched;
constexpr PhraseState Decoded = PhraseState::Decoded;
constexpr PhraseState Translated = PhraseState::Translated;
constexpr PhraseState Unknown = PhraseState::Unknown;

// Counts lines, not occurrences: a matching line adds 1 however often the text stands in it. Only
// what the port's log holds at the moment of the call is seen.
size_t linesHolding(const RecordingPort& port, std::string_view text)
{
    size_t count = 0;
    for (const std::string& line : port.log)
        count += line.find(text) != std::string::npos;
    return count;
}

// Nothing is started here, because a test has to put its scripts, and sometimes orig/, on disk
// before start and the first load.
class SessionOriginals : public ::testing::Test {
protected:
    ScratchFolder folder;
    Workspace ws;
    RecordingPort port;
    EditorSession session{ws, port};
};

TEST_F(SessionOriginals, StatesThroughRusAnEditARevertAndASave)
{
    writeFile("old/a.ovl", gameScript());
    session.start({});
    session.selectScript(0);
    ASSERT_EQ(readBack("orig/a.ovl"), gameScript()) << "kept on the first load";

    const auto revert = [&](int index) { ASSERT_EQ(session.revertPhrase(index), std::nullopt); };
    // Each row starts from the state the one before left. The third phrase is "...", which has no
    // letters for RUS to turn, so it stays Untouched throughout. The revert ends in Decoded, not
    // Untouched, because the script's letters are Windows-1251 by then.
    const struct {
        const char* step;
        std::function<void()> act;
        States states;
    } steps[] = {
        {"loaded", [] {}, {Untouched, Untouched, Untouched}},
        {"RUS", [&] { ASSERT_TRUE(session.switchCodePage()); }, {Decoded, Decoded, Untouched}},
        {"edit",
         [&] {
             ASSERT_TRUE(session.openPhrase(1));
             ASSERT_EQ(session.commitPhrase({windows1251Text("Кай: привет")}), std::nullopt);
         },
         {Decoded, Translated, Untouched}},
        {"Save", [&] { ASSERT_EQ(session.save(), SaveOutcome::Saved); }, {Decoded, Translated, Untouched}},
        {"revert in Windows-1251", [&] { revert(1); }, {Decoded, Decoded, Untouched}},
        {"Save after revert", [&] { ASSERT_EQ(session.save(), SaveOutcome::Saved); }, {Decoded, Decoded, Untouched}},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(session.phraseStates(), step.states) << step.step;
        EXPECT_EQ(readBack("orig/a.ovl"), gameScript()) << step.step << ": never overwritten";
    }
    // Saved, the leading я is 0xA4 again, and still what RUS and Save make of the original.
    EXPECT_EQ(static_cast<unsigned char>(ws.Entries[0][5]), 0xA4);
    EXPECT_EQ(linesHolding(port, "No original kept"), 0u);
}

TEST_F(SessionOriginals, ARevertInAFontScriptGivesTheGamesBytesBack)
{
    // Translated elsewhere without RUS: the script's letters are still font codes.
    writeFile("old/a.ovl", translatedElsewhere());
    QDir().mkpath("orig");
    // The original has to be there before the first load, which could otherwise keep the
    // translated script as the original.
    writeFile("orig/a.ovl", gameScript());
    session.start({});
    session.selectScript(0);
    ASSERT_EQ(session.phraseStates(), (States{Untouched, Translated, Untouched}));

    // The script is still in font codes, so the phrase gets the game's own bytes back and becomes
    // Untouched rather than Decoded.
    ASSERT_EQ(session.revertPhrase(1), std::nullopt);
    EXPECT_EQ(session.phraseStates(), (States{Untouched, Untouched, Untouched}));
    // The phrases now equal the original, but old/a.ovl still holds the translation, so there is
    // something to save.
    EXPECT_TRUE(session.modified());
    ASSERT_EQ(session.save(), SaveOutcome::Saved);
    EXPECT_EQ(readBack("old/a.ovl"), gameScript());
}

// The Edit Phrase dialog shows the original of the phrase it holds as RUS would turn
// it, whatever the script's letters now, and nothing where no original can be held
// against the script.
TEST_F(SessionOriginals, TheOpenPhrasesOriginalInReadableLetters)
{
    using Lines = std::optional<std::vector<std::string>>;
    writeFile("old/a.ovl", translatedElsewhere());
    QDir().mkpath("orig");
    writeFile("orig/a.ovl", gameScript());
    writeFile("old/b.ovl", typedScript());
    writeFile("old/c.ovl", gameScript());
    // One phrase against the three of c.ovl, so no phrase is paired with an original, not even
    // phrase 0.
    writeFile("orig/c.ovl", ScriptBuilder().text(gameFontText("другое")).bytes({0x00}).build());
    // No original is written for d.ovl: its first load keeps one.
    writeFile("old/d.ovl", ScriptBuilder().text(gameFontText("Кай\nпривет")).bytes({0x00}).build());
    session.start({});
    EXPECT_EQ(session.openPhraseOriginal(), Lines()) << "no phrase open";

    // The script number is the place in the sorted list, from 0 for a.ovl to 3 for d.ovl. Nothing
    // is kept for b.ovl, as its letters are Windows-1251 already.
    const struct {
        const char* name;
        int script;
        int phrase;
        Lines original;
    } cases[] = {
        {"a leading я", 0, 0, {{windows1251Text("яблоко упало")}}},
        {"translated elsewhere", 0, 1, {{windows1251Text("Кай: здравствуй")}}},
        {"no Cyrillic", 0, 2, {{"..."}}},
        {"no original", 1, 0, Lines()},
        {"the phrase counts differ", 2, 0, Lines()},
        {"two lines", 3, 0, {{windows1251Text("Кай"), windows1251Text("привет")}}},
    };
    for (const auto& c : cases) {
        session.selectScript(c.script);
        ASSERT_TRUE(session.openPhrase(c.phrase)) << c.name;
        EXPECT_EQ(session.openPhraseOriginal(), c.original) << c.name;
    }

    // Committed, the phrase still has the game's phrase as its original.
    session.selectScript(0);
    ASSERT_TRUE(session.openPhrase(1));
    ASSERT_EQ(session.commitPhrase({windows1251Text("Кай: привет")}), std::nullopt);
    // The commit turned the script and changed the phrase, yet the original comes from orig/ and
    // reads the same as before.
    ASSERT_TRUE(session.openPhrase(1));
    EXPECT_EQ(session.openPhraseOriginal(), Lines({windows1251Text("Кай: здравствуй")}));
}

// The phrase a neighbour key of the Edit Phrase dialog leads to: the next untranslated
// one skips a phrase without letters and one translated already.
TEST_F(SessionOriginals, TheNeighboursOfAPhrase)
{
    // Four phrases parted by \x01: 0, 2 and 3 have Cyrillic letters, while 1 is "..." and does not
    // count as untranslated.
    writeFile("old/a.ovl",
              ScriptBuilder()
                  .text(gameFontText("да") + "\x01...\x01" + gameFontText("нет") + "\x01" + gameFontText("привет"))
                  .bytes({0x00})
                  .build());
    session.start({});
    session.selectScript(0);
    ASSERT_EQ(ws.Entries.size(), 4u);
    const auto translate = [&](int index) {
        ASSERT_TRUE(session.openPhrase(index));
        ASSERT_EQ(session.commitPhrase({"translated"}), std::nullopt);
    };

    const std::optional<int> none;
    // The rows share one session, so phrase 2 stays translated for the last row. From 0 the search
    // skips "..." and gives 2, then 3 once 2 is translated. It does not wrap: from 3 it finds
    // nothing, though phrase 0 is still untranslated. A start of -1 or 4 leads nowhere, not to the
    // nearest end.
    const struct {
        const char* name;
        std::function<void()> before;
        int from;
        PhraseStep step;
        std::optional<int> to;
    } cases[] = {
        {"next", [] {}, 0, PhraseStep::Next, 1},
        {"next of the last", [] {}, 3, PhraseStep::Next, none},
        {"previous", [] {}, 2, PhraseStep::Previous, 1},
        {"previous of the first", [] {}, 0, PhraseStep::Previous, none},
        {"no phrase", [] {}, -1, PhraseStep::Next, none},
        {"past the end", [] {}, 4, PhraseStep::Previous, none},
        {"untranslated past one without letters", [] {}, 0, PhraseStep::NextUntranslated, 2},
        {"untranslated past one translated", [&] { translate(2); }, 0, PhraseStep::NextUntranslated, 3},
        {"no untranslated left below", [] {}, 3, PhraseStep::NextUntranslated, none},
    };
    for (const auto& c : cases) {
        c.before();
        EXPECT_EQ(session.neighbourPhrase(c.from, c.step), c.to) << c.name;
    }
}

TEST_F(SessionOriginals, KeptBeforeTheFirstSaveWhenItWentMissingAfterTheLoad)
{
    writeFile("old/a.ovl", gameScript());
    session.start({});
    session.selectScript(0);
    // Gone after the load, so only Save can bring it back. Save must take the copy before it
    // writes, because afterwards old/a.ovl holds the letters RUS turned.
    QFile::remove("orig/a.ovl");
    ASSERT_TRUE(session.switchCodePage());
    ASSERT_EQ(session.save(), SaveOutcome::Saved);
    EXPECT_EQ(readBack("orig/a.ovl"), gameScript());
}

TEST_F(SessionOriginals, AnOriginalThereIsNeverOverwritten)
{
    // A team's original that differs from old/: kept, whatever the session does.
    const std::vector<uint8_t> teams = ScriptBuilder().text(gameFontText("другое")).bytes({0x00}).build();
    writeFile("old/a.ovl", gameScript());
    QDir().mkpath("orig");
    writeFile("orig/a.ovl", teams);
    session.start({});
    session.selectScript(0);
    ASSERT_TRUE(session.switchCodePage());
    ASSERT_EQ(session.save(), SaveOutcome::Saved);
    session.discard();
    EXPECT_EQ(readBack("orig/a.ovl"), teams);
    EXPECT_EQ(session.phraseStates(), (States{Unknown, Unknown, Unknown})) << "the phrase counts differ";
}

TEST_F(SessionOriginals, ALinkThatLeadsNowhereIsNotFollowedOutOfOrig)
{
    writeFile("old/a.ovl", gameScript());
    QDir().mkpath("orig");
    // The target is relative to orig/, so it means elsewhere.ovl beside that folder. The link is
    // there but its target is not, and a copy written through it would create the file that the
    // check below looks for.
    ASSERT_TRUE(QFile::link("../elsewhere.ovl", "orig/a.ovl"));
    session.start({});
    session.selectScript(0);
    EXPECT_TRUE(ws.Loaded());
    EXPECT_FALSE(fileExists("elsewhere.ovl"));
    EXPECT_EQ(linesHolding(port, "No original kept for a.ovl: orig/a.ovl: is not a file"), 1u);
}

TEST_F(SessionOriginals, AScriptInWindows1251LettersGetsNoOriginalAndIsToldOnce)
{
    writeFile("old/a.ovl", gameScript());
    writeFile("old/b.ovl", typedScript());
    session.start({});
    // Each load clears the log pane: the lines are counted load by load.
    size_t told = 0;
    const auto count = [&] {
        told += linesHolding(port, "No original kept for b.ovl: its letters are already Windows-1251");
    };
    // a.ovl comes between the two loads of b.ovl because selecting the loaded script again reads
    // nothing. The second load of b.ovl must add no line.
    for (int pick : {1, 0, 1}) {
        session.selectScript(pick);
        count();
        EXPECT_EQ(session.phraseStates(), States(ws.Entries.size(), pick == 0 ? Untouched : Unknown));
    }
    ASSERT_TRUE(session.openPhrase(0));
    ASSERT_EQ(session.commitPhrase({"changed"}), std::nullopt);
    // Save is another moment at which the session could tell; clearing first keeps earlier lines
    // from being counted again.
    port.clearLog();
    ASSERT_EQ(session.save(), SaveOutcome::Saved);
    count();

    EXPECT_FALSE(fileExists("orig/b.ovl"));
    EXPECT_EQ(told, 1u);
    const std::optional<CommitRefusal> refused = session.revertPhrase(0);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->reason.find("no original"), std::string::npos) << refused->reason;
}

TEST_F(SessionOriginals, TheGridRowsAndTheCountsFollowTheTranslation)
{
    writeFile("old/a.ovl", gameScript());
    writeFile("old/b.ovl", typedScript());
    session.start({});
    session.selectScript(0);
    // Taken while the script is still as the game has it, so it can serve as the expected original
    // after the edit too.
    const std::vector<std::string> originals = readablePhrases(ws);
    const auto progressIs = [](const TranslationProgress& progress, size_t translated, size_t translatable) {
        return progress.translated == translated && progress.translatable == translatable;
    };
    std::vector<PhraseRow> rows = session.phraseRows();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].original, originals[i]) << "in readable letters, before RUS too";
        EXPECT_EQ(rows[i].text, originals[i]);
        EXPECT_EQ(rows[i].state, Untouched);
        EXPECT_TRUE(rows[i].problems.empty());
    }
    EXPECT_TRUE(rows[0].needsTranslation && rows[1].needsTranslation && !rows[2].needsTranslation);
    // Two of the three phrases can be translated; "..." is left out of the total.
    EXPECT_TRUE(progressIs(session.progress(), 0, 2));

    ASSERT_TRUE(session.openPhrase(1));
    ASSERT_EQ(session.commitPhrase({windows1251Text("Кай: #1"), "second line"}), std::nullopt);
    rows = session.phraseRows();
    EXPECT_EQ(rows[1].text, windows1251Text("Кай: #1") + LineSeparator + "second line");
    EXPECT_EQ(rows[1].original, originals[1]);
    // Lengths count Windows-1251 characters, one byte each: "Кай: #1" is three letters, a colon, a
    // space and two signs, 7 in all, and "second line" is 11.
    EXPECT_EQ(rows[1].lineLengths, (std::vector<size_t>{7, 11}));
    EXPECT_EQ(rows[1].state, Translated);
    // The "#" was no reason to refuse the commit: it is only reported in the row, and the phrase
    // still counts as translated in the progress below.
    ASSERT_EQ(rows[1].problems.size(), 1u);
    EXPECT_NE(rows[1].problems[0].find("\"#\" or \"@\""), std::string::npos) << rows[1].problems[0];
    EXPECT_EQ(rows[0].state, Decoded) << "the commit turned the script";
    EXPECT_TRUE(progressIs(session.progress(), 1, 2));

    ASSERT_EQ(session.save(), SaveOutcome::Saved);
    const std::optional<TranslationProgress> saved = scriptProgress("a.ovl");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(progressIs(*saved, 1, 2)) << "read from the file as the script list counts it";
    // A script that cannot be found gives no value, which a caller can tell from a count of 0 of
    // 0.
    EXPECT_EQ(scriptProgress("missing.ovl"), std::nullopt);

    session.selectScript(1);
    rows = session.phraseRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].original, std::nullopt);
    EXPECT_EQ(rows[0].state, Unknown);
    EXPECT_TRUE(progressIs(session.progress(), 0, 1)) << "letters of its own, nothing to hold them against";
}

TEST_F(SessionOriginals, AnOriginalIsMadeAgainOnlyWhenItsFileChanged)
{
    QDir().mkdir("orig");
    writeFile("orig/a.ovl", gameScript());
    OriginalCache cache;
    const std::shared_ptr<const ScriptOriginal> first = cache.read("a.ovl");
    ASSERT_TRUE(first);
    // Compares the pointers, so it holds only if the cache hands out the same object, not an equal
    // one made afresh.
    EXPECT_EQ(cache.read("a.ovl"), first) << "the same bytes: the original already made";

    writeFile("orig/a.ovl", plainScript());
    const std::shared_ptr<const ScriptOriginal> changed = cache.read("a.ovl");
    ASSERT_TRUE(changed);
    // The test's own pointer keeps the earlier original alive, so it can be read after the cache
    // has moved on to the changed file.
    EXPECT_NE(changed->entries, first->entries);
    EXPECT_EQ(changed->entries, originalOf(plainScript())->entries);

    QFile::remove("orig/a.ovl");
    // A removed file gives null, not the original remembered from before.
    EXPECT_EQ(cache.read("a.ovl"), nullptr);
    EXPECT_EQ(cache.read("../a.ovl"), nullptr);
}

} // namespace
} // namespace velmora::testing
