// `velmora apply` and `velmora generate` as a user runs them: files in, files out,
// and the exit status that a batch script tests.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <map>
#include <set>

#include "edit/phrase_commit.h"
#include "format/game_text.h"
#include "format/phrase_entry.h"
#include "format/windows1251.h"
#include "edit/code_page_switch.h"
#include "support/commit_cases.h"
#include "support/demo_scripts.h"
#include "workspace/script_letters.h"
#include "support/loaded_script.h"
#include "support/new_text_cases.h"
#include "support/script_builder.h"
#include "write/write_fixture.h"

namespace velmora::testing {
namespace {

// Runs the velmora program as a child process and judges it by what a batch script could see: exit
// status, output streams and the files left behind. The Cli fixture puts a small script at
// old/a.ovl; a test may write edits.json through edits(), then calls velmora() and compares the
// result with a script built afresh or with the bytes read before the run. Steps in one test share
// the same files, so a loop that checks whether an output exists has to remove the previous one
// first. Tables shared through the support headers hold apply to the same commit and character
// rules as the rest of the program.
struct Finished {
    int status;
    QString errors;
    QByteArray out;
};

// Starts the program directly, without a shell, so each argument arrives as written. A program
// that fails to start, runs longer than 30 seconds or crashes gives status -1, which no test
// expects, so it cannot pass for a refusal.
Finished velmora(const QStringList& arguments)
{
    QProcess process;
    process.start(VELMORA_CLI, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, "did not finish", {}};
    // Standard error becomes text for searching; standard output stays as bytes, the form
    // QJsonDocument::fromJson takes.
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError()),
            process.readAllStandardOutput()};
}

// Two phrases, divided by 0x01, and then code that holds the address of a label behind it.
// Comparing an edited file with one built afresh therefore checks the address along with the text.
std::vector<uint8_t> hello()
{
    return ScriptBuilder()
        .text("Hello\x01"
              "World")
        .bytes({0x0B, 0x36})
        .address("end")
        .label("end")
        .bytes({0x0F})
        .build();
}

class Cli : public ::testing::Test {
protected:
    // Runs before each test, so a test that overwrites old/a.ovl does not affect the next.
    void SetUp() override { writeFile("old/a.ovl", hello()); }

    // Writes the text as it is, without checking it, so a test can also hand over broken JSON.
    // Each call replaces the edits of the one before.
    void edits(const std::string& json) { writeFile("edits.json", bytesOf(json)); }

    // No test names it; its lifetime is what matters. As a member it exists before SetUp() writes
    // the first file and goes only after the test body is done.
    ScratchFolder folder_;
};

TEST_F(Cli, ApplyCommitsTheEditsAndSavesToOut)
{
    edits(R"([{"index": 1, "lines": ["Brave", "new world"]}, {"index": 0, "lines": ["\u00c4"]}])");
    const Finished run = velmora({"apply", "old/a.ovl", "--edits", "edits.json", "-o", "old/b.ovl"});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and the B of "Brave" is one.
    EXPECT_EQ(readBack("old/b.ovl"), ScriptBuilder()
                                         .text("\xC4\x01"
                                               "Brave\nnew world")
                                         .bytes({0x0B, 0x36})
                                         .address("end")
                                         .label("end")
                                         .bytes({0x0F})
                                         .build());
    // With -o naming another file, the source must keep its bytes.
    EXPECT_EQ(readBack("old/a.ovl"), hello());
}

// "text" is UTF-8 split at each newline, the same edit as "lines" in the 8-bit form;
// what is refused names the edit by its place and its phrase.
TEST_F(Cli, ApplyTakesUtf8TextBesideTheLines)
{
    // In the messages edits count from 1 and phrases from 0: "edit 2 (phrase 1)" is the second
    // object of the array, whose index is 1.
    const struct {
        const char* what;
        std::string json;
        int status;
        std::string phrase1; // its text in the saved script, Windows-1251; empty: nothing saved
        std::string err;     // a part of standard error
    } cases[] = {
        {"two lines", R"([{"index": 1, "text": "Привет\nмир"}])", 0, "\xCF\xF0\xE8\xE2\xE5\xF2\n\xEC\xE8\xF0", ""},
        {"the same as lines",
         R"([{"index": 1, "lines": ["\u00cf\u00f0\u00e8\u00e2\u00e5\u00f2", "\u00ec\u00e8\u00f0"]}])", 0,
         "\xCF\xF0\xE8\xE2\xE5\xF2\n\xEC\xE8\xF0", ""},
        {"a line break at the end", R"([{"index": 1, "text": "Bye\n"}])", 0, "Bye\n", ""},
        {"a mark takes its plain form", R"([{"index": 1, "text": "«Да»"}])", 0, "\"\xC4\xE0\"",
         "velmora: edit 1 (phrase 1): « replaced by \"; » replaced by \""},
        {"a character outside Windows-1251", R"([{"index": 0, "text": "ok"}, {"index": 1, "text": "Снег ☃"}])", 2, "",
         "velmora: edit 2 (phrase 1): character outside Windows-1251 (U+2603 ☃)\n"},
        {"both lines and text", R"([{"index": 1, "text": "a", "lines": ["a"]}])", 2, "",
         "velmora: edit 1: an edit needs an \"index\" number and either a \"lines\" array or a \"text\" string"},
        {"a line that is no 8-bit text", R"([{"index": 1, "lines": ["\u0100"]}])", 2, "",
         "velmora: edit 1 (phrase 1): a line is not 8-bit text"},
        {"refused by the commit rule", R"([{"index": 1, "text": "ok"}, {"index": 0, "text": "a\n\nb"}])", 2, "",
         "velmora: edit 2 (phrase 0): "},
    };
    for (const auto& c : cases) {
        // Without this, a file saved by an earlier case would pass for the result of a refused
        // one.
        QFile::remove("old/b.ovl");
        edits(c.json);
        const Finished run = velmora({"apply", "old/a.ovl", "--edits", "edits.json", "-o", "old/b.ovl"});
        EXPECT_EQ(run.status, c.status) << c.what << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromStdString(c.err))) << c.what << ": " << run.errors.toStdString();
        if (c.phrase1.empty()) {
            EXPECT_FALSE(fileExists("old/b.ovl")) << c.what;
            continue;
        }
        const LoadedScript saved = loadImage(readBack("old/b.ovl"));
        // An ASSERT, because Entries[1] is read next; a failure ends the whole test, not just this
        // case.
        ASSERT_EQ(saved.ws.Entries.size(), 2u) << c.what;
        // The table writes a line break as '\n' while a loaded entry holds LineSeparator. So
        // "Bye\n" is expected as "Bye" and one separator, which shows that a break at the end is
        // kept.
        std::string expected = c.phrase1;
        std::replace(expected.begin(), expected.end(), '\n', LineSeparator);
        EXPECT_EQ(entryText(saved.ws.Entries[1]), expected) << c.what;
    }
}

TEST_F(Cli, ApplyWithoutOutSavesOverTheScript)
{
    writeFile("old/a.ovl", ScriptBuilder().text("\xA5\xC6").bytes({0x0F}).build()); // the game's А and а
    // No edits are given: --rus alone turns 0xA5 0xC6 into 0xC0 0xE0, the Windows-1251 codes of
    // the same two letters, and with no -o the result replaces the source.
    const Finished run = velmora({"apply", "old/a.ovl", "--rus"});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(readBack("old/a.ovl"), ScriptBuilder().text("\xC0\xE0").bytes({0x0F}).build());
}

TEST_F(Cli, ApplyRefusesAnEditTheDialogWouldRefuseAndWritesNothing)
{
    // Exactly MaxLineLength characters, the longest line that is taken. The refused list adds one
    // more x to it.
    const std::string line65(MaxLineLength, 'x');
    // The script has phrases 0 and 1, so index 2 is the first one out of range. In the pair with
    // index 9 the first edit is good by itself, yet it must not be saved either.
    const std::string refused[] = {
        R"([{"index": 2, "lines": ["x"]}])",
        R"([{"index": -1, "lines": ["x"]}])",
        R"([{"index": 0, "lines": ["a", "b", "c", "d"]}])",
        R"([{"index": 0, "lines": [")" + line65 + R"(x"]}])",
        R"([{"index": 0, "lines": ["a\nb"]}])",
        R"([{"index": 0, "lines": ["\u0100"]}])",
        R"([{"index": 0, "lines": ["ok"]}, {"index": 9, "lines": ["x"]}])",
        R"([{"index": 0, "lines": [")" + line65 + R"(", "", "z"]}])",
        R"([{"index": 0, "lines": []}])",
        R"({"index": 0})",
        "not json",
    };
    // Since none of these runs may create b.ovl, it needs no removal between them.
    for (const std::string& json : refused) {
        edits(json);
        const Finished run = velmora({"apply", "old/a.ovl", "--edits", "edits.json", "-o", "old/b.ovl"});
        EXPECT_EQ(run.status, 2) << json;
        EXPECT_FALSE(fileExists("old/b.ovl")) << json;
        EXPECT_EQ(readBack("old/a.ovl"), hello()) << json;
    }
    // Differs from the refused case with the empty second line only in that line, so the
    // full-length first line was not the reason for that refusal.
    edits(R"([{"index": 0, "lines": [")" + line65 + R"(", "y", "z"]}])");
    EXPECT_EQ(velmora({"apply", "old/a.ovl", "--edits", "edits.json", "-o", "old/b.ovl"}).status, 0);
}

// Each line as JSON, every byte as the code point of its value.
std::string editsJson(size_t index, const std::vector<std::string>& lines)
{
    // Escaping every byte means quotes, backslashes and control bytes in a line need no treatment
    // of their own.
    std::string json = "[{\"index\": " + std::to_string(index) + ", \"lines\": [";
    for (size_t i = 0; i < lines.size(); ++i) {
        json += i > 0 ? ", \"" : "\"";
        for (char c : lines[i]) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(uint8_t(c)));
            json += escape;
        }
        json += "\"";
    }
    return json + "]}]";
}

// The commit rule's table through apply: the dialog's verdict, its reason on stderr,
// and nothing written for a refusal.
TEST_F(Cli, ApplyTakesWhatTheCommitRuleTakes)
{
    writeFile("old/rule.ovl", commitCaseScript());
    for (const CommitCase& c : commitCases()) {
        QFile::remove("old/out.ovl");
        edits(editsJson(c.index, c.lines));
        const Finished run = velmora({"apply", "old/rule.ovl", "--edits", "edits.json", "-o", "old/out.ovl"});
        // The expectation comes from the rule itself and not from a second list: an empty reason
        // means the lines are taken, and otherwise that reason has to appear in the program's
        // message.
        const std::string reason = ruleReason(c);
        EXPECT_EQ(run.status, reason.empty() ? 0 : 2) << c.name << ": " << run.errors.toStdString();
        EXPECT_EQ(fileExists("old/out.ovl"), reason.empty()) << c.name;
        if (!reason.empty()) {
            EXPECT_TRUE(run.errors.contains(QString::fromStdString(reason)))
                << c.name << ": " << run.errors.toStdString();
        }
    }
    // Every run wrote to out.ovl, so after the whole table the source must still be the script it
    // began as.
    EXPECT_EQ(readBack("old/rule.ovl"), commitCaseScript());
}

// Found by fuzzing: the first edit moved a header word that points into the first
// phrase, and the new text made the saved script look as if it had a menu.
TEST_F(Cli, ApplyRefusesEditsThatWouldDamageTheScript)
{
    const std::vector<uint8_t> script = {0x0a, 0x00, 0x0c, 0x00, 0x15, 0x00, 0x0e, 0x00, 0x0e, 0x00, 0x1a,
                                         0x00, 0x10, 0x00, 0x00, 0x00, 0x53, 0x74, 0x61, 0x72, 0xff, 0xff,
                                         0xff, 0xff, 0xff, 0x3e, 0x00, 0x00, 0x00, 0xd7, 0xd7, 0xd7, 0x33,
                                         0xd7, 0xd7, 0xae, 0xae, 0xae, 0xae, 0x01, 0x78, 0x10};
    writeFile("old/found.ovl", script);
    edits(R"([{"index":0,"lines":["a much noel rgtex\u00fa"]},{"index":1,"lines":["x"]},)"
          R"({"index":2,"lines":["one","two","three"]}])");
    // There is no -o, so a save would go over the source itself; the comparison at the end shows
    // that the refusal came before any writing.
    const Finished run = velmora({"apply", "old/found.ovl", "--edits", "edits.json"});
    EXPECT_EQ(run.status, 2) << run.errors.toStdString();
    // The refusal has to point at the edit that does the damage, the first of the three, not at
    // the list as a whole.
    EXPECT_TRUE(run.errors.contains("edit 1 (phrase 0)")) << run.errors.toStdString();
    EXPECT_EQ(readBack("old/found.ovl"), script);
}

// The characters a translator may type, through apply: replacements and the warning
// on stderr, a refusal (exit 2, nothing written) for what the game's font cannot show.
TEST_F(Cli, ApplyReplacesTypographicMarksAndRefusesWhatTheFontCannotShow)
{
    for (const CharacterCase& c : characterCases()) {
        QFile::remove("old/out.ovl");
        std::string line = "x";
        // Each character of the case is put between x and y as its Windows-1251 byte. 0x98, the
        // position that code page leaves unassigned, fills in for a character that has no byte.
        for (const char32_t character : c.character)
            line += char(unicodeToWindows1251(character).value_or(0x98));
        line += "y";
        // A character Windows-1251 cannot hold cannot be written as 8-bit text at all.
        const bool outside = !unicodeToWindows1251(c.character[0]);
        edits(outside ? R"([{"index": 0, "lines": ["x\u2713y"]}])" : editsJson(0, {line}));
        const Finished run = velmora({"apply", "old/a.ovl", "--edits", "edits.json", "-o", "old/out.ovl"});
        EXPECT_EQ(run.status, c.outcome == CharacterCase::KeptOut ? 2 : 0)
            << c.name << ": " << run.errors.toStdString();
        if (c.outcome == CharacterCase::Replaced) {
            EXPECT_TRUE(run.errors.contains("replaced by")) << c.name;
        }
        if (c.outcome == CharacterCase::Warned) {
            EXPECT_TRUE(run.errors.contains(QString::fromUtf8("as щ"))) << c.name;
        }
        // A plain character must pass in silence: standard error has to be empty altogether.
        if (c.outcome == CharacterCase::Plain) {
            EXPECT_TRUE(run.errors.isEmpty()) << c.name;
        }
        // A refused run leaves no file to load. Where there is one, the saved phrase is checked
        // after any replacement was made, so a replacement must itself be something the font has.
        if (fileExists("old/out.ovl")) {
            EXPECT_TRUE(onlyLettersTheFontHas(loadImage(readBack("old/out.ovl")).ws.Entries.at(0))) << c.name;
        }
    }
}

// Edits are Windows-1251: a script from the game is turned whole before they are
// committed, and says so, so that no saved script holds both forms.
TEST_F(Cli, ApplyTurnsAFontScriptBeforeItsEdits)
{
    for (const DemoScript& demo : demoScripts()) {
        writeFile("old/" + demo.fileName, demo.bytes);
        // Only phrase 0 is edited, so the letter form of the whole saved script, tested below,
        // shows that the other phrases were turned as well.
        edits(editsJson(0, {"\xCF\xF0\xE8\xE2\xE5\xF2"})); // Привет
        const Finished run =
            velmora({"apply", QString::fromStdString("old/" + demo.fileName), "--edits", "edits.json"});
        // The run has no -o, so the turned script replaces the one just written.
        EXPECT_EQ(run.status, 0) << demo.fileName << ": " << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromStdString(std::string(TurnedBeforeCommit)))) << demo.fileName;
        EXPECT_EQ(scriptLetterForm(loadImage(readBack("old/" + demo.fileName)).ws), LetterForm::Windows1251)
            << demo.fileName;
    }
}

TEST_F(Cli, ExitStatusesOfApplyAndGenerate)
{
    writeFile("old/bad.ovl", ScriptBuilder().text("AB").bytes({0x00, 0x0B, 0x7E}).build());
    struct StatusCase {
        QStringList arguments;
        int status;
    };
    // Status 1 is for a wrong command line, 2 for a file that cannot be read or written, and 3 for
    // bad.ovl, where the files are there but the script's content fails. Asking for help is a
    // success.
    const StatusCase cases[] = {
        {{"apply"}, 1},
        {{"apply", "old/a.ovl", "--bogus"}, 1},
        {{"generate"}, 1},
        {{"apply", "old/missing.ovl"}, 2},
        {{"apply", "old/a.ovl", "--edits", "missing.json"}, 2},
        {{"apply", "old/a.ovl", "-o", "no/such/folder/a.ovl"}, 2},
        {{"generate", "old/missing.ovl"}, 2},
        {{"apply", "old/bad.ovl", "-o", "old/c.ovl"}, 3},
        {{"generate", "old/bad.ovl"}, 3},
        {{"apply", "--help"}, 0},
    };
    for (const StatusCase& c : cases)
        EXPECT_EQ(velmora(c.arguments).status, c.status) << c.arguments.join(' ').toStdString();
    // Only the case with status 3 names c.ovl, so this shows that apply writes nothing for such a
    // script.
    EXPECT_FALSE(fileExists("old/c.ovl"));
}

TEST_F(Cli, GenerateWritesTheCopyIntoNewUnderTheEditorsName)
{
    writeFile("old/a.ovl", ScriptBuilder().text("\xC0\xE0").bytes({0x0F}).build());
    const Finished run = velmora({"generate", "old/a.ovl"});
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    // The expected text goes through EncodeGameChar byte by byte, so the file in new/ must hold
    // the game's codes while the source holds Windows-1251.
    const std::string game{char(EncodeGameChar(0xC0)), char(EncodeGameChar(0xE0))};
    EXPECT_EQ(readBack("new/a.ovl"), ScriptBuilder().text(game).bytes({0x0F}).build());
}

TEST_F(Cli, GenerateOnAMismatchWritesTheComparisonBesideOut)
{
    // The load stops at the unlisted 0x0C; the control byte after it was never recorded.
    writeFile("old/a.ovl", ScriptBuilder().bytes({0x0C, 0x09, 0x01, 0x02, 0x05}).build());
    // The comparison takes its name from -o, with .err in place of .ovl, and lies in the same
    // folder.
    const Finished run = velmora({"generate", "old/a.ovl", "-o", "out/game.ovl"});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.errors.contains("Generated file is corrupted!"));
    // The copy is written in spite of status 3, and here it equals the source byte for byte.
    EXPECT_EQ(readBack("out/game.ovl"), readBack("old/a.ovl"));
    EXPECT_EQ(readBack("out/game.err"), bytesOf("0C && 0C\r\n?? && 05\r\n"));
}

// The road from the game's scripts to new/, step by step, with what dump and check
// say on the way: every step that may be repeated gives the same files again.
TEST_F(Cli, DemoScriptsFromTheGameToNewAndEachStepTwice)
{
    // Collects the letter forms that dump reports for one script. As a set, {"font"} means that no
    // entry says otherwise, and output that is not JSON gives an empty set, which fails the
    // comparison.
    auto letters = [](const QString& name) {
        const Finished dump = velmora({"dump", "old/" + name});
        std::set<QString> found;
        for (const QJsonValue value : QJsonDocument::fromJson(dump.out).object()["letters"].toArray())
            found.insert(value.toString());
        return found;
    };
    // Maps each script that check reports to its letter form, so a script missing or added makes
    // the maps differ too.
    auto checkedLetters = [] {
        std::map<QString, QString> found;
        for (const QJsonValue script : QJsonDocument::fromJson(velmora({"check", "--json"}).out)["scripts"].toArray())
            found[script["script"].toString()] = script["letters"].toString();
        return found;
    };
    const QStringList names = {"commands.ovl", "crossroads.ovl", "intro.ovl", "notes.ovl"};
    // The script from SetUp() would otherwise be a fifth entry in what check reports.
    QFile::remove("old/a.ovl");
    // Works on copies, because apply below writes over the scripts in old/.
    for (const QString& name : names)
        writeFile("old/" + name.toStdString(), readBack(VELMORA_DEMO_OLD_FOLDER "/" + name.toStdString()));

    std::map<QString, QString> everyFont, everyWindows1251;
    for (const QString& name : names) {
        everyFont[name] = "font";
        everyWindows1251[name] = "windows-1251";
    }
    EXPECT_EQ(checkedLetters(), everyFont);
    for (const QString& name : names) {
        const std::string script = "old/" + name.toStdString();
        const std::string copy = "new/" + name.toStdString();
        // Read before apply changes the file: these bytes are what both rounds of generate are
        // measured against.
        const std::vector<uint8_t> game = readBack(script);
        EXPECT_EQ(letters(name), std::set<QString>{"font"}) << script;
        // The second run finds the copy already in new/ and must leave the same bytes.
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(velmora({"generate", "old/" + name}).status, 0) << script;
            EXPECT_EQ(readBack(copy), game) << script << ": generate as shipped, run " << run;
        }

        ASSERT_EQ(velmora({"apply", "old/" + name, "--rus"}).status, 0) << script;
        const std::vector<uint8_t> once = readBack(script);
        // Shows that --rus did change the script; if it did nothing, the comparison of two runs
        // below would pass without meaning anything.
        EXPECT_NE(once, game) << script;
        ASSERT_EQ(velmora({"apply", "old/" + name, "--rus"}).status, 0) << script;
        // The second run meets text already in Windows-1251 and must not turn it again.
        EXPECT_EQ(readBack(script), once) << script << ": apply --rus twice";
        EXPECT_EQ(letters(name), std::set<QString>{"windows-1251"}) << script;

        ASSERT_EQ(velmora({"generate", "old/" + name}).status, 0) << script;
        // The way back is exact: turning the letters and encoding them again gives the game's own
        // bytes, so nothing was lost on the way.
        EXPECT_EQ(readBack(copy), game) << script << ": generate after RUS and Save";
    }
    EXPECT_EQ(checkedLetters(), everyWindows1251);
}

} // namespace
} // namespace velmora::testing
