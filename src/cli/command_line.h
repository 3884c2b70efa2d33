#pragma once

// What every command does with its arguments before its own work: --help, and a
// usage error for arguments it cannot take.

#include <QCommandLineParser>
#include <QStringList>

#include <optional>

namespace velmora {

// Parses `arguments` for a command that takes `fewest` to `most` positional
// arguments. Returns the exit status when the command is done already: its help
// printed, or a usage error reported with `usage`.
[[nodiscard]] std::optional<int> parseCommandLine(QCommandLineParser& parser, const QStringList& arguments,
                                                  const char* usage, qsizetype fewest, qsizetype most);

} // namespace velmora
