#pragma once

// The command-line tool's exit statuses.

namespace velmora {

enum ExitStatus {
    ExitOk = 0,
    ExitUsage = 1,
    ExitFileProblem = 2,   // a file cannot be read or written, or is refused
    ExitScriptProblem = 3, // the script has an error, or a check fails
};

} // namespace velmora
