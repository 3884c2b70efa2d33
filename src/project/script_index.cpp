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

namespace velmora {

namespace {

bool hasOldFolder(const WorkspaceFolder& workspace)
{
    return QFileInfo(QString::fromLocal8Bit(workspace.path(OldFolder).c_str())).isDir();
}

// Every script the index holds, with its files as they were when it was indexed.
std::map<std::string, ScriptFiles> indexedFiles(SqliteConnection& db)
{
    std::map<std::string, ScriptFiles> files;
    SqliteStatement all =
        db.prepare("SELECT name, size, modified, original_size, original_modified, looked_at FROM script");
    while (all.step()) {
        ScriptFiles& these = files[all.text(0)];
        these.script = FileSignature{all.integer(1), all.integer(2)};
        if (!all.isNull(3))
            these.original = FileSignature{all.integer(3), all.integer(4)};
        these.lookedAt = all.integer(5);
    }
    return files;
}

// In the caller's transaction: the script's rows again where its bytes changed.
void refreshScript(IndexRows& rows, const WorkspaceFiles& files, const std::string& name, const std::string& time,
                   IndexRefresh& refresh)
{
    const std::optional<StoredScript> stored = rows.stored(name);
    // Looked at again inside the transaction: another program may have done it meanwhile.
    if (stored && stored->files.unchangedIn(files.of(name)))
        return;
    const std::optional<ScriptOnDisk> disk = readScriptOnDisk(files, name);
    if (!disk)
        return; // cannot be read now: tried again at the next refresh
    if (stored && stored->hash == disk->hash && stored->originalHash == disk->originalHash) {
        rows.storeFiles(stored->id, disk->files);
        return;
    }
    const IndexedScript indexed = disk->index();
    if (indexed.loads)
        refresh.outsideChanges += rows.recordOutside(name, stored, textsOf(indexed), time);
    rows.store(name, *disk, indexed);
    refresh.reindexed.push_back(name);
}

} // namespace

IndexRefresh refreshIndex(const std::vector<std::string>& names, const ProjectOptions& options)
{
    IndexRefresh refresh;
    if (!hasOldFolder(options.folder))
        return refresh;
    const std::vector<std::string> listed = listScripts(options.folder.path(OldFolder));
    const std::set<std::string> inOld(listed.begin(), listed.end());
    const std::string time = historyTime(QDateTime::currentDateTimeUtc());
    refresh.outcome = withProject(ProjectAccess::Write, options, [&](SqliteConnection& db) {
        refresh.reindexed.clear();
        refresh.outsideChanges = refresh.dropped = 0;
        IndexRows rows(db);
        const WorkspaceFiles files(options.folder);
        const std::map<std::string, ScriptFiles> indexed = indexedFiles(db);
        for (const std::string& name : std::set<std::string>(names.begin(), names.end())) {
            const auto found = indexed.find(name);
            if (!inOld.count(name) || (found != indexed.end() && found->second.unchangedIn(files.of(name))))
                continue;
            db.begin();
            refreshScript(rows, files, name, time, refresh);
            if (!db.commit())
                return;
        }
        std::vector<std::string> gone;
        for (const auto& [name, files] : indexed) {
            if (!inOld.count(name))
                gone.push_back(name);
        }
        if (gone.empty())
            return;
        db.begin();
        SqliteStatement dropPhrases =
            db.prepare("DELETE FROM phrase WHERE script = (SELECT id FROM script WHERE name = ?1)");
        SqliteStatement dropScript = db.prepare("DELETE FROM script WHERE name = ?1");
        for (const std::string& name : gone) {
            dropPhrases.bindText(1, name).run();
            dropScript.bindText(1, name).run();
        }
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
    std::unordered_map<std::string_view, ListedScript*> listed;
    listed.reserve(list.scripts.size());
    for (ListedScript& script : list.scripts)
        listed.emplace(script.name, &script);
    list.outcome = withProject(ProjectAccess::Read, options, [&](SqliteConnection& db) {
        SqliteStatement all = db.prepare("SELECT name, loads, translated, translatable FROM script");
        while (all.step()) {
            const auto found = listed.find(all.view(0));
            if (found == listed.end())
                continue;
            ListedScript& script = *found->second;
            script.indexed = true;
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
        read.script = stored ? std::optional<IndexedScript>(rows.indexed(*stored)) : std::nullopt;
    });
    return read;
}

} // namespace velmora
