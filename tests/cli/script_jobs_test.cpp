// The folder commands with two jobs say and write exactly what they do with one: the
// same standard output and error, the same exit status and the same files, on the
// demo workspace and on a generated game with translations to fill, a consistency
// warning, a raw file, a script that does not load and a newer game to update to.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>
#include <string>

#include "cli/tool_run.h"
#include "support/demo_scripts.h"
#include "support/project_scripts.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

// Every file under `root` but velmora.db, whose rows hold the times they were written.
std::map<QString, QByteArray> filesUnder(const QString& root)
{
    std::map<QString, QByteArray> files;
    QDirIterator all(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative.startsWith(QStringLiteral("velmora.db")))
            continue;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        files[relative] = file.readAll();
    }
    return files;
}

void copyFolder(const QString& from, const QString& to)
{
    for (const auto& [relative, bytes] : filesUnder(from)) {
        const QString target = to + QChar('/') + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
}

// The demo's scripts, with their originals kept; the newer game (newer/) has the
// same scripts.
void writeDemo()
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("newer")));
    for (const DemoScript& script : demoScripts()) {
        writeFile("old/" + script.fileName, script.bytes);
        writeFile("newer/" + script.fileName, script.bytes);
    }
    ASSERT_EQ(runVelmora({"originals"}).status, 0);
}

// Twelve scripts of a game: each its own greeting, an answer all share, translated
// in one way in every fourth script and in another in one more (inconsistent), and a
// shout no one translated; beside them translator's notes and a script cut short.
void writeGeneratedGame()
{
    for (int n = 0; n < 12; ++n) {
        const std::string greeting = "Кай: Здравствуй, путник " + std::to_string(n) + ".";
        const std::string_view answer = n % 4 == 0 ? "Traveller: Yes, very." : n == 5 ? "Traveller: Yes." : "";
        writeGameScript("s" + std::to_string(10 + n) + ".ovl",
                        {{greeting}, {"Путник: Да, очень.", answer}, {"ВЫ УСТАЛИ"}});
    }
    writeFile("old/notes.ovl", bytesOf("A note\rand another one\r"));
    writeFile("old/broken.ovl", {0x0A, 0x00, 0x40});
    // A newer game: every other greeting reworded, one shout too, the last script
    // gone and one more added.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("newer")));
    for (int n = 0; n < 11; ++n) {
        const std::string greeting =
            "Кай: Здравствуй" + std::string(n % 2 == 0 ? " снова" : "") + ", путник " + std::to_string(n) + ".";
        const std::string_view shout = n == 3 ? "ВЫ ОЧЕНЬ УСТАЛИ" : "ВЫ УСТАЛИ";
        writeFile("newer/s" + std::to_string(10 + n) + ".ovl",
                  runScript(inGameFont({greeting, "Путник: Да, очень.", shout})));
    }
    writeFile("newer/s40.ovl", runScript(inGameFont({"Кай: Прощай."})));
}

// An export of the workspace with a translation for every entry of one line: its
// source after "T: ". Some are refused, as a translator's file has some.
void writeTranslatedFile(const QString& folder)
{
    const ToolRun exported = runVelmora({"export", "-o", "team.po", "--jobs", "1"}, {{}, folder, {}});
    ASSERT_TRUE(exported.status == 0 || exported.status == 3) << exported.err.toStdString();
    QFile file(folder + "/team.po");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString po = QString::fromUtf8(file.readAll());
    file.close();
    po.replace(QRegularExpression(QStringLiteral("(msgid \"([^\"\\n]+)\"\\nmsgstr )\"\"")),
               QStringLiteral("\\1\"T: \\2\""));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(po.toUtf8());
}

struct GameFolder {
    const char* name;
    void (*write)();
};

const GameFolder Folders[] = {{"demo", writeDemo}, {"generated", writeGeneratedGame}};

const QStringList Commands[] = {
    {"check"},
    {"check", "--json"},
    {"export", "-o", "all.po"},
    {"export", "--format", "csv"},
    {"export", "-o", "all.tmx"},
    {"export", "--split", "po", "--rus"},
    {"import", "team.po"},
    {"fill", "--dry-run"},
    {"fill"},
    {"update", "--from", "newer"},
};

TEST(ScriptJobs, TwoJobsSayAndWriteWhatOneDoes)
{
    for (const GameFolder& workspace : Folders) {
        ScratchFolder base;
        workspace.write();
        writeTranslatedFile(base.path());
        for (const QStringList& command : Commands) {
            SCOPED_TRACE(std::string(workspace.name) + ": velmora " + command.join(' ').toStdString());
            QTemporaryDir runs;
            std::map<QString, QByteArray> written[2];
            ToolRun run[2];
            for (int jobs = 1; jobs <= 2; ++jobs) {
                const QString folder = runs.filePath(QString::number(jobs));
                copyFolder(base.path(), folder);
                run[jobs - 1] = runVelmora(command + QStringList{"--jobs", QString::number(jobs)},
                                           {{}, folder, {"SOURCE_DATE_EPOCH=1700000000"}});
                written[jobs - 1] = filesUnder(folder);
                // A message that names the folder names the one run's own.
                run[jobs - 1].err.replace(folder.toUtf8(), "WORKSPACE");
            }
            ASSERT_NE(run[0].status, -1) << run[0].err.toStdString();
            EXPECT_EQ(run[1].status, run[0].status);
            EXPECT_EQ(run[1].out.toStdString(), run[0].out.toStdString());
            EXPECT_EQ(run[1].err.toStdString(), run[0].err.toStdString());
            EXPECT_TRUE(written[1] == written[0]);
            EXPECT_GT(run[0].out.size() + written[0].size(), 0);
        }
    }
}

TEST(ScriptJobs, JobsAreAWholeNumberOfAtLeastOne)
{
    ScratchFolder scratch;
    writeGeneratedGame();
    for (const char* jobs : {"0", "-1", "two", ""}) {
        const ToolRun run = runVelmora({"check", "--jobs", jobs});
        EXPECT_EQ(run.status, 1) << jobs;
        EXPECT_TRUE(run.err.contains("--jobs")) << run.err.toStdString();
    }
    const ToolRun help = runVelmora({"export", "--help"});
    EXPECT_TRUE(help.out.contains("--jobs <N>")) << help.out.toStdString();
}

} // namespace
} // namespace velmora::testing
