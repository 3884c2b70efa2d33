#pragma once

// The tables of velmora.db and the one way they change: each version of the schema is
// one migration from the version before it, and PRAGMA user_version says which
// version a file has.

#include "project/sqlite_connection.h"

namespace velmora {

enum class SchemaOutcome {
    Current, // the file holds this velmora's schema (brought up to date now, or before)
    Newer,   // written by a newer velmora: left as it is
    Failed,  // the connection's error says why
};

// Brings the schema up to date in one write transaction; a file already current is
// only read.
[[nodiscard]] SchemaOutcome bringSchemaUpToDate(SqliteConnection& connection);

// The version this velmora writes.
[[nodiscard]] int projectSchemaVersion();

} // namespace velmora
