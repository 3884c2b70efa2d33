#pragma once

// The one door of every operation on velmora.db: a connection with the schema up to
// date, the work done on it, and whatever failed turned into the operation's outcome.
// A damaged database, found on opening or during the work, is set aside and the work
// runs once more on a new one; so the work sets its results, never adds to them.

#include <functional>

#include "project/project_database.h"
#include "project/sqlite_connection.h"

namespace velmora {

enum class ProjectAccess {
    Write, // the index or the history is written
    Read,  // only read: a read-only database still serves
};

// `work` runs its own transactions and stops at the first failure (the connection's
// error is sticky).
[[nodiscard]] ProjectOutcome withProject(ProjectAccess access, const ProjectOptions& options,
                                         const std::function<void(SqliteConnection&)>& work);

} // namespace velmora
