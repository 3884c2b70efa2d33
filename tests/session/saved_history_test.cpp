// What a Save of the editor leaves in each phrase's history: every change done since
// the load or the last Save, one record each, with its source and the Save's time;
// nothing for a change undone or dropped; a database that cannot take the records said
// once, the work going on, and the changes found as `outside` once it can.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "project/editor_records.h"
#include "project/phrase_history.h"
#include "project/script_index.h"
#include "project/sqlite_connection.h"
#include "session/editor_session.h"
#include "support/project_scripts.h"
#include "support/scratch_folder.h"
#include "support/script_builder.h"
#include "workspace/recording_port.h"

namespace velmora::testing {
namespace {

using Lines = std::vector<std::string>;

// Drives an editor session through changes and Saves, then reads the project database back to see
// what was recorded. The fixture hands recordEditorSave to the session, so records come from
// save() itself and the tests write none. history() reads them straight from the database, and
// recordsOf cuts each down to this struct, so a whole history can be compared, order included, in
// one expectation. The index the last test refreshes at its start is what changes are later
// measured against when no record explains them.
struct Record {
    size_t index;
    std::string kind;
    std::string before;
    std::string after;

    bool operator==(const Record&) const = default;
};

// GoogleTest finds this by the argument's type, so it has to stay in Record's namespace. Without
// it a failed comparison would print raw bytes.
void PrintTo(const Record& record, std::ostream* out)
{
    *out << record.index << ' ' << record.kind << " \"" << record.before << "\" -> \"" << record.after << '"';
}

// A session on old/a.ovl, three phrases in the game's font codes, with the recording of Saves
// switched on.
class SavedHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile("old/a.ovl", runScript(game));
        session.start({});
        session.recordSavesWith(recordEditorSave);
        ASSERT_EQ(session.selectScript(0), EditorSession::Selection::Loaded);
    }

    void commit(int index, const Lines& lines)
    {
        ASSERT_TRUE(session.openPhrase(index));
        ASSERT_EQ(session.commitPhrase(lines), std::nullopt);
    }

    // Every record of a.ovl, read from the database and not from the session. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    static std::vector<HistoryRecord> history()
    {
        const HistoryRead read = readHistory("a.ovl", std::nullopt);
        EXPECT_TRUE(read.outcome.done()) << read.outcome.reason;
        return read.records;
    }

    // Leaves out the time, which differs from run to run, and turns the kind into its name. The
    // order of the records is kept.
    static std::vector<Record> recordsOf(const std::vector<HistoryRecord>& records)
    {
        std::vector<Record> shown;
        for (const HistoryRecord& record : records)
            shown.push_back(
                {record.index, std::string(changeKindName(record.source.kind)), record.before, record.after});
        return shown;
    }

    const Lines game = inGameFont({"Мира: Ты пришёл.", "Кай: Да.", "Уходи."});
    // The same phrases as in game, as they read once the script is turned to Windows-1251. Turning
    // the script therefore shows as a change from game[i] to decoded[i].
    const Lines decoded = inWindows1251({"Мира: Ты пришёл.", "Кай: Да.", "Уходи."});
    ScratchFolder folder{ScratchFolder::NewFolder::Made};
    Workspace ws;
    RecordingPort port;
    EditorSession session{ws, port};
};

TEST_F(SavedHistory, EveryChangeDoneBeforeTheSaveIsOneRecordWithItsSourceAndTheSavesTime)
{
    // Changes all three phrases at once, which gives the three "rus" records expected first.
    ASSERT_TRUE(session.switchCodePage());
    commit(1, {"Kai: Yes."});
    commit(1, {"Kai: Yes!"});
    const std::vector<ReplaceChange> preview = session.previewReplace("Yes", "No");
    ASSERT_EQ(preview.size(), 1u);
    ASSERT_TRUE(session.replace(preview).refused.empty());
    commit(0, {"Mira: You came."});
    // Goes back to the decoded text, not to the font codes. Phrase 0 ends as it was before its
    // commit, yet the commit and the revert are each expected as a record.
    ASSERT_EQ(session.revertPhrase(0), std::nullopt);
    // Undone before the Save, these never reach the file.
    commit(2, {"Go away."});
    ASSERT_TRUE(session.undo());
    commit(0, {"Mira: Hi."});
    ASSERT_TRUE(session.undo());
    // Undone and done again, it does.
    commit(2, {"Leave."});
    ASSERT_TRUE(session.undo());
    ASSERT_TRUE(session.redo());
    EXPECT_TRUE(history().empty()) << "nothing is recorded before the file is in place";

    // A second is taken off because a stamp cut to whole seconds can lie before the moment it was
    // made: 12:00:00.7 would be written as 12:00:00.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    ASSERT_EQ(session.save(), SaveOutcome::Saved);
    const std::vector<HistoryRecord> records = history();
    // The order is that of the changes, not of the phrases, and each record's before is the text
    // the previous change to that phrase left.
    EXPECT_EQ(recordsOf(records), (std::vector<Record>{
                                      {0, "rus", game[0], decoded[0]},
                                      {1, "rus", game[1], decoded[1]},
                                      {2, "rus", game[2], decoded[2]},
                                      {1, "dialog", decoded[1], "Kai: Yes."},
                                      {1, "dialog", "Kai: Yes.", "Kai: Yes!"},
                                      {1, "replace", "Kai: Yes!", "Kai: No!"},
                                      {0, "dialog", decoded[0], "Mira: You came."},
                                      {0, "revert", "Mira: You came.", decoded[0]},
                                      {2, "dialog", decoded[2], "Leave."},
                                  }));
    const QDateTime stamped = QDateTime::fromString(QString::fromStdString(records.front().time), Qt::ISODate);
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentDateTimeUtc());
    for (const HistoryRecord& record : records)
        EXPECT_EQ(record.time, records.front().time) << "every record bears the Save's time";

    // The next Save records only what was done since.
    commit(2, {"Go."});
    ASSERT_EQ(session.save(), SaveOutcome::Saved);
    EXPECT_EQ(recordsOf(history()).back(), (Record{2, "dialog", "Leave.", "Go."}));
    // Exactly one more: the changes the first Save recorded are not written again.
    EXPECT_EQ(history().size(), records.size() + 1);
}

TEST_F(SavedHistory, ChangesDroppedOrNeverSavedAreNotRecorded)
{
    writeFile("old/b.ovl", runScript({"Other."}));
    // Opens the folder again so that the script just written is listed; it is then number 1, after
    // a.ovl.
    ASSERT_TRUE(session.openFolder(folder.path().toStdString()));
    ASSERT_EQ(session.selectScript(0), EditorSession::Selection::Loaded);
    commit(1, {"Kai: Yes."});
    ASSERT_TRUE(session.discard());
    // Dropped at the question before another script is loaded.
    commit(1, {"Kai: Maybe."});
    // The answer the port gives when selectScript asks about the unsaved change.
    port.saveChoice = SaveChoice::Discard;
    ASSERT_EQ(session.selectScript(1), EditorSession::Selection::Loaded);
    EXPECT_TRUE(history().empty());
    // A Save whose file cannot be written records nothing either.
    commit(0, {"Another."});
    ASSERT_TRUE(QFile::remove("old/b.ovl"));
    // A folder under the script's own name makes the write fail.
    ASSERT_TRUE(QDir().mkdir("old/b.ovl"));
    EXPECT_NE(session.save(), SaveOutcome::Saved);
    // Asks for b.ovl by name, since history() reads a.ovl only.
    EXPECT_TRUE(readHistory("b.ovl", std::nullopt).records.empty());
}

TEST_F(SavedHistory, ABusyDatabaseIsSaidOnceAndTheChangesAreFoundAsOutsideLater)
{
    // Must come before the first change: these texts are the "before" of the `outside` records at
    // the end.
    ASSERT_TRUE(refreshWholeIndex().outcome.done()); // the index holds the script as the game has it
    auto other =
        std::make_unique<SqliteConnection>(std::string(ProjectDatabaseName), SqliteConnection::Mode::ReadWrite, 0);
    // The transaction stays open across the next two Saves, and its lock keeps their records out.
    other->begin();
    ASSERT_TRUE(other->ok());

    // The script is still in font codes, so this commit turns it first. That is why phrases 0 and
    // 2, never edited under the lock, also get `outside` records below.
    commit(1, {"Kai: Yes."});
    ASSERT_EQ(session.save(), SaveOutcome::Saved);
    const std::string busy = "velmora.db is busy: another program has kept it locked for more than 200 ms; the "
                             "script is saved, and its changes will be recorded as changes from outside once "
                             "velmora.db can be written";
    EXPECT_EQ(port.statuses.back(), "Saved old/a.ovl, " + std::to_string(ws.InputImage.size()) + " bytes; " + busy);
    EXPECT_EQ(port.log.back(), busy);
    EXPECT_TRUE(port.messages.empty()) << "no box stops the work";

    // Still busy: not said again.
    commit(1, {"Kai: Yes!"});
    ASSERT_EQ(session.save(), SaveOutcome::Saved);
    EXPECT_EQ(port.statuses.back(), "Saved old/a.ovl, " + std::to_string(ws.InputImage.size()) + " bytes");
    EXPECT_EQ(std::count(port.log.begin(), port.log.end(), busy), 0) << "the Save's reload began the log anew";

    // Closes the connection and with it the lock. Two Saves went by unrecorded, but phrase 1 gets
    // one `outside` record from game[1] to "Kai: Yes!"; the "Kai: Yes." in between is lost.
    other.reset();
    commit(0, {"Mira: Hi."});
    ASSERT_EQ(session.save(), SaveOutcome::Saved);
    // What the earlier Saves wrote is explained by no record: found as `outside` first.
    EXPECT_EQ(recordsOf(history()), (std::vector<Record>{
                                        {0, "outside", game[0], decoded[0]},
                                        {1, "outside", game[1], "Kai: Yes!"},
                                        {2, "outside", game[2], decoded[2]},
                                        {0, "dialog", decoded[0], "Mira: Hi."},
                                    }));
}

} // namespace
} // namespace velmora::testing
