#pragma once

// What every command does with its arguments before its own work: --help,
// --version, -C DIR, and a usage error for arguments it cannot take.

#include <QCommandLineParser>
#include <QStringList>

#include <optional>

#include "workspace/workspace_folder.h"

namespace velmora {

// "velmora 0.1.0": what --version prints and what a PO file names as its generator.
[[nodiscard]] QString versionLine();

// Adds the options every command takes: -h/--help, -V/--version and -C DIR. Not
// QCommandLineParser's help option, whose --help-all would list Qt's own options,
// which velmora does not take.
void addCommonOptions(QCommandLineParser& parser);

// Adds --jobs N, for the commands that work on many scripts: how many at once.
void addJobsOption(QCommandLineParser& parser);

// The number of --jobs, by default the machine's cores; nothing after a usage error
// on standard error when it is no whole number of at least 1.
[[nodiscard]] std::optional<int> jobsOf(const QCommandLineParser& parser, const char* usage);

// Parses `arguments` for a command that takes `fewest` to `most` positional
// arguments. `usage` is the command's usage line ("usage: velmora dump FILE\n").
// Returns the exit status when the command is done already: its help or version
// printed, a usage error reported, or the folder of -C not a folder.
[[nodiscard]] std::optional<int> parseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                                  const char* usage, qsizetype fewest, qsizetype most);

// The workspace of a parsed command line: the working directory, or the folder of
// -C DIR, each -C taken from the one before as git takes several. Every path on the
// command line is taken from there, as make -C and git -C do.
[[nodiscard]] WorkspaceFolder workspaceOf(const QCommandLineParser& parser);

// Import, check and export without sources work on old/ in the workspace. Returns
// the exit status when it is missing, after one message that says how to name the
// folder that holds it.
[[nodiscard]] std::optional<int> requireOldFolder(const WorkspaceFolder& workspace);

} // namespace velmora
