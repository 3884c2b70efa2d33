/*
 * Wraps SQLite's C calls so that work on one database file reads as a straight run of calls with a
 * single check at the end. A statement refers to its connection and reports SQLite's error codes
 * to it through fail(), which keeps the first. From then on the ok() guards turn preparing,
 * binding and stepping into no-ops, and commit() rolls back instead. A write goes through begin(),
 * prepare(), the binds, run() and commit(). No statement may be used once its connection object is
 * gone.
 */
#include "project/sqlite_connection.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "workspace/commit_point.h"

namespace velmora {

namespace {

SqliteFault faultOf(int code)
{
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xFF is 5, SQLITE_BUSY.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return SqliteFault::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return SqliteFault::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return SqliteFault::Damaged;
    case SQLITE_FULL:
        return SqliteFault::Full;
    default:
        return SqliteFault::Other;
    }
}

} // namespace

SqliteConnection::SqliteConnection(const std::string& path, Mode mode, int busyTimeoutMs) : path_(path)
{
    const int flags = mode == Mode::ReadWrite  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : mode == Mode::Existing ? SQLITE_OPEN_READWRITE
                                               : SQLITE_OPEN_READONLY;
    // NOMUTEX leaves out the connection's own lock, so two threads must not use one connection at
    // the same time.
    const int code = sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // This goes before close(): it reads the message from the handle, and close() would
        // otherwise record its own "the database is closed".
        fail(code);
        close();
        return;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    // A file of this name may come from elsewhere (a workspace copied whole): what its
    // schema holds runs no function, and no statement can damage it on purpose.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::close()
{
    // A statement left unfinalized would keep the file open: close_v2 waits for it.
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    // With no earlier error, this one makes ok() false, so that later calls never reach the null
    // handle.
    if (!error_)
        error_ = SqliteError{SqliteFault::Other, SQLITE_MISUSE, "the database is closed"};
}

void SqliteConnection::fail(int code)
{
    if (error_)
        return;
    // A full disk is SQLITE_FULL where SQLite writes the database or its journal, but
    // an I/O error where it extends the shared memory file of a database in WAL mode:
    // the system's own reason tells them apart, and is what a script's write says too.
    const int system = db_ ? sqlite3_system_errno(db_) : 0;
    // The errno counts for these two codes only: SQLite keeps the latest one, which under another
    // code may be left from an earlier call.
    if ((code & 0xFF) == SQLITE_FULL || (code & 0xFF) == SQLITE_IOERR) {
        if (system == ENOSPC || system == EDQUOT) {
            error_ = SqliteError{SqliteFault::Full, code, std::strerror(system)};
            return;
        }
    }
    // An open that runs out of memory leaves no handle, and then only the general text for the
    // code is to be had.
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    if (message.empty())
        message = sqlite3_errstr(code);
    error_ = SqliteError{faultOf(code), code, std::move(message)};
}

void SqliteConnection::execute(std::string_view sql)
{
    if (!ok())
        return;
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string statements(sql);
    // It stops at the first statement that fails; those before it stay done unless an open
    // transaction is rolled back.
    if (const int code = sqlite3_exec(db_, statements.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK)
        fail(code);
}

SqliteStatement SqliteConnection::prepare(std::string_view sql)
{
    return SqliteStatement(*this, sql);
}

// A failed query gives `fallback` just as an empty result does, and only ok() tells them apart. A
// NULL in the first row reads as 0, not as `fallback`.
int64_t SqliteConnection::integer(std::string_view sql, int64_t fallback)
{
    SqliteStatement query = prepare(sql);
    return query.step() ? query.integer(0) : fallback;
}

std::string SqliteConnection::text(std::string_view sql)
{
    SqliteStatement query = prepare(sql);
    return query.step() ? query.text(0) : std::string();
}

int64_t SqliteConnection::changedRows() const
{
    // Read this right after the change: a SELECT leaves the count as it was.
    return db_ ? sqlite3_changes64(db_) : 0;
}

bool SqliteConnection::commit()
{
    if (!ok()) {
        rollback();
        return false;
    }
    passCommitPoint(CommitKind::Database, CommitSide::Before, path_);
    execute("COMMIT");
    // A COMMIT refused with SQLITE_BUSY leaves the transaction open, so it has to be ended here.
    if (!ok()) {
        rollback();
        return false;
    }
    passCommitPoint(CommitKind::Database, CommitSide::After, path_);
    return true;
}

// Calls sqlite3_exec directly, because execute() does nothing once an error is kept. Autocommit is
// off only inside a transaction, so calling this twice, or after SQLite rolled back by itself,
// does nothing.
void SqliteConnection::rollback()
{
    // After a failure too: the transaction must not stay open on the connection.
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

SqliteStatement::SqliteStatement(SqliteConnection& connection, std::string_view sql) : connection_(connection)
{
    if (!connection_.ok())
        return;
    // The length is passed since the view need not end in a zero. Only the first statement of
    // `sql` is compiled; PERSISTENT tells SQLite that it will be kept and reused.
    const int code = sqlite3_prepare_v3(connection_.db_, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                        &statement_, nullptr);
    if (code != SQLITE_OK)
        connection_.fail(code);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(statement_);
}

// The moved-from statement is left null, so its destructor finalizes nothing.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(other.connection_), statement_(std::exchange(other.statement_, nullptr))
{}

// SQLite refuses a bind on a statement that was stepped and not reset since, so run() or reset()
// belongs between two uses.
SqliteStatement& SqliteStatement::bind(int parameter, int64_t value)
{
    if (connection_.ok() && statement_) {
        if (const int code = sqlite3_bind_int64(statement_, parameter, value); code != SQLITE_OK)
            connection_.fail(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindText(int parameter, std::string_view text)
{
    if (connection_.ok() && statement_) {
        // SQLITE_TRANSIENT has SQLite copy the text, so the caller's buffer may go before the
        // statement is stepped.
        const int code =
            sqlite3_bind_text64(statement_, parameter, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (code != SQLITE_OK)
            connection_.fail(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int parameter, std::string_view bytes)
{
    if (connection_.ok() && statement_) {
        // An empty text is a BLOB of no bytes, not NULL: a null pointer would bind NULL.
        static const char none = 0;
        const int code = sqlite3_bind_blob64(statement_, parameter, bytes.empty() ? &none : bytes.data(), bytes.size(),
                                             SQLITE_TRANSIENT);
        if (code != SQLITE_OK)
            connection_.fail(code);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int parameter)
{
    if (connection_.ok() && statement_) {
        if (const int code = sqlite3_bind_null(statement_, parameter); code != SQLITE_OK)
            connection_.fail(code);
    }
    return *this;
}

// The end of the rows and a failure both give false, so check ok() after a loop. Stepping again
// after the end without reset() would start the statement over.
bool SqliteStatement::step()
{
    if (!connection_.ok() || !statement_)
        return false;
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE)
        connection_.fail(code);
    return false;
}

void SqliteStatement::run()
{
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset()
{
    if (statement_) {
        // The code returned here only repeats the failure of the last step, which step() has
        // already kept.
        sqlite3_reset(statement_);
        // A reset alone keeps the bindings; cleared, a parameter left out next time is NULL and
        // not the previous row's value.
        sqlite3_clear_bindings(statement_);
    }
}

bool SqliteStatement::isNull(int column) const
{
    return !statement_ || sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

int64_t SqliteStatement::integer(int column) const
{
    return statement_ ? sqlite3_column_int64(statement_, column) : 0;
}

std::string SqliteStatement::text(int column) const
{
    return std::string(view(column));
}

std::string_view SqliteStatement::view(int column) const
{
    if (!statement_)
        return {};
    // The bytes are asked for before their size, since fetching them may convert the value and
    // change its length.
    const void* bytes = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    // SQLite gives a null pointer for NULL and for a BLOB of no bytes alike; isNull() tells them
    // apart.
    return bytes ? std::string_view(static_cast<const char*>(bytes), size_t(size)) : std::string_view();
}

} // namespace velmora
