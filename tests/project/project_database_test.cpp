// velmora.db never blocks the work: a damaged one is set aside with its companions and
// built again, one that is no file, another program's or a newer velmora's is left as
// it is, and one that another program keeps busy is given up after the wait while
// readers go on reading.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "project/phrase_history.h"
#include "project/script_index.h"
#include "project/sqlite_connection.h"
#include "support/project_scripts.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"

namespace velmora::testing {
namespace {

const std::string Database(ProjectDatabaseName);

class ProjectDatabase : public ::testing::Test {
protected:
    ProjectDatabase() { writeFile("old/a.ovl", runScript(game)); }

    // A record the history must lose when the database is set aside.
    void recordOne() const
    {
        writeLater("old/a.ovl", runScript({game[0], "Kai: Yes."}));
        ASSERT_TRUE(recordChanges("a.ovl", {{1, game[1], "Kai: Yes."}}, ChangeSource{ChangeKind::Dialog},
                                  QDateTime::currentDateTimeUtc())
                        .done());
    }

    const std::vector<std::string> game = inGameFont({"Мира: Ты пришёл.", "Кай: Да."});

private:
    ScratchFolder scratch_;
};

std::vector<uint8_t> garbage(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 37 + 11);
    return bytes;
}

TEST_F(ProjectDatabase, ADamagedDatabaseIsSetAsideWithItsCompanionsAndBuiltAgain)
{
    // Not a database at all, with a -wal file that must not be read into the new one.
    writeFile(Database, garbage(5000));
    writeFile(Database + "-wal", garbage(300));
    const IndexRefresh refresh = refreshWholeIndex();
    ASSERT_TRUE(refresh.outcome.done()) << refresh.outcome.reason;
    ASSERT_TRUE(refresh.outcome.historyLost);
    EXPECT_NE(refresh.outcome.historyLost->find("set aside as velmora.db.damaged;"), std::string::npos)
        << *refresh.outcome.historyLost;
    EXPECT_NE(refresh.outcome.historyLost->find("history of the phrases is lost"), std::string::npos);
    EXPECT_EQ(readBack(Database + ".damaged"), garbage(5000));
    EXPECT_EQ(readBack(Database + ".damaged-wal"), garbage(300));
    EXPECT_EQ(refresh.reindexed.size(), 1u);
    recordOne();

    // A database damaged inside: its first page past the header overwritten. The one
    // set aside before stays; this one takes the next free name.
    std::vector<uint8_t> bytes = readBack(Database);
    ASSERT_GT(bytes.size(), 4096u);
    std::fill(bytes.begin() + 100, bytes.begin() + 4096, 0xFF);
    QFile::remove(QString::fromStdString(Database + "-wal"));
    QFile::remove(QString::fromStdString(Database + "-shm"));
    writeFile(Database, bytes);
    const HistoryRead read = readHistory("a.ovl", std::nullopt);
    EXPECT_TRUE(read.outcome.done()) << read.outcome.reason;
    ASSERT_TRUE(read.outcome.historyLost);
    EXPECT_NE(read.outcome.historyLost->find("set aside as velmora.db.damaged.2;"), std::string::npos)
        << *read.outcome.historyLost;
    EXPECT_TRUE(read.records.empty());
    EXPECT_EQ(readBack(Database + ".damaged"), garbage(5000));
    // Only once: the new database serves.
    EXPECT_FALSE(refreshWholeIndex().outcome.historyLost);
}

TEST_F(ProjectDatabase, WhatIsNoProjectDatabaseOfThisVelmoraIsLeftAsItIs)
{
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"a folder in its place", [] { QDir().mkdir(QString::fromStdString(Database)); }},
        {"another program's database of that name",
         [] {
             SqliteConnection db(Database, SqliteConnection::Mode::ReadWrite, 0);
             db.execute("CREATE TABLE script (x)");
             ASSERT_TRUE(db.ok());
         }},
        {"a newer velmora's database",
         [] {
             SqliteConnection db(Database, SqliteConnection::Mode::ReadWrite, 0);
             db.execute("CREATE TABLE future (x); PRAGMA user_version = 99");
             ASSERT_TRUE(db.ok());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        writeFile("old/a.ovl", runScript(game));
        c.make();
        const std::vector<uint8_t> before = readBack(Database);
        const IndexRefresh refresh = refreshWholeIndex();
        EXPECT_EQ(refresh.outcome.status, ProjectStatus::Unavailable);
        EXPECT_EQ(refresh.outcome.reason.rfind("velmora.db ", 0), 0u) << refresh.outcome.reason;
        EXPECT_FALSE(refresh.outcome.historyLost);
        EXPECT_EQ(readHistory("a.ovl", std::nullopt).outcome.status, ProjectStatus::Unavailable);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(Database + ".damaged")));
        EXPECT_EQ(readBack(Database), before);
    }
}

TEST_F(ProjectDatabase, ABusyDatabaseIsGivenUpAfterTheWaitWhileReadersReadOn)
{
    recordOne();
    SqliteConnection other(Database, SqliteConnection::Mode::ReadWrite, 0);
    other.begin(); // another program's write transaction
    other.execute("DELETE FROM script");
    ASSERT_TRUE(other.ok());

    writeLater("old/a.ovl", runScript({"Mira: You came.", "Kai: Yes."}));
    QElapsedTimer waited;
    waited.start();
    const IndexRefresh refresh = refreshWholeIndex({.folder = {}, .busyTimeoutMs = WindowBusyTimeoutMs});
    EXPECT_EQ(refresh.outcome.status, ProjectStatus::Busy);
    EXPECT_EQ(refresh.outcome.reason, "velmora.db is busy: another program has kept it locked for more than 200 ms");
    EXPECT_GE(waited.elapsed(), WindowBusyTimeoutMs - 10);
    EXPECT_LT(waited.elapsed(), 3000);
    // The writer's uncommitted work is not seen; what was committed is.
    const HistoryRead read = readHistory("a.ovl", std::nullopt, {.folder = {}, .busyTimeoutMs = WindowBusyTimeoutMs});
    EXPECT_TRUE(read.outcome.done()) << read.outcome.reason;
    EXPECT_EQ(read.records.size(), 1u);

    other.rollback();
    const IndexRefresh later = refreshWholeIndex({.folder = {}, .busyTimeoutMs = WindowBusyTimeoutMs});
    EXPECT_TRUE(later.outcome.done());
    EXPECT_EQ(later.outsideChanges, 1u);
}

} // namespace
} // namespace velmora::testing
