// Find across the game: each script's phrases as the index holds them, found by their
// text in readable letters (a script still in the game's font codes too) or by their
// original, without regard to case, in the order of the scripts' names.

#include <gtest/gtest.h>

#include <QDir>

#include "project/game_search.h"
#include "project/script_index.h"
#include "support/project_scripts.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

class GameSearchTest : public ::testing::Test {
protected:
    GameSearchTest()
    {
        QDir().mkdir("orig");
        // b.ovl: the game's script, in its font codes; a.ovl: its second phrase translated.
        writeFile("orig/a.ovl", runScript(game));
        writeFile("old/a.ovl", runScript({windows1251Text("Мира: Ты пришёл."), "Kai: Yes.", "..."}));
        writeFile("old/b.ovl", runScript(game));
        const IndexRefresh refresh = refreshWholeIndex();
        EXPECT_TRUE(refresh.outcome.done()) << refresh.outcome.reason;
    }

    static std::vector<std::string> places(const GameSearch& search)
    {
        std::vector<std::string> found;
        for (const GameFind& find : search.found)
            found.push_back(find.script + ":" + std::to_string(find.index));
        return found;
    }

    const std::vector<std::string> game = inGameFont({"Мира: Ты пришёл.", "Кай: Да.", "..."});

private:
    ScratchFolder scratch_;
};

TEST_F(GameSearchTest, FindsByTextOrOriginalInEveryScript)
{
    // "кай" is in a.ovl's original of phrase 1 and in b.ovl's font-coded text.
    const GameSearch kai = findInGame(windows1251Text("КАЙ"), {}, 100);
    ASSERT_TRUE(kai.outcome.done()) << kai.outcome.reason;
    EXPECT_EQ(places(kai), (std::vector<std::string>{"a.ovl:1", "b.ovl:1"}));
    EXPECT_EQ(kai.found[0].text, "Kai: Yes.");
    EXPECT_EQ(kai.found[1].text, windows1251Text("Кай: Да."));

    EXPECT_EQ(places(findInGame("yes", {}, 100)), (std::vector<std::string>{"a.ovl:1"}));
    EXPECT_TRUE(findInGame(windows1251Text("пришел"), {}, 100).found.empty());
    EXPECT_EQ(places(findInGame(windows1251Text("пришел"), {.yoAsYe = true}, 100)),
              (std::vector<std::string>{"a.ovl:0", "b.ovl:0"}));
    EXPECT_TRUE(findInGame("", {}, 100).found.empty());
}

TEST_F(GameSearchTest, ListsAtMostTheLimitAndSaysSo)
{
    const GameSearch all = findInGame(".", {}, 3);
    EXPECT_EQ(all.found.size(), 3u);
    EXPECT_TRUE(all.cut);
    EXPECT_FALSE(findInGame(".", {}, 6).cut);
}

} // namespace
} // namespace velmora::testing
