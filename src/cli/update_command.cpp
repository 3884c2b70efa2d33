/*
 * Runs the update command: checks the options and both folders, leaves the work to updateGame, and
 * reports the GameUpdate that comes back. What follows that call only prints and counts, script by
 * script, then the scripts the newer game lacks, then the state of the records. Updated and added
 * scripts go to standard output and failures to standard error. The exit status is chosen last,
 * from two flags gathered on the way.
 */
#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/original_arguments.h"
#include "cli/project_arguments.h"
#include "exchange/game_update.h"
#include "workspace/file_names.h"

namespace velmora {

int runUpdate(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Brings the workspace up to a newer game's scripts in DIR, script by script. A phrase still untouched or "
        "decoded takes the newer text; a translation is kept on its phrase, and one whose original changed becomes "
        "outdated until the translator looks at it again. orig/ takes the newer game's scripts; a script the newer "
        "game adds arrives in old/ and orig/, and one it no longer has is left alone.");
    parser.addOption({"from", "The newer game's scripts.", "DIR"});
    addJobsOption(parser);
    addCommonOptions(parser);
    const char* const usage = "usage: velmora update --from DIR [--jobs N]\n";
    if (auto done = parseCommandLine(parser, arguments, usage, 0, 0))
        return *done;
    const std::optional<int> jobs = jobsOf(parser, usage);
    if (!jobs)
        return ExitUsage;
    // QCommandLineParser treats every option as optional, so a missing --from has to be caught
    // here; its value would otherwise be an empty folder name.
    if (!parser.isSet("from")) {
        std::fprintf(stderr, "velmora: update needs --from DIR, the newer game's scripts\n");
        return ExitUsage;
    }
    const WorkspaceFolder folder = workspaceOf(parser);
    if (auto missing = requireOldFolder(folder))
        return *missing;
    const std::optional<WorkspaceFolder> game = gameFolderArgument(parser, folder);
    if (!game)
        return ExitFileProblem;

    const GameUpdate update = updateGame(folder, *game, *jobs);
    for (const std::string& unfinished : update.unfinished)
        std::fprintf(stderr, "velmora: %s\n", unfinished.c_str());
    size_t updated = 0, added = 0;
    // Unfinished work counts as a file failure from the start, even when each script by itself
    // went well.
    bool fileFailed = !update.unfinished.empty(), scriptError = false;
    for (const ScriptUpdate& script : update.scripts) {
        const std::string summary = updateSummary(script);
        // Here `continue` goes to the next script and passes over the error line below the switch,
        // while `break` leads to it. A new outcome has to pick one of the two.
        switch (script.outcome) {
        case UpdateOutcome::Unchanged:
            continue;
        case UpdateOutcome::Updated:
        case UpdateOutcome::Added:
            std::printf("%s\n", summary.c_str());
            // Both outcomes share this branch, and each comparison adds 1 or 0, so a script raises
            // exactly one of the counts.
            updated += script.outcome == UpdateOutcome::Updated;
            added += script.outcome == UpdateOutcome::Added;
            continue;
        case UpdateOutcome::Refused:
        case UpdateOutcome::FileFailed:
            fileFailed = true;
            break;
        case UpdateOutcome::ScriptError:
            scriptError = true;
            break;
        }
        std::fprintf(stderr, "velmora: %s\n", summary.c_str());
    }
    for (const std::string& name : update.gone)
        std::printf("%s: not in the newer game, left alone\n", name.c_str());
    // Told for the user only: neither records that failed nor scripts missing from the newer game
    // change the exit status.
    tellRecorded(update.recorded);
    std::printf("%zu scripts updated, %zu added, %zu not in the newer game\n", updated, added, update.gone.size());
    // A script error outranks a file failure: a run with both returns ExitScriptProblem.
    if (scriptError)
        return ExitScriptProblem;
    return fileFailed ? ExitFileProblem : ExitOk;
}

} // namespace velmora
