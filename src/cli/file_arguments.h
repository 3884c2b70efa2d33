#pragma once

// Files named on the command line, where "-" stands for standard input when a file
// is read and for standard output when one is written, as in other shell tools.

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

#include "workspace/recording_port.h"
#include "workspace/result.h"
#include "workspace/workspace.h"

namespace velmora {

[[nodiscard]] inline bool isStandardStream(const QString& argument)
{
    return argument == QStringLiteral("-");
}

// What a message calls standard input, as compilers do.
inline constexpr const char* StandardInputName = "<stdin>";

// All of standard input, refused past `limit` bytes.
[[nodiscard]] Result<QByteArray> readStandardInput(qint64 limit);

// Loads `file` as the editor does, or the script on standard input for "-". False
// when no script was loaded; the port's last message says why.
[[nodiscard]] bool loadScriptArgument(Workspace& workspace, RecordingPort& port, const QString& file);

// Writes the bytes to standard output for "-", else replaces `output` whole and at
// once. Returns why the write failed.
[[nodiscard]] std::optional<std::string> writeOutputArgument(const QString& output, const QByteArray& bytes);

} // namespace velmora
