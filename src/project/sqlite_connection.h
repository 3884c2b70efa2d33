#pragma once

// A connection to one SQLite file and its prepared statements, as thin as the project
// database needs them. Its failure is sticky, as a byte cursor's is: the first call
// that fails keeps SQLite's code and message, every later call does nothing, and an
// operation checks ok() once before it commits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

// What a failure means for the work.
enum class SqliteFault {
    Busy,     // another connection held the lock past the busy timeout
    ReadOnly, // the file or its folder cannot be written
    Damaged,  // not a database, or a damaged one
    Full,     // the disk is full
    Other,    // the file cannot be opened, an I/O error, a statement the schema does not take
};

struct SqliteError {
    SqliteFault fault = SqliteFault::Other;
    int code = 0;        // SQLite's extended result code
    std::string message; // SQLite's own words
};

class SqliteStatement;

class SqliteConnection {
public:
    enum class Mode {
        ReadWrite,
        ReadOnly,
        // Read and written, never made: a reader beside writers of the same file, which
        // like them cleans up the write-ahead log when it is the last to close.
        Existing,
    };

    // Opens the file (ReadWrite creates it), waiting up to `busyTimeoutMs` whenever
    // another connection holds a lock. A failure is kept as error().
    SqliteConnection(const std::string& path, Mode mode, int busyTimeoutMs);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    [[nodiscard]] bool ok() const { return !error_; }
    [[nodiscard]] const std::optional<SqliteError>& error() const { return error_; }

    // Statements without results, run one after another.
    void execute(std::string_view sql);
    [[nodiscard]] SqliteStatement prepare(std::string_view sql);
    // The first column of the first row (PRAGMA user_version), or `fallback`.
    [[nodiscard]] int64_t integer(std::string_view sql, int64_t fallback = 0);
    [[nodiscard]] std::string text(std::string_view sql);
    // Rows the last INSERT, UPDATE or DELETE changed.
    [[nodiscard]] int64_t changedRows() const;

    // A write transaction that takes the lock at once, so that a busy database shows
    // here and not halfway through the work.
    void begin() { execute("BEGIN IMMEDIATE"); }
    // Commits when nothing failed since begin(); else rolls back. True when committed.
    [[nodiscard]] bool commit();
    // Rolls back an open transaction, whatever failed.
    void rollback();

    // Closes the file at once (before it is renamed); every later call does nothing.
    void close();

private:
    friend class SqliteStatement;
    void fail(int code);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::optional<SqliteError> error_;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement& operator=(SqliteStatement&&) = delete;

    // Parameters count from 1, as SQLite counts them.
    SqliteStatement& bind(int parameter, int64_t value);
    SqliteStatement& bindText(int parameter, std::string_view text);
    // 8-bit text as it stands in a script: a BLOB, never read as UTF-8.
    SqliteStatement& bindBlob(int parameter, std::string_view bytes);
    SqliteStatement& bindNull(int parameter);

    // The next row; false when there is none, or after a failure.
    [[nodiscard]] bool step();
    // Steps to the end (an INSERT, UPDATE or DELETE), then makes it ready to bind again.
    void run();
    void reset();

    [[nodiscard]] bool isNull(int column) const;
    [[nodiscard]] int64_t integer(int column) const;
    [[nodiscard]] std::string text(int column) const; // TEXT and BLOB alike, byte for byte
    // The same without a copy, good until the next step.
    [[nodiscard]] std::string_view view(int column) const;

private:
    SqliteConnection& connection_;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace velmora
