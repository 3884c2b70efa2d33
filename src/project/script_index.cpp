/*
 * Brings the index in velmora.db up to date with the scripts of old/, and answers listings and
 * progress from it. A refresh compares the stored file signatures with the files, reads those that
 * differ through forEachScript, and writes their rows on the one connection, a transaction per
 * script. Changes that no record explains go into the history together with the new rows. Listing
 * and reading do not refresh first: they show what the index held last, and only the whole-game
 * total turns to the files, for scripts the index lacks.
 */
#include "project/script_index.h"

#include <QDateTime>
#include <QFileInfo>

#include <map>
#include <set>
#include <unordered_map>

#include "project/index_rows.h"
#include "project/project_connection.h"
#include "session/script_listing.h"
#include "workspace/file_names.h"
#include "workspace/script_jobs.h"

namespace velmora {

namespace {

bool hasOldFolder(const WorkspaceFolder& workspace)
{
    return QFileInfo(QString::fromLocal8Bit(workspace.path(OldFolder).c_str())).isDir();
}

// A script of the index with its files as they were when it was indexed, and the
// hashes of their bytes then.
struct IndexedFiles {
    ScriptFiles files;
    std::string hash;
    std::string originalHash;
};

// Every script the index holds.
std::map<std::string, IndexedFiles> indexedFiles(SqliteConnection& db)
{
    std::map<std::string, IndexedFiles> files;
    SqliteStatement all = db.prepare(
        "SELECT name, size, modified, original_size, original_modified, looked_at, hash, original_hash FROM script");
    while (all.step()) {
        IndexedFiles& these = files[all.text(0)];
        these.files.script = FileSignature{all.integer(1), all.integer(2)};
        if (!all.isNull(3))
            these.files.original = FileSignature{all.integer(3), all.integer(4)};
        these.files.lookedAt = all.integer(5);
        these.hash = all.text(6);
        // A NULL leaves the hash empty. The schema's third migration sets it so, to make the
        // script compare as changed on its original's side.
        if (!all.isNull(7))
            these.originalHash = all.text(7);
    }
    return files;
}

// A script read again, on any thread: its bytes, and its rows worked out when its
// hashes differ from those the index held before the refresh began.
struct ScriptRead {
    std::optional<ScriptOnDisk> disk;
    std::optional<ScriptRows> rows;
};

// Touches no database, so it can run beside other reads. `before` is null for a script the index
// does not hold, and its rows are then worked out. When both hashes match, `rows` stays empty,
// which spares the work for a file that was only touched.
ScriptRead readScript(const WorkspaceFiles& files, const std::string& name, const IndexedFiles* before)
{
    ScriptRead read;
    read.disk = readScriptOnDisk(files, name);
    if (read.disk && !(before && before->hash == read.disk->hash && before->originalHash == read.disk->originalHash))
        read.rows = read.disk->rows();
    return read;
}

// In the caller's transaction: the script's rows again where its bytes changed.
void refreshScript(IndexRows& rows, const WorkspaceFiles& files, const std::string& name, const std::string& time,
                   ScriptRead& read, IndexRefresh& refresh)
{
    const std::optional<StoredScript> stored = rows.stored(name);
    // Looked at again inside the transaction: another program may have done it meanwhile.
    if (stored && stored->files.unchangedIn(files.of(name)))
        return;
    if (!read.disk)
        return; // cannot be read now: tried again at the next refresh
    const ScriptOnDisk& disk = *read.disk;
    // The same bytes under a new size or time record: only the file signatures are stored, so that
    // the next refresh can pass the script over without reading it.
    if (stored && stored->hash == disk.hash && stored->originalHash == disk.originalHash) {
        rows.storeFiles(stored->id, disk.files);
        return;
    }
    // The rows can be missing here although the hashes differ, since readScript compared with what
    // the index held before the refresh. If the index and the file both had hash A then, and
    // another program has stored B since, no rows were prepared and they are worked out now.
    const ScriptRows worked = read.rows ? std::move(*read.rows) : disk.rows();
    const HeldPhrases held = rows.held(stored, worked.indexed);
    // A script that does not load to its end adds nothing to the history, as phrases missing from
    // its list would look like changes. Its rows are stored all the same.
    if (worked.indexed.loads)
        refresh.outsideChanges += rows.recordOutside(name, stored, held, textsOf(worked.indexed), time);
    rows.store(name, worked.files, worked.indexed, held);
    refresh.reindexed.push_back(name);
}

} // namespace

IndexRefresh refreshIndex(const std::vector<std::string>& names, const ProjectOptions& options)
{
    IndexRefresh refresh;
    // Without old/, every indexed script would look gone and its rows would be dropped, so the
    // database is not even opened.
    if (!hasOldFolder(options.folder))
        return refresh;
    const std::vector<std::string> listed = listScripts(options.folder.path(OldFolder));
    const std::set<std::string> inOld(listed.begin(), listed.end());
    const std::string time = historyTime(QDateTime::currentDateTimeUtc());
    refresh.outcome = withProject(ProjectAccess::Write, options, [&](SqliteConnection& db) {
        // Set back here because withProject may run this work again on a new database, and the
        // first run's counts must not carry over.
        refresh.reindexed.clear();
        refresh.outsideChanges = refresh.dropped = 0;
        IndexRows rows(db);
        const WorkspaceFiles files(options.folder);
        // `changed` points into this map, so it must stay unaltered until every script has been
        // handled.
        const std::map<std::string, IndexedFiles> indexed = indexedFiles(db);
        std::vector<std::pair<std::string, const IndexedFiles*>> changed;
        // The set drops names given twice and puts them in order. Names not in old/ are passed
        // over, as are scripts whose files still match their signatures.
        for (const std::string& name : std::set<std::string>(names.begin(), names.end())) {
            const auto found = indexed.find(name);
            if (!inOld.count(name) || (found != indexed.end() && found->second.files.unchangedIn(files.of(name))))
                continue;
            changed.emplace_back(name, found != indexed.end() ? &found->second : nullptr);
        }
        // The scripts are read and worked out on the pool; their rows are written here,
        // one transaction per script, in the order of their names.
        bool busy = false;
        forEachScript(
            changed, options.jobs,
            [&files](const std::pair<std::string, const IndexedFiles*>& script) {
                return readScript(files, script.first, script.second);
            },
            [&](const std::pair<std::string, const IndexedFiles*>& script, ScriptRead read) {
                db.begin();
                refreshScript(rows, files, script.first, time, read, refresh);
                // Set by any failed commit, not just by a lock. It also keeps the removal of gone
                // scripts below from starting on a failed connection.
                busy = !db.commit();
                return !busy;
            });
        if (busy)
            return;
        // Goes through the whole index rather than `names`, so refreshing a single script also
        // removes every script that has left old/.
        std::vector<std::string> gone;
        for (const auto& [name, files] : indexed) {
            if (!inOld.count(name))
                gone.push_back(name);
        }
        // Avoids taking the write lock when there is nothing to remove.
        if (gone.empty())
            return;
        db.begin();
        // Phrases and original forms must go before the script's row: both find its id by name
        // through that row, and with it gone they would match nothing. History rows are kept, as
        // they hold the name itself.
        SqliteStatement dropPhrases =
            db.prepare("DELETE FROM phrase WHERE script = (SELECT id FROM script WHERE name = ?1)");
        SqliteStatement dropForm =
            db.prepare("DELETE FROM original_form WHERE script = (SELECT id FROM script WHERE name = ?1)");
        SqliteStatement dropScript = db.prepare("DELETE FROM script WHERE name = ?1");
        for (const std::string& name : gone) {
            dropPhrases.bindText(1, name).run();
            dropForm.bindText(1, name).run();
            dropScript.bindText(1, name).run();
        }
        // Counted only once the removal is committed; otherwise it stays 0.
        if (db.commit())
            refresh.dropped = gone.size();
    });
    return refresh;
}

IndexRefresh refreshWholeIndex(const ProjectOptions& options)
{
    return refreshIndex(listScripts(options.folder.path(OldFolder)), options);
}

ScriptList listIndexedScripts(const ProjectOptions& options)
{
    ScriptList list;
    for (std::string& name : listScripts(options.folder.path(OldFolder)))
        list.scripts.push_back({std::move(name), false, std::nullopt});
    if (list.scripts.empty())
        return list;
    // The keys are views of the names inside list.scripts and the values point at its elements, so
    // that vector must not grow or be reordered while this map is in use.
    std::unordered_map<std::string_view, ListedScript*> listed;
    listed.reserve(list.scripts.size());
    for (ListedScript& script : list.scripts)
        listed.emplace(script.name, &script);
    list.outcome = withProject(ProjectAccess::Read, options, [&](SqliteConnection& db) {
        SqliteStatement all = db.prepare("SELECT name, loads, translated, translatable FROM script");
        while (all.step()) {
            const auto found = listed.find(all.view(0));
            // The index may still hold a script that has left old/ since the last refresh; the
            // folder decides what is listed.
            if (found == listed.end())
                continue;
            ListedScript& script = *found->second;
            script.indexed = true;
            // A script that does not load to its end is marked as indexed but has no progress,
            // which sets it apart from one the index does not know.
            if (all.integer(1) != 0)
                script.progress = TranslationProgress{size_t(all.integer(2)), size_t(all.integer(3))};
        }
    });
    return list;
}

GameProgress wholeGameProgress(const ProjectOptions& options)
{
    GameProgress game;
    for (const ListedScript& script : listIndexedScripts(options).scripts) {
        // Only a script missing from the index is read from its file. One that is indexed without
        // progress adds nothing to the total and is not read again. When the database cannot be
        // used, no script is indexed and each is read from its file.
        const std::optional<TranslationProgress> progress =
            script.indexed ? script.progress : scriptProgress(script.name, options.folder);
        if (progress)
            game.add(*progress);
    }
    return game;
}

IndexRead readIndexedScript(const std::string& name, const ProjectOptions& options)
{
    IndexRead read;
    read.outcome = withProject(ProjectAccess::Read, options, [&](SqliteConnection& db) {
        IndexRows rows(db);
        const std::optional<StoredScript> stored = rows.stored(name);
        // Assigned in both cases, so a second run replaces the first one's result. An empty script
        // with a done outcome means that the index does not hold that name.
        read.script = stored ? std::optional<IndexedScript>(rows.indexed(*stored)) : std::nullopt;
    });
    return read;
}

} // namespace velmora
