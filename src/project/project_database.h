#pragma once

// velmora.db, the project database in the workspace folder beside old/: an index of
// the scripts that their files can always rebuild, and each phrase's history, which
// nothing else holds. The script files stay the truth.
//
// Every operation of src/project/ opens a connection of its own (one per operation
// and thread), works in write transactions and closes it again. The database never
// blocks work: one that another program keeps locked past the wait, or that cannot be
// written or opened, is named in the operation's outcome and the caller goes on
// without it; a damaged one is set aside as velmora.db.damaged, with its -wal and
// -shm files, and a new one is built in its place, with one message that the history
// was lost.

#include <optional>
#include <string>
#include <string_view>

#include "workspace/workspace_folder.h"

namespace velmora {

// In the workspace folder, as old/ is.
inline constexpr std::string_view ProjectDatabaseName = "velmora.db";
// Appended to its name when a damaged database is set aside.
inline constexpr std::string_view DamagedSuffix = ".damaged";

// How long an operation waits for another program's write before it goes on without
// the database: the command-line tool can wait; the editor's window thread cannot.
inline constexpr int CommandBusyTimeoutMs = 5000;
inline constexpr int WindowBusyTimeoutMs = 200;

struct ProjectOptions {
    WorkspaceFolder folder; // whose velmora.db, old/ and orig/
    int busyTimeoutMs = CommandBusyTimeoutMs;
    // How many scripts a refresh of the index reads and works out at once (--jobs);
    // the rows are written by the one connection of the caller's thread.
    int jobs = 1;
};

enum class ProjectStatus {
    Done,
    Busy,        // another program kept it locked past the wait
    Unwritable,  // the file or its folder is read-only, or the disk is full
    Unavailable, // it cannot be opened: a folder in its place, no permission to read it,
                 // a newer velmora's schema, an I/O error
};

struct ProjectOutcome {
    ProjectStatus status = ProjectStatus::Done;
    std::string reason; // when not Done: "velmora.db is busy: ...", for a message
    // A damaged database was set aside and a new one built: the one message that says
    // so and that the history was lost.
    std::optional<std::string> historyLost;

    [[nodiscard]] bool done() const { return status == ProjectStatus::Done; }
};

} // namespace velmora
