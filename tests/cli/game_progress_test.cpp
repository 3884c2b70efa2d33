// The whole game's progress as `check` says it, in text and JSON, whichever scripts
// it checks: after an import, a Save of apply and a file another program changed.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "cli/tool_run.h"
#include "exchange/exchange_workspace.h"
#include "support/project_scripts.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

// Both scripts hold the same phrases, so the counts depend on which script each translation went
// to and not on the text alone.
class GameProgressCheck : public ExchangeWorkspace {
protected:
    void SetUp() override
    {
        writeFile("old/a.ovl", runScript(game));
        writeFile("old/b.ovl", runScript(game));
        // A failed ASSERT in SetUp keeps gtest from running the test body, so no count is taken
        // without this step.
        ASSERT_EQ(runVelmora({"originals"}).status, 0);
    }

    // What check says of the whole game, in text and in JSON, which must agree.
    static std::string gameLine(const QStringList& scripts = {})
    {
        const ToolRun text = runVelmora(QStringList{"check"} + scripts);
        EXPECT_EQ(text.status, 0) << text.err.toStdString();
        // Trimmed first, or the last element would be the empty piece after the final newline.
        const QList<QByteArray> lines = text.out.trimmed().split('\n');
        const ToolRun json = runVelmora(QStringList{"check", "--json"} + scripts);
        // Missing fields read as 0, so output that is not the expected JSON gives "0 of 0" and
        // fails the comparison.
        const QJsonObject game = QJsonDocument::fromJson(json.out).object()["game"].toObject();
        const std::string fromJson = std::to_string(game["translated"].toInt()) + " of " +
                                     std::to_string(game["translatable"].toInt()) + " phrases translated in " +
                                     std::to_string(game["scripts"].toInt()) + " scripts";
        const std::string said = lines.last().toStdString();
        EXPECT_EQ(said, "The whole game: " + fromJson);
        return said;
    }

    // Two phrases of each script count as translatable and "..." does not, which makes 4 for the
    // two scripts.
    const std::vector<std::string> game = inGameFont({"Мира: Ты пришёл.", "Кай: Да.", "..."});
};

TEST_F(GameProgressCheck, FollowsImportsSavesAndOtherPrograms)
{
    EXPECT_EQ(gameLine(), "The whole game: 0 of 4 phrases translated in 2 scripts");

    ASSERT_EQ(runVelmora({"export", "-o", "team.po"}).status, 0);
    const std::vector<uint8_t> po = readBack("team.po");
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(po.data()), qsizetype(po.size()));
    // If export laid the entry out differently, nothing would be replaced and the next count would
    // stay at 0, so the test notices.
    text.replace("msgctxt \"a.ovl:1\"\nmsgid \"Кай: Да.\"\nmsgstr \"\"",
                 "msgctxt \"a.ovl:1\"\nmsgid \"Кай: Да.\"\nmsgstr \"Kai: Yes.\"");
    writeFile("team.po", bytesOf(text.toStdString()));
    ASSERT_EQ(runVelmora({"import", "team.po"}).status, 0);
    EXPECT_EQ(gameLine(), "The whole game: 1 of 4 phrases translated in 2 scripts");

    writeFile("edits.json", bytesOf(R"([{"index": 0, "lines": ["Mira: You came."]}])"));
    ASSERT_EQ(runVelmora({"apply", "old/b.ovl", "--edits", "edits.json"}).status, 0);
    // One from the import into a.ovl and one from the edit of b.ovl.
    EXPECT_EQ(gameLine(), "The whole game: 2 of 4 phrases translated in 2 scripts");

    // Written without velmora, and it keeps the applied line while adding the second, so the count
    // goes from 2 to 3.
    writeLater("old/b.ovl", runScript({"Mira: You came.", "Kai: Yes.", "..."}));
    EXPECT_EQ(gameLine(), "The whole game: 3 of 4 phrases translated in 2 scripts");
    // One script checked: still the whole game.
    EXPECT_EQ(gameLine({"old/a.ovl"}), "The whole game: 3 of 4 phrases translated in 2 scripts");
}

} // namespace
} // namespace velmora::testing
