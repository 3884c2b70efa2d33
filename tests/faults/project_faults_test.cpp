// A velmora.db that cannot be written: the commands that write no script leave the
// index alone without a word, and apply saves the script, says that its changes could
// not be recorded, and a later refresh records them as changes from outside. As root
// the tool runs as nobody (setpriv), whom mode bits stop.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <functional>

#include "faults/fault_scratch.h"
#include "support/project_scripts.h"
#include "support/script_builder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

struct ProjectFault {
    const char* name;
    std::function<void()> fault; // set up after the tree is handed over
};

void PrintTo(const ProjectFault& fault, std::ostream* out)
{
    *out << fault.name;
}

void removeWriteBits(const char* path)
{
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

const ProjectFault Faults[] = {
    {"ReadOnlyDatabase", [] { removeWriteBits("velmora.db"); }},
    {"ReadOnlyWorkspaceFolder", [] { removeWriteBits("."); }},
    {"ReadOnlyWorkspaceFolderWithoutADatabase",
     [] {
         fs::remove("velmora.db");
         removeWriteBits(".");
     }},
};

// The tree but for the files SQLite keeps beside a database while it reads it.
testing::TreeRecord treeBesidesTheReadersFiles()
{
    testing::TreeRecord tree = testing::recordTree(".");
    tree.erase("velmora.db-wal");
    tree.erase("velmora.db-shm");
    return tree;
}

testing::CommandResult velmora(std::vector<std::string> arguments, bool unprivileged = true)
{
    arguments.insert(arguments.begin(), VELMORA_CLI);
    return testing::runCommand(unprivileged ? testing::unprivilegedCommand(arguments) : arguments);
}

class ProjectFaults : public ::testing::TestWithParam<ProjectFault> {};

TEST_P(ProjectFaults, TheIndexIsLeftAloneAndTheChangesAreFoundLater)
{
    testing::FaultSetup setup(nullptr);
    if (setup.unavailable())
        GTEST_SKIP() << *setup.unavailable();
    const std::vector<std::string> game = testing::inGameFont({"Мира: Ты пришёл.", "Кай: Да."});
    setup.scratch().write("old/a.ovl", testing::runScript(game));
    setup.scratch().write("edits.json", testing::bytesOf(R"([{"index": 1, "lines": ["Kai: Yes."]}])"));
    ASSERT_EQ(velmora({"check"}, false).exitStatus, 0);
    setup.scratch().handOver();
    GetParam().fault();

    const testing::TreeRecord before = treeBesidesTheReadersFiles();
    for (const std::vector<std::string>& quiet :
         {std::vector<std::string>{"check"}, {"dump", "old/a.ovl"}, {"export", "-o", "-"}}) {
        SCOPED_TRACE(quiet.front());
        const testing::CommandResult result = velmora(quiet);
        EXPECT_EQ(result.exitStatus, 0) << result.output;
        EXPECT_EQ(result.output.find("velmora.db"), std::string::npos) << result.output;
        EXPECT_EQ(testing::treeDifference(before, treeBesidesTheReadersFiles()), "");
    }

    const testing::CommandResult applied = velmora({"apply", "old/a.ovl", "--edits", "edits.json"});
    EXPECT_EQ(applied.exitStatus, 0) << applied.output;
    EXPECT_NE(applied.output.find("velmora.db cannot be written"), std::string::npos) << applied.output;
    EXPECT_NE(setup.scratch().read("old/a.ovl"), testing::runScript(game));

    // Writable again: the first refresh records what apply could not.
    fs::permissions(".", fs::perms::owner_write, fs::perm_options::add);
    if (fs::exists("velmora.db"))
        fs::permissions("velmora.db", fs::perms::owner_write, fs::perm_options::add);
    const testing::CommandResult history = velmora({"history", "a.ovl:1", "--json"}, false);
    ASSERT_EQ(history.exitStatus, 0) << history.output;
    const QJsonArray records = QJsonDocument::fromJson(QByteArray::fromStdString(history.output)).array();
    // Without a database before, the script's first sight explains itself.
    const bool hadIndex = std::string(GetParam().name) != "ReadOnlyWorkspaceFolderWithoutADatabase";
    ASSERT_EQ(records.size(), hadIndex ? 1 : 0) << history.output;
    if (hadIndex) {
        EXPECT_EQ(records[0].toObject()["source"].toObject(), QJsonObject({{"kind", "outside"}}));
        EXPECT_EQ(records[0].toObject()["after"], "Kai: Yes.");
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, ProjectFaults, ::testing::ValuesIn(Faults),
                         [](const auto& info) { return std::string(info.param.name); });

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The workspace folder, and velmora.db in it, on a disk with no room left, while old/
// has room of its own: the commands that write no script say nothing, apply saves the
// script and says once that its changes will be recorded later, and they are once
// there is room.
TEST(ProjectFullDisk, TheScriptIsSavedAndItsChangesAreFoundOnceThereIsRoom)
{
    testing::FaultScratch scratch;
    fs::create_directory("ws");
    // Room for the database, its write-ahead log and the shared memory file beside it.
    testing::SmallDisk disk("ws", "1m");
    if (disk.unavailable())
        GTEST_SKIP() << *disk.unavailable();
    fs::create_directory("ws/old");
    testing::SmallDisk old("ws/old");
    ASSERT_FALSE(old.unavailable());
    const std::vector<std::string> game = testing::inGameFont({"Мира: Ты пришёл.", "Кай: Да."});
    scratch.write("ws/old/a.ovl", testing::runScript(game));
    scratch.write("edits.json", testing::bytesOf(R"([{"index": 1, "lines": ["Kai: Yes."]}])"));
    const std::string edits = fs::absolute("edits.json").string();
    auto inWorkspace = [](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"-C", "ws"});
        return velmora(arguments, false);
    };
    ASSERT_EQ(inWorkspace({"originals"}).exitStatus, 0);
    ASSERT_EQ(inWorkspace({"check"}).exitStatus, 0);
    ASSERT_TRUE(fs::exists("ws/velmora.db"));
    disk.fill();

    scratch.write("ws/old/b.ovl", testing::runScript(game)); // the index must take it in: a write
    for (const std::vector<std::string>& quiet :
         {std::vector<std::string>{"check"}, {"dump", "old/b.ovl"}, {"export", "-o", "-"}}) {
        SCOPED_TRACE(quiet.front());
        const testing::CommandResult result = inWorkspace(quiet);
        EXPECT_EQ(result.exitStatus, 0) << result.output;
        EXPECT_EQ(result.output.find("velmora.db"), std::string::npos) << result.output;
    }

    const testing::CommandResult applied = inWorkspace({"apply", "old/a.ovl", "--edits", edits});
    EXPECT_EQ(applied.exitStatus, 0) << applied.output;
    EXPECT_EQ(occurrences(applied.output, "velmora.db"), 2u) << applied.output; // one line names it twice
    EXPECT_NE(applied.output.find("velmora.db cannot be written: No space left on device; the scripts are written"),
              std::string::npos)
        << applied.output;
    EXPECT_NE(scratch.read("ws/old/a.ovl"), testing::runScript(game));

    fs::remove("ws/filler");
    const testing::CommandResult history = inWorkspace({"history", "a.ovl:1", "--json"});
    ASSERT_EQ(history.exitStatus, 0) << history.output;
    const QJsonArray records = QJsonDocument::fromJson(QByteArray::fromStdString(history.output)).array();
    ASSERT_EQ(records.size(), 1) << history.output;
    EXPECT_EQ(records[0].toObject()["source"].toObject(), QJsonObject({{"kind", "outside"}}));
    EXPECT_EQ(records[0].toObject()["after"], "Kai: Yes.");
}

} // namespace
} // namespace velmora
