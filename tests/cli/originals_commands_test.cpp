// The game's originals through velmora: which commands keep orig/NAME and which never
// write it, `velmora originals` with and without --from, the states and originals of
// dump, the progress of check, and apply's revert.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/tool_run.h"
#include "exchange/exchange_workspace.h"
#include "support/original_scripts.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

// Checks how commands create, use and leave alone the copy of a script kept in orig/. Each test
// writes scripts into old/, runs the tool and compares status, messages and file bytes; json and
// strings turn printed JSON into values that can be compared. The copy is taken before old/ is
// changed, refused when the script's letters are already Windows-1251, and otherwise left as it
// stands, except by originals --from, which replaces it. dump, check and a revert read that copy,
// so their tests apply an edit first to have it made.
class OriginalsCommands : public ExchangeWorkspace {
protected:
    static ToolRun velmora(const QStringList& arguments) { return runVelmora(arguments); }

    [[nodiscard]] bool exists(const char* path) const { return QFileInfo::exists(path); }

    void writeText(const std::string& path, std::string_view text) const { writeFile(path, bytesOf(text)); }

    static QJsonObject json(const ToolRun& run) { return QJsonDocument::fromJson(run.out).object(); }

    static QStringList strings(const QJsonValue& array)
    {
        QStringList list;
        // A null is spelled out because a null QString equals an empty one, and a missing original
        // would then look like an empty phrase.
        for (const QJsonValue& value : array.toArray())
            list.append(value.isNull() ? QStringLiteral("null") : value.toString());
        return list;
    }
};

TEST_F(OriginalsCommands, OriginalsKeepsTheGamesScriptsOnceAndTellsOfTheOthers)
{
    writeFile("old/a.ovl", gameScript());
    writeFile("old/b.ovl", typedScript());
    writeFile("old/c.ovl", plainScript());

    const ToolRun first = velmora({"originals"});
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, "orig/a.ovl\norig/c.ovl\n2 of 3 scripts have their original in orig/; 2 kept now\n");
    EXPECT_EQ(first.err, "velmora: No original kept for b.ovl: its letters are already Windows-1251\n");
    EXPECT_EQ(readBack("orig/a.ovl"), gameScript());
    EXPECT_EQ(readBack("orig/c.ovl"), plainScript());
    EXPECT_FALSE(exists("orig/b.ovl"));

    // A second run, with a.ovl saved in Windows-1251 letters meanwhile, changes nothing.
    ASSERT_EQ(velmora({"apply", "old/a.ovl", "--rus"}).status, 0);
    // old/a.ovl now differs from its copy, so a second copying would show. The 2 counts the copies
    // already there, the 0 those written by this run.
    const ToolRun second = velmora({"originals"});
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(second.out.endsWith("2 of 3 scripts have their original in orig/; 0 kept now\n"))
        << second.out.toStdString();
    EXPECT_EQ(readBack("orig/a.ovl"), gameScript());

    // Deleting an original lets it be taken again, from old/ as it is now: not at all.
    QFile::remove("orig/a.ovl");
    const ToolRun third = velmora({"originals"});
    EXPECT_FALSE(exists("orig/a.ovl"));
    EXPECT_TRUE(third.err.contains("No original kept for a.ovl: its letters are already Windows-1251"));
}

TEST_F(OriginalsCommands, OriginalsFromTheGamesFolderSetAWrongOriginalRight)
{
    writeFile("old/a.ovl", typedScript());
    writeFile("old/b.ovl", plainScript());
    ASSERT_TRUE(QDir().mkpath("orig"));
    ASSERT_TRUE(QDir().mkpath("game"));
    writeFile("orig/a.ovl", plainScript()); // wrong
    writeFile("game/a.ovl", gameScript());

    const ToolRun run = velmora({"originals", "--from", "game"});
    // b.ovl fails the run, yet a.ovl is still replaced: one script without a source does not stop
    // the others.
    EXPECT_EQ(run.status, 2) << "b.ovl is not in game/";
    EXPECT_EQ(readBack("orig/a.ovl"), gameScript());
    // old/b.ovl could serve as an original by itself, but --from takes from the named folder and
    // does not fall back on old/.
    EXPECT_FALSE(exists("orig/b.ovl"));
    EXPECT_TRUE(run.err.contains("No original kept for b.ovl: game/b.ovl: ")) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("orig/a.ovl\n")) << run.out.toStdString();

    // A copy of the game whose letters are Windows-1251 is no copy of the game.
    writeFile("game/a.ovl", typedScript());
    const ToolRun typed = velmora({"originals", "--from", "game"});
    // A refused source leaves the earlier copy in place rather than removing it.
    EXPECT_EQ(readBack("orig/a.ovl"), gameScript());
    EXPECT_TRUE(typed.err.contains("No original kept for a.ovl: its letters are already Windows-1251"));

    EXPECT_EQ(velmora({"originals", "--from", "missing"}).status, 2);
}

TEST_F(OriginalsCommands, WhoKeepsTheOriginal)
{
    ASSERT_TRUE(QDir().mkpath("new"));
    writeText("edits.json", R"([{"index": 0, "lines": ["Good day"]}])");
    // keeps is true where the command saves over the script in old/, or is originals itself. What
    // counts is the file written, not the option: -o out.ovl keeps nothing, -o old/a.ovl does, and
    // ./old/../old/a.ovl is known as the same script.
    const struct {
        QStringList arguments;
        bool keeps;
    } cases[] = {
        {{"dump", "old/a.ovl"}, false},
        {{"check"}, false},
        {{"check", "--json", "old/a.ovl"}, false},
        {{"export", "-o", "team.po"}, false},
        {{"generate", "old/a.ovl"}, false},
        {{"apply", "old/a.ovl", "--edits", "edits.json", "-o", "out.ovl"}, false},
        {{"apply", "./old/../old/a.ovl", "--edits", "edits.json"}, true},
        {{"apply", "old/a.ovl", "--edits", "edits.json", "-o", "old/a.ovl"}, true},
        {{"originals"}, true},
    };
    for (const auto& c : cases) {
        // Every case starts anew, as the one before left a copy in orig/ and may have saved over
        // old/a.ovl.
        QDir("orig").removeRecursively();
        writeFile("old/a.ovl", plainScript());
        const ToolRun run = velmora(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_EQ(exists("orig/a.ovl"), c.keeps) << c.arguments.join(' ').toStdString();
        if (c.keeps) {
            // After an apply old/a.ovl holds the edit, so equality here shows that the copy was
            // taken before the save.
            EXPECT_EQ(readBack("orig/a.ovl"), plainScript()) << c.arguments.join(' ').toStdString();
        }

        // An original there, even one that differs from old/, is never overwritten.
        ASSERT_TRUE(QDir().mkpath("orig"));
        writeFile("orig/a.ovl", gameScript());
        writeFile("old/a.ovl", plainScript());
        (void)velmora(c.arguments);
        EXPECT_EQ(readBack("orig/a.ovl"), gameScript()) << c.arguments.join(' ').toStdString();
    }

    // Import keeps it before its Save, and a second import leaves it as it is.
    QDir("orig").removeRecursively();
    writeFile("old/a.ovl", plainScript());
    ASSERT_EQ(velmora({"export", "--format", "csv", "-o", "team.csv"}).status, 0);
    std::vector<uint8_t> csv = readBack("team.csv");
    std::string text(csv.begin(), csv.end());
    const std::string row = "a.ovl:0,Hello,";
    // Without this stop a missing row would give npos, and npos + 14 wraps round to 13, putting
    // "Hi" near the start of the file.
    ASSERT_NE(text.find(row), std::string::npos) << text;
    // The row ends in an empty translation field, so "a.ovl:0,Hello," becomes "a.ovl:0,Hello,Hi".
    text.insert(text.find(row) + row.size(), "Hi");
    writeText("team.csv", text);
    const ToolRun imported = velmora({"import", "team.csv"});
    EXPECT_EQ(imported.status, 0) << imported.out.toStdString() << imported.err.toStdString();
    EXPECT_EQ(readBack("orig/a.ovl"), plainScript());
    EXPECT_NE(readBack("old/a.ovl"), plainScript());

    writeFile("orig/a.ovl", gameScript());
    writeFile("old/a.ovl", plainScript());
    ASSERT_EQ(velmora({"import", "team.csv"}).status, 0);
    EXPECT_EQ(readBack("orig/a.ovl"), gameScript());
}

TEST_F(OriginalsCommands, DumpAndCheckHoldEachPhraseAgainstItsOriginal)
{
    writeFile("old/a.ovl", gameScript());
    writeText("edits.json", R"([{"index": 1, "lines": ["Kai: hello"]}])");
    ASSERT_EQ(velmora({"apply", "old/a.ovl", "--rus", "--edits", "edits.json"}).status, 0);
    ASSERT_TRUE(exists("orig/a.ovl"));

    const QJsonObject dump = json(velmora({"dump", "old/a.ovl"}));
    // Phrase 0 was merely turned into Windows-1251 letters, phrase 1 took the edit, and phrase 2
    // counts as untouched even after --rus.
    EXPECT_EQ(strings(dump["states"]), (QStringList{"decoded", "translated", "untouched"}));
    EXPECT_EQ(strings(dump["originals"]), strings(json(velmora({"dump", "orig/a.ovl"}))["entries"]));
    // The leading я after RUS and Save is 0xA4, as the game's font has it.
    EXPECT_EQ(strings(dump["entries"]).first().at(5).unicode(), 0xA4);

    const QJsonObject check = json(velmora({"check", "--json"}));
    const QJsonObject script = check["scripts"].toArray().first().toObject();
    EXPECT_EQ(script["translated"].toInt(), 1);
    EXPECT_EQ(script["translatable"].toInt(), 2) << "\"...\" needs no translation";
    EXPECT_EQ(check["translated"].toInt(), 1);
    EXPECT_EQ(check["translatable"].toInt(), 2);
    EXPECT_TRUE(velmora({"check"}).out.contains("1 of 2 phrases translated"));

    // Without orig/ velmora works as before, every state unknown.
    QDir("orig").removeRecursively();
    const QJsonObject alone = json(velmora({"dump", "old/a.ovl"}));
    EXPECT_EQ(strings(alone["states"]), (QStringList{"unknown", "unknown", "unknown"}));
    EXPECT_EQ(strings(alone["originals"]), (QStringList{"null", "null", "null"}));
    const QJsonObject unchecked = json(velmora({"check", "--json"}));
    EXPECT_EQ(unchecked["translated"].toInt(), 0);
    // The count falls from 2 to 1, because just the present text of each phrase is left to judge
    // by.
    EXPECT_EQ(unchecked["translatable"].toInt(), 1) << "without an original, the phrases with letters now";
}

TEST_F(OriginalsCommands, ApplyGivesAPhraseItsOriginalBack)
{
    writeFile("old/a.ovl", gameScript());
    writeText("edits.json", R"([{"index": 1, "lines": ["Kai: hello"]}, {"index": 2, "lines": ["!!!"]}])");
    ASSERT_EQ(velmora({"apply", "old/a.ovl", "--rus", "--edits", "edits.json"}).status, 0);

    writeText("revert.json", R"([{"index": 1, "original": true}, {"index": 2, "original": true}])");
    // The script is already in Windows-1251 letters, so the originals come back in that form:
    // phrase 1 goes from translated to decoded, not to the game's bytes.
    const ToolRun reverted = velmora({"apply", "old/a.ovl", "--edits", "revert.json"});
    ASSERT_EQ(reverted.status, 0) << reverted.err.toStdString();
    EXPECT_EQ(strings(json(velmora({"dump", "old/a.ovl"}))["states"]),
              (QStringList{"decoded", "decoded", "untouched"}));

    // A script translated elsewhere without RUS is still in font codes: a revert alone
    // leaves it there and gives the game's bytes back.
    writeFile("old/a.ovl", translatedElsewhere());
    const ToolRun inFont = velmora({"apply", "old/a.ovl", "--edits", "revert.json"});
    ASSERT_EQ(inFont.status, 0) << inFont.err.toStdString();
    // orig/a.ovl still holds gameScript() from the first apply; equal bytes show that neither the
    // letters nor another phrase were changed.
    EXPECT_EQ(readBack("old/a.ovl"), gameScript());

    // Without an original a revert is refused, and nothing is written.
    QDir("orig").removeRecursively();
    const std::vector<uint8_t> before = readBack("old/a.ovl");
    const ToolRun refused = velmora({"apply", "old/a.ovl", "--edits", "revert.json"});
    // old/a.ovl equals the game's script at this point, yet its own text is not accepted in place
    // of the missing copy.
    EXPECT_EQ(refused.status, 2);
    // Edits are numbered from 1 and phrases from 0: this is the first edit, with index 1.
    EXPECT_TRUE(refused.err.contains("edit 1 (phrase 1): the phrase has no original in orig/"))
        << refused.err.toStdString();
    EXPECT_EQ(readBack("old/a.ovl"), before);
}

} // namespace
} // namespace velmora::testing
