#include "project/project_connection.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <array>
#include <memory>

#include "project/project_schema.h"

namespace velmora {

namespace {

// As messages name it, in the workspace folder.
const std::string DatabasePath(ProjectDatabaseName);

QString qPath(const std::string& path)
{
    return QString::fromLocal8Bit(path.data(), qsizetype(path.size()));
}

QString qPath(const WorkspaceFolder& folder, const std::string& name)
{
    return qPath(folder.path(name));
}

// The files SQLite keeps beside a database in WAL mode. A -wal file left beside a new
// database would be read into it, so it moves with the database it belongs to.
constexpr std::array<std::string_view, 3> Companions = {"-wal", "-shm", ""};

std::string waitText(int ms)
{
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

ProjectOutcome failed(ProjectStatus status, std::string reason)
{
    return ProjectOutcome{status, std::move(reason), std::nullopt};
}

enum class Prepared {
    Ready,
    Nothing, // read only, and no schema made yet: nothing to read
    Newer,
    Failed,
};

Prepared prepare(SqliteConnection& db, SqliteConnection::Mode mode, ProjectAccess access)
{
    // The first read of the file: one that is no database fails here.
    const int64_t version = db.integer("PRAGMA user_version");
    if (!db.ok())
        return Prepared::Failed;
    if (version > projectSchemaVersion())
        return Prepared::Newer; // not a byte of it changed
    if (mode == SqliteConnection::Mode::ReadOnly)
        return version == projectSchemaVersion() ? Prepared::Ready : Prepared::Nothing;
    // A reader of a current database needs nothing more: the editor's file list reads
    // its counts this way, and should not pay for what only a writer needs.
    if (access == ProjectAccess::Read && version == projectSchemaVersion())
        return Prepared::Ready;
    switch (bringSchemaUpToDate(db)) {
    case SchemaOutcome::Current:
        break;
    case SchemaOutcome::Newer:
        return Prepared::Newer;
    case SchemaOutcome::Failed:
        return Prepared::Failed;
    }
    // Ours, so its journal may be set: a reader beside a writer.
    (void)db.text("PRAGMA journal_mode = WAL");
    db.execute("PRAGMA synchronous = NORMAL");
    return db.ok() ? Prepared::Ready : Prepared::Failed;
}

bool cannotWrite(const SqliteError& error)
{
    return error.fault == SqliteFault::ReadOnly || (error.code & 0xFF) == SQLITE_CANTOPEN;
}

// "On doubt": an error that is neither a lock, a read-only file nor a full disk. The
// file is damaged when SQLite says so, or when its own check finds it so; a file the
// check cannot open, or finds sound, is no proof of damage and is left as it is (a
// database some other program made under this name, an I/O error).
bool provesDamage(const SqliteError& error, const ProjectOptions& options)
{
    if (error.fault == SqliteFault::Damaged)
        return true;
    if (error.fault != SqliteFault::Other || !QFileInfo(qPath(options.folder, DatabasePath)).isFile())
        return false;
    SqliteConnection check(options.folder.path(DatabasePath), SqliteConnection::Mode::ReadOnly, options.busyTimeoutMs);
    const std::string verdict = check.text("PRAGMA quick_check");
    return check.ok() ? verdict != "ok" : check.error()->fault == SqliteFault::Damaged;
}

// A file that does not begin as every SQLite database does is set aside before SQLite
// opens it: SQLite would delete a -wal file beside it that is not its own.
std::optional<SqliteError> notADatabase(const WorkspaceFolder& folder)
{
    static constexpr std::string_view Header("SQLite format 3\0", 16);
    QFile file(qPath(folder, DatabasePath));
    if (!file.exists() || file.size() == 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt; // nothing yet, or for SQLite to tell
    const QByteArray start = file.read(qint64(Header.size()));
    if (start.size() == qsizetype(Header.size()) && std::string_view(start.constData(), Header.size()) == Header)
        return std::nullopt;
    return SqliteError{SqliteFault::Damaged, SQLITE_NOTADB, "file is not a database"};
}

bool exists(const WorkspaceFolder& folder, const std::string& name)
{
    const QFileInfo info(qPath(folder, name));
    return info.exists() || info.isSymLink();
}

// velmora.db and its companions renamed to the first free velmora.db.damaged[.N];
// returns why they could not be.
std::optional<std::string> setAside(const WorkspaceFolder& folder, std::string& setAsideAs)
{
    const std::string base = DatabasePath + std::string(DamagedSuffix);
    for (int n = 1;; ++n) {
        setAsideAs = n == 1 ? base : base + "." + std::to_string(n);
        bool free = true;
        for (std::string_view companion : Companions)
            free = free && !exists(folder, setAsideAs + std::string(companion));
        if (free)
            break;
    }
    for (std::string_view companion : Companions) {
        const std::string from = DatabasePath + std::string(companion);
        if (!exists(folder, from))
            continue;
        QFile file(qPath(folder, from));
        if (!file.rename(qPath(folder, setAsideAs + std::string(companion))))
            return from + ": " + file.errorString().toStdString();
    }
    return std::nullopt;
}

ProjectOutcome outcomeOf(const SqliteError& error, const ProjectOptions& options)
{
    const std::string name(ProjectDatabaseName);
    switch (error.fault) {
    case SqliteFault::Busy:
        return failed(ProjectStatus::Busy, name + " is busy: another program has kept it locked for more than " +
                                               waitText(options.busyTimeoutMs));
    case SqliteFault::ReadOnly:
    case SqliteFault::Full:
        return failed(ProjectStatus::Unwritable, name + " cannot be written: " + error.message);
    case SqliteFault::Damaged:
    case SqliteFault::Other:
        break;
    }
    const QFileInfo file(qPath(options.folder, DatabasePath));
    const QFileInfo folder(file.absolutePath());
    if ((error.code & 0xFF) == SQLITE_CANTOPEN && (!folder.isWritable() || (file.exists() && !file.isWritable())))
        return failed(ProjectStatus::Unwritable, name + " cannot be written: its folder or the file is read-only");
    return failed(ProjectStatus::Unavailable, name + " cannot be used: " + error.message);
}

} // namespace

ProjectOutcome withProject(ProjectAccess access, const ProjectOptions& options,
                           const std::function<void(SqliteConnection&)>& work)
{
    ProjectOutcome outcome;
    for (int attempt = 0;; ++attempt) {
        const QFileInfo file(qPath(options.folder, DatabasePath));
        if (file.exists() && !file.isFile())
            return failed(ProjectStatus::Unavailable, DatabasePath + " is not a file, so there is no project database");
        std::optional<SqliteError> damage = notADatabase(options.folder);
        if (!damage) {
            // Every access is made for writing where it can be: a database not yet
            // there is made, and an old schema brought up to date.
            auto db = std::make_unique<SqliteConnection>(options.folder.path(DatabasePath),
                                                         SqliteConnection::Mode::ReadWrite, options.busyTimeoutMs);
            Prepared prepared = prepare(*db, SqliteConnection::Mode::ReadWrite, access);
            if (prepared == Prepared::Failed && access == ProjectAccess::Read && cannotWrite(*db->error())) {
                if (!file.exists())
                    return outcome; // nothing there, and nothing can be made: nothing to read
                db = std::make_unique<SqliteConnection>(options.folder.path(DatabasePath),
                                                        SqliteConnection::Mode::ReadOnly, options.busyTimeoutMs);
                prepared = prepare(*db, SqliteConnection::Mode::ReadOnly, access);
            }
            if (prepared == Prepared::Nothing)
                return outcome;
            if (prepared == Prepared::Newer)
                return failed(ProjectStatus::Unavailable,
                              DatabasePath + " was written by a newer velmora: left as it is");
            if (prepared == Prepared::Ready)
                work(*db);
            if (db->ok())
                return outcome;
            const SqliteError error = *db->error();
            db->rollback();
            db.reset(); // closed before it is renamed
            if (!provesDamage(error, options)) {
                ProjectOutcome refused = outcomeOf(error, options);
                refused.historyLost = outcome.historyLost;
                return refused;
            }
            damage = error;
        }
        if (attempt > 0)
            return failed(ProjectStatus::Unavailable, DatabasePath + " is damaged again: " + damage->message);
        std::string setAsideAs;
        if (std::optional<std::string> why = setAside(options.folder, setAsideAs)) {
            const ProjectStatus status =
                QFileInfo(file.absolutePath()).isWritable() ? ProjectStatus::Unavailable : ProjectStatus::Unwritable;
            return failed(status,
                          DatabasePath + " is damaged (" + damage->message + ") and cannot be set aside: " + *why);
        }
        outcome.historyLost = DatabasePath + " was damaged (" + damage->message + ") and is set aside as " +
                              setAsideAs +
                              "; a new one is built from the scripts, and the history of the phrases is lost";
    }
}

} // namespace velmora
