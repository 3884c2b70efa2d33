#include "project/project_schema.h"

#include <array>
#include <string>
#include <string_view>

namespace velmora {

namespace {

// Migration N takes the file from version N - 1 to version N. A new version is a new
// row at the end; a row once released is never changed.
//
// script   one row per script of old/ that the index holds: its file's size,
//          modification time (ns since the epoch) and SHA-1, the same of orig/NAME
//          (NULL without one), whether it loads to its end, its counts, and when the
//          files' sizes and times were taken (ns since the epoch).
// phrase   one row per phrase of an indexed script. kind: 0 dialogue phrase, 1 the
//          phrase after wait_nocleen, 2 menu item, 3 line of a raw text file. state:
//          0 unknown, 1 untouched, 2 decoded, 3 translated. text: the bytes the script
//          holds; readable: the text in readable letters, NULL when that is the text
//          itself; original: the original in readable letters, NULL while unknown.
//          Stored in the order of its key, with no second tree for it.
// history  every change that reached a script, in the order recorded: the time (ISO
//          8601, UTC), the script's name (the history outlives the script's place in
//          the index), the phrase's index, the texts before and after as the script
//          holds them, and the source; an import adds its file, the entry's line in it
//          and the entry's context.
// acceptance  a translator's acceptance of a check's warning for one phrase, with the
//          phrase's text in readable letters when it was accepted (it lapses when the
//          text changes); one per script, phrase and check.
// original_form  a script's original as the index worked it out (original_form.h), with
//          the hash of the original's side it was made of: it serves while that is the
//          script's original_hash.
constexpr std::array<std::string_view, 3> Migrations = {
    R"sql(
CREATE TABLE script (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    size INTEGER NOT NULL,
    modified INTEGER NOT NULL,
    hash BLOB NOT NULL,
    original_size INTEGER,
    original_modified INTEGER,
    original_hash BLOB,
    loads INTEGER NOT NULL,
    translated INTEGER NOT NULL,
    translatable INTEGER NOT NULL,
    looked_at INTEGER NOT NULL
);
CREATE TABLE phrase (
    script INTEGER NOT NULL REFERENCES script (id),
    phrase_index INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    state INTEGER NOT NULL,
    translatable INTEGER NOT NULL,
    text BLOB NOT NULL,
    readable BLOB,
    original BLOB,
    PRIMARY KEY (script, phrase_index)
) WITHOUT ROWID;
CREATE TABLE history (
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    script TEXT NOT NULL,
    phrase_index INTEGER NOT NULL,
    before BLOB NOT NULL,
    after BLOB NOT NULL,
    source TEXT NOT NULL,
    file TEXT,
    line INTEGER,
    context TEXT
);
CREATE INDEX history_of_phrase ON history (script, phrase_index, id);
)sql",
    R"sql(
CREATE TABLE acceptance (
    script TEXT NOT NULL,
    phrase_index INTEGER NOT NULL,
    check_id TEXT NOT NULL,
    text BLOB NOT NULL,
    PRIMARY KEY (script, phrase_index, check_id)
) WITHOUT ROWID;
)sql",
    // An index made before its originals were kept is worked out again at its next
    // refresh, so that each original is kept: its scripts look changed on their
    // original's side.
    R"sql(
CREATE TABLE original_form (
    script INTEGER PRIMARY KEY REFERENCES script (id),
    hash BLOB NOT NULL,
    form BLOB NOT NULL
);
UPDATE script SET original_hash = NULL, looked_at = 0 WHERE original_hash IS NOT NULL;
)sql",
};

} // namespace

int projectSchemaVersion()
{
    return int(Migrations.size());
}

SchemaOutcome bringSchemaUpToDate(SqliteConnection& db)
{
    // Reading the version is the first read of the file: a file that is no database
    // fails here.
    const int64_t found = db.integer("PRAGMA user_version");
    if (!db.ok())
        return SchemaOutcome::Failed;
    if (found == projectSchemaVersion())
        return SchemaOutcome::Current;
    if (found > projectSchemaVersion())
        return SchemaOutcome::Newer;
    db.begin();
    // Another program may have brought it up to date while this one waited.
    const int64_t version = db.integer("PRAGMA user_version");
    if (version > projectSchemaVersion()) {
        db.rollback();
        return SchemaOutcome::Newer;
    }
    for (int64_t next = version + 1; next <= projectSchemaVersion(); ++next) {
        db.execute(Migrations[size_t(next - 1)]);
        db.execute("PRAGMA user_version = " + std::to_string(next));
    }
    return db.commit() ? SchemaOutcome::Current : SchemaOutcome::Failed;
}

} // namespace velmora
