#pragma once

// The originals of the scripts a command names: where the command keeps one, and
// which one it holds a script against.

#include <QCommandLineParser>
#include <QString>

#include <optional>
#include <string>

#include "session/original_keeper.h"
#include "session/script_original.h"
#include "workspace/canonical_paths.h"

namespace velmora {

// FILE's name when FILE is a script of old/ in the workspace, by whatever path;
// empty otherwise.
[[nodiscard]] std::string oldScriptName(const WorkspaceFolder& workspace, const QString& file);

// The same for each of many files, old/ and the files' folders resolved once.
class OldScripts {
public:
    explicit OldScripts(const WorkspaceFolder& workspace);
    [[nodiscard]] std::string nameOf(const QString& file);

private:
    WorkspaceFolder workspace_;
    QString canonicalOld_; // empty when there is no old/
    CanonicalPaths canonical_;
};

// The folder of the game's own scripts that --from names, within the workspace;
// nothing, and standard error says so, when there is no such folder.
[[nodiscard]] std::optional<WorkspaceFolder> gameFolderArgument(const QCommandLineParser& parser,
                                                                const WorkspaceFolder& workspace);

// A keeper into the workspace's orig/ that tells the user on standard error.
[[nodiscard]] OriginalKeeper keeperTellingStandardError(const WorkspaceFolder& workspace);

// The original that FILE is held against: the workspace's orig/ + FILE's name,
// wherever FILE is; nothing for standard input.
[[nodiscard]] std::optional<ScriptOriginal> originalOfArgument(const WorkspaceFolder& workspace, const QString& file);

} // namespace velmora
