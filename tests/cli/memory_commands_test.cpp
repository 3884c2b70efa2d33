// velmora suggest, fill and check's consistency groups, run as a translator runs
// them: the suggestions of the game and of tm/ with their scores and marked words;
// a fill that writes each script once and records it, a dry run that writes nothing,
// an original with two translations listed; the groups in check --json.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/tool_run.h"
#include "exchange/exchange_workspace.h"
#include "support/project_scripts.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

// Runs suggest, fill, history, dump and check on small scripts written to a workspace, and
// compares the status, the printed text, the JSON and the files on disk. MemoryCommands wraps the
// runs: jsonOf parses the output of a run that must succeed, kinds reads a history. Each test
// writes its scripts first, since the commands work on what is on disk. River and Brook differ in
// one word, which gives a near match beside the exact ones. Expected JSON text goes through
// json(), while expected plain output stays UTF-8.
const char* const River = "Кай: Постой! Что это за свет над рекой?";
const char* const Brook = "Кай: Постой! Что это за свет над речкой?";

// A text in the JSON form of 8-bit text.
QString json(std::string_view utf8)
{
    // Each Windows-1251 byte becomes the one character with the same number, so Д, byte 0xC4, is
    // expected as U+00C4. The string has one character per letter, which lets offsets found in it
    // serve as letter positions.
    const std::string bytes = windows1251Text(utf8);
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

class MemoryCommands : public ExchangeWorkspace {
protected:
    static ToolRun velmora(const QStringList& arguments) { return runVelmora(arguments); }

    static QJsonObject jsonOf(const QStringList& arguments)
    {
        const ToolRun run = velmora(arguments);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // A failed run is reported above but does not end the test; output that is not JSON gives
        // an empty object here, so the caller's own checks fail after it.
        return QJsonDocument::fromJson(run.out).object();
    }

    static QStringList kinds(const QString& phrase)
    {
        QStringList list;
        const ToolRun run = velmora({"history", phrase, "--json"});
        for (const QJsonValue& record : QJsonDocument::fromJson(run.out).array())
            list.append(record["source"]["kind"].toString());
        return list;
    }
};

TEST_F(MemoryCommands, SuggestPrintsTheGamesAndTheMemorysSuggestionsWithScoresAndMarkedWords)
{
    writeGameScript("a.ovl", {{River, "Kai: Wait!"}, {Brook, "Kai: The brook!"}});
    writeGameScript("b.ovl", {{River}});
    QDir().mkdir("tm");
    writeFile("tm/team.tmx", bytesOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tmx version=\"1.4\">"
                                     "<header srclang=\"ru-x-game\"/><body><tu><tuv xml:lang=\"ru-x-game\"><seg>" +
                                     std::string(River) +
                                     "</seg></tuv><tuv xml:lang=\"ru\"><seg>Кай: Стой!</seg></tuv></tu></body></tmx>"));

    const QJsonObject result = jsonOf({"suggest", "b.ovl:0", "--json"});
    EXPECT_EQ(result["script"], "b.ovl");
    EXPECT_EQ(result["index"], 0);
    EXPECT_EQ(result["original"], json(River));
    const QJsonArray suggestions = result["suggestions"].toArray();
    ASSERT_EQ(suggestions.size(), 3);
    // The whole object is compared, so a key gained or lost fails too. The memory is null for a
    // suggestion from a script, and nothing is marked when the originals are equal.
    EXPECT_EQ(suggestions[0].toObject(), QJsonObject({{"score", 100},
                                                      {"exact", true},
                                                      {"script", "a.ovl"},
                                                      {"index", 0},
                                                      {"memory", QJsonValue()},
                                                      {"original", json(River)},
                                                      {"translation", "Kai: Wait!"},
                                                      {"marked", QJsonArray()}}));
    // The memory's original equals River as well, yet it scores 99 against the game's 100, which
    // puts the game's translation first.
    EXPECT_EQ(suggestions[1]["score"], 99);
    EXPECT_EQ(suggestions[1]["memory"], "team.tmx");
    // The key must be there and hold null; a missing key would read as undefined, which does not
    // equal null.
    EXPECT_EQ(suggestions[1]["script"], QJsonValue());
    EXPECT_EQ(suggestions[1]["translation"], json("Кай: Стой!"));
    EXPECT_EQ(suggestions[2]["score"], 87);
    EXPECT_EQ(suggestions[2]["exact"], false);
    // Offsets count from 0 with the end excluded: "речкой" starts at 33 and has 6 letters, so the
    // marked range is 33 to 39 and leaves out the question mark.
    const qsizetype brook = json(Brook).indexOf(json("речкой"));
    // Appended, not braced: a braced array of one array is a copy of it to some compilers.
    QJsonArray marked;
    marked.append(QJsonArray{brook, brook + 6});
    EXPECT_EQ(suggestions[2]["marked"].toArray(), marked);

    const ToolRun text = velmora({"suggest", "b.ovl:0"});
    EXPECT_EQ(text.status, 0);
    const QString shown = QString::fromUtf8(text.out);
    EXPECT_TRUE(shown.startsWith("b.ovl:0  " + QString::fromUtf8(River) + "\n")) << text.out.toStdString();
    EXPECT_TRUE(shown.contains("   87  a.ovl:1  Кай: Постой! Что это за свет над [речкой]?\n       Kai: The brook!\n"))
        << text.out.toStdString();
    EXPECT_TRUE(shown.contains("   99  tm/team.tmx  ")) << text.out.toStdString();

    // An address without a phrase index is refused with status 1; a script or a phrase that is not
    // there gives 2. b.ovl has phrase 0 alone, so 7 is out of range.
    EXPECT_EQ(velmora({"suggest", "b.ovl"}).status, 1);
    EXPECT_EQ(velmora({"suggest", "nowhere.ovl:0"}).status, 2);
    EXPECT_EQ(velmora({"suggest", "b.ovl:7"}).status, 2);
}

TEST_F(MemoryCommands, FillGivesTheOneTranslationListsTwoAndADryRunWritesNothing)
{
    writeGameScript("a.ovl", {{"Кай: Да.", "Kai: Yes."}, {River, "Kai: Wait!"}});
    // River now has two translations in the game and "Кай: Да." has one, so of c.ovl's two phrases
    // just the second must wait.
    writeGameScript("b.ovl", {{River, "Kai: Hold on!"}});
    // As taken from the game: the fill turns it into Windows-1251 letters as it fills.
    writeFile("orig/c.ovl", runScript(inGameFont({"Кай: Да.", River})));
    writeFile("old/c.ovl", runScript(inGameFont({"Кай: Да.", River})));
    ASSERT_EQ(velmora({"check"}).status, 0);

    const auto files = filesIn({"old", "orig"});
    const ToolRun dry = velmora({"fill", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_EQ(filesIn({"old", "orig"}), files);
    EXPECT_TRUE(kinds("c.ovl").isEmpty());
    EXPECT_TRUE(dry.out.startsWith("c.ovl: 1 phrase would be filled\n")) << dry.out.toStdString();

    const ToolRun filled = velmora({"fill"});
    EXPECT_EQ(filled.status, 0) << filled.err.toStdString();
    const QString said = QString::fromUtf8(filled.out);
    // The status is 0 though a phrase is left over. Both translations have one phrase, and the one
    // from b.ovl stands before the one from a.ovl, so a tie is not listed in script order.
    EXPECT_EQ(said, QString("c.ovl: 1 phrase filled\n"
                            "not filled: \"%1\" (dialogue phrase) has 2 translations:\n"
                            "  \"Kai: Hold on!\" 1 phrase: b.ovl:0\n"
                            "  \"Kai: Wait!\" 1 phrase: a.ovl:1\n"
                            "  waiting: c.ovl:1\n"
                            "1 phrase filled in 1 script; 1 phrase not filled, its original translated in more "
                            "than one way\n")
                        .arg(QString::fromUtf8(River)));
    const QJsonArray entries = jsonOf({"dump", "old/c.ovl"})["entries"].toArray();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].toString().endsWith("]Kai: Yes.")) << entries[0].toString().toStdString();
    EXPECT_TRUE(entries[1].toString().endsWith("]" + json(River))); // turned, not filled
    EXPECT_EQ(kinds("c.ovl"), QStringList({"fill", "rus"}));
    EXPECT_EQ(filesIn({"old"})["old/a.ovl"], files.at("old/a.ovl"));

    // Filled already: nothing more to fill, and nothing is written.
    const auto after = filesIn({"old"});
    EXPECT_EQ(velmora({"fill", "old/c.ovl"}).status, 0);
    EXPECT_EQ(filesIn({"old"}), after);
    EXPECT_EQ(velmora({"fill", "elsewhere/"}).status, 2);
}

TEST_F(MemoryCommands, CheckListsEachGroupOfTheGameOnceAndFailsNothingForIt)
{
    writeGameScript("a.ovl", {{River, "Kai: Wait!"}, {"Кай: Да.", "Yes."}});
    writeGameScript("b.ovl", {{River, "Kai: Hold on!"}, {"Мира: Ага.", "Yes."}, {River, "Kai: Wait!"}});
    // Shares neither original nor translation with the other scripts, so a check of c.ovl alone
    // has no group to show.
    writeGameScript("c.ovl", {{"Мира: Нет."}});

    const ToolRun run = velmora({"check", "--json"});
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    const QJsonObject consistency = QJsonDocument::fromJson(run.out).object()["consistency"].toObject();
    const auto phrase = [](const char* script, int index) { return QJsonObject{{"script", script}, {"index", index}}; };
    // The translation with more phrases comes first, 2 before 1, and its phrases are in script
    // order, a.ovl:0 then b.ovl:2.
    EXPECT_EQ(
        consistency["inconsistent"].toArray(),
        QJsonArray({QJsonObject{
            {"kind", "dialogue phrase"},
            {"original", json(River)},
            {"translations", QJsonArray({QJsonObject{{"text", "Kai: Wait!"},
                                                     {"count", 2},
                                                     {"phrases", QJsonArray({phrase("a.ovl", 0), phrase("b.ovl", 2)})}},
                                         QJsonObject{{"text", "Kai: Hold on!"},
                                                     {"count", 1},
                                                     {"phrases", QJsonArray({phrase("b.ovl", 0)})}}})}}}));
    const QJsonArray reused = consistency["reused"].toArray();
    ASSERT_EQ(reused.size(), 1);
    EXPECT_EQ(reused[0]["translation"], "Yes.");
    // "Кай: Да." and "Мира: Ага." both became "Yes."; the two River phrases that share "Kai:
    // Wait!" have one original and form no group here.
    EXPECT_EQ(reused[0]["originals"].toArray().size(), 2);

    // Only the groups with a phrase of the scripts checked.
    const QJsonObject none = jsonOf({"check", "old/c.ovl", "--json"})["consistency"].toObject();
    EXPECT_TRUE(none["inconsistent"].toArray().isEmpty());
    EXPECT_TRUE(none["reused"].toArray().isEmpty());
    const ToolRun text = velmora({"check"});
    // One inconsistent group and one reused group make the 2 warnings.
    EXPECT_TRUE(text.out.contains("consistency: 2 warnings\n  warning: inconsistent: ")) << text.out.toStdString();
}

} // namespace
} // namespace velmora::testing
