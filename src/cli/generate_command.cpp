#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "load/load_script.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "write/generate_copy.h"

namespace velmora {

namespace {

// As the editor names it: new/ + the base name without its last three characters + "ovl".
std::string defaultCopyPath(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    return std::string(NewFolder) + name.chopped(std::min<qsizetype>(3, name.size())).toStdString() + "ovl";
}

int exitStatusOf(GenerateOutcome outcome)
{
    switch (outcome) {
    case GenerateOutcome::Generated:
        return ExitOk;
    case GenerateOutcome::Mismatch:
    case GenerateOutcome::ScriptError:
        return ExitScriptProblem;
    case GenerateOutcome::Refused:
    case GenerateOutcome::FileFailed:
        break;
    }
    return ExitFileProblem;
}

} // namespace

int runGenerate(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Loads a script and writes its game-ready copy, checking its control bytes "
                                     "against the load; on a mismatch the comparison lines go beside the copy, "
                                     "with \"err\" for its last three characters.");
    parser.addPositionalArgument("FILE", "The script to copy.");
    parser.addOption({{"o", "output"}, "Where the copy goes (default: new/ + FILE's stem + \"ovl\").", "OUT"});
    parser.addHelpOption();
    if (auto done = parseCommandLine(parser, arguments, "usage: velmora generate FILE [-o OUT]\n", 1, 1))
        return *done;

    const QString file = parser.positionalArguments().first();
    Workspace workspace;
    RecordingPort port;
    workspace.CurrentPath = file.toStdString();
    LoadScript(workspace, port);
    if (!workspace.Loaded()) {
        std::fprintf(stderr, "velmora: %s\n", port.messages.back().c_str());
        return ExitFileProblem;
    }

    const size_t messagesBefore = port.messages.size();
    const std::string target = parser.isSet("output") ? parser.value("output").toStdString() : defaultCopyPath(file);
    const GenerateOutcome outcome = GenerateCopy(workspace, port, target);
    for (size_t i = messagesBefore; i < port.messages.size(); ++i)
        std::fprintf(stderr, "velmora: %s\n", port.messages[i].c_str());
    return exitStatusOf(outcome);
}

} // namespace velmora
