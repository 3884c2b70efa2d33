// A newer game taken in with `velmora update`: which phrases take the newer text,
// which translations are kept and which become outdated, and how an outdated
// translation travels through check, export, import, apply, generate and a lost
// velmora.db until the translator settles it; scripts added and gone; the pairing of
// the phrases behind it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/tool_run.h"
#include "exchange/exchange_workspace.h"
#include "exchange/phrase_match.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"

namespace velmora::testing {
namespace {

// A script as the game ships it: the phrases of one text run, in the game's font codes.
std::vector<uint8_t> gameScript(const std::vector<std::string>& utf8Phrases)
{
    // Phrases are separated by one 0x01 byte, left out while the run is still empty, and a single
    // 0x00 closes the run. Two phrases thus give: first, 01, second, 00.
    std::string run;
    for (const std::string& phrase : utf8Phrases)
        run += (run.empty() ? "" : "\x01") + gameFontText(phrase);
    return ScriptBuilder().text(run).bytes({0x00}).build();
}

// The fixture keeps no data of its own: its helpers are static, and what passes from one step of a
// test to the next is the files in the workspace. Results are read back through the tool's own
// dump, or by loading the script file directly.
class GameUpdate : public ExchangeWorkspace {
protected:
    static ToolRun velmora(const QStringList& arguments) { return runVelmora(arguments); }

    // The status is checked with EXPECT because gtest's ASSERT returns without a value, which a
    // function with a result cannot do. Output that is not a JSON object becomes an empty object
    // here.
    static QJsonObject dump(const std::string& path)
    {
        const ToolRun run = velmora({"dump", QString::fromStdString(path)});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out).object();
    }

    // One word per phrase, in phrase order, so that the position in the list is the phrase's
    // index.
    static QStringList states(const std::string& path)
    {
        QStringList list;
        for (const QJsonValue& state : dump(path).value("states").toArray())
            list.append(state.toString());
        return list;
    }

    // The phrases' texts of a script, as UTF-8 where they are Windows-1251.
    static std::vector<std::string> phrases(const std::string& path)
    {
        // The script is loaded in the test's own process and the texts are kept in the bytes it
        // stores. The tests therefore compare with windows1251Text for a script of old/ and with
        // gameFontText for a generated one. The strings are copies, since the workspace ends with
        // this function.
        Workspace ws;
        RecordingPort port;
        EXPECT_TRUE(LoadImage(ws, port, readBack(path)).complete()) << path;
        std::vector<std::string> texts;
        for (const std::string& entry : ws.Entries)
            texts.emplace_back(entryText(entry));
        return texts;
    }

    // Apply's edits: each phrase's new text in plain UTF-8.
    static void translate(const std::string& script, const std::vector<std::pair<int, std::string>>& texts)
    {
        // With no -o, apply saves over the script itself. edits.json is written anew by each call,
        // so calls do not add up. A failed ASSERT leaves this helper, while the calling test runs
        // on.
        QJsonArray edits;
        for (const auto& [index, text] : texts)
            edits.append(QJsonObject{{"index", index}, {"text", QString::fromStdString(text)}});
        writeFile("edits.json", bytesOf(QJsonDocument(edits).toJson().toStdString()));
        const ToolRun run = velmora({"apply", QString::fromStdString(script), "--edits", "edits.json"});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
    }

    // mkpath also succeeds for a folder that exists, so several scripts can be put into one game
    // by calling this once for each.
    static void makeGame(const std::string& folder, const std::string& name, const std::vector<uint8_t>& script)
    {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        writeFile(folder + "/" + name, script);
    }
};

// The first test translates phrases 0 and 2, and its newer game changes 0 and 1. That covers the
// four combinations: 0 is translated and changed, 1 only changed, 2 only translated, 3 neither.
const std::vector<std::string> Crossroads = {"Мира: Ты пришла.", "Кай: Я ждал до темноты.", "Мира: Идём.",
                                             "Кай: Пора."};

TEST_F(GameUpdate, TakesTheNewerTextAndMarksTheTranslationsItOutdatesUntilTheTranslatorSettlesThem)
{
    writeFile("old/crossroads.ovl", gameScript(Crossroads));
    // The originals are taken while old/ still holds the game's own text. After the next step
    // phrases 0 and 2 are in English there, and their Russian would no longer be found in old/.
    ASSERT_EQ(velmora({"originals"}).status, 0);
    translate("old/crossroads.ovl", {{0, "Mira: You came."}, {2, "Mira: Let us go."}});
    std::vector<std::string> newer = Crossroads;
    newer[0] = "Мира: Ты всё-таки пришла.";
    newer[1] = "Кай: Я ждал до полуночи.";
    makeGame("game", "crossroads.ovl", gameScript(newer));

    // Setting a wrong original right is another command, and writes nothing into old/.
    const std::vector<uint8_t> translated = readBack("old/crossroads.ovl");
    // The other command is tried on a copy of the script, so that the workspace proper still has
    // its earlier originals when update compares them with the newer game.
    ASSERT_TRUE(QDir().mkpath("copy/old"));
    writeFile("copy/old/crossroads.ovl", translated);
    // --from is given relative to the folder named by -C, hence ../game and not game.
    ASSERT_EQ(velmora({"-C", "copy", "originals", "--from", "../game"}).status, 0);
    EXPECT_EQ(readBack("copy/old/crossroads.ovl"), translated);

    const ToolRun update = velmora({"update", "--from", "game"});
    ASSERT_EQ(update.status, 0) << update.err.toStdString();
    // The phrase that took the newer text is 1, which had no translation to lose; the outdated one
    // is 0. Phrases 2 and 3 did not change and are counted nowhere.
    EXPECT_EQ(update.out, "crossroads.ovl: 1 phrase took the newer text, 1 outdated, 0 new, 0 gone\n"
                          "1 scripts updated, 0 added, 0 not in the newer game\n");
    // The original moves on to the newer text for the outdated phrase as well, although old/ keeps
    // its translation of the earlier one.
    EXPECT_EQ(readBack("orig/crossroads.ovl"), gameScript(newer));
    EXPECT_EQ(states("old/crossroads.ovl"), QStringList({"outdated", "decoded", "translated", "decoded"}));
    const std::vector<std::string> texts = phrases("old/crossroads.ovl");
    EXPECT_EQ(texts[0], "Mira: You came.");
    // The newer game stores this phrase in its font codes, but it arrives in Windows-1251, the
    // letters apply had already turned the rest of the script into. Copying the game's bytes as
    // they are would mix the two in one script.
    EXPECT_EQ(texts[1], windows1251Text(newer[1]));
    EXPECT_EQ(texts[2], "Mira: Let us go.");

    // The untranslated phrase reaches the game with its newer text.
    ASSERT_EQ(velmora({"generate", "old/crossroads.ovl"}).status, 0);
    // Generate turns the letters back into the game's font codes, so the phrase ends up with the
    // same bytes as in the newer game.
    EXPECT_EQ(phrases("new/crossroads.ovl")[1], gameFontText(newer[1]));

    // An outdated translation is a problem with both originals, and counts as none,
    // with velmora.db or without it.
    for (bool dropDatabase : {false, true}) {
        // The first round runs with the database in place, the second after its removal. Equal
        // results in both show that the outdated mark and the earlier original are not lost with
        // velmora.db.
        if (dropDatabase) {
            ASSERT_TRUE(QFile::remove("velmora.db"));
        }
        const ToolRun check = velmora({"check", "old/crossroads.ovl"});
        EXPECT_EQ(check.status, 3);
        EXPECT_TRUE(check.out.contains("the original changed since the translation: \"Мира: Ты пришла.\" is now "
                                       "\"Мира: Ты всё-таки пришла.\""))
            << check.out.toStdString();
        // The one counted is phrase 2. Phrase 0 has an English text too, but being outdated it
        // does not count.
        EXPECT_TRUE(check.out.contains("1 of 4 phrases translated")) << check.out.toStdString();
        EXPECT_EQ(states("old/crossroads.ovl")[0], "outdated");
    }

    // A second newer game before the first is settled: the earliest original stays.
    newer[0] = "Мира: Ты всё же пришла.";
    // Phrase 0 has now had three originals. The export must show the first, which the translation
    // was made from, as the previous msgid and the third as the msgid; the one in between does not
    // appear in the entry.
    makeGame("game2", "crossroads.ovl", gameScript(newer));
    ASSERT_EQ(velmora({"update", "--from", "game2"}).status, 0);
    ASSERT_EQ(velmora({"export", "-o", "team.po"}).status, 0);
    const std::string po = text("team.po");
    EXPECT_NE(po.find("#, fuzzy, max-length:197\n"
                      "#| msgid \"Мира: Ты пришла.\"\n"
                      "msgctxt \"crossroads.ovl:0\"\n"
                      "msgid \"Мира: Ты всё же пришла.\"\n"
                      "msgstr \"Mira: You came.\"\n"),
              std::string::npos)
        << po;

    // Imported revised, the fuzzy mark taken off, it is translated.
    std::string revised = po;
    // The searched text and the length to replace come from the same literal, because size()
    // counts bytes and a Cyrillic letter takes two in UTF-8. If the text were not found, replace
    // would throw on the npos position.
    revised.replace(revised.find("#, fuzzy, max-length:197\n#| msgid \"Мира: Ты пришла.\"\n"),
                    std::string("#, fuzzy, max-length:197\n#| msgid \"Мира: Ты пришла.\"\n").size(),
                    "#, max-length:197\n");
    revised.replace(revised.find("msgstr \"Mira: You came.\""), std::string("msgstr \"Mira: You came.\"").size(),
                    "msgstr \"Mira: You did come.\"");
    writeFile("revised.po", bytesOf(revised));
    const ToolRun imported = velmora({"import", "revised.po"});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(states("old/crossroads.ovl")[0], "translated");
    // Phrases 1 and 3 are still untranslated, and the status is 0 all the same: it was the
    // outdated phrase that made check return 3 above.
    EXPECT_EQ(velmora({"check", "old/crossroads.ovl"}).status, 0);
}

// Settled as the dialog's OK settles it: the same text, looked at.
TEST_F(GameUpdate, AnOutdatedTranslationConfirmedAsItIsOrImportedAsItIsIsTranslated)
{
    // Each way of settling gets a script and a game folder of its own, named after it, so the
    // second round does not start from a script the first has already settled.
    for (const char* how : {"apply", "import"}) {
        SCOPED_TRACE(how);
        const std::string name = std::string(how) + ".ovl";
        const std::string path = "old/" + name;
        writeFile(path, gameScript(Crossroads));
        ASSERT_EQ(velmora({"originals"}).status, 0);
        translate(path, {{0, "Mira: You came."}});
        std::vector<std::string> newer = Crossroads;
        newer[0] = "Мира: Ты всё-таки пришла.";
        makeGame(std::string("game-") + how, name, gameScript(newer));
        ASSERT_EQ(velmora({"update", "--from", QString("game-") + how}).status, 0);
        ASSERT_EQ(states(path)[0], "outdated");
        if (std::string(how) == "apply") {
            // The edit carries the text the phrase already has. It must still count as the
            // translator's decision, and not be passed over for changing nothing.
            translate(path, {{0, "Mira: You came."}});
        } else {
            ASSERT_EQ(velmora({"export", QString::fromStdString(path), "-o", "same.po"}).status, 0);
            std::string po = text("same.po");
            // Only the flag goes, so that "#, fuzzy, max-length:197" would become "#,
            // max-length:197". The previous msgid and the translation stay as exported; taking off
            // the mark is enough to settle the phrase.
            po.replace(po.find("#, fuzzy, "), std::string("#, fuzzy, ").size(), "#, ");
            writeFile("same.po", bytesOf(po));
            EXPECT_EQ(velmora({"import", "same.po"}).status, 0);
        }
        EXPECT_EQ(states(path)[0], "translated");
        // The earlier originals kept for outdated phrases go away with the last of them. A file
        // left behind here would be a record of a translation already settled.
        EXPECT_FALSE(fileExists("orig/previous/" + name + ".json"));
    }
}

TEST_F(GameUpdate, APhraseInsertedAndOneRemovedLeaveEveryOtherTranslationOnItsPhrase)
{
    const std::vector<std::string> earlier = {"Один.", "Два.", "Три.", "Четыре.", "Пять."};
    writeFile("old/a.ovl", gameScript(earlier));
    ASSERT_EQ(velmora({"originals"}).status, 0);
    // The translations are in Cyrillic too, so the expected texts below are Windows-1251
    // throughout and differ from the originals in their wording or punctuation, not in their
    // alphabet.
    translate("old/a.ovl", {{0, "Раз."}, {1, "Два!"}, {2, "Три!"}, {3, "Четыре?"}, {4, "Пять!"}});
    // "Вставка." comes in after the first phrase; "Пять." goes, and "Четыре." changes
    // in the block that replaces the two.
    makeGame("game", "a.ovl", gameScript({"Один.", "Вставка.", "Два.", "Три.", "Четыре!"}));

    const ToolRun update = velmora({"update", "--from", "game"});
    ASSERT_EQ(update.status, 0) << update.err.toStdString();
    // "Один.", "Два." and "Три." are common to both games. "Вставка." stands between two of them
    // with nothing opposite, so it is new. After "Три." the earlier pair "Четыре.", "Пять." faces
    // "Четыре!" alone: the first is paired with it by place and becomes outdated, the second is
    // gone.
    EXPECT_TRUE(update.out.startsWith("a.ovl: 0 phrases took the newer text, 1 outdated, 1 new, 1 gone\n"))
        << update.out.toStdString();
    EXPECT_EQ(phrases("old/a.ovl"),
              std::vector<std::string>({windows1251Text("Раз."), windows1251Text("Вставка."), windows1251Text("Два!"),
                                        windows1251Text("Три!"), windows1251Text("Четыре?")}));
    // The translations move with their phrases: "Два!" was at index 1 and is now at 2, while index
    // 1 belongs to the inserted phrase, which has no translation.
    EXPECT_EQ(states("old/a.ovl"), QStringList({"translated", "decoded", "translated", "translated", "outdated"}));
    const ToolRun history = velmora({"history", "a.ovl:1", "--json"});
    // Both spacings are accepted, so the test does not depend on whether the JSON is written
    // compact or indented.
    EXPECT_TRUE(history.out.contains("\"kind\":\"update\"") || history.out.contains("\"kind\": \"update\""))
        << history.out.toStdString();
}

TEST_F(GameUpdate, AScriptTheNewerGameAddsArrivesAndOneItNoLongerHasIsLeftAlone)
{
    writeFile("old/kept.ovl", gameScript({"Один."}));
    writeFile("old/gone.ovl", gameScript({"Два."}));
    ASSERT_EQ(velmora({"originals"}).status, 0);
    makeGame("game", "kept.ovl", gameScript({"Один."}));
    makeGame("game", "epilogue.ovl", gameScript({"Конец.", "Совсем конец."}));
    const auto gone = readBack("old/gone.ovl");

    const ToolRun update = velmora({"update", "--from", "game"});
    ASSERT_EQ(update.status, 0) << update.err.toStdString();
    // kept.ovl is the same in both games, so it gets no line and adds nothing to the number of
    // updated scripts.
    EXPECT_EQ(update.out, "epilogue.ovl: added, 2 phrases\n"
                          "gone.ovl: not in the newer game, left alone\n"
                          "0 scripts updated, 1 added, 1 not in the newer game\n");
    // An added script goes byte for byte into both old/ and orig/, still in the game's font codes;
    // nothing turns it into Windows-1251 on the way.
    EXPECT_EQ(readBack("old/epilogue.ovl"), gameScript({"Конец.", "Совсем конец."}));
    EXPECT_EQ(readBack("orig/epilogue.ovl"), gameScript({"Конец.", "Совсем конец."}));
    EXPECT_EQ(readBack("old/gone.ovl"), gone);
    EXPECT_TRUE(fileExists("orig/gone.ovl"));
    // A call without --from gives status 1, a game folder that does not exist gives 2.
    EXPECT_EQ(velmora({"update"}).status, 1);
    EXPECT_EQ(velmora({"update", "--from", "no-such-game"}).status, 2);
}

// clang-format off
struct PairingCase {
    const char* what;
    std::vector<std::string> earlier;
    std::vector<std::string> newer;
    std::vector<int> earlierOf; // per newer phrase; -1 for a new one
    // Per newer phrase: true where its text equals that of its earlier partner. It is false both
    // for a changed phrase and for a new one, so earlierOf is needed to tell these apart.
    std::vector<bool> same;
    // Earlier phrases that no newer one is paired with: the size of earlier less the entries of
    // earlierOf other than -1. In "one removed" that is 3 - 2 = 1.
    size_t gone;
};

// In "two for one", a and c match and leave b facing X and Y: X takes b by place, and Y is new. In
// "all new" no text matches, yet x is still paired with a by place and only y gets -1.
const PairingCase PairingCases[] = {
    {"the same",              {"a", "b"},      {"a", "b"},           {0, 1},        {true, true},         0},
    {"one inserted",          {"a", "b"},      {"a", "x", "b"},      {0, -1, 1},    {true, false, true},  0},
    {"one removed",           {"a", "b", "c"}, {"a", "c"},           {0, 2},        {true, true},         1},
    {"one changed",           {"a", "b", "c"}, {"a", "B", "c"},      {0, 1, 2},     {true, false, true},  0},
    {"two for one, by place", {"a", "b", "c"}, {"a", "X", "Y", "c"}, {0, 1, -1, 2}, {true, false, false, true}, 0},
    {"all new",               {"a"},           {"x", "y"},           {0, -1},       {false, false},       0},
    {"none left",             {"a", "b"},      {},                   {},            {},                   2},
};
// clang-format on

TEST(PhrasePairing, ByTheLongestCommonSequenceThenByPlaceInsideEachBlock)
{
    for (const PairingCase& c : PairingCases) {
        SCOPED_TRACE(c.what);
        // The phrases of the table are given one kind, so that the texts alone decide the pairing;
        // the kinds are tried separately below.
        const auto phrasesOf = [](const std::vector<std::string>& texts) {
            std::vector<MatchedPhrase> phrases;
            for (const std::string& text : texts)
                phrases.push_back({text, PhraseKind::Dialogue});
            return phrases;
        };
        const PhrasePairing pairing = pairPhrases(phrasesOf(c.earlier), phrasesOf(c.newer));
        std::vector<int> earlierOf;
        for (const std::optional<size_t>& i : pairing.earlierOf)
            earlierOf.push_back(i ? int(*i) : -1);
        EXPECT_EQ(earlierOf, c.earlierOf);
        EXPECT_EQ(pairing.same, c.same);
        EXPECT_EQ(pairing.gone, c.gone);
    }
    // A phrase of another kind is another phrase, whatever its text.
    const PhrasePairing kinds = pairPhrases({{"a", PhraseKind::Dialogue}, {"b", PhraseKind::Dialogue}},
                                            {{"a", PhraseKind::MenuItem}, {"b", PhraseKind::Dialogue}});
    // "a" is in both lists but as a different kind, so it does not count as the same, while "b"
    // beside it still does.
    EXPECT_EQ(kinds.same, std::vector<bool>({false, true}));
}

} // namespace
} // namespace velmora::testing
