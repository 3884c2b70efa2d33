#pragma once

// The loader: reads the script named by CurrentPath, tells a compiled script from a
// raw text file, checks the header and runs the disassembly walk.

#include <cstdint>
#include <vector>

#include "workspace/window_port.h"
#include "workspace/workspace.h"

namespace velmora {

// Loads the file at CurrentPath. A file that cannot be read, or is refused (empty,
// too long), leaves no script loaded: the message box and the log say why, the
// phrase list and the tables are empty and CurrentPath is empty again. In trace mode
// the load's trace lines go to old/STEM + "init".
void LoadScript(Workspace& workspace, WindowPort& port);

// The load of an image already in memory (the file's bytes): everything LoadScript
// does after reading the file, but writing no trace file. TraceList keeps the lines.
// Returns false when the header check failed.
bool LoadImage(Workspace& workspace, WindowPort& port, std::vector<uint8_t> image);

// Empties the loaded script: image, phrase list, tables and flags.
void ForgetScript(Workspace& workspace);

} // namespace velmora
