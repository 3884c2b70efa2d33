#pragma once

// Each phrase's history: every change that reached a script of old/, with its time and
// source, recorded after the file is in place. What a file shows that no record
// explains is recorded as `outside` (see script_index.h).

#include <QDateTime>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "project/index_rows.h"
#include "project/project_database.h"
#include "project/recorded_change.h"
#include "project/sqlite_connection.h"

namespace velmora {

struct SourcedChange {
    PhraseChange change;
    ChangeSource source;
};

// A script of old/ just saved, and every change that reached its file, in the order
// they were made (several commits of one phrase before the Save: one change each).
struct SavedScript {
    std::string script; // its name in old/
    std::vector<SourcedChange> changes;
    // Its rows as the thread that saved it worked them out (savedScriptRows); without
    // them, its files are read again.
    std::optional<ScriptRows> rows;
};

// A script just saved with `changes`, each recorded as `source`, or as its own kind of
// change when no source is given.
[[nodiscard]] SavedScript savedScript(const std::string& script, const std::vector<PhraseChange>& changes,
                                      const std::optional<ChangeSource>& source = std::nullopt);

// Records the changes of scripts just saved, all stamped with `time` (the Save's). Each
// script's records are made in one transaction with its index rows brought up to date
// with its file, so that no refresh takes a recorded change for one from outside. What
// the index held and the changes do not explain (another program wrote the file before
// them) is recorded first, as `outside`. A phrase's last change is recorded with the
// text its file holds, which Save may have written otherwise (a leading я as 0xA4).
// A busy database stops the records there: what was not recorded is found as
// `outside` by a later refresh.
[[nodiscard]] ProjectOutcome recordSaves(const std::vector<SavedScript>& saves, const QDateTime& time,
                                         const ProjectOptions& options = {});

// recordSaves one script at a time, through a connection that the calling thread holds
// open (inside withProject): a folder command records each script as soon as its turn
// comes, rather than holding every script's rows until the end.
class SaveRecords {
public:
    SaveRecords(SqliteConnection& db, const WorkspaceFolder& folder, const QDateTime& time);
    // In a transaction of its own. False once the database failed: nothing more is
    // recorded, and withProject's outcome says why.
    bool record(const SavedScript& saved);

private:
    SqliteConnection& db_;
    IndexRows rows_;
    WorkspaceFolder folder_;
    std::string time_;
    bool failed_ = false;
};

// The same for the changes of one script from one source.
[[nodiscard]] ProjectOutcome recordChanges(const std::string& script, const std::vector<PhraseChange>& changes,
                                           const ChangeSource& source, const QDateTime& time,
                                           const ProjectOptions& options = {});

struct HistoryRecord {
    std::string time; // ISO 8601, UTC
    std::string script;
    size_t index = 0;
    std::string before; // 8-bit, as the script held it
    std::string after;
    ChangeSource source;
};

struct HistoryRead {
    ProjectOutcome outcome;
    std::vector<HistoryRecord> records; // oldest first
};

// The history of a script, or of its phrase `index`, as recorded so far.
[[nodiscard]] HistoryRead readHistory(const std::string& script, std::optional<size_t> index,
                                      const ProjectOptions& options = {});

// The last `count` changes of phrase `index` (the Edit Phrase dialog shows five),
// oldest first.
[[nodiscard]] HistoryRead lastChanges(const std::string& script, size_t index, size_t count,
                                      const ProjectOptions& options = {});

struct LastRecords {
    ProjectOutcome outcome;
    std::map<size_t, HistoryRecord> records; // by the phrase's index; none for a phrase never changed
};

// The last record of each phrase of a script of old/, the index brought up to date with
// the script's file first: a change that no record explains is then the phrase's last
// record, as `outside`. What an import needs to tell its own earlier work from a change
// made since. Where velmora.db can be read but not written, the records are as they
// stand: a change made since has no record then, and only the phrase's text, held
// against its last record's, tells of it.
[[nodiscard]] LastRecords lastRecords(const std::string& script, const ProjectOptions& options = {});

} // namespace velmora
