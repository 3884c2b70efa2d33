/*
 * Runs the generate command: it parses the arguments, loads one script into a workspace, has the
 * copy written to a file or to standard output, and turns the outcome into an exit status.
 * Messages gather in a RecordingPort, and those added after the load are printed to standard error
 * at the end. A copy bound for standard output is made under a temporary path first, so both ways
 * share the same GenerateCopy call and the same outcomes.
 */
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_arguments.h"
#include "workspace/file_names.h"
#include "workspace/recording_port.h"
#include "write/generate_copy.h"

namespace velmora {

namespace {

// As the editor names it: new/ + the base name without its last three characters + "ovl".
std::string defaultCopyPath(const QString& file)
{
    // The script's own folder plays no part, and the dot stays because three characters are cut:
    // data/town.scr gives "town." and then town.ovl. The cut is capped at the name's length, since
    // chopped() needs a count within the string; a name of two characters leaves nothing before
    // "ovl".
    const QString name = QFileInfo(file).fileName();
    return std::string(NewFolder) + name.chopped(std::min<qsizetype>(3, name.size())).toStdString() + "ovl";
}

// Refused and FileFailed leave the switch and share the return below it with any value that has no
// case.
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

// Generate writes files only: the copy and the comparison lines are made in a folder
// of their own, then the copy goes to standard output and the comparison lines to
// standard error.
GenerateOutcome generateToStandardOutput(Workspace& workspace, RecordingPort& port)
{
    const StandardOutputFile output(QStringLiteral("copy.ovl"));
    if (output.path().empty()) {
        port.showMessage("Cannot make a temporary folder for the copy");
        return GenerateOutcome::FileFailed;
    }
    const GenerateOutcome outcome = GenerateCopy(workspace, port, output.path()).outcome;
    // These two outcomes end here with nothing sent. A Mismatch or a ScriptError goes on, so its
    // copy is sent just as that of a success is.
    if (outcome == GenerateOutcome::Refused || outcome == GenerateOutcome::FileFailed)
        return outcome;
    if (auto error = output.send()) {
        port.showMessage(*error);
        return GenerateOutcome::FileFailed;
    }
    QFile comparison(QString::fromLocal8Bit(output.pathOf(QStringLiteral("copy.err")))); // beside the copy
    // Without a comparison file the open fails and nothing is printed; the outcome stays as
    // GenerateCopy gave it.
    if (comparison.open(QIODevice::ReadOnly))
        std::fputs(comparison.readAll().replace("\r\n", "\n").constData(), stderr);
    return outcome;
}

} // namespace

int runGenerate(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Loads a script and writes its game-ready copy, checking its control bytes "
                                     "against the load; on a mismatch the comparison lines go beside the copy, "
                                     "with \"err\" for its last three characters.");
    parser.addPositionalArgument("FILE", "The script to copy; - reads it from standard input, with -o.");
    parser.addOption({{"o", "output"},
                      "Where the copy goes (default: new/ + FILE's stem + \"ovl\"); - writes it to standard output "
                      "and a mismatch's comparison lines to standard error.",
                      "OUT"});
    addCommonOptions(parser);
    if (auto done = parseCommandLine(parser, arguments, "usage: velmora generate FILE [-o OUT]\n", 1, 1))
        return *done;

    const QString file = parser.positionalArguments().first();
    // Tested before the load, so that a usage error does not first wait for standard input.
    if (isStandardStream(file) && !parser.isSet("output")) {
        std::fputs("velmora: a script from standard input has no name to form new/'s from; give -o OUT\n", stderr);
        return ExitUsage;
    }
    Workspace workspace;
    RecordingPort port;
    if (loadScriptArgument(workspace, port, workspaceOf(parser), file).outcome == LoadOutcome::Unreadable)
        return ExitFileProblem;

    // The port already holds the load's messages. With 2 held here and 3 after generating, the
    // loop below prints the one at index 2.
    const size_t messagesBefore = port.messages.size();
    const QString output = parser.value("output");
    const GenerateOutcome outcome =
        isStandardStream(output)
            ? generateToStandardOutput(workspace, port)
            : GenerateCopy(workspace, port, parser.isSet("output") ? output.toStdString() : defaultCopyPath(file))
                  .outcome;
    for (size_t i = messagesBefore; i < port.messages.size(); ++i)
        std::fprintf(stderr, "velmora: %s\n", port.messages[i].c_str());
    return exitStatusOf(outcome);
}

} // namespace velmora
