#pragma once

// The loader: reads the script named by CurrentPath, tells a compiled script from a
// raw text file, checks the header and runs the disassembly walk.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "format/byte_cursor.h"
#include "load/load_options.h"
#include "workspace/window_port.h"
#include "workspace/workspace.h"

namespace velmora {

enum class LoadOutcome {
    Loaded,        // a compiled script, walked to its end
    RawText,       // a plain text file, read line by line
    Unreadable,    // the file cannot be read, or is refused (empty, too long): nothing loaded
    HeaderRefused, // "Check Encountered Error!": no phrase was read
    Damaged,       // a structure cut off by the end of the file, or an offset outside it
    ScriptError,   // an instruction the walk cannot read; the phrases before it are listed
};

// What a load did. The log and the message boxes tell the user the same; callers
// read this, never the log.
struct LoadResult {
    LoadOutcome outcome = LoadOutcome::Loaded;
    // Damaged and ScriptError: where the walk stopped and why; HeaderRefused: where
    // the header points outside the file, when it does.
    std::optional<Damage> fault;
    // Unreadable: the file and the system's reason.
    std::string unreadable;
    size_t phrases = 0;  // entries of the phrase list
    int textLines = 0;   // of them, taken from text runs or lines of a raw file
    size_t logLines = 0; // that the log shows, formed or not (a port that keeps no log)

    // The whole script was read: Save and Generate can walk it.
    [[nodiscard]] bool complete() const { return outcome == LoadOutcome::Loaded || outcome == LoadOutcome::RawText; }
    // The load met an error in the script and showed the box "Error": a walk that
    // stopped, or a header that points outside the file.
    [[nodiscard]] bool metError() const
    {
        return outcome == LoadOutcome::Damaged || outcome == LoadOutcome::ScriptError ||
               (outcome == LoadOutcome::HeaderRefused && fault);
    }
    // "the header check failed", "damaged at 0012: ...": what stopped the load.
    [[nodiscard]] std::string problem() const;
};

// Loads the file at CurrentPath. A file that cannot be read, or is refused (empty,
// too long), leaves no script loaded: the message box and the log say why, the
// phrase list and the tables are empty and CurrentPath is empty again. A load that
// traces writes its trace lines to old/STEM + "init".
[[nodiscard]] LoadResult LoadScript(Workspace& workspace, WindowPort& port, const LoadOptions& options = {});

// CurrentPath := `path`, then LoadScript: a script loaded for batch work.
[[nodiscard]] LoadResult loadScriptAt(Workspace& workspace, WindowPort& port, const std::string& path,
                                      const LoadOptions& options = {});

// The load of an image already in memory (the file's bytes): everything LoadScript
// does after reading the file, but writing no trace file. TraceList keeps the lines.
[[nodiscard]] LoadResult LoadImage(Workspace& workspace, WindowPort& port, std::vector<uint8_t> image,
                                   const LoadOptions& options = {});

// Empties the loaded script: image, phrase list, tables and flags.
void ForgetScript(Workspace& workspace);

} // namespace velmora
