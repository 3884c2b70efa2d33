#pragma once

// A scratch copy of the demo workspace for the fuzz targets that import or apply what
// a reader yields: old/ with the demo's scripts, orig/ with the originals of all of
// them but notes.ovl (so that a phrase is held against an original, or against its
// own text as export wrote it). Made once per run, in memory where the machine has
// /dev/shm, and set back before each input.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "workspace/workspace_folder.h"

namespace velmora::fuzz {

// Every file of old/ and orig/ by its workspace name ("old/intro.ovl").
using DemoFiles = std::map<std::string, std::vector<uint8_t>>;

class ScratchDemo {
public:
    // The one of the run.
    [[nodiscard]] static ScratchDemo& get();

    // old/ and orig/ as the demo has them again; anything else in them removed.
    void reset() const;
    [[nodiscard]] const WorkspaceFolder& folder() const { return folder_; }
    // The demo scripts' names in old/ ("intro.ovl", ...), in the order of their names.
    [[nodiscard]] std::vector<std::string> scriptNames() const;
    // old/ and orig/ as they are on disk now.
    [[nodiscard]] DemoFiles files() const;

private:
    ScratchDemo();

    WorkspaceFolder folder_;
    DemoFiles demo_;
};

// Every script of old/ loads to its end: what the commit rule and Save promise of
// whatever they wrote.
void checkScriptsLoad(const ScratchDemo& demo);

} // namespace velmora::fuzz
