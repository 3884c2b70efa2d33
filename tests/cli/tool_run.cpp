/*
 * Both functions start a program, close its standard input, wait up to 60 seconds and return its
 * exit code with both output streams. A timeout, a crash or a failed start gives status -1 with
 * whatever output had arrived. Only runTool first looks the program up, so that "not installed"
 * stays distinct from "failed".
 */
#include "cli/tool_run.h"

#include <QProcess>
#include <QStandardPaths>

namespace velmora::testing {

ToolRun runVelmora(const QStringList& arguments, const ToolInput& input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the first "=" separates: "A=b=c" sets A to "b=c". A variable the test inherited is
    // replaced.
    for (const QString& setting : input.environment)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    process.setProcessEnvironment(environment);
    if (!input.folder.isEmpty())
        process.setWorkingDirectory(input.folder);
    process.start(VELMORA_CLI, arguments);
    process.write(input.standardInput);
    // Without the end of input a command that reads standard input would wait until the time
    // limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, process.readAllStandardOutput(), process.readAllStandardError()};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

std::optional<ToolRun> runTool(const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return ToolRun{-1, process.readAllStandardOutput(), process.readAllStandardError()};
    return ToolRun{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace velmora::testing
