// Each phrase's history: the records of changes that reached a file, with their time
// and source, never taken for changes from outside afterwards; a change from outside
// that came before them recorded first; the last changes of a phrase.

#include <gtest/gtest.h>

#include <QDir>
#include <QTimeZone>

#include "load/load_script.h"
#include "project/phrase_history.h"
#include "project/script_index.h"
#include "project/sqlite_connection.h"
#include "session/script_original.h"
#include "support/project_scripts.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"
#include "workspace/silent_port.h"

namespace velmora::testing {
namespace {

class PhraseHistory : public ::testing::Test {
protected:
    PhraseHistory()
    {
        writeFile("old/a.ovl", runScript(game));
        EXPECT_TRUE(refreshWholeIndex().outcome.done());
    }

    static std::vector<HistoryRecord> history(std::optional<size_t> index = std::nullopt)
    {
        HistoryRead read = readHistory("a.ovl", index);
        EXPECT_TRUE(read.outcome.done()) << read.outcome.reason;
        return read.records;
    }

    static std::vector<PhraseChange> changesOf(const std::vector<HistoryRecord>& records)
    {
        std::vector<PhraseChange> changes;
        for (const HistoryRecord& record : records)
            changes.push_back({record.index, record.before, record.after});
        return changes;
    }

    // A Save of phrases that another program's write may have changed before it.
    static void save(const std::vector<std::string>& phrases) { writeLater("old/a.ovl", runScript(phrases)); }

    const QDateTime saveTime = QDateTime(QDate(2025, 3, 1), QTime(12, 30, 5), QTimeZone(3 * 3600));
    const std::vector<std::string> game = inGameFont({"Мира: Ты пришёл.", "Кай: Да.", "..."});

private:
    ScratchFolder scratch_;
};

TEST_F(PhraseHistory, APhraseChangeIsNeverFoundAgainAsOneFromOutside)
{
    save({game[0], "Kai: Yes.", game[2]});
    const ProjectOutcome recorded =
        recordChanges("a.ovl", {{1, game[1], "Kai: Yes."}}, ChangeSource{ChangeKind::Dialog}, saveTime);
    ASSERT_TRUE(recorded.done()) << recorded.reason;
    EXPECT_EQ(refreshWholeIndex().outsideChanges, 0u);

    const std::vector<HistoryRecord> records = history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].time, "2025-03-01T09:30:05Z"); // the Save's time, in UTC
    EXPECT_EQ(records[0].script, "a.ovl");
    EXPECT_EQ(changesOf(records), (std::vector<PhraseChange>{{1, game[1], "Kai: Yes."}}));
    EXPECT_EQ(records[0].source, ChangeSource{ChangeKind::Dialog});
    // The index holds the file as saved.
    EXPECT_EQ(readIndexedScript("a.ovl").script->phrases[1].text, "Kai: Yes.");
}

TEST_F(PhraseHistory, EachCommitBeforeOneSaveIsARecordOfItsOwnWithTheSavesTime)
{
    save({"Mira: You came.", "Kai: Yes!", game[2]});
    const ChangeSource import{ChangeKind::Import, "team.po", 160, "a.ovl:1"};
    const ProjectOutcome recorded = recordSaves({{"a.ovl",
                                                  {{{1, game[1], "Kai: Yes."}, import},
                                                   {{0, game[0], "Mira: You came."}, ChangeSource{ChangeKind::Dialog}},
                                                   {{1, "Kai: Yes.", "Kai: Yes!"}, ChangeSource{ChangeKind::Replace}}},
                                                  std::nullopt}},
                                                saveTime);
    ASSERT_TRUE(recorded.done()) << recorded.reason;
    const std::vector<HistoryRecord> records = history();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].source, import);
    EXPECT_EQ(records[1].source, ChangeSource{ChangeKind::Dialog});
    EXPECT_EQ(records[2].source, ChangeSource{ChangeKind::Replace});
    EXPECT_EQ(records[2].time, records[0].time);
    EXPECT_EQ(changesOf(history(1)),
              (std::vector<PhraseChange>{{1, game[1], "Kai: Yes."}, {1, "Kai: Yes.", "Kai: Yes!"}}));
    EXPECT_EQ(refreshWholeIndex().outsideChanges, 0u);
}

TEST_F(PhraseHistory, APhrasesLastChangeEndsInTheTextItsFileHolds)
{
    // Save writes a leading я of a text run as 0xA4, whatever the commit held.
    save({game[0], "\xA4 \xE4\xE0.", game[2]});
    ASSERT_TRUE(
        recordChanges("a.ovl", {{1, game[1], "\xFF \xE4\xE0."}}, ChangeSource{ChangeKind::Dialog}, saveTime).done());
    EXPECT_EQ(history().at(0).after, "\xA4 \xE4\xE0.");
    EXPECT_EQ(refreshWholeIndex().outsideChanges, 0u);
}

TEST_F(PhraseHistory, AChangeFromOutsideBeforeTheRecordedOnesIsRecordedFirst)
{
    // Another program changed phrase 0, and no refresh saw it before the Save of phrase 2.
    save({"Mira: You came.", game[1], game[2]});
    save({"Mira: You came.", game[1], "Silence."});
    ASSERT_TRUE(recordChanges("a.ovl", {{2, game[2], "Silence."}}, ChangeSource{ChangeKind::Apply}, saveTime).done());
    const std::vector<HistoryRecord> records = history();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].source, ChangeSource{});
    EXPECT_EQ(changesOf(records),
              (std::vector<PhraseChange>{{0, game[0], "Mira: You came."}, {2, game[2], "Silence."}}));
}

TEST_F(PhraseHistory, ARefreshBetweenTheSaveAndItsRecordLeavesOneRecordWithItsSource)
{
    save({game[0], "Kai: Yes.", game[2]});
    ASSERT_EQ(refreshWholeIndex().outsideChanges, 1u); // another program's refresh came first
    ASSERT_TRUE(recordChanges("a.ovl", {{1, game[1], "Kai: Yes."}}, ChangeSource{ChangeKind::Apply}, saveTime).done());
    const std::vector<HistoryRecord> records = history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source, ChangeSource{ChangeKind::Apply});
}

TEST_F(PhraseHistory, TheLastChangesOfAPhraseOldestFirst)
{
    std::vector<std::string> phrases = game;
    for (int n = 1; n <= 7; ++n) {
        const std::vector<std::string> before = phrases;
        phrases[0] = "Mira: " + std::to_string(n);
        phrases[1] = "Kai: " + std::to_string(n);
        save(phrases);
        ASSERT_TRUE(recordSaves({{"a.ovl",
                                  {{{1, before[1], phrases[1]}, ChangeSource{ChangeKind::Dialog}},
                                   {{0, before[0], phrases[0]}, ChangeSource{ChangeKind::Dialog}}},
                                  std::nullopt}},
                                saveTime)
                        .done());
    }
    const HistoryRead last = lastChanges("a.ovl", 1, 5);
    ASSERT_TRUE(last.outcome.done());
    ASSERT_EQ(last.records.size(), 5u);
    EXPECT_EQ(last.records.front().after, "Kai: 3");
    EXPECT_EQ(last.records.back().after, "Kai: 7");
    EXPECT_EQ(lastChanges("a.ovl", 2, 5).records.size(), 0u);
    EXPECT_EQ(lastChanges("b.ovl", 1, 5).records.size(), 0u);
}

// An import tells its earlier work by the phrases' last records. While another program
// holds velmora.db for writing, the refresh that would record a change made since
// cannot, and the records are read as they stand; once it can, the change is the
// phrase's last record.
TEST_F(PhraseHistory, TheLastRecordsAreReadWhileTheIndexCannotBeWritten)
{
    save({game[0], "Kai: Yes.", game[2]});
    const ChangeSource imported{ChangeKind::Import, "team.po", 12, "a.ovl:1"};
    ASSERT_TRUE(recordChanges("a.ovl", {{1, game[1], "Kai: Yes."}}, imported, saveTime).done());
    save({game[0], "Kai: Yes.", "Outside."});

    const ProjectOptions noWait{.folder = {}, .busyTimeoutMs = 0};
    {
        SqliteConnection other("velmora.db", SqliteConnection::Mode::ReadWrite, 0);
        other.execute("BEGIN IMMEDIATE");
        ASSERT_TRUE(other.ok());
        const LastRecords held = lastRecords("a.ovl", noWait);
        ASSERT_TRUE(held.outcome.done()) << held.outcome.reason;
        ASSERT_EQ(held.records.count(1), 1u);
        EXPECT_EQ(held.records.at(1).source, imported);
        EXPECT_EQ(held.records.at(1).after, "Kai: Yes.");
        EXPECT_EQ(held.records.count(2), 0u);
        other.execute("ROLLBACK");
    }
    const LastRecords free = lastRecords("a.ovl", noWait);
    ASSERT_TRUE(free.outcome.done()) << free.outcome.reason;
    ASSERT_EQ(free.records.count(2), 1u);
    EXPECT_EQ(free.records.at(2).source.kind, ChangeKind::Outside);
    EXPECT_EQ(free.records.at(2).after, "Outside.");
}

// The rows a Save's record leaves in the index are those the saved files give when
// indexed afresh: worked out by the thread that saved the script or read again, with
// as many phrases as before (only the rows that differ are written: a phrase whose
// text stayed may take another state) or not.
TEST_F(PhraseHistory, ARecordLeavesTheRowsTheSavedFilesGive)
{
    const std::vector<std::string> decoded = inWindows1251({"Мира: Ты пришёл.", "Кай: Да.", "..."});
    struct Save {
        const char* what;
        std::vector<std::string> phrases;
        bool rowsOfTheSaver;
        bool keepsTheOriginal; // as import does before its Save: the script had none
    };
    const std::vector<Save> saves = {
        {"a translation, its original kept", {"Mira: You came.", game[1], game[2]}, true, true},
        {"decoded", {"Mira: You came.", decoded[1], decoded[2]}, false, false},
        {"back to its original", {game[0], decoded[1], decoded[2]}, true, false},
        {"one phrase more", {game[0], decoded[1], decoded[2], "Kai: And more."}, true, false},
        {"one phrase fewer", {game[0], "Kai: Yes."}, false, false},
    };
    std::vector<std::string> before = game;
    for (const Save& saved : saves) {
        SCOPED_TRACE(saved.what);
        const std::optional<ScriptOriginal> original = readOriginal("a.ovl");
        if (saved.keepsTheOriginal) {
            ASSERT_TRUE(QDir().mkpath(QStringLiteral("orig")));
            writeFile("orig/a.ovl", runScript(game));
        }
        save(saved.phrases);
        SavedScript record{"a.ovl", {}, std::nullopt};
        for (const PhraseChange& change : phraseDifferences(before, saved.phrases))
            record.changes.push_back({change, ChangeSource{ChangeKind::Dialog}});
        if (saved.rowsOfTheSaver) {
            Workspace ws;
            SilentPort quiet;
            ASSERT_TRUE(loadScriptAt(ws, quiet, "old/a.ovl").complete());
            record.rows = savedScriptRows({}, "a.ovl", ws, original, std::nullopt);
        }
        ASSERT_TRUE(recordSaves({record}, saveTime).done());
        before = saved.phrases;

        const IndexedScript held = *readIndexedScript("a.ovl").script;
        const IndexedScript fresh = readScriptOnDisk(WorkspaceFiles({}), "a.ovl")->index();
        EXPECT_EQ(held.progress.translated, fresh.progress.translated);
        EXPECT_EQ(held.progress.translatable, fresh.progress.translatable);
        ASSERT_EQ(held.phrases.size(), fresh.phrases.size());
        for (size_t i = 0; i < fresh.phrases.size(); ++i) {
            SCOPED_TRACE("phrase " + std::to_string(i));
            EXPECT_EQ(held.phrases[i].kind, fresh.phrases[i].kind);
            EXPECT_EQ(held.phrases[i].state, fresh.phrases[i].state);
            EXPECT_EQ(held.phrases[i].translatable, fresh.phrases[i].translatable);
            EXPECT_EQ(held.phrases[i].text, fresh.phrases[i].text);
            EXPECT_EQ(held.phrases[i].readable, fresh.phrases[i].readable);
            EXPECT_EQ(held.phrases[i].original, fresh.phrases[i].original);
        }
        // What the records explain is never found again as a change from outside.
        EXPECT_EQ(refreshWholeIndex().outsideChanges, 0u);
    }
}

} // namespace
} // namespace velmora::testing
