// A phrase keeps the kind its load found, however the edits before it move its
// offset: the demo's crossroads script (six menu items, then dialogue) with shorter
// or longer menu items, through velmora apply and velmora import.

#include <gtest/gtest.h>

#include "cli/tool_run.h"
#include "edit/phrase_commit.h"
#include "exchange/exchange_file.h"
#include "exchange/exchange_workspace.h"
#include "format/phrase_entry.h"
#include "support/demo_scripts.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

const std::string Crossroads = "old/crossroads.ovl";

// Five shorter menu items, then two lines for dialogue phrase 6.
const char* const Shrink = R"([{"index":0,"lines":["a"]},{"index":1,"lines":["b"]},{"index":2,"lines":["c"]},)"
                           R"({"index":3,"lines":["d"]},{"index":4,"lines":["e"]},)"
                           R"({"index":6,"lines":["\u00ca\u00e0\u00e9: line one","line two"]}])";
// A longer first item moves item 5 past where the menu's text ended: still one line.
const std::string Grow =
    R"([{"index":0,"lines":[")" + std::string(60, 'a') + R"("]},{"index":5,"lines":["two","lines"]}])";

class PhraseKinds : public ExchangeWorkspace {
protected:
    void SetUp() override
    {
        writeFile(Crossroads, demoScript("crossroads.ovl"));
        loaded = readBack(Crossroads);
    }

    [[nodiscard]] std::string phraseText(size_t index) const
    {
        return std::string(entryText(loadImage(readBack(Crossroads)).ws.Entries.at(index)));
    }

    // The demo's phrases with their translations, through a PO file and velmora import.
    [[nodiscard]] ToolRun importTranslations(const std::vector<std::pair<int, QString>>& translations) const
    {
        std::vector<ExchangeEntry> entries = exportOld();
        for (const auto& [index, text] : translations)
            entryOf(entries, "crossroads.ovl", index).translation = text;
        const QByteArray file = writeExchangeFile(entries, ExchangeFormat::Po);
        writeFile("team.po", std::vector<uint8_t>(file.begin(), file.end()));
        return runVelmora({"import", "team.po"});
    }

    std::vector<uint8_t> loaded;
};

TEST_F(PhraseKinds, ApplyGivesTheDialoguePhraseAfterShorterMenuItemsItsLines)
{
    writeFile("edits.json", bytesOf(Shrink));
    const ToolRun run = runVelmora({"apply", QString::fromStdString(Crossroads), "--edits", "edits.json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(phraseText(4), "e");
    EXPECT_EQ(phraseText(6), joinPhraseLines({"\xCA\xE0\xE9: line one", "line two"}));
}

TEST_F(PhraseKinds, ApplyRefusesTwoLinesForAMenuItemMovedPastTheMenusEnd)
{
    writeFile("edits.json", bytesOf(Grow));
    const ToolRun run = runVelmora({"apply", QString::fromStdString(Crossroads), "--edits", "edits.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("edit 2 (phrase 5): a menu item holds one line")) << run.err.toStdString();
    EXPECT_EQ(readBack(Crossroads), loaded);
}

TEST_F(PhraseKinds, ImportTakesTheSameEditsAsApply)
{
    const ToolRun run = importTranslations(
        {{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}, {4, "e"}, {6, QString::fromUtf8("Кай: line one\nline two")}});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(phraseText(6), joinPhraseLines({windows1251Text("Кай: line one"), "line two"}));

    const ToolRun grown = importTranslations({{0, QString(60, u'a')}, {5, "two\nlines"}});
    EXPECT_NE(grown.status, 0);
    EXPECT_TRUE(grown.err.contains("a menu item holds one line")) << grown.err.toStdString();
    EXPECT_NE(phraseText(5), joinPhraseLines({"two", "lines"}));
}

} // namespace
} // namespace velmora::testing
