/*
 * Writes the changes of saved scripts to the history and reads them back. Saves go through
 * SaveRecords, which gives each script a transaction in which recordSave adds its changes and
 * stores its index rows. The readers differ in their SQL alone and share HistoryColumns and
 * readRecords; lastRecords also refreshes the script's index first.
 */
#include "project/phrase_history.h"

#include <algorithm>
#include <functional>

#include "project/index_rows.h"
#include "project/project_connection.h"
#include "project/script_index.h"

namespace velmora {

namespace {

// Works from the rows the caller brought, else from the script's file. With neither, the changes
// are recorded as they were given and no rows are stored.
void recordSave(IndexRows& rows, const WorkspaceFolder& folder, const SavedScript& saved, const std::string& time)
{
    const std::optional<StoredScript> stored = rows.stored(saved.script);
    std::optional<ScriptRows> read;
    if (!saved.rows) {
        if (std::optional<ScriptOnDisk> disk = readScriptOnDisk(WorkspaceFiles(folder), saved.script))
            read = disk->rows();
    }
    // Points into `saved` or `read`, so both must stay unchanged until the rows are stored below.
    const ScriptRows* written = saved.rows ? &*saved.rows : read ? &*read : nullptr;
    const IndexedScript none;
    const IndexedScript& indexed = written ? written->indexed : none;
    std::vector<SourcedChange> changes = saved.changes;
    // Another program indexed the saved file already, and recorded these changes as
    // its own findings: they are claimed, not recorded twice.
    const bool foundAlready = stored && written && stored->hash == written->files.hash;
    const HeldPhrases held = rows.held(stored, indexed);
    if (indexed.loads) {
        const std::vector<std::string> now = textsOf(indexed);
        std::vector<bool> last(now.size(), true);
        std::vector<std::string> before = now;
        // From the newest change to the oldest. The first one met for a phrase is its last, and
        // its `after` becomes the text the file really holds; each older one overwrites `before`,
        // which ends as the text ahead of the whole save. With changes A to B and B to C and a
        // file that holds D, the records say A to B and B to D, and `before` holds A.
        for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
            const size_t index = change->change.index;
            // A phrase the change took out of the script: a newer game's has fewer.
            if (index >= now.size()) {
                // With 10 phrases now and a change to phrase 12, the list grows to 13, and places
                // 10 and 11 stay empty unless a change fills them.
                before.resize(std::max(before.size(), index + 1));
                before[index] = change->change.before;
                continue;
            }
            if (last[index])
                change->change.after = now[index];
            last[index] = false;
            before[index] = change->change.before;
        }
        // Ahead of the save's own changes, as the history is read in the order of its ids and what
        // was done outside came first.
        if (!foundAlready)
            (void)rows.recordOutside(saved.script, stored, held, before, time);
    }
    for (const SourcedChange& change : changes) {
        // A change that finds no outside record to claim is still recorded as a new one.
        if (!foundAlready || !rows.claimOutside(saved.script, change.change, change.source))
            rows.record(saved.script, change.change, change.source, time);
    }
    // In the same transaction as the records, so a commit that fails leaves neither the rows nor
    // the history ahead of the other.
    if (written)
        rows.store(saved.script, written->files, indexed, held);
}

// The columns each query of the history reads, the order of the records last.
constexpr std::string_view HistoryColumns =
    "SELECT time, script, phrase_index, before, after, source, file, line, context, id FROM history ";

HistoryRead readRecords(const std::string& sql, const std::function<void(SqliteStatement&)>& bind,
                        const ProjectOptions& options)
{
    HistoryRead read;
    read.outcome = withProject(ProjectAccess::Read, options, [&](SqliteConnection& db) {
        // Starts from an empty list, so that a repeated run would not give the records twice.
        read.records.clear();
        SqliteStatement query = db.prepare(sql);
        bind(query);
        while (query.step()) {
            // The numbers are places in HistoryColumns: a column moved there must be moved here
            // too. The id, the tenth, is not read and serves the ordering.
            HistoryRecord record{query.text(0), query.text(1), size_t(query.integer(2)),
                                 query.text(3), query.text(4), {}};
            // A source name that is not known reads as Outside, and its record is kept.
            record.source.kind = changeKindNamed(query.text(5)).value_or(ChangeKind::Outside);
            record.source.file = query.text(6);
            record.source.line = int(query.integer(7));
            record.source.context = query.text(8);
            read.records.push_back(std::move(record));
        }
    });
    return read;
}

} // namespace

ProjectOutcome recordSaves(const std::vector<SavedScript>& saves, const QDateTime& time, const ProjectOptions& options)
{
    if (saves.empty())
        return {};
    return withProject(ProjectAccess::Write, options, [&](SqliteConnection& db) {
        SaveRecords records(db, options.folder, time);
        for (const SavedScript& saved : saves) {
            // Ends at the first script that fails; those committed before it stay recorded.
            if (!records.record(saved))
                return;
        }
    });
}

SaveRecords::SaveRecords(SqliteConnection& db, const WorkspaceFolder& folder, const QDateTime& time)
    : db_(db), rows_(db), folder_(folder), time_(historyTime(time))
{}

// One failed commit is final for this object: later calls write nothing and return false.
bool SaveRecords::record(const SavedScript& saved)
{
    // A transaction per script, so that another program waits for one script only.
    if (failed_)
        return false;
    db_.begin();
    recordSave(rows_, folder_, saved, time_);
    failed_ = !db_.commit();
    return !failed_;
}

// Leaves the rows empty, so recordSave reads the script's file, which must be written by then.
// Without a source, each change's own kind stands for it.
SavedScript savedScript(const std::string& script, const std::vector<PhraseChange>& changes,
                        const std::optional<ChangeSource>& source)
{
    SavedScript saved{script, {}, std::nullopt};
    for (const PhraseChange& change : changes)
        saved.changes.push_back({change, source ? *source : ChangeSource{change.kind}});
    return saved;
}

ProjectOutcome recordChanges(const std::string& script, const std::vector<PhraseChange>& changes,
                             const ChangeSource& source, const QDateTime& time, const ProjectOptions& options)
{
    return recordSaves({savedScript(script, changes, source)}, time, options);
}

HistoryRead readHistory(const std::string& script, std::optional<size_t> index, const ProjectOptions& options)
{
    const std::string sql =
        std::string(HistoryColumns) + "WHERE script = ?1" + (index ? " AND phrase_index = ?2" : "") + " ORDER BY id";
    return readRecords(
        sql,
        [&](SqliteStatement& query) {
            query.bindText(1, script);
            // ?2 stands in the SQL only when an index was given.
            if (index)
                query.bind(2, int64_t(*index));
        },
        options);
}

HistoryRead lastChanges(const std::string& script, size_t index, size_t count, const ProjectOptions& options)
{
    // The inner query takes the newest records and the outer one puts them oldest first again: of
    // ids 3, 5, 8 and 9, a count of 2 gives 8, then 9.
    const std::string sql = "SELECT * FROM (" + std::string(HistoryColumns) +
                            "WHERE script = ?1 AND phrase_index = ?2 ORDER BY id DESC LIMIT ?3) ORDER BY id";
    return readRecords(
        sql, [&](SqliteStatement& query) { query.bindText(1, script).bind(2, int64_t(index)).bind(3, int64_t(count)); },
        options);
}

LastRecords lastRecords(const std::string& script, const ProjectOptions& options)
{
    LastRecords last;
    const ProjectOutcome refreshed = refreshIndex({script}, options).outcome;
    // The highest id of each phrase is its last record, so an index comes up once at most in the
    // map below.
    const std::string sql = std::string(HistoryColumns) +
                            "WHERE id IN (SELECT max(id) FROM history WHERE script = ?1 GROUP BY phrase_index)";
    HistoryRead read = readRecords(
        sql, [&](SqliteStatement& query) { query.bindText(1, script); }, options);
    // A refresh that could not write (a read-only file, another program's long write)
    // leaves the records to tell without a change made since: the reader holds each
    // record's text against the phrase's own.
    last.outcome = read.outcome.done() || refreshed.done() ? std::move(read.outcome) : refreshed;
    // Carried over because the outcome chosen above may be the reading's, which would drop what
    // the refresh reported.
    if (!last.outcome.historyLost)
        last.outcome.historyLost = refreshed.historyLost;
    for (HistoryRecord& record : read.records) {
        // Copied out first, as the record is moved away in the next call.
        const size_t index = record.index;
        last.records.emplace(index, std::move(record));
    }
    return last;
}

} // namespace velmora
