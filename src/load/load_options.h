#pragma once

// What a load keeps besides the phrases and the tables, which every load reads.

namespace velmora {

enum class Trace {
    None,
    Lines, // one trace line per body instruction, kept in TraceList
    File,  // those lines, and LoadScript writes them to old/STEM + "init" (trace mode)
};

struct LoadOptions {
    Trace trace = Trace::None;
    // The log's lines and each phrase's line in it. A trial load, whose outcome and
    // phrases are all that matter, formats none, nor does a load to a port that keeps
    // no log.
    bool log = true;
};

} // namespace velmora
