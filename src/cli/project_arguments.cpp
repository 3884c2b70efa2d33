/*
 * Brings the script index up to date for the commands and puts into words, on standard error, what
 * became of the project database. The telling functions read a ProjectOutcome: a lost history is
 * told apart from the status, and a busy database gets a line that says what happens instead. They
 * return nothing, so a database problem does not reach a command's exit status through them.
 */
#include "cli/project_arguments.h"

#include <cstdio>

#include "cli/original_arguments.h"
#include "project/script_index.h"

namespace velmora {

namespace {

void tellHistoryLost(const ProjectOutcome& outcome)
{
    if (outcome.historyLost)
        std::fprintf(stderr, "velmora: %s\n", outcome.historyLost->c_str());
}

} // namespace

std::vector<std::string> oldScriptNames(const WorkspaceFolder& workspace, const std::vector<ScriptFile>& scripts)
{
    std::vector<std::string> names;
    OldScripts old(workspace);
    for (const ScriptFile& script : scripts) {
        std::string name = old.nameOf(QString::fromLocal8Bit(script.path.data(), qsizetype(script.path.size())));
        // A file that is no script of old/ has an empty name and is skipped, so the result may be
        // shorter than `scripts` and its positions do not match.
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

void refreshIndexQuietly(const WorkspaceFolder& workspace, const std::vector<std::string>& names, int jobs)
{
    // A command given only files from outside old/ ends here, without a call to refreshIndex.
    if (names.empty())
        return;
    const IndexRefresh refresh = refreshIndex(names, ProjectOptions{.folder = workspace, .jobs = jobs});
    tellHistoryLost(refresh.outcome);
    if (refresh.outcome.status == ProjectStatus::Busy)
        std::fprintf(stderr, "velmora: %s; the index is brought up to date another time\n",
                     refresh.outcome.reason.c_str());
}

void tellMemoryRead(const LoadedMemory& loaded)
{
    tellHistoryLost(loaded.refresh.outcome);
    if (loaded.refresh.outcome.status == ProjectStatus::Busy)
        std::fprintf(stderr, "velmora: %s; the index is brought up to date another time\n",
                     loaded.refresh.outcome.reason.c_str());
    // The refresh and the read have outcomes of their own, so one run can print a busy line for
    // each.
    tellTranslationsRead(loaded.read);
    for (const FileError& problem : loaded.memoryProblems)
        std::fprintf(stderr, "velmora: %s; read without it\n", problem.message().c_str());
    if (loaded.pairsLeftOut > 0)
        std::fprintf(stderr, "velmora: %s: %zu pair%s left out: a character Windows-1251 cannot hold\n",
                     MemoryFolder.data(), loaded.pairsLeftOut, loaded.pairsLeftOut == 1 ? "" : "s");
}

void tellTranslationsRead(const ProjectOutcome& read)
{
    // A database that cannot be written or opened changes nothing the command says: the
    // scripts' files give the same translations.
    if (read.status == ProjectStatus::Busy)
        std::fprintf(stderr, "velmora: %s; the game's translations are read from the scripts' files\n",
                     read.reason.c_str());
}

void tellRecorded(const ProjectOutcome& outcome)
{
    tellHistoryLost(outcome);
    // Every status that is not done is told here, where the functions above single out Busy: the
    // scripts are already written, and the user has to know that their history lacks these
    // changes.
    if (!outcome.done())
        std::fprintf(stderr,
                     "velmora: %s; the scripts are written, and their changes will be recorded as changes from "
                     "outside once %s can be written\n",
                     outcome.reason.c_str(), ProjectDatabaseName.data());
}

} // namespace velmora
