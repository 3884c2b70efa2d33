// velmora export, import and check as a translator runs them: the arguments, the
// files they write and their exit statuses.

#include <gtest/gtest.h>

#include <QDir>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/tool_run.h"
#include "exchange/exchange_workspace.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

class ExchangeCommands : public ExchangeWorkspace {
protected:
    static ToolRun velmora(const QStringList& arguments) { return runVelmora(arguments); }
};

TEST_F(ExchangeCommands, ExportImportCheckRoad)
{
    writeFile("old/dialogue.ovl", dialogueScript());
    writeFile("old/notes.ovl", notesFile());

    const ToolRun exported = velmora({"export", "-o", "team.csv"});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    std::vector<uint8_t> csv = readBack("team.csv");
    const std::string text(csv.begin(), csv.end());
    ASSERT_EQ(text.rfind("location,source,target,fuzzy,kind,limit,offset,exported\r\n", 0), 0u) << text;
    // The last phrase of dialogue.ovl, "End", gets a translation in the spreadsheet.
    const std::string row = "dialogue.ovl:6,End,";
    const size_t at = text.find(row);
    ASSERT_NE(at, std::string::npos);
    const size_t end = at + row.size();
    std::string translated = text.substr(0, end) + "\xD0\x9A\xD0\xBE\xD0\xBD\xD0\xB5\xD1\x86" + text.substr(end);
    writeFile("team.csv", std::vector<uint8_t>(translated.begin(), translated.end()));

    const ToolRun imported = velmora({"import", "team.csv"});
    EXPECT_EQ(imported.status, 0) << imported.out.toStdString();
    EXPECT_TRUE(imported.out.contains("dialogue.ovl: 1 phrase replaced")) << imported.out.toStdString();
    EXPECT_NE(readBack("old/dialogue.ovl"), dialogueScript());

    // The same file again finds its translation applied: nothing is written.
    const std::vector<uint8_t> saved = readBack("old/dialogue.ovl");
    const ToolRun again = velmora({"import", "team.csv"});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("dialogue.ovl: 0 phrases replaced, 1 already applied")) << again.out.toStdString();
    EXPECT_EQ(readBack("old/dialogue.ovl"), saved);

    const ToolRun checked = velmora({"check"});
    EXPECT_EQ(checked.status, 0) << checked.out.toStdString();

    writeFile("old/zbroken.ovl", {0x0A, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0x0E, 0x00, 0x0C, 0x00, 0x0E, 0x00, 0x01, 0x00});
    const ToolRun broken = velmora({"check", "old", "--json"});
    EXPECT_EQ(broken.status, 3);
    const QJsonObject report = QJsonDocument::fromJson(broken.out).object();
    EXPECT_TRUE(report["problem"].toBool());
    EXPECT_EQ(report["scripts"].toArray().size(), 3);
    EXPECT_FALSE(report["scripts"].toArray()[2].toObject()["loads"].toBool());
}

// The game-ready copies in new/, checked in the workspace or with -C from beside it: each
// is read through the game's font against its script in old/, whose "#" the copy
// holds as щ.
TEST_F(ExchangeCommands, CheckReadsTheCopiesOfNewThroughTheGamesFont)
{
    writeFile("old/a.ovl", ScriptBuilder().text(windows1251Text("Ещё #1")).bytes({0x00}).build());
    ASSERT_EQ(velmora({"generate", "old/a.ovl"}).status, 0);
    const QString here = QDir::current().dirName();
    for (const QStringList& arguments :
         {QStringList{"check", "new/", "--json"}, QStringList{"-C", here, "check", "new", "--json"}}) {
        const ToolRun run = runVelmora(
            arguments, {.standardInput = {}, .folder = arguments.first() == "-C" ? ".." : "", .environment = {}});
        EXPECT_EQ(run.status, 3) << arguments.join(' ').toStdString();
        const QJsonObject script = QJsonDocument::fromJson(run.out)["scripts"].toArray().first().toObject();
        EXPECT_EQ(script["copy_of"].toString(), "old/a.ovl") << arguments.join(' ').toStdString();
        EXPECT_EQ(script["letters"].toString(), "font");
        EXPECT_TRUE(script["hazards"].toArray().first()["problem"].toString().contains("\"#\""))
            << run.out.toStdString();
    }
    const ToolRun text = velmora({"check", "new"});
    EXPECT_TRUE(text.out.contains("  a game-ready copy, read through the game's font against old/a.ovl:\n"
                                  "  phrase 0 (0x"))
        << text.out.toStdString();
    // The scripts themselves, as ever.
    EXPECT_TRUE(QJsonDocument::fromJson(velmora({"check", "--json"}).out)["scripts"][0]["copy_of"].isNull());
}

// The file is written as the scripts are exported, into a temporary file that takes
// its place only once every script is in: a script that cannot be read after others
// were written leaves the earlier file as it was, and nothing beside it.
TEST_F(ExchangeCommands, ExportThatMeetsAnUnreadableScriptKeepsTheEarlierFile)
{
    writeFile("old/a.ovl", dialogueScript());
    writeFile("old/b.ovl", std::vector<uint8_t>(70000, 0x0F)); // longer than a script can be
    writeFile("old/c.ovl", notesFile());
    const std::vector<uint8_t> earlier = bytesOf("an earlier export");
    writeFile("team.po", earlier);
    for (const char* jobs : {"1", "2"}) {
        const ToolRun run = velmora({"export", "-o", "team.po", "--jobs", jobs});
        EXPECT_EQ(run.status, 2) << jobs;
        EXPECT_TRUE(run.err.contains("old/b.ovl")) << run.err.toStdString();
        EXPECT_EQ(readBack("team.po"), earlier) << jobs;
        EXPECT_EQ(QDir::current().entryList({"team.po*"}, QDir::Files | QDir::Hidden), QStringList{"team.po"});
    }
}

TEST_F(ExchangeCommands, FileProblemsAndUsage)
{
    EXPECT_EQ(velmora({"export", "nowhere"}).status, 2);
    EXPECT_EQ(velmora({"import", "missing.po"}).status, 2);
    EXPECT_EQ(velmora({"check", "nowhere"}).status, 2);
    EXPECT_EQ(velmora({"import"}).status, 1);
    EXPECT_EQ(velmora({"export", "--format", "xml"}).status, 1);
}

} // namespace
} // namespace velmora::testing
