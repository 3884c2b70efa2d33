#include "cli/tool_run.h"

#include <QProcess>

namespace velmora::testing {

ToolRun runVelmora(const QStringList& arguments, const ToolInput& input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& setting : input.environment)
        environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    process.setProcessEnvironment(environment);
    if (!input.folder.isEmpty())
        process.setWorkingDirectory(input.folder);
    process.start(VELMORA_CLI, arguments);
    process.write(input.standardInput);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, process.readAllStandardOutput(), process.readAllStandardError()};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace velmora::testing
