// Each command that writes, killed at every moment that matters: the test build
// velmora_killable (kill_points.cpp) stops itself with SIGKILL just before and just
// after each of its commits, a script's file replaced or a transaction of velmora.db,
// one run for each. After each kill every script of old/, orig/ and new/ holds its
// bytes from before the command or from after it and loads, velmora.db opens and
// records no change that did not reach a file, and the same command run again gives
// the files of a run that was never killed.
//
// A command is a row of the table at the end: what its workspace holds besides the
// demo scripts, and its arguments.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/po_file.h"
#include "format/phrase_entry.h"
#include "load/load_script.h"
#include "project/phrase_history.h"
#include "session/script_listing.h"
#include "support/demo_scripts.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"
#include "workspace/script_file.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

struct KillableRun {
    bool killed = false;
    int status = -1;
    QByteArray err;
};

// velmora_killable in `workspace`, its environment given `settings` ("NAME=value").
KillableRun velmora(const QString& workspace, const QStringList& arguments, const QStringList& settings = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& setting : settings)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(VELMORA_KILLABLE, QStringList{"-C", workspace} + arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {false, -1, "did not finish"};
    return {process.exitStatus() == QProcess::CrashExit, process.exitCode(), process.readAllStandardError()};
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every file of old/, orig/ (with the outdated marks in orig/previous/) and new/ by
// its name in the workspace, temporary files included.
using Files = std::map<QString, QByteArray>;

Files filesOf(const QString& workspace)
{
    Files files;
    for (const char* folder : {"old", "orig", "new", "orig/previous"}) {
        const QDir dir(QDir(workspace).filePath(folder));
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            files[QString(folder) + '/' + name] = contents(dir.filePath(name));
    }
    return files;
}

std::string firstDifference(const Files& expected, const Files& found)
{
    for (const auto& [name, bytes] : expected) {
        const auto other = found.find(name);
        if (other == found.end())
            return name.toStdString() + " is missing";
        if (other->second != bytes)
            return name.toStdString() + " holds other bytes";
    }
    for (const auto& [name, bytes] : found) {
        if (!expected.count(name))
            return name.toStdString() + " is left over";
    }
    return "none";
}

bool loadsToItsEnd(const QByteArray& bytes)
{
    Workspace ws;
    RecordingPort port;
    return LoadImage(ws, port, std::vector<uint8_t>(bytes.begin(), bytes.end())).complete();
}

// Each script file as it was before the command or as the command left it, and
// loading to its end; anything else (a temporary file) is no script.
void expectWholeScripts(const QString& workspace, const Files& before, const Files& after)
{
    const Files now = filesOf(workspace);
    std::set<QString> names;
    for (const Files* files : {&before, &after, &now}) {
        for (const auto& [name, bytes] : *files) {
            if (name.endsWith(".ovl"))
                names.insert(name);
        }
    }
    for (const QString& name : names) {
        const auto file = now.find(name);
        const auto was = before.find(name);
        const auto will = after.find(name);
        if (file == now.end()) {
            EXPECT_TRUE(was == before.end() || will == after.end()) << name.toStdString() << " is gone";
            continue;
        }
        EXPECT_TRUE((was != before.end() && file->second == was->second) ||
                    (will != after.end() && file->second == will->second))
            << name.toStdString() << " holds neither its bytes from before nor those from after";
        EXPECT_TRUE(loadsToItsEnd(file->second)) << name.toStdString() << " does not load";
    }
}

// The texts of each phrase of the scripts of old/ in `files`, by script name.
std::map<std::string, std::vector<std::string>> phraseTexts(const Files& files)
{
    std::map<std::string, std::vector<std::string>> texts;
    for (const auto& [name, bytes] : files) {
        if (!name.startsWith("old/") || !name.endsWith(".ovl"))
            continue;
        Workspace ws;
        RecordingPort port;
        if (!LoadImage(ws, port, std::vector<uint8_t>(bytes.begin(), bytes.end())).complete())
            continue;
        std::vector<std::string>& phrases = texts[name.mid(4).toStdString()];
        for (const std::string& entry : ws.Entries)
            phrases.emplace_back(entryText(entry));
    }
    return texts;
}

// velmora.db opens as it is (on a copy: opening may build it), and the last change
// it records of each phrase is a text the phrase's file holds now, or held before the
// command (`before`): a change is recorded after its file is in place, and a kill may
// fall between the two, leaving the change to be found as one from outside.
void expectRecordsInTheFiles(const QString& workspace, const Files& before)
{
    QTemporaryDir copy(QDir(workspace).filePath("../db-check-XXXXXX"));
    fs::copy(workspace.toStdString(), copy.path().toStdString(), fs::copy_options::recursive);
    const WorkspaceFolder folder(copy.path().toStdString());
    const auto now = phraseTexts(filesOf(copy.path()));
    const auto then = phraseTexts(before);
    for (const auto& [name, texts] : now) {
        const HistoryRead history = readHistory(name, std::nullopt, ProjectOptions{.folder = folder});
        ASSERT_TRUE(history.outcome.done()) << history.outcome.reason;
        ASSERT_FALSE(history.outcome.historyLost) << *history.outcome.historyLost;
        std::map<size_t, std::string> last;
        for (const HistoryRecord& record : history.records)
            last[record.index] = record.after;
        const auto earlier = then.find(name);
        for (const auto& [index, after] : last) {
            const bool heldBefore =
                earlier != then.end() && index < earlier->second.size() && after == earlier->second[index];
            // A phrase gone from the file (a newer game's script has fewer) is recorded
            // as gone, once its change is recorded at all.
            const bool inFile = index < texts.size() ? after == texts[index] : after.empty();
            EXPECT_TRUE(inFile || heldBefore)
                << name << ", phrase " << index << ": a change recorded that its file does not hold";
        }
    }
}

// What a write killed before its commit leaves where the system cannot give a
// temporary file without a name (here it can, and leaves nothing): QSaveFile's
// temporary file beside the target, whole or cut off.
void leaveTemporaryFiles(const QString& workspace, const QString& target, const QByteArray& bytes)
{
    const QString path = QDir(workspace).filePath(target);
    writeContents(path + ".Kq7Zx2", bytes);
    writeContents(path + ".u0Tm4B", bytes.left(bytes.size() / 2));
}

// In memory where the machine has /dev/shm: every commit is synced to the disk, and
// the test makes hundreds.
QString scratchTemplate()
{
    const QString shm = QStringLiteral("/dev/shm");
    return (QFileInfo(shm).isWritable() ? shm : QDir::tempPath()) + "/velmora-kill-XXXXXX";
}

// The demo's scripts in old/, as a translator begins.
void makeDemoWorkspace(const QString& workspace)
{
    QDir().mkpath(QDir(workspace).filePath("old"));
    for (const DemoScript& script : demoScripts()) {
        const QByteArray bytes(reinterpret_cast<const char*>(script.bytes.data()), qsizetype(script.bytes.size()));
        writeContents(QDir(workspace).filePath(QString::fromStdString("old/" + script.fileName)), bytes);
    }
}

struct KilledCommand {
    const char* name;
    // What the workspace holds besides the demo scripts before the command.
    std::function<void(const QString& workspace)> prepare;
    QStringList arguments;
};

void PrintTo(const KilledCommand& command, std::ostream* out)
{
    *out << command.name;
}

class KilledCommands : public ::testing::TestWithParam<KilledCommand> {};

TEST_P(KilledCommands, LeaveEveryFileWholeAndFinishWhenRunAgain)
{
    const KilledCommand& command = GetParam();
    QTemporaryDir scratch(scratchTemplate());
    const QString start = scratch.filePath("start");
    makeDemoWorkspace(start);
    command.prepare(start);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    const QString whole = scratch.filePath("whole");
    fs::copy(start.toStdString(), whole.toStdString(), fs::copy_options::recursive);
    const QString log = scratch.filePath("commits");
    const KillableRun uninterrupted = velmora(whole, command.arguments, {"VELMORA_COMMIT_LOG=" + log});
    ASSERT_FALSE(uninterrupted.killed) << uninterrupted.err.toStdString();
    const QStringList commits = QString::fromUtf8(contents(log)).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(commits.isEmpty());
    RecordProperty("commits", int(commits.size()));
    const Files before = filesOf(start);
    const Files after = filesOf(whole);
    ASSERT_NE(before, after) << "the command changed no file";

    for (qsizetype n = 1; n <= commits.size(); ++n) {
        for (const char* side : {"BEFORE", "AFTER"}) {
            const std::string where =
                std::string(side) + " commit " + std::to_string(n) + ": " + commits[n - 1].toStdString();
            SCOPED_TRACE(where);
            const QString workspace = scratch.filePath(QString("killed-%1-%2").arg(n).arg(side));
            fs::copy(start.toStdString(), workspace.toStdString(), fs::copy_options::recursive);
            const KillableRun killed =
                velmora(workspace, command.arguments, {QString("VELMORA_KILL_%1=%2").arg(side).arg(n)});
            ASSERT_TRUE(killed.killed) << "not killed: " << killed.err.toStdString();
            expectWholeScripts(workspace, before, after);
            expectRecordsInTheFiles(workspace, before);
            const QString target = commits[n - 1].section(' ', 1);
            // A file the command removes again (update's pending file) has no bytes after it.
            if (std::string(side) == "BEFORE" && commits[n - 1].startsWith("file ") && after.count(target))
                leaveTemporaryFiles(workspace, target, after.at(target));

            const KillableRun again = velmora(workspace, command.arguments);
            EXPECT_FALSE(again.killed);
            EXPECT_EQ(again.status, uninterrupted.status) << again.err.toStdString();
            EXPECT_EQ(filesOf(workspace), after) << firstDifference(after, filesOf(workspace));
            expectRecordsInTheFiles(workspace, before);
            // Once the index is brought up to date, what the kill kept from the history
            // is there as changes from outside: every record is the file's text.
            EXPECT_FALSE(velmora(workspace, {"check"}).killed);
            expectRecordsInTheFiles(workspace, {});
            if (::testing::Test::HasFailure())
                return;
            fs::remove_all(workspace.toStdString());
        }
    }
}

// A phrase's lines as apply's edits give them: Windows-1251 bytes as the code points
// U+0000 to U+00FF.
QJsonObject edit(int index, std::string_view utf8)
{
    const std::string bytes = windows1251Text(utf8);
    return {{"index", index}, {"lines", QJsonArray{QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))}}};
}

void writeEdits(const QString& path, const QJsonArray& edits)
{
    writeContents(path, QJsonDocument(edits).toJson());
}

// The team's file: the demo exported, the first two phrases of every script
// translated; no velmora.db yet, so that the import makes it.
void prepareImport(const QString& workspace)
{
    ASSERT_EQ(velmora(workspace, {"export", "-o", "team.po"}).status, 0);
    Result<ExchangeContent> read = readPo(contents(QDir(workspace).filePath("team.po")), "team.po");
    ASSERT_TRUE(read.ok());
    std::vector<ExchangeEntry>& entries = read.value().entries;
    for (ExchangeEntry& entry : entries) {
        if (entry.index < 2)
            entry.translation = QStringLiteral("Перевод %1").arg(entry.index);
    }
    writeContents(QDir(workspace).filePath("team.po"), writePo(entries, QDateTime::currentDateTimeUtc()));
    for (const char* file : {"velmora.db", "velmora.db-wal", "velmora.db-shm"})
        QFile::remove(QDir(workspace).filePath(file));
}

// An earlier apply has given intro.ovl its original and a history; this one edits
// two phrases more.
void prepareApply(const QString& workspace)
{
    writeEdits(QDir(workspace).filePath("first.json"), {edit(0, "Мира: Ты пришёл.")});
    ASSERT_EQ(velmora(workspace, {"apply", "old/intro.ovl", "--edits", "first.json"}).status, 0);
    writeEdits(QDir(workspace).filePath("edits.json"), {edit(1, "Кай: Прости."), edit(2, "Мира: Идём.")});
}

// The game's own scripts in game/, and orig/ holding two originals swapped, as a team
// that kept the wrong ones has them.
void prepareOriginalsFrom(const QString& workspace)
{
    const QDir dir(workspace);
    fs::copy(dir.filePath("old").toStdString(), dir.filePath("game").toStdString());
    ASSERT_EQ(velmora(workspace, {"originals"}).status, 0);
    const QByteArray intro = contents(dir.filePath("orig/intro.ovl"));
    writeContents(dir.filePath("orig/intro.ovl"), contents(dir.filePath("orig/crossroads.ovl")));
    writeContents(dir.filePath("orig/crossroads.ovl"), intro);
}

// A newer game in game/: intro.ovl as it was, crossroads.ovl other phrases in
// another layout, epilogue.ovl new, the other scripts gone; crossroads.ovl has two
// translations, which the newer game outdates.
void prepareUpdate(const QString& workspace)
{
    const QDir dir(workspace);
    ASSERT_EQ(velmora(workspace, {"originals"}).status, 0);
    writeEdits(dir.filePath("edits.json"), {edit(0, "Мира: Пришла."), edit(1, "Кай: Пора.")});
    ASSERT_EQ(velmora(workspace, {"apply", "old/crossroads.ovl", "--edits", "edits.json"}).status, 0);
    ASSERT_TRUE(dir.mkpath("game"));
    writeContents(dir.filePath("game/intro.ovl"), contents(dir.filePath("orig/intro.ovl")));
    const auto script = [](const std::string& run) {
        const std::vector<uint8_t> bytes = ScriptBuilder().text(run).bytes({0x00}).build();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    };
    writeContents(dir.filePath("game/crossroads.ovl"),
                  script(gameFontText("Мира: Ты всё-таки пришла.") + "\x01" + gameFontText("Кай: Уже полночь.")));
    writeContents(dir.filePath("game/epilogue.ovl"), script(gameFontText("Конец.")));
}

// A folder command works on one script at a time here: with several at once its
// commits come in another order each run, and the kill counts them.
// clang-format off
const KilledCommand Commands[] = {
    // name                 the workspace before    arguments
    {"import",              prepareImport,          {"import", "team.po", "--jobs", "1"}},
    {"apply",               prepareApply,           {"apply", "old/intro.ovl", "--edits", "edits.json"}},
    {"originals_from",      prepareOriginalsFrom,   {"originals", "--from", "game"}},
    {"update",              prepareUpdate,          {"update", "--from", "game", "--jobs", "1"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Commands, KilledCommands, ::testing::ValuesIn(Commands),
                         [](const ::testing::TestParamInfo<KilledCommand>& info) { return info.param.name; });

// The temporary files of a write killed before its commit go once the file is written
// with bytes that hold all of theirs; a file under such a name that holds anything
// else, or is a link, may be someone's and stays.
TEST(StaleTemporaryFiles, GoOnlyWhenTheWrittenFileHoldsAllOfThem)
{
    QTemporaryDir scratch;
    const QDir dir(scratch.path());
    const QByteArray script = "the script's bytes";
    struct Left {
        const char* name;
        QByteArray bytes;
        bool goes;
    };
    const std::vector<Left> left = {
        {"a.ovl.Kq7Zx2", script, true},
        {"a.ovl.u0Tm4B", script.left(4), true},
        {"a.ovl.A1b2C3", QByteArray(), true},
        {"a.ovl.backup", "an older script", false},
        {"a.ovl.B1b2C3", script + " and more", false},
        {"a.ovl.Ab12C", script, false},  // five characters: not QSaveFile's name
        {"a.ovl.Ab_2C3", script, false}, // not a letter or digit
        {"b.ovl.Kq7Zx2", script, false}, // another file's
    };
    for (const Left& file : left)
        writeContents(dir.filePath(file.name), file.bytes);
    writeContents(dir.filePath("elsewhere"), script);
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("a.ovl.L1nk00")));

    ASSERT_FALSE(writeFileAtomically(dir.filePath("a.ovl").toStdString(),
                                     {reinterpret_cast<const uint8_t*>(script.data()), size_t(script.size())}));
    for (const Left& file : left)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(file.name)), !file.goes) << file.name;
    EXPECT_TRUE(QFileInfo(dir.filePath("a.ovl.L1nk00")).isSymLink());
    EXPECT_EQ(contents(dir.filePath("elsewhere")), script);
}

// The hook is the test build's alone: the velmora that users get has none.
TEST(KillPoints, AreNotInTheProduct)
{
    const QByteArray product = contents(VELMORA_CLI);
    ASSERT_FALSE(product.isEmpty());
    EXPECT_FALSE(product.contains("VELMORA_KILL_BEFORE"));
    EXPECT_TRUE(contents(VELMORA_KILLABLE).contains("VELMORA_KILL_BEFORE"));
}

} // namespace
} // namespace velmora::testing
