// Find and the filters: phrases found in their original and their translation in
// readable letters, without regard to case; the phrases left to translate; the
// phrases with problems.

#include <gtest/gtest.h>

#include "format/phrase_entry.h"
#include "session/editor_session.h"
#include "session/phrase_filters.h"
#include "session/phrase_search.h"
#include "support/loaded_script.h"
#include "support/original_scripts.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"
#include "workspace/script_letters.h"

namespace velmora::testing {
namespace {

using Indices = std::vector<size_t>;

TEST(SearchFold, MakesEveryCapitalOfTheCodePageSmallAndYoYeOnlyWhenAsked)
{
    const std::string capitals = windows1251Text("HELLO АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ЎЄЇІҐ");
    const std::string small = windows1251Text("hello абвгдеёжзийклмнопрстуфхцчшщъыьэюя ўєїіґ");
    EXPECT_EQ(foldForSearch(capitals), small);
    EXPECT_EQ(foldForSearch(small), small);
    EXPECT_EQ(foldForSearch(windows1251Text("Ёж ёж"), {.yoAsYe = true}), windows1251Text("еж еж"));
    // Bytes that are no letter stay as they are, one for one.
    const std::string others = "#@1?\x7F\x98\x01" + windows1251Text("«№»");
    EXPECT_EQ(foldForSearch(others), others);
}

// gameScript in old/, its original kept in orig/ on the load: "яблоко упало",
// "Кай: здравствуй" and "..." in the game's font codes.
class PhraseSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile("old/a.ovl", gameScript());
        session.start({});
        ASSERT_EQ(session.selectScript(0), EditorSession::Selection::Loaded);
        ASSERT_NE(session.original(), nullptr);
    }

    Indices find(std::string_view utf8, SearchOptions options = {})
    {
        return session.findPhrases(windows1251Text(utf8), options);
    }

    ScratchFolder folder{ScratchFolder::NewFolder::Made};
    Workspace ws;
    RecordingPort port;
    EditorSession session{ws, port};
};

TEST_F(PhraseSearchTest, FindsInReadableLettersWithoutRegardToCase)
{
    const struct {
        const char* query;
        SearchOptions options;
        Indices inFontCodes; // as loaded
        Indices translated;  // phrase 1 "Kai: Hello, ёлка" after the commit, the script turned
    } cases[] = {
        {"КАЙ", {}, {1}, {1}}, // the original holds it still
        {"кай: здрав", {}, {1}, {1}},
        {"ЯБЛОКО", {}, {0}, {0}},
        {"о", {}, {0}, {0}},
        {"а", {}, {0, 1}, {0, 1}},
        {"kai: hello", {}, {}, {1}},
        {"ЕЛКА", {}, {}, {}},
        {"ЕЛКА", {.yoAsYe = true}, {}, {1}},
        {"ёлка", {}, {}, {1}},
        {"...", {}, {2}, {2}},
        {"", {}, {}, {}},
        {"нет такого", {}, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(c.query, c.options), c.inFontCodes) << c.query;

    ASSERT_TRUE(session.openPhrase(1));
    ASSERT_EQ(session.commitPhrase({windows1251Text("Kai: Hello, ёлка")}), std::nullopt);
    ASSERT_EQ(scriptLetterForm(ws), LetterForm::Windows1251);
    for (const auto& c : cases)
        EXPECT_EQ(find(c.query, c.options), c.translated) << c.query << ", translated";
}

TEST_F(PhraseSearchTest, WithoutAnOriginalOnlyTheScriptsTextsAreSearched)
{
    ASSERT_TRUE(session.openPhrase(1));
    ASSERT_EQ(session.commitPhrase({"Kai: hello"}), std::nullopt);
    EXPECT_EQ(findPhrases(ws, nullptr, windows1251Text("здравствуй")), Indices{});
    EXPECT_EQ(findPhrases(ws, nullptr, "HELLO"), Indices{1});
    EXPECT_EQ(findPhrases(ws, session.original(), windows1251Text("здравствуй")), Indices{1});
}

TEST_F(PhraseSearchTest, UntranslatedPhrasesAgreeWithTheProgressCounts)
{
    const auto agree = [&](const char* when) {
        const TranslationProgress progress = session.progress();
        EXPECT_EQ(session.untranslatedPhrases().size(), progress.translatable - progress.translated) << when;
    };
    // "..." has no letters: it never needs a translation.
    EXPECT_EQ(session.untranslatedPhrases(), (Indices{0, 1}));
    agree("loaded");
    ASSERT_TRUE(session.switchCodePage());
    EXPECT_EQ(session.untranslatedPhrases(), (Indices{0, 1})) << "decoded is not translated";
    ASSERT_TRUE(session.openPhrase(1));
    ASSERT_EQ(session.commitPhrase({"Kai: hello"}), std::nullopt);
    EXPECT_EQ(session.untranslatedPhrases(), (Indices{0}));
    agree("translated");
    // Without an original, the phrases with letters of the script itself.
    EXPECT_EQ(untranslatedPhrases(ws, nullptr), (Indices{0}));
}

// The window marks the log line beside the selected phrase: the line the load wrote
// for it, which later lines of the session do not move.
TEST_F(PhraseSearchTest, TheLogLineOfAPhraseIsTheLineTheLoadWroteForIt)
{
    const std::vector<std::string> loaded = ws.Entries;
    ASSERT_TRUE(session.switchCodePage());
    ASSERT_TRUE(session.openPhrase(1));
    ASSERT_EQ(session.commitPhrase({"Kai: hello"}), std::nullopt);
    for (int i = 0; i < 3; ++i) {
        const std::optional<size_t> line = session.logLineOf(i);
        ASSERT_TRUE(line) << i;
        ASSERT_LT(*line, port.log.size());
        EXPECT_EQ(port.log[*line], "\ttext = " + std::string(entryText(loaded[size_t(i)]))) << i;
    }
    EXPECT_EQ(session.logLineOf(3), std::nullopt);
    EXPECT_EQ(session.logLineOf(-1), std::nullopt);
}

TEST(PhraseProblems, NamesWhatBreaksTheDialogsLimitsOrWhatTheGameDrawsOtherwise)
{
    // A mixed script: Windows-1251 phrases, and a font phrase whose "#" is the font's щ.
    const std::string runs = windows1251Text("щи #1") + "\x01" + "a\nb\nc\nd\x01" + std::string(66, 'x') + "\x01" +
                             windows1251Text("цитата «тут»") + "\x01" + gameFontText("щы") + "\x01" +
                             windows1251Text("всё хорошо") + "\x01" + std::string(65, 'y') + "\nz\n";
    const LoadedScript script = loadImage(
        ScriptBuilder().menu({{{1, "Yes\x7FNo"}, {2, "A\nB"}, {3, "Fine"}}}).text(runs).bytes({0x00}).build());
    ASSERT_TRUE(script.result.complete());
    ASSERT_EQ(script.ws.Entries.size(), 10u);
    ASSERT_EQ(scriptLetterForm(script.ws), LetterForm::Mixed);

    const struct {
        size_t index;
        std::string problem;
    } expected[] = {
        {1, "holds the control byte 0x0A"},
        {3, "holds \"#\" or \"@\", which the game draws as щ and ъ"},
        {4, "4 lines"},
        {5, "line 1 has 66 characters"},
        {6, "holds « (0xAB), which the game draws as Ё"},
        {6, "holds » (0xBB), which the game draws as Х"},
    };
    const std::vector<PhraseProblem> problems = phraseProblems(script.ws);
    ASSERT_EQ(problems.size(), std::size(expected));
    for (size_t i = 0; i < problems.size(); ++i) {
        EXPECT_EQ(problems[i].index, expected[i].index) << i;
        EXPECT_EQ(problems[i].problem, expected[i].problem) << i;
    }
    EXPECT_EQ(problemPhrases(script.ws), (Indices{1, 3, 4, 5, 6}));
}

} // namespace
} // namespace velmora::testing
