// The game's memory: suggestions for a phrase from every translated phrase of the game
// and the memories of tm/, scored by their words with the words that differ marked,
// the open script's unsaved commits among them; the fill's plan for an original
// translated in one way, in two, and in another kind; the consistency groups.

#include <gtest/gtest.h>

#include <QDir>

#include <filesystem>
#include <map>

#include "exchange/game_memory_load.h"
#include "format/windows1251.h"
#include "load/load_script.h"
#include "project/game_translations.h"
#include "project/memory_index.h"
#include "project/open_script_memory.h"
#include "project/phrase_fill.h"
#include "project/translation_consistency.h"
#include "support/project_scripts.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"

namespace velmora::testing {
namespace {

using Texts = std::vector<std::string>;

// Writes small game folders, originals in orig/ and current scripts in old/, reads them into a
// game memory and compares suggestions, fill plans and consistency groups as readable text. The
// memory is built from what is on disk when it is asked for, so a test writes its scripts first;
// an open script's unsaved commits reach it only through showScript. Sources are UTF-8 here and
// Windows-1251 in the scripts, so helpers convert on the way in and out. The last test needs no
// files: it compares the word index with a plain search over random phrases.
const char* const River = "Кай: Постой! Что это за свет над рекой?";

// A suggestion in words: "SCORE SOURCE[:INDEX] TRANSLATION", "exact" when it is, and
// each marked word of its original in brackets.
std::string said(const Suggestion& suggestion)
{
    std::string text = std::to_string(suggestion.score) + " " + suggestion.source;
    // Only a phrase of a script has an index; a pair from a memory file is shown by its file name
    // alone.
    if (suggestion.index)
        text += ":" + std::to_string(*suggestion.index);
    text += " " + windows1251ToUtf8(suggestion.translation);
    if (suggestion.exact)
        text += " exact";
    // The spans are byte positions in the Windows-1251 original, so each word is cut out first and
    // converted afterwards. In UTF-8, where a Cyrillic letter takes two bytes, the same positions
    // would hit the wrong letters.
    for (const WordSpan& word : suggestion.marked)
        text += " [" + windows1251ToUtf8(suggestion.original.substr(word.from, word.to - word.from)) + "]";
    return text;
}

// Keeps the order of the suggestions, so a comparison with its result checks the ranking as well
// as the contents.
Texts said(const std::vector<Suggestion>& suggestions)
{
    Texts texts;
    for (const Suggestion& suggestion : suggestions)
        texts.push_back(said(suggestion));
    return texts;
}

// Writes each text with the number of its places and the places themselves, such as "Kai: Wait! x2
// a.ovl:1 b.ovl:2", in the order given, so that the order of uses and of places is compared too.
std::string usesText(const std::vector<TextUse>& uses)
{
    std::string text;
    for (const TextUse& use : uses) {
        text += (text.empty() ? "" : "; ") + windows1251ToUtf8(use.text) + " x" + std::to_string(use.places.size());
        for (const PhrasePlace& place : use.places)
            text += " " + place.script + ":" + std::to_string(place.index);
    }
    return text;
}

class GameMemoryTest : public ::testing::Test {
protected:
    // Reads the folder anew on each call, so scripts written later are not in a memory already
    // returned. A failed read is reported with EXPECT_TRUE, because the ASSERT macros cannot be
    // used in a function that returns a value.
    static GameMemory memory()
    {
        LoadedMemory loaded = loadGameMemory(ProjectOptions{});
        EXPECT_TRUE(loaded.read.done()) << loaded.read.reason;
        // The memory is a member of a local object, which a return does not move by itself;
        // without std::move it would be copied.
        return std::move(loaded.memory);
    }

    static std::vector<Suggestion> suggest(const GameMemory& memory, std::string_view utf8)
    {
        return memory.suggest(windows1251Text(utf8));
    }

    // A script with a menu of one item and a text run of one phrase, with its original.
    static void writeMenuScript(const std::string& name, std::string_view item, std::string_view itemNow,
                                std::string_view phrase)
    {
        // Both files come from the same builder calls, so the menu item is phrase 0 and the text
        // phrase 1 in each, and the original and the current phrase pair up by index.
        const auto script = [&](const std::string& menuItem, const std::string& text) {
            return ScriptBuilder().menu({{{1, menuItem}}}).text(text).bytes({0x00}).build();
        };
        std::filesystem::create_directories("orig");
        writeFile("orig/" + name, script(gameFontText(item), gameFontText(phrase)));
        // The text phrase is the same as its original, only decoded, so it counts as untranslated.
        // Passing the same item twice leaves the menu item untranslated as well.
        writeFile("old/" + name, script(windows1251Text(itemNow), windows1251Text(phrase)));
    }

private:
    ScratchFolder scratch_;
};

TEST_F(GameMemoryTest, WordsAreFoldedAndPartedByAllButLettersAndDigits)
{
    // The literal is split after \x7f because the digits of "12" would otherwise be read as part
    // of the escape. The 0x7F parts words like any other byte that is neither a letter nor a
    // digit.
    const std::string text = windows1251Text("Кай: Всё-таки ЁЛКА,\x7f"
                                             "12 раз!");
    const TextWords words = textWords(text);
    Texts folded;
    for (const std::string& word : words.folded)
        folded.push_back(windows1251ToUtf8(word));
    EXPECT_EQ(folded, (Texts{"кай", "все", "таки", "елка", "12", "раз"}));
    ASSERT_EQ(words.spans.size(), 6u);
    // The spans point into the text as written, so the word folded to "елка" is still found as
    // "ЁЛКА".
    EXPECT_EQ(text.substr(words.spans[3].from, words.spans[3].to - words.spans[3].from), windows1251Text("ЁЛКА"));
}

TEST_F(GameMemoryTest, TheSameOriginalScoresAHundredAndSimilarOnesByTheirWords)
{
    // The question has eight words. One word replaced leaves 7 of 8, 87.5, shown as 87; one added
    // leaves 8 of 9, shown as 88; two missing leave 6 of 8, 75. The fire phrase differs in three
    // words, 5 of 8, and is not listed.
    writeGameScript("a.ovl", {
                                 {River, "Kai: Wait! What light is that?"},
                                 {"КАЙ: постой, что это за свет над рекой!", "KAI: wait, what light!"},
                                 {"Кай: Постой! Что это за свет над речкой?", "Kai: Wait! A light on the brook?"},
                                 {"Кай: Постой! Что это за свет над тёмной рекой?", "Kai: The dark river!"},
                                 {"Кай: Постой! Что это за свет?", "Kai: What light?"},
                                 {"Мира: Стой! Что это за огонь над рекой?", "Mira: What fire?"},
                                 {River}, // decoded: no translation to offer
                             });
    writeGameScript("b.ovl", {{"Мира: Ты всё-таки пришёл.", "Mira: You came after all."}});
    const GameMemory game = memory();

    // The second phrase has the same words in other capitals and punctuation, so it scores 100
    // without being exact and stands below the exact one. Only words of the found original are
    // marked, so the phrase that merely lacks two words has no mark.
    EXPECT_EQ(said(suggest(game, River)), (Texts{
                                              "100 a.ovl:0 Kai: Wait! What light is that? exact",
                                              "100 a.ovl:1 KAI: wait, what light!",
                                              "88 a.ovl:3 Kai: The dark river! [тёмной]",
                                              "87 a.ovl:2 Kai: Wait! A light on the brook? [речкой]",
                                              "75 a.ovl:4 Kai: What light?",
                                          }));
    // ё is read as е, capitals as small letters.
    EXPECT_EQ(said(suggest(game, "МИРА: Ты все-таки пришел.")), (Texts{"100 b.ovl:0 Mira: You came after all."}));
    // Only "кай" is shared with phrases of six words and more, which is far too little to be
    // offered.
    EXPECT_TRUE(suggest(game, "Кай: Здравствуй!").empty());
    // The phrase asked about is never offered to itself.
    EXPECT_EQ(game.suggest(windows1251Text("Мира: Ты всё-таки пришёл."), PhrasePlace{"b.ovl", 0}).size(), 0u);
}

TEST_F(GameMemoryTest, AtMostFiveAndAMemorysPairAPointBelowTheGamesSameMatch)
{
    writeGameScript("a.ovl", {
                                 {River, "Kai: Wait!"},
                                 {"Кай: Постой! Что это за свет над речкой?", "Kai: The brook!"},
                                 {"Кай: Постой! Что это за свет над тёмной рекой?", "Kai: The dark river!"},
                                 {"Кай: Постой! Что это за свет?", "Kai: What light?"},
                                 {"Кай: Постой! Что это за свет над рекой", "Kai: No mark."},
                             });
    QDir().mkdir("tm");
    // In each unit the ru-x-game side is the original and the ru side the translation. The first
    // pair has the question's own text, the second the one with the brook.
    const std::string unit = "<tu><tuv xml:lang=\"ru-x-game\"><seg>" + std::string(River) +
                             "</seg></tuv><tuv xml:lang=\"ru\"><seg>Кай: Стой!</seg></tuv></tu>"
                             "<tu><tuv xml:lang=\"ru-x-game\"><seg>Кай: Постой! Что это за свет над речкой?</seg>"
                             "</tuv><tuv xml:lang=\"ru\"><seg>Кай: Ручей!</seg></tuv></tu>";
    writeFile("tm/team.tmx", bytesOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tmx version=\"1.4\">"
                                     "<header srclang=\"ru-x-game\"/><body>" +
                                     unit + "</body></tmx>"));

    // The score counts before exactness: the exact pair of the memory file, at 99, stands below
    // the game's 100 that is not exact. Seven phrases are similar enough, so the limit of five
    // drops the file's brook pair, one point under the game's 87, and the game's 75.
    EXPECT_EQ(said(suggest(memory(), River)), (Texts{
                                                  "100 a.ovl:0 Kai: Wait! exact",
                                                  "100 a.ovl:4 Kai: No mark.",
                                                  "99 team.tmx Кай: Стой! exact",
                                                  "88 a.ovl:2 Kai: The dark river! [тёмной]",
                                                  "87 a.ovl:1 Kai: The brook! [речкой]",
                                              }));
}

TEST_F(GameMemoryTest, TheOpenScriptShowsAsItStandsWithItsUnsavedCommits)
{
    writeGameScript("a.ovl", {{"Мира: Ты пришёл.", "Mira: You came."}});
    writeGameScript("b.ovl", {{"Кай: Да.", "Kai: Yes, saved."}, {"Кай: Да."}, {"Мира: Ты пришёл."}});
    // Taken before the edits, so it holds b.ovl as saved: a translation for phrase 0 and none for
    // phrases 1 and 2.
    GameMemory game = memory();

    Workspace ws;
    RecordingPort port;
    ASSERT_TRUE(loadScriptAt(ws, port, "old/b.ovl").complete());
    const std::optional<ScriptOriginal> original = readOriginal("b.ovl");
    ASSERT_TRUE(original);
    // Changes only the workspace. The file in old/ keeps its text, which the end of the test
    // relies on.
    const ChangeOutcome commits =
        changeScript(ws, {{{0, {windows1251Text("Kai: Yes, unsaved.")}, EditText::Typed},
                           {2, {windows1251Text("Mira: You came, unsaved.")}, EditText::Typed}}});
    ASSERT_FALSE(commits.refused());
    // Puts the workspace's phrases in the place of those read from b.ovl's file, so "Kai: Yes,
    // saved." must no longer be offered.
    showScript(game, "b.ovl", ws, &*original, WorkspaceFolder());

    // Phrase 1's original is phrase 0's: the commit the file does not hold yet.
    EXPECT_EQ(said(suggestionsFor(game, ws, &*original, 1)), (Texts{"100 b.ovl:0 Kai: Yes, unsaved. exact"}));
    // Phrase 2 itself is not offered; a.ovl's translation of its original is.
    EXPECT_EQ(said(suggestionsFor(game, ws, &*original, 2)), (Texts{"100 a.ovl:0 Mira: You came. exact"}));
    // Another script shown, b.ovl is what its file holds again.
    Workspace other;
    ASSERT_TRUE(loadScriptAt(other, port, "old/a.ovl").complete());
    const std::optional<ScriptOriginal> otherOriginal = readOriginal("a.ovl");
    showScript(game, "a.ovl", other, &*otherOriginal, WorkspaceFolder());
    EXPECT_EQ(said(suggest(game, "Кай: Да.")), (Texts{"100 b.ovl:0 Kai: Yes, saved. exact"}));
}

TEST_F(GameMemoryTest, AFillTakesTheOneTranslationOfAnOriginalOfItsKindAndListsTwo)
{
    writeGameScript("a.ovl", {{"Кай: Да.", "Kai: Yes."}, {River, "Kai: Wait!"}, {"Мира: Нет."}});
    writeGameScript("b.ovl", {{River, "Kai: Hold on!"}, {"Кай: Да.", "Kai: Yes."}});
    writeGameScript("c.ovl", {{"Кай: Да."}, {River}, {"Мира: Нет."}, {"Да"}});
    writeMenuScript("menu.ovl", "Да", "Yes", "Нет");
    writeMenuScript("other.ovl", "Да", "Да", "Да");
    const GameMemory game = memory();

    // Loads the script into a workspace of its own for each plan, so one plan cannot see the state
    // of another. A script without an original passes a null pointer on.
    const auto planOf = [&](const std::string& name) {
        Workspace ws;
        RecordingPort port;
        EXPECT_TRUE(loadScriptAt(ws, port, "old/" + name).complete());
        const std::optional<ScriptOriginal> original = readOriginal(name);
        return planFill(game, ws, original ? &*original : nullptr);
    };
    const FillPlan c = planOf("c.ovl");
    // "Кай: Да." is translated alike in a.ovl and b.ovl, and two equal translations count as one.
    // "Мира: Нет." is translated nowhere, so it is neither filled nor listed as undecided.
    ASSERT_EQ(c.edits.size(), 1u);
    EXPECT_EQ(c.edits[0].index, 0u);
    EXPECT_EQ(c.edits[0].lines, (Texts{"Kai: Yes."}));
    ASSERT_EQ(c.undecided.size(), 1u);
    EXPECT_EQ(c.undecided[0].index, 1u);
    // Both translations are used once, and the order does not follow the scripts: the one from
    // b.ovl comes before the one from a.ovl.
    EXPECT_EQ(usesText(c.undecided[0].translations), "Kai: Hold on! x1 b.ovl:0; Kai: Wait! x1 a.ovl:1");
    // The menu item takes the menu's translation; the dialogue phrase "Да" none.
    const FillPlan other = planOf("other.ovl");
    ASSERT_EQ(other.edits.size(), 1u);
    EXPECT_EQ(other.edits[0].index, 0u);
    EXPECT_EQ(other.edits[0].lines, (Texts{"Yes"}));
    EXPECT_TRUE(other.undecided.empty());
    EXPECT_TRUE(game.mayFill("c.ovl"));
    // The only untranslated phrase of a.ovl is "Мира: Нет.", for which no script has a
    // translation.
    EXPECT_FALSE(game.mayFill("a.ovl"));
    // c.ovl:0 and other.ovl:0 could take theirs.
    EXPECT_EQ(game.fillableElsewhere(), 2u);
}

TEST_F(GameMemoryTest, ConsistencyGroupsEachOriginalAndEachTranslationOnce)
{
    writeGameScript("a.ovl", {{"Кай: Да.", "Kai: Yes."}, {River, "Kai: Wait!"}, {"Мира: Ага.", "Kai: Yes."}});
    writeGameScript("b.ovl", {{River, "Kai: Hold on!"}, {"Кай: Да.", "Kai: Yes."}, {River, "Kai: Wait!"}});
    writeMenuScript("menu.ovl", "Да", "Kai: Yes.", "Нет");
    // The memory, the index read alone, and the scripts' files when velmora.db is a
    // folder give the same groups.
    const GameMemory game = memory();
    // Must run before the database is moved away below, since this is the reading that goes
    // through it.
    const GameTranslationsRead indexed = readGameTranslations(ProjectOptions{});
    EXPECT_TRUE(indexed.outcome.done()) << indexed.outcome.reason;
    std::filesystem::rename(ProjectDatabaseName, "aside.db");
    // A folder under the database's name cannot be opened as a database, which forces the reading
    // from the scripts' files. That reading reports that it was not done and still returns the
    // phrases.
    std::filesystem::create_directory(ProjectDatabaseName);
    const GameTranslationsRead fromFiles = readGameTranslations(ProjectOptions{});
    EXPECT_FALSE(fromFiles.outcome.done());
    for (const std::vector<TranslatedPhrase>& phrases :
         {game.translatedPhrases(), indexed.translations.phrases(), fromFiles.translations.phrases()}) {
        const ConsistencyGroups groups = consistencyGroups(phrases);
        // The river line is the one original with two translations; "Кай: Да." occurs twice but is
        // translated alike, so it forms no such group. The translation used in two places comes
        // before the one used once.
        ASSERT_EQ(groups.inconsistent.size(), 1u);
        EXPECT_EQ(windows1251ToUtf8(groups.inconsistent[0].original), River);
        EXPECT_EQ(usesText(groups.inconsistent[0].translations),
                  "Kai: Wait! x2 a.ovl:1 b.ovl:2; Kai: Hold on! x1 b.ovl:0");
        // The menu item's "Kai: Yes." is of another kind.
        ASSERT_EQ(groups.reused.size(), 1u);
        EXPECT_EQ(groups.reused[0].translation, "Kai: Yes.");
        EXPECT_EQ(usesText(groups.reused[0].originals), "Кай: Да. x2 a.ovl:0 b.ovl:1; Мира: Ага. x1 a.ovl:2");
        EXPECT_TRUE(groupsOfScripts(groups, {"menu.ovl"}).empty());
        // A group is kept when one of its places lies in a script asked for, and b.ovl has two of
        // the river line's three.
        EXPECT_EQ(groupsOfScripts(groups, {"b.ovl"}).inconsistent.size(), 1u);
    }
}

// The word index reads only the lists of a question's rarest words and stops as soon as
// nothing unread can rank higher: it must find exactly what comparing the question
// with every phrase finds, ties, memory files and the floor of another list included.
TEST(MemoryIndexTest, FindsWhatComparingWithEveryPhraseFinds)
{
    // Eight words in phrases of at most eight give many equal scores, so the order among ties is
    // tested over and over.
    const std::vector<std::string> vocabulary = {"a", "b", "c", "d", "e", "f", "g", "h"};
    uint32_t seed = 12345;
    const auto random = [&](uint32_t below) {
        seed = seed * 1103515245 + 12345;
        // Takes the upper bits, because the low bits of such a generator repeat after a few steps.
        // The fixed seed gives the same phrases on every run, and the unsigned multiplication may
        // overflow, as it simply wraps.
        return (seed >> 16) % below;
    };
    const auto text = [&] {
        std::string words;
        for (uint32_t count = 1 + random(8); count-- > 0;)
            words += vocabulary[random(uint32_t(vocabulary.size()))] + (random(3) == 0 ? ", " : " ");
        // The commas change the text but not its words, so some phrases match a question fully
        // without being exact.
        return words;
    };
    MemoryIndex index;
    const uint32_t game = index.source("game.ovl", false);
    const uint32_t file = index.source("team.tmx", true);
    // Every seventh phrase belongs to the memory file, 58 of the 400, so the lowered rank of such
    // pairs takes part in many comparisons.
    for (uint32_t i = 0; i < 400; ++i)
        index.addPhrase(i % 7 == 0 ? file : game, i, PhraseKind::Dialogue, text(), "t" + std::to_string(i));

    const auto everyPhrase = [&](const std::string& original, const MemoryIndex::Question& question) {
        std::vector<MemoryMatch> all;
        std::vector<uint32_t> asked;
        std::map<std::string, uint32_t> numbers;
        const auto numbered = [&](const std::string& text) {
            std::vector<uint32_t> ids;
            // Gives each new word the next free number and a known word the one it has. The
            // question and the phrases share the map, so equal numbers mean equal words, and the
            // index's own word lists are not used.
            for (const std::string& word : textWords(text).folded)
                ids.push_back(numbers.try_emplace(word, uint32_t(numbers.size())).first->second);
            return ids;
        };
        asked = numbered(original);
        for (uint32_t id = 0; id < index.phraseCount(); ++id) {
            const MemoryPhrase& phrase = index.phrase(id);
            const bool exact = phrase.original == original;
            const std::vector<uint32_t> words = numbered(phrase.original);
            const size_t larger = std::max(asked.size(), words.size());
            // The share of the longer text's words that need no change: four words against the
            // same four and one more give 4 of 5, 0.8. Each question has at least one word, so the
            // divisor is never zero.
            const double similarity =
                exact ? 1.0 : double(larger - wordDistance(asked, words, larger)) / double(larger);
            // The hundredth is taken from the rank alone. A memory pair with a similarity of 0.75
            // therefore still passes a least of 0.75, although it ranks as 0.74.
            const MatchRank rank{similarity - (index.sourceAt(phrase.source).memoryFile ? 0.01 : 0), exact};
            // The small tolerance keeps a value equal to the least from being lost to rounding.
            // The floor is stricter: a match that ranks the same as the floor is left out.
            if (similarity < question.least - 1e-9 || (question.floor && !rank.above(*question.floor)) ||
                (question.self && question.self->second == phrase.index))
                continue;
            all.push_back({id, similarity, rank});
        }
        // A stable sort leaves equal ranks in the order the phrases were added, which is the order
        // the index has to give as well.
        std::stable_sort(all.begin(), all.end(),
                         [](const MemoryMatch& a, const MemoryMatch& b) { return a.rank.above(b.rank); });
        if (all.size() > question.limit)
            all.resize(question.limit);
        return all;
    };
    const auto phrasesOf = [](const std::vector<MemoryMatch>& matches) {
        std::vector<uint32_t> ids;
        for (const MemoryMatch& match : matches)
            ids.push_back(match.phrase);
        return ids;
    };
    for (int question = 0; question < 300; ++question) {
        // Every fourth question is the original of a stored phrase, so exact matches occur; the
        // others are new random texts.
        const std::string asked = question % 4 == 0 ? index.phrase(random(400)).original : text();
        MemoryIndex::Question options{.limit = size_t(1 + random(6)), .least = question % 2 ? 0.75 : 0.5};
        if (question % 3 == 0)
            options.self = std::make_pair(game, random(400));
        // With this floor a game phrase at 0.8 is left out unless it is exact, and a memory pair
        // at 0.8 ranks lower still, at 0.79.
        if (question % 5 == 0)
            options.floor = MatchRank{0.8, false};
        EXPECT_EQ(phrasesOf(index.closest(asked, options)), phrasesOf(everyPhrase(asked, options))) << asked;
    }
}

} // namespace
} // namespace velmora::testing
