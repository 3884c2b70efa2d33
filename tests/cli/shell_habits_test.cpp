// velmora as shell habits and translators' tools expect it: --version and --help,
// "-" for standard input and output, -C DIR, one message for a missing old/,
// diagnostics as FILE:LINE: message, a progress line only where a terminal can show
// it, PO files that gettext's tools take as their own, and files that
// translate-toolkit's converters carry there and back. The README's reference is
// held to the help.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <set>
#include <sstream>

#include "cli/tool_run.h"
#include "exchange/exchange_workspace.h"
#include "exchange/po_file.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

// Runs velmora as a shell or a pipe would, with chosen arguments, standard input, folder and
// environment, and holds its exit status, its two output streams and the files it leaves to what
// such callers count on. The tests share a small workspace of two scripts, and most changes are
// made to phrase 6 of dialogue.ovl, "End". Where gettext, translate-toolkit or a terminal takes
// part, the other program runs for real, and its absence skips the test or that one step. The
// names listed here drive the tests of --version, --help and the README, so a command added here
// must answer all of them.
const QStringList Commands = {"dump",  "apply",  "generate",  "export",  "import",
                              "check", "accept", "originals", "history", "update"};

class ShellHabits : public ExchangeWorkspace {
protected:
    void SetUp() override
    {
        // Other tests count these scripts: "2 scripts", "0 of 2 scripts" and "checking 1/2" hold
        // for just two in old/.
        writeFile("old/dialogue.ovl", dialogueScript());
        writeFile("old/notes.ovl", notesFile());
        // A folder with no old/ of its own, from which -C has to lead back.
        ASSERT_TRUE(QDir().mkpath("elsewhere"));
    }

    // Runs a translator's `tool` (gettext's, translate-toolkit's); status -1 when it
    // is not installed.
    static QByteArray translatorsTool(const QString& tool, const QStringList& arguments, int& status)
    {
        // `status` is left alone when the tool is missing, so a caller must set it to -1
        // beforehand to tell that from a run that failed.
        const std::optional<ToolRun> run = runTool(tool, arguments);
        if (!run)
            return {};
        status = run->status;
        return run->err;
    }

    // The #: lines of a PO file, sorted.
    std::multiset<std::string> references(const std::string& path) const
    {
        // A multiset, so that a reference lost or doubled shows even where the same line occurs
        // elsewhere. Its sorting sets aside the order of the file.
        std::multiset<std::string> found;
        std::istringstream lines(text(path));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("#:", 0) == 0)
                found.insert(line);
        }
        return found;
    }
};

TEST_F(ShellHabits, VersionAndHelpAsEveryToolGivesThem)
{
    // Compared whole, so nothing else may come out with the version.
    const QByteArray version = "velmora " VELMORA_VERSION "\n";
    for (const QStringList& arguments : {QStringList{"--version"}, QStringList{"-V"}, QStringList{"version"}}) {
        const ToolRun run = runVelmora(arguments);
        EXPECT_EQ(run.status, 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.out, version) << arguments.join(' ').toStdString();
    }
    for (const QString& command : Commands) {
        // The command gets none of the arguments it would otherwise need: --version and --help are
        // answered before those are asked for.
        const ToolRun shown = runVelmora({command, "--version"});
        EXPECT_EQ(shown.status, 0) << command.toStdString();
        EXPECT_EQ(shown.out, version) << command.toStdString();

        const ToolRun help = runVelmora({command, "--help"});
        EXPECT_EQ(help.status, 0) << command.toStdString();
        EXPECT_TRUE(help.out.startsWith("usage: velmora " + command.toUtf8() + " ")) << help.out.toStdString();
        // Qt's command line parser brings --help-all along with its help option. velmora neither
        // names it nor takes it: given, it is a wrong command line, status 1.
        EXPECT_FALSE(help.out.contains("help-all")) << command.toStdString();
        EXPECT_TRUE(help.out.contains("-C <DIR>")) << command.toStdString();
        EXPECT_EQ(runVelmora({command, "--help-all"}).status, 1) << command.toStdString();
    }
}

// The README's command reference is what velmora itself says.
TEST_F(ShellHabits, ReadmeMatchesTheHelp)
{
    QFile readmeFile(QStringLiteral(VELMORA_DEMO_OLD_FOLDER "/../../README.md"));
    ASSERT_TRUE(readmeFile.open(QIODevice::ReadOnly));
    const QByteArray readme = readmeFile.readAll();
    const ToolRun help = runVelmora({"--help"});
    // The help must stand in the README byte for byte as one fenced block, so a changed help text
    // means a changed README. The failure prints the text to paste.
    EXPECT_TRUE(readme.contains("```\n" + help.out + "```\n")) << "velmora --help as it is now:\n"
                                                               << help.out.toStdString();
    for (const QString& command : Commands) {
        const QByteArray usage = runVelmora({command, "--help"}).out.split('\n').first();
        // Takes "usage: " off the first line of the help. The backquotes on both sides make the
        // README hold the whole usage line, not just its beginning.
        EXPECT_TRUE(readme.contains("`" + usage.sliced(usage.indexOf("velmora")) + "`")) << usage.toStdString();
    }
}

// One row per habit: where velmora runs, its arguments and input, and what comes out.
TEST_F(ShellHabits, ExitStatusesAndMessages)
{
    struct HabitCase {
        const char* what;
        QStringList arguments;
        ToolInput input; // standard input, working directory, environment
        int status;
        QByteArray out; // standard output holds it (empty: not looked at)
        // Empty is found in anything, so such a row leaves standard error open.
        QByteArray err; // standard error holds it
    };
    // The message goes on with the folder's path, which differs from run to run, so only its
    // beginning is compared.
    const QByteArray noOld = "old/: no such folder in ";
    const ToolInput inElsewhere{{}, "elsewhere", {}};
    const ToolInput damage{"x\n", {}, {}};
    // Status 1 is for a wrong command line, 2 for something that is missing or cannot be read.
    // "../old/notes.ovl" does exist seen from elsewhere/, so that import is refused for want of
    // old/ alone. A script given along with its folder counts once: 2 scripts, not 3.
    const HabitCase cases[] = {
        {"-C before the command", {"-C", "..", "check"}, inElsewhere, 0, "2 scripts", ""},
        {"-C after the command", {"export", "-C", "..", "--format", "csv"}, inElsewhere, 0, "dialogue.ovl:0,", ""},
        {"-C twice, each from the one before", {"-C", "elsewhere", "-C", "..", "check"}, {}, 0, "2 scripts", ""},
        {"-C into nothing", {"-C", "nowhere", "check"}, {}, 2, "", "nowhere: no such folder"},
        {"-C into a file", {"check", "-C", "old/notes.ovl"}, {}, 2, "", "not a folder that can be entered"},
        {"import without old/", {"import", "../old/notes.ovl"}, inElsewhere, 2, "", noOld},
        {"check without old/", {"check"}, inElsewhere, 2, "", noOld},
        {"export without old/", {"export"}, inElsewhere, 2, "", noOld},
        {"check of one script", {"check", "old/notes.ovl"}, {}, 0, "0 of 1 scripts", ""},
        {"check of a script and its folder", {"check", "old/notes.ovl", "old"}, {}, 0, "0 of 2 scripts", ""},
        {"check of nothing", {"check", "old/none.ovl"}, {}, 2, "", "old/none.ovl: no such script or folder"},
        {"generate from standard input needs -o", {"generate", "-"}, damage, 1, "", "give -o OUT"},
        {"apply to standard input needs -o", {"apply", "-"}, damage, 1, "", "give -o OUT"},
        {"apply takes one thing from standard input",
         {"apply", "-", "--edits", "-", "-o", "x.ovl"},
         damage,
         1,
         "",
         "cannot both come from standard input"},
        {"dump of empty standard input", {"dump", "-"}, {}, 2, "", "<stdin>: nothing came"},
        {"import of damage from standard input", {"import", "-"}, damage, 2, "", "<stdin>:1: a keyword"},
        {"a bad SOURCE_DATE_EPOCH", {"export"}, {{}, {}, {"SOURCE_DATE_EPOCH=yesterday"}}, 1, "", "SOURCE_DATE_EPOCH"},
    };
    // The rows share one workspace, so a row must leave old/ as it found it for those after it.
    for (const HabitCase& c : cases) {
        const ToolRun run = runVelmora(c.arguments, c.input);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(c.out)) << c.what << "\n" << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(c.err)) << c.what << "\n" << run.err.toStdString();
    }
    // The commands refused in elsewhere/ must not have made the folder they missed.
    EXPECT_FALSE(QDir("elsewhere/old").exists());
}

TEST_F(ShellHabits, DashIsStandardInputAndOutput)
{
    const ToolRun exported = runVelmora({"export", "-o", "-"});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    // "-" must not be taken for a file name; the same is asked again after the runs below.
    EXPECT_FALSE(QFile::exists("-"));
    EXPECT_TRUE(exported.out.contains("msgctxt \"dialogue.ovl:6\""));

    // A translation typed into the exported file comes back through a pipe.
    QByteArray po = exported.out;
    const QByteArray end = "msgctxt \"dialogue.ovl:6\"\nmsgid \"End\"\nmsgstr \"\"";
    // replace() does nothing when the text is not there, and the import would then fail for a
    // reason hard to see.
    ASSERT_TRUE(po.contains(end));
    po.replace(end, "msgctxt \"dialogue.ovl:6\"\nmsgid \"End\"\nmsgstr \"\xD0\x9A\xD0\xBE\xD0\xBD\xD0\xB5\xD1\x86\"");
    const ToolRun imported = runVelmora({"import", "-"}, {po, {}, {}});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    // Just one phrase, though the file lists them all: the entries without a translation change
    // nothing.
    EXPECT_TRUE(imported.out.contains("dialogue.ovl: 1 phrase replaced")) << imported.out.toStdString();
    EXPECT_FALSE(QFile::exists("-"));

    // The game-ready copy from standard input to standard output is the copy Generate writes.
    ASSERT_EQ(runVelmora({"generate", "old/dialogue.ovl", "-o", "copy.ovl"}).status, 0);
    // Read after the import, so the piped runs start from the same bytes as the runs on the file.
    // The size is given because a script can hold zero bytes, at which a C string would end. The
    // bytes are copied before the temporary vector goes.
    const QByteArray script(reinterpret_cast<const char*>(readBack("old/dialogue.ovl").data()),
                            qsizetype(readBack("old/dialogue.ovl").size()));
    const ToolRun piped = runVelmora({"generate", "-", "-o", "-"}, {script, {}, {}});
    EXPECT_EQ(piped.status, 0) << piped.err.toStdString();
    const std::vector<uint8_t> copy = readBack("copy.ovl");
    // Equal to the last byte, so no message may be mixed into a copy sent to standard output.
    EXPECT_EQ(piped.out, QByteArray(reinterpret_cast<const char*>(copy.data()), qsizetype(copy.size())));

    // So is the script apply saves.
    writeFile("edits.json", bytesOf(R"([{"index": 6, "lines": ["Fin"]}])"));
    // With -o the script in old/ stays as it was. The runs below depend on that: they apply the
    // same edit to the same text again.
    ASSERT_EQ(runVelmora({"apply", "old/dialogue.ovl", "--edits", "edits.json", "-o", "saved.ovl"}).status, 0);
    const ToolRun applied = runVelmora({"apply", "-", "--edits", "edits.json", "-o", "-"}, {script, {}, {}});
    EXPECT_EQ(applied.status, 0) << applied.err.toStdString();
    const std::vector<uint8_t> saved = readBack("saved.ovl");
    EXPECT_EQ(applied.out, QByteArray(reinterpret_cast<const char*>(saved.data()), qsizetype(saved.size())));
    // Without this the comparison above would also hold if apply passed the script through
    // unchanged.
    EXPECT_NE(saved, readBack("old/dialogue.ovl"));
    // And with the edits from standard input.
    const QByteArray edits = R"([{"index": 6, "lines": ["Fin"]}])";
    // Here the script is named and the edits are piped; ExitStatusesAndMessages shows that both
    // cannot come from standard input.
    const ToolRun piped2 = runVelmora({"apply", "old/dialogue.ovl", "--edits", "-", "-o", "-"}, {edits, {}, {}});
    EXPECT_EQ(piped2.status, 0) << piped2.err.toStdString();
    EXPECT_EQ(piped2.out, QByteArray(reinterpret_cast<const char*>(saved.data()), qsizetype(saved.size())));
    EXPECT_FALSE(QFile::exists("-"));
}

TEST_F(ShellHabits, GenerateToStandardOutputPutsAMismatchOnStandardError)
{
    // The load stops at the unlisted 0x0C; the control byte after it was never recorded.
    const std::vector<uint8_t> script = ScriptBuilder().bytes({0x0C, 0x09, 0x01, 0x02, 0x05}).build();
    writeFile("old/broken.ovl", script);
    const ToolRun run = runVelmora({"generate", "old/broken.ovl", "-o", "-"});
    // Status 3, not a refusal: the copy is written in full and the mismatch is reported beside it.
    EXPECT_EQ(run.status, 3);
    // The report goes to the other stream, so what a pipe receives is the script's bytes and
    // nothing more.
    EXPECT_EQ(run.out, QByteArray(reinterpret_cast<const char*>(script.data()), qsizetype(script.size())));
    EXPECT_TRUE(run.err.contains("Generated file is corrupted!")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("0C && 0C\n?? && 05\n")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists("-"));
}

TEST_F(ShellHabits, RefusalsPointAtTheLineOfTheTranslation)
{
    for (const QString& file : {QStringLiteral("team.po"), QStringLiteral("team.csv")}) {
        // The export can be made anew for the second format because the first import was refused
        // and left the script as it was.
        ASSERT_EQ(runVelmora({"export", "-o", file}).status, 0);
        std::string exported = text(file.toStdString());
        // The last phrase, "End", gets a line far over the limit.
        const std::string translation = std::string(80, 'x');
        int line = 0;
        if (file.endsWith(".po")) {
            const std::string end = "msgctxt \"dialogue.ovl:6\"\nmsgid \"End\"\nmsgstr \"";
            const size_t at = exported.find(end);
            ASSERT_NE(at, std::string::npos);
            // Goes in right after the opening quote of msgstr, so the closing one already in the
            // file ends it.
            exported.insert(at + end.size(), translation);
            line = int(std::count(exported.begin(), exported.begin() + long(at), '\n')) + 3;
        } else {
            const std::string row = "dialogue.ovl:6,End,";
            const size_t at = exported.find(row);
            ASSERT_NE(at, std::string::npos);
            exported.insert(at + row.size(), translation);
            // A CSV entry has its name, source and translation on one line, so 1 is added here.
            // Line breaks inside quoted fields further up count as well, as they do in an editor.
            line = int(std::count(exported.begin(), exported.begin() + long(at), '\n')) + 1;
        }
        writeFile(file.toStdString(), std::vector<uint8_t>(exported.begin(), exported.end()));

        const ToolRun run = runVelmora({"import", file});
        EXPECT_EQ(run.status, 3);
        const QByteArray where = file.toUtf8() + ":" + QByteArray::number(line) + ": error: dialogue.ovl, phrase 6: ";
        // The place must open standard error, in the form FILE:LINE: that editors can jump to.
        EXPECT_TRUE(run.err.startsWith(where)) << run.err.toStdString() << "\nexpected " << where.toStdString();
        EXPECT_TRUE(run.out.contains("dialogue.ovl: 0 phrases replaced, 1 refused")) << run.out.toStdString();
        // Standard output gives the counts by script; what was wrong with a phrase is told on
        // standard error alone.
        EXPECT_FALSE(run.out.contains("phrase 6")) << run.out.toStdString();
    }
}

TEST_F(ShellHabits, ExportTakesAScriptNamedTwiceOnce)
{
    // The header holds the time of the export. Held still, it cannot make two files differ that
    // were written at different moments.
    const ToolInput epoch{{}, {}, {"SOURCE_DATE_EPOCH=0"}};
    ASSERT_EQ(runVelmora({"export", "old/dialogue.ovl", "-o", "once.po"}, epoch).status, 0);
    // Three spellings of one path, so the scripts must be told apart by the file they lead to, not
    // by the text of the argument.
    const ToolRun twice = runVelmora(
        {"export", "old/dialogue.ovl", "./old/dialogue.ovl", "old/../old/dialogue.ovl", "-o", "twice.po"}, epoch);
    ASSERT_EQ(twice.status, 0) << twice.err.toStdString();
    EXPECT_EQ(readBack("twice.po"), readBack("once.po"));
    int status = -1;
    const QByteArray complaints = translatorsTool("msgfmt", {"--check", "-o", "/dev/null", "twice.po"}, status);
    // msgfmt refuses a file that defines a message twice. When it is missing only this step is
    // left out: a skip would end the test before the clash below.
    if (status != -1) {
        EXPECT_EQ(status, 0) << complaints.toStdString();
    }

    // Two scripts of one name cannot share a file that import reads by names in old/.
    ASSERT_TRUE(QDir().mkpath("other"));
    writeFile("other/dialogue.ovl", dialogueScript());
    const ToolRun clash = runVelmora({"export", "old", "other/dialogue.ovl", "-o", "clash.po"});
    EXPECT_EQ(clash.status, 1);
    EXPECT_TRUE(clash.err.contains("have one name")) << clash.err.toStdString();
    // The clash is found before anything is written, so no half-made file is left.
    EXPECT_FALSE(QFile::exists("clash.po"));
}

TEST_F(ShellHabits, PoHeaderAsGettextWritesIt)
{
    // 1700000000 seconds after the epoch is 22:13:20 UTC on 14 November 2023; the header gives it
    // to the minute.
    const ToolInput epoch{{}, {}, {"SOURCE_DATE_EPOCH=1700000000"}};
    const ToolRun first = runVelmora({"export"}, epoch);
    const ToolRun second = runVelmora({"export"}, epoch);
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out); // the same scripts give the same bytes
    // Each field is looked for by itself, so their order is free. The plural rule gives form 0 for
    // 1 and 21, form 1 for 3, and form 2 for 11 and 12: the n%100 conditions keep those two out of
    // the first forms.
    for (const QByteArray& field :
         {QByteArray("\"POT-Creation-Date: 2023-11-14 22:13+0000\\n\""),
          QByteArray("\"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n\""),
          QByteArray("\"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n\""), QByteArray("\"Language-Team: Russian\\n\""),
          QByteArray("\"Language: ru\\n\""), QByteArray("\"X-Generator: velmora " VELMORA_VERSION "\\n\""),
          QByteArray("\"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : "
                     "n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\\n\"")})
        EXPECT_TRUE(first.out.contains(field)) << field.toStdString();
}

TEST_F(ShellHabits, ReferencesSurviveMsgcatSortByFile)
{
    // References in a #: line are parted by spaces, so a file name that has spaces itself is the
    // hard case: read carelessly, it would fall into several references.
    const char* const spaced = "old/\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0 1 intro.ovl"; // "Глава 1 intro.ovl"
    writeFile(spaced, dialogueScript());
    ASSERT_EQ(runVelmora({"export", "-o", "team.po"}).status, 0);
    int status = -1;
    const QByteArray complaints = translatorsTool("msgcat", {"--sort-by-file", "-o", "sorted.po", "team.po"}, status);
    if (status == -1)
        GTEST_SKIP() << "msgcat is not installed (Debian package gettext)";
    ASSERT_EQ(status, 0) << complaints.toStdString();
    const std::vector<uint8_t> bytes = readBack("sorted.po");
    // Read with readPo, not velmora import, so that the entries themselves can be compared.
    Result<ExchangeContent> sorted =
        readPo(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())), "sorted.po");
    ASSERT_TRUE(sorted.ok()) << sorted.error().message();
    std::vector<ExchangeEntry> entries = exportOld();
    ASSERT_EQ(sorted.value().entries.size(), entries.size());
    for (ExchangeEntry& entry : entries) {
        // Looked up by script and index, since msgcat has changed the order.
        const ExchangeEntry& read = entryOf(sorted.value().entries, entry.script, entry.index);
        EXPECT_EQ(read.source, entry.source) << entry.script.toStdString() << ":" << entry.index;
    }
    // Every reference reads back as export wrote it.
    EXPECT_EQ(references("sorted.po"), references("team.po"));
    // Two empty sets would be equal as well.
    EXPECT_FALSE(references("team.po").empty());
}

// The progress line moves the cursor back, which only a terminal that can do so shows
// as one line; `script` gives velmora a terminal of the kind TERM names.
TEST_F(ShellHabits, ProgressLineOnlyOnATerminalThatMovesItsCursor)
{
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        GTEST_SKIP() << "script is not installed (Debian package bsdutils)";
    // Both sides are tested: a terminal that can erase a line, and one that cannot and must get no
    // escape sequence.
    for (const auto& [term, shown] : {std::pair{"xterm", true}, std::pair{"dumb", false}}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TERM", term);
        process.setProcessEnvironment(environment);
        // QProcess gives its child pipes, so `script` is needed to make a terminal. It passes the
        // command to a shell, hence the quotes round the path; -q drops its own messages, and its
        // record of the session goes to /dev/null.
        process.start(script, {"-qec", QStringLiteral("'%1' check").arg(VELMORA_CLI), "/dev/null"});
        // Nothing will be typed, and an open input could keep `script` waiting.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        const QByteArray terminal = process.readAllStandardOutput();
        EXPECT_TRUE(terminal.contains("0 of 2 scripts")) << terminal.toStdString();
        // The carriage return goes back to the start of the line and the escape sequence clears
        // it, so each progress text takes the place of the one before.
        EXPECT_EQ(terminal.contains("\r\033[Kchecking 1/2"), shown) << term;
    }
}

// A translation made in a file that translate-toolkit converted comes back: po2csv
// keeps the reference that names the phrase, csv2po takes our header as a header.
TEST_F(ShellHabits, TranslateToolkitRoadsComeBack)
{
    struct Road {
        const char* exported;
        const char* tool;
        const char* converted;
        // Must match the converter's way of writing byte for byte, quotes included.
        QByteArray untranslated; // the last phrase, "End", in the converted file
        QByteArray translated;
    };
    const QByteArray konec = "\xD0\x9A\xD0\xBE\xD0\xBD\xD0\xB5\xD1\x86";
    // The second road loses the msgctxt: csv2po puts the phrase's name in a #: line, so import has
    // to find the phrase by that reference.
    const Road roads[] = {
        {"team.po", "po2csv", "team.csv", "\"dialogue.ovl:6\",\"End\",\"\"",
         "\"dialogue.ovl:6\",\"End\",\"" + konec + "\""},
        {"team.csv", "csv2po", "team.po", "#: dialogue.ovl:6\nmsgid \"End\"\nmsgstr \"\"",
         "#: dialogue.ovl:6\nmsgid \"End\"\nmsgstr \"" + konec + "\""},
    };
    for (const Road& road : roads) {
        // The first road ends with a translation in this script; put back, its last phrase is
        // untranslated again, as the second road expects.
        writeFile("old/dialogue.ovl", dialogueScript());
        // The second road converts into team.po, which the first has left behind. Removed, it
        // cannot stand in for a result that the converter never wrote.
        QFile::remove(road.converted);
        ASSERT_EQ(runVelmora({"export", "-o", road.exported}).status, 0);
        int status = -1;
        const QByteArray complaints = translatorsTool(road.tool, {road.exported, road.converted}, status);
        // The skip leaves the whole test, so the roads after this one are not tried either.
        if (status == -1)
            GTEST_SKIP() << road.tool << " is not installed (Debian package translate-toolkit)";
        ASSERT_EQ(status, 0) << complaints.toStdString();
        std::string converted = text(road.converted);
        // The CSV's first row names its columns. Taken for a phrase it would become an entry whose
        // source is "source".
        EXPECT_EQ(converted.find("msgid \"source\""), std::string::npos) << "the header row read as an entry";
        const size_t at = converted.find(road.untranslated.toStdString());
        ASSERT_NE(at, std::string::npos) << converted;
        // The length taken out is that of the untranslated text; the translated one that goes in
        // is longer.
        converted.replace(at, size_t(road.untranslated.size()), road.translated.toStdString());
        writeFile(road.converted, std::vector<uint8_t>(converted.begin(), converted.end()));

        const ToolRun imported = runVelmora({"import", road.converted});
        EXPECT_EQ(imported.status, 0) << road.tool << "\n" << imported.err.toStdString();
        // One phrase and no more: the rest of the converted file has no translation and must
        // change nothing.
        EXPECT_TRUE(imported.out.contains("dialogue.ovl: 1 phrase replaced")) << imported.out.toStdString();
    }
}

} // namespace
} // namespace velmora::testing
