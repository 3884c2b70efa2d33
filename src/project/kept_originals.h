#pragma once

// The originals of a workspace's scripts for a command over many of them. Working an
// original out loads orig/NAME three times over (as read, after RUS, after Save); the
// index keeps each original worked out, so a script whose orig/NAME has not changed
// since it was indexed takes its original from there, and any other from its file.
// velmora.db is only read here: one that cannot serve leaves every original to its
// file, as readOriginal reads it.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "project/index_rows.h"
#include "session/script_original.h"

namespace velmora {

// An original as a command over many scripts reads it, with what the index held of
// its files when it came from there.
struct KeptOriginal {
    std::optional<ScriptOriginal> original;
    std::optional<IndexedOriginal> indexed; // none when the original was read from its file
};

class KeptOriginals {
public:
    explicit KeptOriginals(const WorkspaceFolder& workspace);
    ~KeptOriginals();
    KeptOriginals(const KeptOriginals&) = delete;
    KeptOriginals& operator=(const KeptOriginals&) = delete;

    // As readOriginal(name, workspace). Safe for the pool's threads: each read takes a
    // connection of its own, opened when no other is free and closed with this object.
    [[nodiscard]] std::optional<ScriptOriginal> read(const std::string& name) const;
    // The same, with what the index held of it.
    [[nodiscard]] KeptOriginal readKept(const std::string& name) const;
    [[nodiscard]] const WorkspaceFolder& workspace() const { return files_.workspace(); }

private:
    struct Reader;
    [[nodiscard]] KeptOriginal kept(Reader& reader, const std::string& name) const;

    WorkspaceFiles files_;
    mutable std::mutex mutex_;
    mutable std::vector<std::unique_ptr<Reader>> idle_;
    mutable bool unavailable_ = false; // velmora.db could not be opened for reading
};

} // namespace velmora
