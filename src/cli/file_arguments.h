#pragma once

// Files named on the command line, where "-" stands for standard input when a file
// is read and for standard output when one is written, as in other shell tools.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <string_view>

#include "load/load_script.h"
#include "workspace/recording_port.h"
#include "workspace/result.h"
#include "workspace/script_file.h"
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

// Loads `file`, named in the workspace `folder`, as the editor does, or the script on
// standard input for "-": the load every command that works on one script begins
// with. When no script was loaded (LoadOutcome::Unreadable), standard error says why,
// as the port's last message does.
[[nodiscard]] LoadResult loadScriptArgument(Workspace& workspace, RecordingPort& port, const WorkspaceFolder& folder,
                                            const QString& file, const LoadOptions& options = {});

// Writes the bytes to standard output for "-", else replaces `output`, named in the
// workspace `folder`, whole and at once. Returns why the write failed.
[[nodiscard]] std::optional<std::string> writeOutputArgument(const QString& output, const QByteArray& bytes,
                                                             const WorkspaceFolder& folder = {});

// An output named on the command line that is written part by part as it is made:
// each part to standard output for "-", else to `output`, named in the workspace
// `folder`, which the parts replace at once when finish() is reached, as
// writeOutputArgument replaces it. Each returns why the write failed; an output
// dropped before finish() leaves a file as it was.
class OutputArgument {
public:
    OutputArgument(const QString& output, const WorkspaceFolder& folder = {});

    [[nodiscard]] std::optional<std::string> open();
    [[nodiscard]] std::optional<std::string> write(std::string_view bytes);
    [[nodiscard]] std::optional<std::string> finish();

private:
    std::optional<AtomicFile> file_; // none for standard output
};

// For the commands whose work ends in a file of their own (Save, Generate): a place
// for that file, whose bytes then go to standard output.
class StandardOutputFile {
public:
    // `name`: the file's name in a temporary folder of its own.
    explicit StandardOutputFile(const QString& name) : name_(name) {}

    // Where the command writes; empty when no temporary folder could be made.
    [[nodiscard]] std::string path() const { return pathOf(name_); }
    // Another file of the folder, for what the command writes beside its output.
    [[nodiscard]] std::string pathOf(const QString& name) const;
    // Copies the file to standard output; returns why that failed.
    [[nodiscard]] std::optional<std::string> send() const;

private:
    QTemporaryDir folder_;
    QString name_;
};

} // namespace velmora
