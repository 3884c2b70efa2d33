// velmora history, and the records that apply and import leave behind them: each
// change that reached a script of old/ once, with its source; nothing for a script
// saved elsewhere; a change from another program found as `outside` by any command
// that reads the scripts; an import that meets a busy database.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "cli/tool_run.h"
#include "exchange/exchange_workspace.h"
#include "project/project_database.h"
#include "project/sqlite_connection.h"
#include "support/project_scripts.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

class HistoryCommands : public ExchangeWorkspace {
protected:
    void SetUp() override
    {
        writeFile("old/a.ovl", runScript(game));
        ASSERT_EQ(velmora({"originals"}).status, 0);
    }

    static ToolRun velmora(const QStringList& arguments) { return runVelmora(arguments); }

    // velmora history ARGUMENT --json, which must succeed.
    static QJsonArray history(const QString& argument)
    {
        const ToolRun run = velmora({"history", argument, "--json"});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out).array();
    }

    static QStringList kinds(const QJsonArray& records)
    {
        QStringList list;
        for (const QJsonValue& record : records)
            list.append(record["source"]["kind"].toString());
        return list;
    }

    // The edits file of apply: phrase `index` says `line`.
    static void writeEdit(int index, const char* line)
    {
        const std::string json = "[{\"index\": " + std::to_string(index) + ", \"lines\": [\"" + line + "\"]}]";
        writeFile("edits.json", bytesOf(json));
    }

    // The team's file with phrase 1 translated; `line` becomes the line of its msgstr.
    static void writeTranslatedPo(int& line)
    {
        ASSERT_EQ(velmora({"export", "-o", "team.po"}).status, 0);
        const std::vector<uint8_t> bytes = readBack("team.po");
        QStringList lines =
            QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).split(QChar('\n'));
        const qsizetype context = lines.indexOf(QStringLiteral("msgctxt \"a.ovl:1\""));
        ASSERT_GE(context, 0);
        qsizetype at = context;
        while (!lines[at].startsWith(QStringLiteral("msgstr")))
            ++at;
        lines[at] = QStringLiteral("msgstr \"Kai: Yes.\"");
        line = int(at) + 1;
        const QByteArray po = lines.join(QChar('\n')).toUtf8();
        writeFile("team.po", std::vector<uint8_t>(po.begin(), po.end()));
    }

    const std::vector<std::string> game = inGameFont({"Мира: Ты пришёл.", "Кай: Да.", "..."});
};

TEST_F(HistoryCommands, ApplyRecordsItsEditsAndThePhrasesItTurned)
{
    writeEdit(1, "Kai: Yes.");
    // Saved elsewhere: no script of old/ changed, nothing is recorded.
    ASSERT_EQ(velmora({"apply", "old/a.ovl", "--edits", "edits.json", "-o", "elsewhere.ovl"}).status, 0);
    EXPECT_TRUE(history("a.ovl").isEmpty());

    const ToolRun applied = velmora({"apply", "old/a.ovl", "--edits", "edits.json"});
    ASSERT_EQ(applied.status, 0) << applied.err.toStdString();
    const QJsonArray records = history("a.ovl");
    // Phrase 0 was only turned into Windows-1251 letters; "..." has no letters to turn.
    EXPECT_EQ(kinds(records), QStringList({"rus", "apply"}));
    const QJsonObject apply = records[1].toObject();
    EXPECT_EQ(apply["script"], "a.ovl");
    EXPECT_EQ(apply["index"], 1);
    EXPECT_EQ(apply["before"], QString::fromLatin1(game[1].data(), qsizetype(game[1].size())));
    EXPECT_EQ(apply["after"], "Kai: Yes.");
    EXPECT_EQ(apply["source"].toObject(), QJsonObject({{"kind", "apply"}}));
    EXPECT_TRUE(QDateTime::fromString(apply["time"].toString(), Qt::ISODate).isValid());
    EXPECT_TRUE(apply["time"].toString().endsWith('Z'));

    // -o naming the script of old/ again saves over it: recorded.
    writeEdit(1, "Kai: Yes!");
    ASSERT_EQ(velmora({"apply", "old/a.ovl", "--edits", "edits.json", "-o", "./old/a.ovl"}).status, 0);
    EXPECT_EQ(kinds(history("a.ovl:1")), QStringList({"apply", "apply"}));
    // Every change is a record once: nothing is left for a refresh to find.
    ASSERT_EQ(velmora({"check"}).status, 0);
    EXPECT_EQ(history("a.ovl").size(), 3);
}

TEST_F(HistoryCommands, ImportRecordsEachEntryWithItsFileLineAndContext)
{
    int line = 0;
    writeTranslatedPo(line);
    const ToolRun imported = velmora({"import", "team.po"});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    const QJsonArray records = history("a.ovl");
    EXPECT_EQ(kinds(records), QStringList({"rus", "import"}));
    EXPECT_EQ(records[1]["source"].toObject(),
              QJsonObject({{"kind", "import"}, {"file", "team.po"}, {"line", line}, {"context", "a.ovl:1"}}));
    EXPECT_EQ(records[1]["after"], "Kai: Yes.");

    // Imported again, nothing changes and nothing is recorded.
    ASSERT_EQ(velmora({"import", "team.po"}).status, 0);
    EXPECT_EQ(history("a.ovl").size(), 2);

    const ToolRun text = velmora({"history", "a.ovl:1"});
    EXPECT_EQ(text.status, 0);
    const QStringList shown = QString::fromUtf8(text.out).split(QChar('\n'));
    ASSERT_EQ(shown.size(), 4) << text.out.toStdString();
    EXPECT_TRUE(shown[0].endsWith(QString("  a.ovl:1  import team.po:%1 (a.ovl:1)").arg(line)))
        << shown[0].toStdString();
    EXPECT_EQ(shown[1], "  before: Кай: Да. (the game's font codes)");
    EXPECT_EQ(shown[2], "  after:  Kai: Yes.");
}

TEST_F(HistoryCommands, AChangeByAnotherProgramIsFoundByEveryCommandThatReadsTheScripts)
{
    struct Case {
        const char* what;
        QStringList arguments;
    };
    const std::vector<Case> cases = {
        {"dump", {"dump", "old/a.ovl"}},
        {"check", {"check"}},
        {"export", {"export", "-o", "team.po"}},
        {"history", {"history", "a.ovl"}},
    };
    ASSERT_EQ(velmora({"check"}).status, 0); // the index as the scripts are
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].what);
        const std::string text = "Kai: " + std::to_string(n);
        writeLater("old/a.ovl", runScript({game[0], text, game[2]}));
        const auto scripts = filesIn({"old", "orig"});
        const ToolRun run = velmora(cases[n].arguments);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_EQ(filesIn({"old", "orig"}), scripts); // the index only
        const QJsonArray records = history("a.ovl:1");
        ASSERT_EQ(records.size(), qsizetype(n + 1));
        EXPECT_EQ(records.last()["source"].toObject(), QJsonObject({{"kind", "outside"}}));
        EXPECT_EQ(records.last()["after"], QString::fromStdString(text));
    }
}

TEST_F(HistoryCommands, TheScriptAndThePhraseNamedAsTheirNamesAllow)
{
    writeFile("old/act:1.ovl", runScript({"One.", "Two."}));
    ASSERT_EQ(velmora({"check"}).status, 0);
    writeLater("old/act:1.ovl", runScript({"One!", "Two!"}));
    // The last colon splits the index off; without a number after it, the whole is the name.
    EXPECT_EQ(history("act:1.ovl").size(), 2);
    EXPECT_EQ(history("act:1.ovl:1").size(), 1);
    EXPECT_EQ(history("act:1.ovl:1").at(0).toObject()["index"], 1);
    EXPECT_EQ(history("a.ovl:7").size(), 0); // a phrase without a change
    EXPECT_EQ(velmora({"history", "nowhere.ovl"}).status, 2);
    EXPECT_EQ(velmora({"history", "../old/a.ovl"}).status, 1);
    EXPECT_EQ(velmora({"history"}).status, 1);
    // Another workspace, named by -C.
    EXPECT_EQ(velmora({"-C", "..", "history", "a.ovl"}).status, 2);
}

TEST_F(HistoryCommands, AnImportWaitsForABusyDatabaseAndRecords)
{
    ASSERT_EQ(velmora({"check"}).status, 0);
    int line = 0;
    writeTranslatedPo(line);
    // Another program holds a write transaction for a second and a half.
    auto other =
        std::make_unique<SqliteConnection>(std::string(ProjectDatabaseName), SqliteConnection::Mode::ReadWrite, 0);
    other->begin();
    ASSERT_TRUE(other->ok());
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        other->rollback();
        other.reset();
    });
    const ToolRun imported = velmora({"import", "team.po"});
    release.join();
    EXPECT_EQ(imported.status, 0);
    EXPECT_TRUE(imported.err.isEmpty()) << imported.err.toStdString();
    EXPECT_EQ(kinds(history("a.ovl")), QStringList({"rus", "import"}));
}

TEST_F(HistoryCommands, AnImportPastTheWaitWritesTheScriptsAndTheChangesAreFoundLater)
{
    ASSERT_EQ(velmora({"check"}).status, 0);
    int line = 0;
    writeTranslatedPo(line);
    auto other =
        std::make_unique<SqliteConnection>(std::string(ProjectDatabaseName), SqliteConnection::Mode::ReadWrite, 0);
    other->begin();
    ASSERT_TRUE(other->ok());
    const ToolRun imported = velmora({"import", "team.po"});
    other.reset(); // its transaction rolled back
    // The file is the truth: the import is not undone for the sake of its record.
    EXPECT_EQ(imported.status, 0);
    EXPECT_TRUE(imported.out.contains("a.ovl: 1 phrase replaced")) << imported.out.toStdString();
    EXPECT_TRUE(imported.err.contains("velmora.db is busy: another program has kept it locked for more than 5 s; the "
                                      "scripts are written, and their changes will be recorded as changes from "
                                      "outside"))
        << imported.err.toStdString();
    EXPECT_EQ(kinds(history("a.ovl")), QStringList({"outside", "outside"}));
}

TEST_F(HistoryCommands, ADamagedDatabaseIsSaidOnceAndBuiltAgain)
{
    writeFile(std::string(ProjectDatabaseName), bytesOf("not a database at all"));
    const ToolRun first = velmora({"check"});
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.err, "velmora: velmora.db was damaged (file is not a database) and is set aside as "
                         "velmora.db.damaged; a new one is built from the scripts, and the history of the phrases is "
                         "lost\n");
    EXPECT_EQ(readBack("velmora.db.damaged"), bytesOf("not a database at all"));
    const ToolRun second = velmora({"check"});
    EXPECT_TRUE(second.err.isEmpty()) << second.err.toStdString();
}

// Whatever is wrong with velmora.db, apply saves the script and says so in one line;
// a damaged database is set aside and the changes are recorded in a new one.
TEST_F(HistoryCommands, EachFaultOfTheDatabaseIsOneMessageAndApplyGoesOn)
{
    const std::string database(ProjectDatabaseName);
    const auto damageInside = [&] {
        ASSERT_EQ(velmora({"check"}).status, 0);
        std::vector<uint8_t> bytes = readBack(database);
        ASSERT_GT(bytes.size(), 4096u);
        std::fill(bytes.begin() + 100, bytes.begin() + 4096, 0xFF);
        QFile::remove(QString::fromStdString(database + "-wal"));
        QFile::remove(QString::fromStdString(database + "-shm"));
        writeFile(database, bytes);
    };
    const auto ofANewerVelmora = [&] {
        SqliteConnection db(database, SqliteConnection::Mode::ReadWrite, 0);
        db.execute("CREATE TABLE future (x); PRAGMA user_version = 99");
        ASSERT_TRUE(db.ok());
    };
    struct Case {
        const char* what;
        std::function<void()> fault;
        const char* told; // in the one line that names velmora.db
        bool recorded;    // in a new velmora.db
    };
    const Case cases[] = {
        {"not a database", [&] { writeFile(database, bytesOf("not a database at all")); },
         "velmora.db was damaged (file is not a database) and is set aside as velmora.db.damaged;", true},
        {"damaged inside", damageInside, "and is set aside as velmora.db.damaged;", true},
        {"a folder in its place", [&] { QDir().mkdir(QString::fromStdString(database)); },
         "velmora.db is not a file, so there is no project database; the scripts are written", false},
        {"a newer velmora's", ofANewerVelmora,
         "velmora.db was written by a newer velmora: left as it is; the scripts are written", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir().entryList({QString::fromStdString(database) + '*'})) {
            QDir(name).removeRecursively();
            QFile::remove(name);
        }
        writeFile("old/a.ovl", runScript(game));
        c.fault();
        writeEdit(1, "Kai: Yes.");
        const ToolRun applied = velmora({"apply", "old/a.ovl", "--edits", "edits.json"});
        EXPECT_EQ(applied.status, 0) << applied.err.toStdString();
        const QList<QByteArray> told = applied.err.split('\n');
        const auto naming =
            std::count_if(told.begin(), told.end(), [](const QByteArray& line) { return line.contains("velmora.db"); });
        EXPECT_EQ(naming, 1) << applied.err.toStdString();
        EXPECT_TRUE(applied.err.contains(c.told)) << applied.err.toStdString();
        EXPECT_NE(readBack("old/a.ovl"), runScript(game));
        if (c.recorded) {
            EXPECT_EQ(kinds(history("a.ovl")), QStringList({"rus", "apply"}));
        }
    }
}

} // namespace
} // namespace velmora::testing
