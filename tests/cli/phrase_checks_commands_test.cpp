// The checks through velmora as a team runs it: each case of the table imported
// (a warning, never a refusal) and listed by check, in --json too; velmora accept;
// and translate-toolkit's pofilter over a translated copy of the demo workspace,
// whose every finding check makes too, but for the differences kept on purpose.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "cli/tool_run.h"
#include "exchange/exchange_file.h"
#include "exchange/exchange_workspace.h"
#include "session/phrase_checks.h"
#include "support/check_cases.h"
#include "support/demo_scripts.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

// Sets velmora's checks against two yardsticks, the table of cases and pofilter, by running the
// program itself in a workspace of scripts in old/. The translations go in through an exported
// list of entries, a PO file and velmora import; what check --json says of them comes back through
// json and checksOf as sets of check ids, keyed by phrase name. Output that is no JSON object
// reads as an empty one, so it shows as missing checks. The scripts' originals are kept before
// anything is imported, since the checks compare a translation with its original. What one run
// writes to the workspace the next run in the same test reads.
QJsonObject json(const ToolRun& run)
{
    return QJsonDocument::fromJson(run.out).object();
}

// "intro.ovl:3": a phrase as the exchange files and velmora accept name it.
std::string phraseName(const QString& script, int index)
{
    // checksOf builds its keys here, and the pofilter comparison looks up a PO file's msgctxt
    // among them, so the form must stay the one export writes there.
    return script.toStdString() + ":" + std::to_string(index);
}

// Each phrase's failing checks by id, as check --json lists them.
std::map<std::string, std::set<std::string>> checksOf(const QJsonObject& checked)
{
    // A phrase that fails nothing gets no key, so a caller looks for the key before it reads the
    // set. Accepted warnings are in the sets too, and one check that fails twice in a phrase
    // counts once.
    std::map<std::string, std::set<std::string>> found;
    for (const QJsonValue script : checked["scripts"].toArray()) {
        for (const QJsonValue check : script["checks"].toArray()) {
            found[phraseName(script["script"].toString(), check["index"].toInt())].insert(
                check["id"].toString().toStdString());
        }
    }
    return found;
}

// Phrase i of cases.ovl stands for case i of checkCases(), which is how a test gets from a row to
// its phrase. Some tests also name phrases 3, 4 and 30 by number, so a row put in before these
// shifts what they test.
class PhraseChecksCommands : public ExchangeWorkspace {
protected:
    // The game's script of the cases, with its original kept.
    void SetUp() override
    {
        writeFile("old/cases.ovl", checkCaseScript());
        // This comes before any import: "end-punctuation", for one, tells how the original ends. A
        // failed assertion in SetUp keeps the test's body from running.
        ASSERT_EQ(runVelmora({"originals"}).status, 0);
    }

    // The cases' translations, those `take` takes, imported from a PO file; import's
    // standard error.
    QByteArray importCases(const std::function<bool(const CheckCase&)>& take = {})
    {
        std::vector<ExchangeEntry> entries = exportOld();
        for (ExchangeEntry& entry : entries) {
            // cases.ovl is the one script in old/ here, so an entry's index is its row in the
            // table; at() throws if the script has more phrases than the table has rows.
            const CheckCase& c = checkCases().at(size_t(entry.index));
            // An empty `take` means every case. It is tested first because calling an empty
            // std::function throws. An entry not taken keeps the translation exportOld gave it.
            if (!take || take(c))
                entry.translation = QString::fromUtf8(c.translation);
        }
        const QByteArray file = writeExchangeFile(entries, ExchangeFormat::Po);
        writeFile("t.po", std::vector<uint8_t>(file.begin(), file.end()));
        const ToolRun imported = runVelmora({"import", "t.po"});
        // Not an ASSERT, which cannot stand in a function that returns a value: a failed import is
        // reported and the caller still gets its messages.
        EXPECT_EQ(imported.status, 0) << "a warning never refuses: " << imported.err.toStdString();
        return imported.err;
    }
};

TEST_F(PhraseChecksCommands, ImportWarnsOfEachCaseAndRefusesNone)
{
    const QByteArray err = importCases();
    // The newline that ends the last message leaves an empty piece after the split, so empty lines
    // are let through.
    for (const QByteArray& line : err.split('\n'))
        EXPECT_TRUE(line.isEmpty() || line.contains(": warning: cases.ovl, phrase ")) << line.toStdString();
    const std::vector<CheckCase>& cases = checkCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        // The colon after the number keeps phrases apart: "phrase 1: " is not found in a line
        // about "phrase 10: ".
        const QByteArray phrase = "cases.ovl, phrase " + QByteArray::number(qsizetype(i)) + ": ";
        // What the game draws otherwise import says as the dialog's status line does.
        const QByteArray said = findCheck(cases[i].check)->severity == CheckSeverity::Warning
                                    ? phrase + cases[i].check + ": "
                                    : phrase + "the game draws \"#\"";
        // Compared with `flagged`, not merely expected, so a case meant to pass fails the test if
        // import warns of it.
        EXPECT_EQ(err.contains(said), cases[i].flagged) << cases[i].what;
    }
}

TEST_F(PhraseChecksCommands, CheckListsEachCaseAndFailsOnAProblem)
{
    (void)importCases();
    const ToolRun checked = runVelmora({"check", "--json"});
    // Status 3 says that check found a problem; warnings alone give 0, as
    // WarningsAloneAreListedAndPass shows.
    EXPECT_EQ(checked.status, 3) << "the \"#\" of a case";
    const QJsonObject script = json(checked)["scripts"].toArray().at(0).toObject();
    const std::map<std::string, std::set<std::string>> found = checksOf(json(checked));
    const std::vector<CheckCase>& cases = checkCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto phrase = found.find(phraseName("cases.ovl", int(i)));
        // The phrase may be missing from the map, which means that nothing failed. Only the case's
        // own check is looked at: another one that fails on the same phrase is not held against
        // it.
        EXPECT_EQ(phrase != found.end() && phrase->second.contains(cases[i].check), cases[i].flagged) << cases[i].what;
    }
    for (const QJsonValue check : script["checks"].toArray()) {
        // keys() gives the names in alphabetical order, whatever their order in the output, so the
        // expected list is sorted too. A member added to the JSON fails here until it is listed.
        EXPECT_EQ(check.toObject().keys(), (QStringList{"accepted", "id", "index", "message", "offset", "severity"}));
        const CheckRow* row = findCheck(check["id"].toString().toStdString());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(check["severity"].toString().toStdString(), severityName(row->severity));
        EXPECT_FALSE(check["accepted"].toBool());
        EXPECT_FALSE(check["message"].toString().isEmpty());
    }
    // The hazards as they were: what the check "game-letters" says.
    const QJsonArray hazards = script["hazards"].toArray();
    // Asserted, since the lines below read the first element.
    ASSERT_EQ(hazards.size(), 1);
    EXPECT_EQ(hazards[0].toObject().keys(), (QStringList{"index", "offset", "problem"}));
    EXPECT_EQ(hazards[0]["problem"].toString(),
              QString::fromUtf8("holds \"#\" or \"@\", which the game draws as щ and ъ"));

    // The same findings in the form for people. The searches begin at "): ", after the part that
    // says where the phrase is, so they do not depend on its number or offset.
    const QByteArray listed = runVelmora({"check"}).out;
    EXPECT_TRUE(listed.contains("): warning: end-punctuation: ends with \"...\" where the original ends with \".\"\n"))
        << listed.toStdString();
    EXPECT_TRUE(listed.contains("): problem: game-letters: holds \"#\"")) << listed.toStdString();
}

TEST_F(PhraseChecksCommands, WarningsAloneAreListedAndPass)
{
    (void)importCases([](const CheckCase& c) { return std::string_view(c.check) != "game-letters"; });
    const ToolRun checked = runVelmora({"check"});
    EXPECT_EQ(checked.status, 0) << checked.out.toStdString();
    const QJsonArray listed = json(runVelmora({"check", "--json"}))["scripts"].toArray().at(0)["checks"].toArray();
    // Keeps the loop below from passing on an empty or nearly empty list.
    EXPECT_GT(listed.size(), 10);
    for (const QJsonValue check : listed)
        EXPECT_EQ(check["severity"].toString(), "warning");
    // The number of warnings comes from the JSON run, so the two forms must agree, and a case
    // added to the table needs no change here.
    EXPECT_TRUE(checked.out.contains("0 of 1 scripts with problems; " + QByteArray::number(listed.size()) +
                                     " warnings, 0 of them accepted;"))
        << checked.out.toStdString();
}

TEST_F(PhraseChecksCommands, AcceptTakesAFailingWarningAlone)
{
    (void)importCases();
    // Status 2 is for a request that is well formed but cannot be met in this workspace: the check
    // passes, it is a problem, or there is no such phrase or script. Status 1 is for a wrong
    // command line. Phrase 99 must stay past the table's end, and "../cases.ovl" shows that a name
    // may not step out of old/.
    const struct {
        QStringList arguments;
        int status;
        const char* said; // on standard output for 0, else on standard error
    } runs[] = {
        {{"cases.ovl:3", "trailing-space"}, 0, "cases.ovl, phrase 3: \"trailing-space\" accepted"},
        {{"cases.ovl:4", "trailing-space"}, 2, "cases.ovl, phrase 4 passes \"trailing-space\": nothing to accept"},
        {{"cases.ovl:30", "game-letters"}, 2, "\"game-letters\" is a problem for the game, not a warning"},
        {{"cases.ovl:99", "numbers"}, 2, "there is no phrase 99"},
        {{"none.ovl:0", "numbers"}, 2, "none.ovl: no such script in old/"},
        {{"../cases.ovl:0", "numbers"}, 2, "no such script in old/"},
        {{"cases.ovl:3", "spelling"}, 1, "no check is called \"spelling\"; the checks:\n  leading-space"},
        {{"cases.ovl", "numbers"}, 1, "name a phrase as SCRIPT:INDEX"},
        {{"cases.ovl:3"}, 1, "usage: velmora accept SCRIPT:INDEX ID"},
    };
    for (const auto& run : runs) {
        const ToolRun accepted = runVelmora(QStringList{"accept"} + run.arguments);
        EXPECT_EQ(accepted.status, run.status) << run.arguments.join(' ').toStdString();
        // Success speaks on standard output and refusal on standard error, so the row's status
        // picks the stream to search.
        EXPECT_TRUE((run.status == 0 ? accepted.out : accepted.err).contains(run.said))
            << accepted.out.toStdString() << accepted.err.toStdString();
    }
}

// An acceptance is kept in the workspace's velmora.db: a later run of check sees it, and
// it lapses once the phrase's text changes.
TEST_F(PhraseChecksCommands, AnAcceptanceOutlivesTheRunAndLapsesWithTheText)
{
    (void)importCases();
    // Three answers: no value when the warning is not listed at all, false when it is listed, true
    // when it is listed as accepted. Each call starts check anew, so an acceptance can reach it
    // only through the workspace.
    const auto trailingAccepted = [] {
        const QJsonArray listed = json(runVelmora({"check", "--json"}))["scripts"].toArray().at(0)["checks"].toArray();
        for (const QJsonValue check : listed) {
            if (check["index"].toInt() == 3 && check["id"].toString() == "trailing-space")
                return std::optional<bool>(check["accepted"].toBool());
        }
        return std::optional<bool>();
    };
    // Shows that the warning starts out unaccepted, so the true below is accept's doing.
    ASSERT_EQ(trailingAccepted(), std::optional<bool>(false));
    ASSERT_EQ(runVelmora({"accept", "cases.ovl:3", "trailing-space"}).status, 0);
    EXPECT_EQ(trailingAccepted(), std::optional<bool>(true));

    // The new text ends with a space too, so the warning is still listed and the answer is false.
    // A text without that space would give no value, and would not show that the acceptance
    // lapsed.
    writeFile("edits.json", bytesOf(R"([{"index": 3, "lines": ["Another end "]}])"));
    ASSERT_EQ(runVelmora({"apply", "old/cases.ovl", "--edits", "edits.json"}).status, 0);
    EXPECT_EQ(trailingAccepted(), std::optional<bool>(false));
}

// pofilter's tests and the checks that do their work.
const std::map<std::string, std::string> PofilterTests = {
    {"endpunc", "end-punctuation"},       {"doublewords", "doubled-word"},     {"doublespacing", "double-space"},
    {"startwhitespace", "leading-space"}, {"endwhitespace", "trailing-space"}, {"newlines", "line-count"},
};

// What pofilter flags that check does not, on purpose.
struct Difference {
    // The phrase in phraseName's form, as both tools' findings are keyed.
    const char* phrase;
    // pofilter's own name for the test, a key of PofilterTests, not the id of the check.
    const char* test;
    const char* reason;
};
const Difference Differences[] = {
    {"intro.ovl:4", "doublewords",
     "\"Не знаю. Знаю лишь\": a full stop parts the two words; a sentence may begin with the word that ended the one "
     "before, and pofilter, which drops full stops before it compares, takes it for a word typed twice"},
};

// Each phrase's pofilter tests that fail, from its output's "# (pofilter) TEST: ..." lines.
std::map<std::string, std::set<std::string>> pofilterFindings(const std::string& po)
{
    // pofilter puts its markers above the msgctxt of the entry they are about, so the tests are
    // gathered until that line comes and are then filed under its phrase.
    std::map<std::string, std::set<std::string>> found;
    std::set<std::string> tests;
    std::istringstream lines(po);
    for (std::string line; std::getline(lines, line);) {
        const std::string marker = "# (pofilter) ";
        if (line.rfind(marker, 0) == 0) {
            // The name lies between the marker and the first colon. In "# (pofilter) endpunc: ..."
            // the marker has 13 characters and the colon is at 20, which leaves the 7 of
            // "endpunc".
            tests.insert(line.substr(marker.size(), line.find(':') - marker.size()));
        } else if (line.rfind("msgctxt \"", 0) == 0) {
            // Cuts the 9 characters of the opening and the closing quote: a line of 21 characters
            // for "intro.ovl:4" gives 21 - 10 = 11, the whole name.
            found[line.substr(9, line.size() - 10)] = tests;
            // Without this the next entry would inherit the tests of this one.
            tests.clear();
        }
    }
    return found;
}

TEST_F(PhraseChecksCommands, CheckFlagsWhatPofilterFlagsButTheDifferencesKeptOnPurpose)
{
    // SetUp has put cases.ovl here and kept its original. Both folders go, so that the demo's
    // scripts are the only ones and their originals are kept anew.
    QDir("old").removeRecursively();
    QDir("orig").removeRecursively();
    ASSERT_TRUE(QDir().mkpath("old"));
    for (const DemoScript& script : demoScripts())
        writeFile("old/" + script.fileName, script.bytes);
    ASSERT_EQ(runVelmora({"originals"}).status, 0);
    // A translation with the faults pofilter knows, and some without any.
    const std::map<std::string, const char*> translations = {
        {"commands.ovl:0", "Смотритель: Тут собраны все команды сценария"},
        {"commands.ovl:1", "Смотритель: Эта фраза идёт после  ожидания."},
        {"commands.ovl:2", "А эта уже уже нет."},
        {"commands.ovl:3", "Смотритель: Вот и всё. Удачи с переводом! "},
        {"crossroads.ovl:0", " Пойти в лес"},
        {"crossroads.ovl:6", "Кай: Куда же теперь?"},
        {"crossroads.ovl:7", "Лес встретил их тишиной. Даже птицы молчали."},
        {"crossroads.ovl:8", "В деревне горели огни.\nКто-то, кто-то пел у колодца."},
        {"crossroads.ovl:9", "Они ждали до темноты, но никто не пришёл..."},
        {"crossroads.ovl:10", "Конец первой главы!"},
        {"intro.ovl:0", "Мира: Ты всё же пришёл.\nЯ ждала тебя с утра."},
        {"intro.ovl:2", "Мира: Идём скорее, нас нас ждут у перекрёстка."},
        {"intro.ovl:3", "Кай: Постой!  Что это за свет над рекой"},
        {"intro.ovl:4", "Мира: Не знаю. Знаю лишь, что не стоит смотреть."},
        {"notes.ovl:2", "Глава 2: перекрёсток, шесть пунктов меню "},
    };
    std::vector<ExchangeEntry> entries = exportOld();
    for (ExchangeEntry& entry : entries) {
        // A phrase the map does not name keeps its exported translation.
        const auto translation = translations.find(phraseName(entry.script, entry.index));
        if (translation != translations.end())
            entry.translation = QString::fromUtf8(translation->second);
    }
    const QByteArray team = writeExchangeFile(entries, ExchangeFormat::Po);
    writeFile("team.po", std::vector<uint8_t>(team.begin(), team.end()));
    ASSERT_EQ(runVelmora({"import", "team.po"}).status, 0);
    // pofilter gets a fresh export, not team.po, so both tools judge the text as the scripts now
    // hold it.
    ASSERT_EQ(runVelmora({"export", "-o", "translated.po"}).status, 0);

    QStringList arguments;
    // pofilter is held to the tests that have a counterpart. A test outside the map would make
    // PofilterTests.at() throw in the comparison below.
    for (const auto& [test, check] : PofilterTests)
        arguments << "-t" << QString::fromStdString(test);
    const std::optional<ToolRun> filtered = runTool("pofilter", arguments + QStringList{"translated.po", "flagged.po"});
    ASSERT_TRUE(filtered) << "pofilter is not installed: scripts/install-dependencies installs translate-toolkit";
    ASSERT_EQ(filtered->status, 0) << filtered->err.toStdString();
    const std::map<std::string, std::set<std::string>> pofilter = pofilterFindings(text("flagged.po"));
    const std::map<std::string, std::set<std::string>> check = checksOf(json(runVelmora({"check", "--json"})));
    // Guards the loop below, which would pass without a single comparison if no marker were read.
    ASSERT_GE(pofilter.size(), 10u) << text("flagged.po");

    std::set<std::pair<std::string, std::string>> differences;
    for (const Difference& difference : Differences)
        differences.emplace(difference.phrase, difference.test);
    for (const auto& [phrase, tests] : pofilter) {
        for (const std::string& test : tests) {
            const bool checked = check.contains(phrase) && check.at(phrase).contains(PofilterTests.at(test));
            // Exactly one of the two must hold. For "commands.ovl:2" and doublewords check flags
            // the phrase and no difference is listed; for "intro.ovl:4" it is the other way round.
            // A listed difference that check flags after all fails too. What check alone flags is
            // not looked at.
            EXPECT_NE(checked, differences.contains({phrase, test})) << phrase << ": pofilter's " << test;
        }
    }
    // The loop above goes by pofilter's findings, so a difference that pofilter no longer reports
    // would go unnoticed there.
    for (const Difference& difference : Differences) {
        EXPECT_TRUE(pofilter.contains(difference.phrase) && pofilter.at(difference.phrase).contains(difference.test))
            << difference.phrase << ": pofilter no longer flags it; the difference is gone";
    }
}

} // namespace
} // namespace velmora::testing
