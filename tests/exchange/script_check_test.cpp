// The check of a folder before it ships: the demo scripts, once saved after RUS,
// have nothing to report; deliberately broken scripts each report what is wrong; a
// translator's acceptances of warnings are listed as such.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>

#include "edit/code_page_switch.h"
#include "exchange/exchange_workspace.h"
#include "exchange/script_check.h"
#include "load/load_script.h"
#include "session/script_change.h"
#include "support/check_cases.h"
#include "support/demo_scripts.h"
#include "support/loaded_script.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"
#include "write/game_copy.h"
#include "write/save_script.h"

namespace velmora::testing {
namespace {

// Writes scripts into the test's own working directory, runs checkScript on them by folder and
// file name, and asserts on the ScriptCheck that comes back. The bytes come from the demo scripts,
// from ScriptBuilder or from the shared check cases; some are loaded, changed and saved on the
// way, so that the check reads what Save really leaves on disk. Tables of cases write each row
// over the same file name, so a row has to be checked before the next is written. findings() and
// problems() turn the check's lists into text, for matching and for failure messages.
class ScriptCheckTest : public ExchangeWorkspace {};

// As `velmora apply --rus` leaves a script taken from the game.
void saveAfterRus(const std::string& path)
{
    // One Workspace goes through load, switch and save in that order. The ASSERT macros need a
    // function that returns void, and a failure here leaves this helper alone: the calling test
    // goes on to its own expectations.
    Workspace ws;
    RecordingPort port;
    // LoadScript is handed no path, so the workspace has to carry it before the call.
    ws.CurrentPath = path;
    ASSERT_TRUE(LoadScript(ws, port).complete());
    ASSERT_TRUE(SwitchCodePage(ws));
    ASSERT_EQ(SaveScript(ws, port), SaveOutcome::Saved) << path;
}

TEST_F(ScriptCheckTest, DemoScriptsAsShippedAndSavedAfterRusHaveNothingToReport)
{
    for (const DemoScript& script : demoScripts()) {
        writeFile("old/" + script.fileName, script.bytes);
        // This check has to come before saveAfterRus, which rewrites the same file in place. As
        // shipped, the letters are font codes, so no phrase counts as Cyrillic yet.
        const ScriptCheck shipped = checkScript("old/", script.fileName);
        EXPECT_FALSE(shipped.hasProblem()) << script.fileName;
        EXPECT_EQ(shipped.letters, LetterForm::Font) << script.fileName;
        EXPECT_EQ(shipped.cyrillicPhrases, 0u) << script.fileName;

        saveAfterRus("old/" + script.fileName);
        const ScriptCheck check = checkScript("old/", script.fileName);
        EXPECT_FALSE(check.hasProblem()) << script.fileName;
        EXPECT_GT(check.logLines, 3u) << script.fileName;
        EXPECT_EQ(check.letters, LetterForm::Windows1251) << script.fileName;
        // Holds as long as each demo phrase has Cyrillic letters. A phrase such as "Hello" counts
        // in phrases but not in cyrillicPhrases, so adding one to a demo script would break this
        // line.
        EXPECT_EQ(check.cyrillicPhrases, check.phrases) << script.fileName;
    }
}

// A row names one fragment that has to appear; the check may report other things about the same
// script without failing the test.
struct BrokenCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string finding; // found in what the check says
};

// Joins the four single messages, then the limit and hazard findings, with "|" after each. An
// absent optional leaves an empty field, so a check with nothing but the finding "4 lines" on
// phrase 0 gives "||||0: 4 lines|". The ambiguous and checks lists are not part of the text.
std::string findings(const ScriptCheck& check)
{
    std::string all = check.unreadable + "|" + check.scriptError + "|" + check.roundTrip.value_or("") + "|" +
                      check.generateFault.value_or("") + "|";
    for (const auto* list : {&check.overLimits, &check.hazards}) {
        for (const PhraseFinding& finding : *list)
            all += std::to_string(finding.index) + ": " + finding.problem + "|";
    }
    return all;
}

TEST_F(ScriptCheckTest, BrokenScriptsSayWhatIsWrong)
{
    // The number before a colon is the phrase index: a menu item placed before the text is phrase
    // 0, and in "x\x01\xFFy" the break 0x01 makes the я part of phrase 1. 0x0A between letters
    // ends a line, so three of them give 4 lines, while at the head of the run it is reported as a
    // control byte. "a\x7F" and "b" are separate literals because b is a hex digit and would
    // otherwise be read into the escape.
    const BrokenCase cases[] = {
        {"header check",
         {0x0A, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0x0E, 0x00, 0x0C, 0x00, 0x0E, 0x00, 0x01, 0x00},
         "the header check failed"},
        {"unlisted sub-code", ScriptBuilder().text("Hi").bytes({0x00, 0x0B, 0x7E, 0x00, 0x00}).build(),
         "the load met an error"},
        {"byte 0x7F in a phrase",
         ScriptBuilder()
             .text("a\x7F"
                   "b")
             .bytes({0x00})
             .build(),
         "Save would change the byte at 0x"},
        {"four lines", ScriptBuilder().text("a\nb\nc\nd").bytes({0x00}).build(), "0: 4 lines"},
        {"long line", ScriptBuilder().text(std::string(70, 'w')).bytes({0x00}).build(), "line 1 has 70 characters"},
        {"long menu item", ScriptBuilder().menu({{{1, std::string(66, 'm')}}}).text("x").bytes({0x00}).build(),
         "0: line 1 has 66 characters"},
        {"hash", ScriptBuilder().text(windows1251Text("Ещё #1")).bytes({0x00}).build(), "draws as щ and ъ"},
        {"ya after a break", ScriptBuilder().text("x\x01\xFFy").bytes({0x00}).build(),
         "1: begins with я (0xFF) right after a phrase break"},
        {"control byte", ScriptBuilder().text("\nab").bytes({0x00}).build(), "holds the control byte 0x0A"},
        {"control byte in a menu", ScriptBuilder().menu({{{1, "a\x05"}}}).text("x").bytes({0x00}).build(),
         "0: holds the control byte 0x05"},
        {"guillemet among Windows-1251 letters", ScriptBuilder().text(windows1251Text("«да»")).bytes({0x00}).build(),
         "0: holds « (0xAB), which the game draws as "},
        {"bullet among Windows-1251 letters", ScriptBuilder().text(windows1251Text("• да")).bytes({0x00}).build(),
         "0: holds • (0x95), which the game draws as no letter it has"},
    };
    for (const BrokenCase& c : cases) {
        writeFile("old/broken.ovl", c.bytes);
        const ScriptCheck check = checkScript("old/", "broken.ovl");
        EXPECT_TRUE(check.hasProblem()) << c.what;
        // A plain substring search over the joined text, so the expected wording may sit in
        // whichever field reports it.
        EXPECT_NE(findings(check).find(c.finding), std::string::npos) << c.what << ": " << findings(check);
    }
}

// Ё, ё and a body phrase's leading 0xA4 (я in either form) are letters the game shows
// as they are; the same marks in a phrase of font codes are that phrase's letters.
TEST_F(ScriptCheckTest, LettersTheFontShowsAsThemselvesAreNoHazard)
{
    // The last script has no Windows-1251 letters around its marks, so 0xAB there is a font
    // letter. The same byte in «да» is a hazard in the broken cases above: the phrase decides, not
    // the byte.
    const std::vector<uint8_t> scripts[] = {
        ScriptBuilder().text(windows1251Text("Ёлка, ёж")).bytes({0x00}).build(),
        ScriptBuilder().text("\xA4\xE1\xEB\xEE\xEA\xEE").bytes({0x00}).build(), // яблоко, as Save writes it
        ScriptBuilder().text("\xAB\xBB\xA0").bytes({0x00}).build(),
    };
    for (const std::vector<uint8_t>& script : scripts) {
        writeFile("old/fine.ovl", script);
        const ScriptCheck check = checkScript("old/", "fine.ovl");
        EXPECT_TRUE(check.hazards.empty()) << findings(check);
    }
}

TEST_F(ScriptCheckTest, NamesTheLettersAndListsWhatAMixedScriptLeavesInDoubt)
{
    const std::string font = gameFontText("Ещё щи"); // щ is "#" in the font
    const std::string typed = windows1251Text("Пока");
    // Capitals alone fit either form, so the rest of the script settles them. Beside font text
    // they add nothing to the Cyrillic count, beside "Пока" they make it 2, and in a script that
    // has both forms phrase 2 stays in doubt and is left out of the count.
    const std::string capitals = windows1251Text("КАЙ");
    const struct {
        const char* what;
        std::vector<std::string> phrases;
        LetterForm letters;
        size_t cyrillic;
        std::vector<size_t> ambiguous;
    } cases[] = {
        {"font: \"#\" is щ", {font, capitals, "Hello"}, LetterForm::Font, 0, {}},
        {"windows-1251", {typed, capitals, "Hello"}, LetterForm::Windows1251, 2, {}},
        {"mixed", {font, typed, "Hello"}, LetterForm::Mixed, 1, {}},
        {"mixed with capitals", {font, typed, capitals}, LetterForm::Mixed, 1, {2}},
        {"no letters", {"Hello", "#1"}, LetterForm::None, 0, {}},
    };
    for (const auto& c : cases) {
        std::string run;
        // The break goes between phrases, and an empty run stands for "no phrase yet". A row must
        // therefore not begin with an empty phrase: {"", "a"} would give one phrase instead of
        // two, and the count below would not match.
        for (const std::string& phrase : c.phrases)
            run += (run.empty() ? "" : "\x01") + phrase;
        writeFile("old/t.ovl", ScriptBuilder().text(run).bytes({0x00}).build());
        const ScriptCheck check = checkScript("old/", "t.ovl");
        EXPECT_EQ(check.phrases, c.phrases.size()) << c.what;
        EXPECT_EQ(check.letters, c.letters) << c.what;
        EXPECT_EQ(check.cyrillicPhrases, c.cyrillic) << c.what;
        std::vector<size_t> ambiguous;
        for (const PhraseFinding& finding : check.ambiguous)
            ambiguous.push_back(finding.index);
        EXPECT_EQ(ambiguous, c.ambiguous) << c.what;
        // A phrase in doubt is enough to fail the script, but mixed letters are not: the plain
        // "mixed" row has no problem to report.
        EXPECT_EQ(check.hasProblem(), !c.ambiguous.empty()) << c.what << ": " << findings(check);
    }
}

// Keeps one string per finding, in order, so that two checks can be compared item by item, which
// the single joined text of findings() does not allow.
std::vector<std::string> problems(const std::vector<PhraseFinding>& findings)
{
    std::vector<std::string> all;
    for (const PhraseFinding& finding : findings)
        all.push_back(std::to_string(finding.index) + ": " + finding.problem);
    return all;
}

// A game-ready copy, read through the game's font and held against its script in
// old/, says what the check of that script says: what the translator wrote that the
// game will draw otherwise. Without its script there is nothing to hold it against.
TEST_F(ScriptCheckTest, ACopyIsReadThroughTheGamesFontAgainstItsScript)
{
    const struct {
        const char* what;
        std::string phrase;
        std::vector<std::string> hazards; // a part of each, in order
    } cases[] = {
        {"a hash", windows1251Text("Ещё #1"), {"1: holds \"#\" or \"@\", which the game draws as щ and ъ"}},
        {"guillemets", windows1251Text("«да»"), {"1: holds « (0xAB), which the game draws as Ё", "1: holds »"}},
        {"a bullet", windows1251Text("• да"), {"1: holds • (0x95), which the game draws as no letter it has"}},
        {"letters the font has", windows1251Text("Ёлка, ёж"), {}},
        {"a leading я", "\xA4\xE1\xEB\xEE\xEA\xEE", {}},
        {"the game's own text", gameFontText("Ещё щи"), {}},
    };
    ASSERT_TRUE(QDir().mkpath("new"));
    for (const auto& c : cases) {
        // "Привет" takes index 0, so the phrase under test is phrase 1 and each expected hazard
        // starts with "1:". It also puts that phrase right after a break, which matters for the
        // one with a leading 0xA4.
        const std::string run = windows1251Text("Привет") + "\x01" + c.phrase;
        writeFile("old/t.ovl", ScriptBuilder().text(run).bytes({0x00}).build());
        const LoadedScript script = loadFromDisk("old/t.ovl");
        RecordingPort quiet;
        // The copy gets the same file name as its script. checkScript is told about new/ alone and
        // finds the script in old/ by itself, as copyOf shows.
        writeFile("new/t.ovl", BuildGameCopy(script.ws, quiet).image);

        const ScriptCheck copy = checkScript("new/", "t.ovl");
        EXPECT_EQ(copy.letters, LetterForm::Font) << c.what;
        EXPECT_EQ(copy.copyOf, std::optional<std::string>("old/t.ovl")) << c.what;
        EXPECT_EQ(problems(copy.hazards), problems(checkScript("old/", "t.ovl").hazards)) << c.what;
        // Fatal, because the loop below indexes the copy's hazards by the row's count.
        ASSERT_EQ(copy.hazards.size(), c.hazards.size()) << c.what << ": " << findings(copy);
        // rfind with position 0 can match at the start alone, so each expected text is a prefix of
        // its finding, and the order counts: « comes before ».
        for (size_t i = 0; i < c.hazards.size(); ++i)
            EXPECT_EQ(problems(copy.hazards)[i].rfind(c.hazards[i], 0), 0u) << c.what << ": " << findings(copy);
        EXPECT_EQ(copy.hasProblem(), !c.hazards.empty()) << c.what;

        // The copy alone, its script gone from old/.
        QFile::remove("old/t.ovl");
        const ScriptCheck alone = checkScript("new/", "t.ovl");
        EXPECT_FALSE(alone.copyOf) << c.what;
        // "#" is also the font's code for щ, so in a copy on its own a typed "#" can't be told
        // from the letter and no hazard is reported.
        EXPECT_TRUE(alone.hazards.empty()) << c.what << ": " << findings(alone);
    }
}

TEST_F(ScriptCheckTest, AFileThatCannotBeReadIsAProblem)
{
    // The file exists but has no bytes. The failure has to show as a message in unreadable and as
    // a problem, not as a script with nothing to report.
    writeFile("old/empty.ovl", {});
    const ScriptCheck check = checkScript("old/", "empty.ovl");
    EXPECT_FALSE(check.loaded());
    EXPECT_FALSE(check.unreadable.empty());
    EXPECT_TRUE(check.hasProblem());
}

// The translator's acceptances as check takes them: a warning accepted for the
// phrase's text as it is listed as accepted; one given for another text has lapsed;
// a problem is never accepted, and the script still fails on it.
TEST_F(ScriptCheckTest, ListsAcceptedWarningsAsAccepted)
{
    ASSERT_TRUE(QDir().mkpath("orig"));
    // Both folders start from the same bytes. The changes below are saved to old/ alone, so orig/
    // keeps the untranslated script.
    writeFile("orig/cases.ovl", checkCaseScript());
    writeFile("old/cases.ovl", checkCaseScript());
    Workspace ws;
    RecordingPort port;
    ASSERT_TRUE(loadScriptAt(ws, port, "old/cases.ovl").complete());
    ChangeRequest request{{}, ChangeKind::Apply, ChangePolicy::AllOrNone, true};
    // Case i is typed into phrase i, so a position in checkCases() is also a phrase index in the
    // saved script.
    for (size_t i = 0; i < checkCases().size(); ++i)
        request.edits.push_back({i, translationLines(checkCases()[i]), EditText::Typed});
    ASSERT_FALSE(changeScript(ws, request).refused());
    ASSERT_EQ(SaveScript(ws, port), SaveOutcome::Saved);

    // Positions in the shared checkCases() table. Inserting a case ahead of them shifts them; the
    // assertion below catches that for the hash, and the lookup by index and id for the other two.
    const size_t trailing = 3, leading = 0, hash = 30;
    ASSERT_STREQ(checkCases()[hash].check, "game-letters");
    // Of the four, the first alone takes effect: file, phrase, check and text all match a warning.
    // The second has a text the phrase no longer has, the third matches a problem rather than a
    // warning, and the last names another file and phrase 4.
    const AcceptedChecks accepted = {
        {"cases.ovl", trailing, "trailing-space", windows1251Text("Мира: До встречи. ")},
        {"cases.ovl", leading, "leading-space", windows1251Text(" Кай: Здравствуй")}, // lapsed
        {"cases.ovl", hash, "game-letters", windows1251Text("Щи #1.")},
        {"other.ovl", trailing + 1, "trailing-space", windows1251Text("Мира: До встречи. ")},
    };
    const ScriptCheck check = checkScript("old/", "cases.ovl", {}, accepted);
    // Looks up by index and id together, since a phrase can have findings from several checks. A
    // miss fails the test but returns an empty finding, so the lines after it still run without
    // dereferencing end().
    const auto finding = [&](size_t index, std::string_view id) {
        const auto found = std::find_if(check.checks.begin(), check.checks.end(), [&](const PhraseCheckFinding& c) {
            return c.index == index && c.finding.check->id == id;
        });
        EXPECT_NE(found, check.checks.end()) << index << " " << id;
        return found == check.checks.end() ? PhraseCheckFinding{} : *found;
    };
    EXPECT_TRUE(finding(trailing, "trailing-space").finding.accepted);
    EXPECT_FALSE(finding(leading, "leading-space").finding.accepted);
    EXPECT_FALSE(finding(hash, "game-letters").finding.accepted);
    // ws is the workspace that was just saved, so its offsets are the ones to hold the check of
    // the file against.
    EXPECT_EQ(finding(hash, "game-letters").offset, ws.PhraseOffsets[hash]);
    EXPECT_EQ(check.acceptedWarnings(), 1u);
    EXPECT_GT(check.warnings(), 10u);
    EXPECT_TRUE(check.hasProblem()) << "the \"#\"";
    // The "#" is the one hazard in the script, and it is still listed although the translator
    // accepted it.
    ASSERT_EQ(check.hazards.size(), 1u);
    EXPECT_EQ(check.hazards[0].index, hash);
}

} // namespace
} // namespace velmora::testing
