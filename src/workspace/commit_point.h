#pragma once

// Every write that makes work last, a file's atomic replacement and a transaction of
// velmora.db, passes here just before it commits and just after. The product does
// nothing here: only the test build velmora_killable (tests/kill/) is compiled with
// VELMORA_KILL_POINTS, and stops itself at one of these points to prove that a
// command killed at any moment leaves nothing half-written.

#include <string_view>

namespace velmora {

enum class CommitKind {
    File,     // a temporary file renamed over its target
    Database, // a transaction of velmora.db
};

enum class CommitSide { Before, After };

#ifdef VELMORA_KILL_POINTS
// `what` names the file or the database.
void passCommitPoint(CommitKind kind, CommitSide side, std::string_view what);
#else
inline void passCommitPoint(CommitKind, CommitSide, std::string_view) {}
#endif

} // namespace velmora
